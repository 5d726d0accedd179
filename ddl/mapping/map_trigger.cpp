/*
 * Implements the triggers of a mapping document: periodic ones with a period in milliseconds,
 * signal ones naming a source, and data ones comparing an element of a source with a constant. The
 * base class holds the owner pointer and a valid flag, and uses dynamic_cast to reach the
 * kind-specific fields when it checks references or renames a source. The checked setters parse,
 * look the source up through the owner and set the valid flag. The NoCheck setters only store and
 * leave the lookups to checkTriggerReferences and checkTriggerType. Parse and lookup faults go to
 * the owner's error list as messages.
 */
#include <ddl/mapping/map_trigger.h>

#include <ddl/mapping/map_configuration.h>

#include <tessil/strings/strings.h>

#include <cstdint>

namespace ddl {
namespace mapping {

namespace {
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_ARG)
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_STATE)

const char* const operator_names[] = {
    "less_than", "greater_than", "less_than_equal", "greater_than_equal", "equal", "not_equal",
};

// An exact, case-sensitive match against the six names above, so "Equal" or " equal" is refused.
bool isOperatorName(const std::string& name)
{
    for (const char* candidate : operator_names) {
        if (name == candidate) {
            return true;
        }
    }
    return false;
}

bool isPeriodUnit(const std::string& unit)
{
    // Exact, case-sensitive units: "sec" or "MS" is refused.
    return unit == "us" || unit == "ms" || unit == "s";
}

/// In double precision, so that seconds up to the 32-bit limit do not wrap.
double toMilliseconds(std::uint32_t number, const std::string& unit)
{
    // Examples: 1500 us gives 1.5 ms, 2 s gives 2000.0 ms, and ms passes unchanged; the largest
    // count in seconds, 4294967295000 ms, lies below 2^53 and so is exact.
    if (unit == "us") {
        return number / 1000.0;
    }
    if (unit == "s") {
        return number * 1000.0;
    }
    return number;
}

} // namespace

// MapTriggerBase

MapTriggerBase::MapTriggerBase(MapConfiguration* config) : m_config(config), m_valid(true)
{
}

MapTriggerBase::MapTriggerBase(const MapTriggerBase& other) = default;
MapTriggerBase& MapTriggerBase::operator=(const MapTriggerBase& other) = default;
MapTriggerBase::~MapTriggerBase() = default;

std::string MapTriggerBase::getSourceDependency() const
{
    // This base version has no source to depend on; periodic triggers keep this empty name.
    return std::string();
}

bool MapTriggerBase::isValid() const
{
    return m_valid;
}

tessil::result::Result MapTriggerBase::checkTriggerReferences() const
{
    // For a signal trigger the variable is itself a source name, and a data trigger checks the
    // source part split off its variable; any other kind passes.
    if (const auto* signal = dynamic_cast<const MapSignalTrigger*>(this)) {
        const std::string variable = signal->getVariable();
        if (m_config->getSource(variable) == nullptr) {
            m_config->appendError(tessil::strings::format(
                "Trigger references unknown <source> '%s'", variable.c_str()));
            return ERR_INVALID_ARG;
        }
    } else if (const auto* data = dynamic_cast<const MapDataTrigger*>(this)) {
        const std::string source = data->getSource();
        if (m_config->getSource(source) == nullptr) {
            m_config->appendError(tessil::strings::format(
                "Assignment references unknown <source> '%s'", source.c_str()));
            return ERR_INVALID_ARG;
        }
    }
    return tessil::result::SUCCESS;
}

bool MapTriggerBase::checkTriggerType()
{
    // The owner's result becomes the flag, so a later failed check also clears a flag that an
    // earlier setter had set.
    m_valid = static_cast<bool>(m_config->checkTriggerType(this));
    return m_valid;
}

tessil::result::Result MapTriggerBase::setSourceDependency(const std::string& name)
{
    // Renaming stores the new source without any lookup; a periodic trigger has nothing to rename
    // and gets success.
    if (auto* signal = dynamic_cast<MapSignalTrigger*>(this)) {
        return signal->setVariableNoCheck(name);
    }
    if (auto* data = dynamic_cast<MapDataTrigger*>(this)) {
        return data->setSourceNoCheck(name);
    }
    return tessil::result::SUCCESS;
}

// MapPeriodicTrigger

MapPeriodicTrigger::MapPeriodicTrigger(MapConfiguration* config)
    : MapTriggerBase(config), m_period(0.0)
{
}

MapPeriodicTrigger::MapPeriodicTrigger(const MapPeriodicTrigger& other) = default;
MapPeriodicTrigger& MapPeriodicTrigger::operator=(const MapPeriodicTrigger& other) = default;

bool MapPeriodicTrigger::isEqual(const MapTriggerBase& other) const
{
    const auto* periodic = dynamic_cast<const MapPeriodicTrigger*>(&other);
    // Periods are compared with exact == after conversion to milliseconds, so 1000 us equals 1 ms.
    return periodic != nullptr && periodic->m_period == m_period;
}

MapTriggerBase* MapPeriodicTrigger::clone() const
{
    return new MapPeriodicTrigger(*this);
}

double MapPeriodicTrigger::getPeriod() const
{
    return m_period;
}

tessil::result::Result MapPeriodicTrigger::setPeriod(const std::string& period,
                                                     const std::string& unit)
{
    tessil::result::Result result = tessil::result::SUCCESS;
    std::uint32_t number = 0;
    // The sign test refuses "+5" and "-5" whatever the number parser makes of a sign.
    if (!tessil::strings::toUInt32(period, number) ||
        period.find_first_of("+-") != std::string::npos) {
        m_config->appendError("Invalid period attribute for periodic trigger (expected positive integer)");
        result = ERR_INVALID_ARG;
    }
    // The unit is checked even after a bad period, so both faults are reported in one call.
    if (!isPeriodUnit(unit)) {
        m_config->appendError("Invalid unit attribute for periodic trigger (expected us, ms or s)");
        result = ERR_INVALID_ARG;
    }
    // On any fault the previous period stays; e.g. "250" with "us" stores 0.25.
    if (result) {
        m_period = toMilliseconds(number, unit);
    }
    return result;
}

// MapSignalTrigger

MapSignalTrigger::MapSignalTrigger(MapConfiguration* config) : MapTriggerBase(config)
{
}

MapSignalTrigger::MapSignalTrigger(const MapSignalTrigger& other) = default;
MapSignalTrigger& MapSignalTrigger::operator=(const MapSignalTrigger& other) = default;

std::string MapSignalTrigger::getSourceDependency() const
{
    return m_variable;
}

bool MapSignalTrigger::isEqual(const MapTriggerBase& other) const
{
    const auto* signal = dynamic_cast<const MapSignalTrigger*>(&other);
    // Only the source name counts, and a trigger of another kind is never equal.
    return signal != nullptr && signal->m_variable == m_variable;
}

MapTriggerBase* MapSignalTrigger::clone() const
{
    return new MapSignalTrigger(*this);
}

std::string MapSignalTrigger::getVariable() const
{
    return m_variable;
}

tessil::result::Result MapSignalTrigger::setVariable(const std::string& signal)
{
    // Without an owner there is no list for a message, so the trigger is only marked invalid.
    if (m_config == nullptr) {
        m_valid = false;
        return ERR_INVALID_STATE;
    }
    // The name is stored before the description check, so a missing description leaves it on an
    // invalid trigger, while an unknown source clears it below.
    m_variable = signal;
    // This failure returns ERR_INVALID_STATE rather than the owner's result, and no message is
    // added here.
    if (!m_config->checkDescriptionPresent()) {
        m_valid = false;
        return ERR_INVALID_STATE;
    }
    if (m_config->getSource(m_variable) != nullptr) {
        m_valid = true;
        return tessil::result::SUCCESS;
    }
    m_config->appendError(tessil::strings::format("Trigger references unknown <source> '%s'",
                                                  m_variable.c_str()));
    m_variable.clear();
    m_valid = false;
    return ERR_INVALID_ARG;
}

tessil::result::Result MapSignalTrigger::setVariableNoCheck(const std::string& signal)
{
    m_variable = signal;
    return tessil::result::SUCCESS;
}

// MapDataTrigger

MapDataTrigger::MapDataTrigger(MapConfiguration* config) : MapTriggerBase(config), m_value(0.0)
{
}

MapDataTrigger::MapDataTrigger(const MapDataTrigger& other) = default;
MapDataTrigger& MapDataTrigger::operator=(const MapDataTrigger& other) = default;

std::string MapDataTrigger::getSourceDependency() const
{
    return m_source;
}

bool MapDataTrigger::isEqual(const MapTriggerBase& other) const
{
    const auto* data = dynamic_cast<const MapDataTrigger*>(&other);
    // All four parts count, so the same element compared against another value is a different
    // trigger.
    return data != nullptr && data->m_variable == m_variable && data->m_source == m_source &&
           data->m_operator == m_operator && data->m_value == m_value;
}

MapTriggerBase* MapDataTrigger::clone() const
{
    return new MapDataTrigger(*this);
}

std::string MapDataTrigger::getVariable() const
{
    return m_variable;
}

std::string MapDataTrigger::getSource() const
{
    return m_source;
}

std::string MapDataTrigger::getOperator() const
{
    return m_operator;
}

double MapDataTrigger::getValue() const
{
    return m_value;
}

tessil::result::Result MapDataTrigger::setComparison(const std::string& variable,
                                                     const std::string& operator_name,
                                                     const std::string& value)
{
    if (m_config == nullptr) {
        m_valid = false;
        return ERR_INVALID_STATE;
    }
    // A missing description returns the owner's result unchanged and leaves the valid flag as it
    // was.
    tessil::result::Result result = m_config->checkDescriptionPresent();
    if (!result) {
        return result;
    }
    // Parse faults return at once, before the source lookup, and the fields keep whatever the
    // parse left in them.
    result = setComparisonNoCheck(variable, operator_name, value);
    if (!result) {
        return result;
    }
    if (m_config->getSource(m_source) == nullptr) {
        m_config->appendError(tessil::strings::format(
            "Assignment references unknown <source> '%s'", m_source.c_str()));
        m_valid = false;
        return ERR_INVALID_ARG;
    }
    // The type check runs only once the source exists, and its result alone decides the flag.
    result = m_config->checkTriggerType(this);
    m_valid = static_cast<bool>(result);
    return result;
}

tessil::result::Result MapDataTrigger::setComparisonNoCheck(const std::string& variable,
                                                            const std::string& operator_name,
                                                            const std::string& value)
{
    tessil::result::Result result = tessil::result::SUCCESS;

    m_variable = variable;
    // Blanks around the text are removed before the split, so " Sig.Elem " gives source "Sig" and
    // element "Elem".
    tessil::strings::trim(m_variable);
    m_source.clear();
    // The split is at the first point: "Sig.Sub.Elem" gives source "Sig" and element "Sub.Elem";
    // without a point both parts end up empty.
    const std::size_t point = m_variable.find('.');
    if (point == std::string::npos) {
        m_variable.clear();
        m_config->appendError("Variable attribute for data trigger should be a signal element "
                              "(expected [Signal].[Element])");
        result = ERR_INVALID_ARG;
    } else {
        m_source = m_variable.substr(0, point);
        m_variable.erase(0, point + 1);
    }

    // The operator and value are checked even after a bad variable, so one call reports every
    // fault.
    if (isOperatorName(operator_name)) {
        m_operator = operator_name;
    } else {
        m_operator.clear();
        m_config->appendError("Invalid operator attribute for data trigger (expected less_than, "
                              "greater_than, less_than_equal, greater_than_equal, equal or "
                              "not_equal)");
        result = ERR_INVALID_ARG;
    }

    if (!tessil::strings::toDouble(value, m_value)) {
        // Reset to 0 whatever the failed parse left in the field.
        m_value = 0.0;
        m_config->appendError("Invalid value attribute for data trigger (expected floating point value)");
        result = ERR_INVALID_ARG;
    }
    return result;
}

tessil::result::Result MapDataTrigger::setSourceNoCheck(const std::string& source)
{
    // Changes only the source; the element part held in m_variable stays as it was.
    m_source = source;
    return tessil::result::SUCCESS;
}

} // namespace mapping
} // namespace ddl
