// Reading and writing a `trigger` element of a mapping file.

#include <ddl/mapping/detail/map_file_format.h>
#include <ddl/mapping/map_configuration.h>
#include <ddl/mapping/map_number_format.h>
#include <ddl/mapping/map_trigger.h>

#include <cmath>
#include <cstdint>
#include <memory>

namespace ddl {
namespace mapping {

namespace {
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_ARG)

const char* const type_periodic = "periodic";
const char* const type_signal = "signal";
const char* const type_data = "data";

/// A new, empty trigger of the kind that the `type` attribute names, or null.
std::unique_ptr<MapTriggerBase> makeTrigger(MapConfiguration* config, const std::string& type)
{
    // The type must match exactly, case included; "Periodic" or " data" finds no kind and gives
    // null, which createFromDOM reports as unknown.
    if (type == type_periodic) {
        return std::make_unique<MapPeriodicTrigger>(config);
    }
    if (type == type_signal) {
        return std::make_unique<MapSignalTrigger>(config);
    }
    if (type == type_data) {
        return std::make_unique<MapDataTrigger>(config);
    }
    return nullptr;
}

// The cast cuts off any fraction; writePeriod only passes values it has found whole or has
// rounded, so nothing is lost there.
std::string wholeNumber(double value)
{
    return tessil::strings::format("%llu", static_cast<unsigned long long>(value));
}

/// Writes the period (kept in milliseconds) in the largest of the units
/// us, ms and s in which it is a whole number.
void writePeriod(tessil::xml::DOMElement& trigger, double period_ms)
{
    // For example, 2.5 ms has a fraction and is written as 2500 us; 1500 ms is whole but 1.5 s is
    // not, so it stays 1500 ms; 2000 ms becomes 2 s, and 0 ms becomes 0 s.
    if (std::floor(period_ms) != period_ms) {
        // Microseconds are rounded, so any part finer than 1 us is dropped here.
        trigger.setAttribute("period", wholeNumber(std::round(period_ms * 1000.0)));
        trigger.setAttribute("unit", "us");
    } else if (std::floor(period_ms / 1000.0) != period_ms / 1000.0) {
        trigger.setAttribute("period", wholeNumber(period_ms));
        trigger.setAttribute("unit", "ms");
    } else {
        trigger.setAttribute("period", wholeNumber(period_ms / 1000.0));
        trigger.setAttribute("unit", "s");
    }
}

} // namespace

tessil::result::Result MapTriggerBase::createFromDOM(MapConfiguration* config,
                                                     const tessil::xml::DOMElement& trigger,
                                                     MapTriggerBase*& destination)
{
    // config is dereferenced on both error paths below, so it must not be null here.
    const std::string type = detail::attribute(trigger, "type");
    if (type.empty()) {
        config->appendError("Missing <trigger> type attribute");
        return ERR_INVALID_ARG;
    }
    std::unique_ptr<MapTriggerBase> created = makeTrigger(config, type);
    if (!created) {
        config->appendError("Unknown <trigger> type '" + type + "'");
        return ERR_INVALID_ARG;
    }

    // loadFromDOM is not virtual, so the kind is found by cast; makeTrigger builds only these
    // three kinds, so one branch always runs.
    tessil::result::Result read = ERR_INVALID_ARG;
    if (auto* periodic = dynamic_cast<MapPeriodicTrigger*>(created.get())) {
        read = periodic->loadFromDOM(trigger);
    } else if (auto* signal = dynamic_cast<MapSignalTrigger*>(created.get())) {
        read = signal->loadFromDOM(trigger);
    } else if (auto* data = dynamic_cast<MapDataTrigger*>(created.get())) {
        read = data->loadFromDOM(trigger);
    }
    // The loader has already told the owner what was wrong, so nothing is added; the unique_ptr
    // frees the trigger and destination is left untouched.
    if (!read) {
        return ERR_INVALID_ARG;
    }
    destination = created.release();
    return tessil::result::SUCCESS;
}

tessil::result::Result MapTriggerBase::writeToDOM(tessil::xml::DOMElement& trigger) const
{
    trigger.setName("trigger");
    // Each kind writes the attributes its loadFromDOM reads back; any other kind gets only the
    // element name and no type.
    if (const auto* periodic = dynamic_cast<const MapPeriodicTrigger*>(this)) {
        trigger.setAttribute("type", type_periodic);
        writePeriod(trigger, periodic->getPeriod());
    } else if (const auto* signal = dynamic_cast<const MapSignalTrigger*>(this)) {
        trigger.setAttribute("type", type_signal);
        trigger.setAttribute("variable", signal->getVariable());
    } else if (const auto* data = dynamic_cast<const MapDataTrigger*>(this)) {
        trigger.setAttribute("type", type_data);
        // Source and element are joined as "[Signal].[Element]", the form setComparisonNoCheck
        // splits on reading; source "Car" and element "speed" give "Car.speed".
        trigger.setAttribute("variable", data->getSource() + "." + data->getVariable());
        trigger.setAttribute("operator", data->getOperator());
        trigger.setAttribute("value", formatNumber(data->getValue()));
    }
    return tessil::result::SUCCESS;
}

tessil::result::Result MapPeriodicTrigger::loadFromDOM(const tessil::xml::DOMElement& trigger)
{
    // Both attributes are checked before returning, so a file lacking both gets two messages at
    // once.
    tessil::result::Result result = tessil::result::SUCCESS;
    const std::string period = detail::attribute(trigger, "period");
    if (period.empty()) {
        m_config->appendError("Missing period attribute for periodic trigger");
        result = ERR_INVALID_ARG;
    }
    const std::string unit = detail::trimmed(detail::attribute(trigger, "unit"));
    // Emptiness is judged on the raw attribute: a unit of only spaces passes here, is trimmed to
    // empty and is left for setPeriod, which accepts only us, ms and s.
    if (detail::attribute(trigger, "unit").empty()) {
        m_config->appendError("Missing unit attribute for periodic trigger (expected us, ms or s)");
        result = ERR_INVALID_ARG;
    }
    if (!result) {
        return result;
    }
    // A bad period is reported by setPeriod, and the constructor's period of 0 is kept.
    return setPeriod(period, unit);
}

tessil::result::Result MapSignalTrigger::loadFromDOM(const tessil::xml::DOMElement& trigger)
{
    const std::string variable = detail::attribute(trigger, "variable");
    if (variable.empty()) {
        m_config->appendError("Missing variable attribute for signal trigger");
        return ERR_INVALID_ARG;
    }
    // Whether the source exists is checked once the whole file is read.
    return setVariableNoCheck(variable);
}

tessil::result::Result MapDataTrigger::loadFromDOM(const tessil::xml::DOMElement& trigger)
{
    // As with the periodic trigger, every missing attribute is reported before the first return.
    tessil::result::Result result = tessil::result::SUCCESS;
    const std::string variable = detail::attribute(trigger, "variable");
    if (variable.empty()) {
        m_config->appendError("Missing variable attribute for data trigger");
        result = ERR_INVALID_ARG;
    }
    const std::string comparator = detail::attribute(trigger, "operator");
    if (comparator.empty()) {
        m_config->appendError("Missing operator attribute for data trigger");
        result = ERR_INVALID_ARG;
    }
    const std::string value = detail::attribute(trigger, "value");
    if (value.empty()) {
        m_config->appendError("Missing value attribute for data trigger (expected a source name)");
        result = ERR_INVALID_ARG;
    }
    if (!result) {
        return result;
    }
    // Only the form of the comparison is checked here; setComparison would answer
    // ERR_INVALID_STATE while the owner has no data definition.
    return setComparisonNoCheck(variable, comparator, value);
}

} // namespace mapping
} // namespace ddl
