/*
 * Holds one assignment of a target element as plain texts and switches it between the kinds: a
 * connection, a constant or a function. Each setter first empties the values of the other kinds
 * through clearValues, then stores its trimmed input, and returns ERR_INVALID_ARG when a required
 * part is empty. Each setter sets or clears the function name itself.
 */
#include <ddl/mapping/map_assignment.h>

#include <tessil/strings/strings.h>

#include <utility>

namespace ddl {
namespace mapping {

namespace {
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_ARG)

const char* const function_simulation_time = "simulation_time";
const char* const function_trigger_counter = "trigger_counter";
const char* const function_received = "received";
} // namespace

MapAssignment::MapAssignment() = default;

MapAssignment::MapAssignment(std::string to) : m_to(std::move(to))
{
}

// Keeps m_function and m_to: the target path never changes here, and each caller decides the
// function name.
void MapAssignment::clearValues()
{
    m_from.clear();
    m_source.clear();
    m_constant.clear();
    m_modulo.clear();
    m_transformation.clear();
}

tessil::result::Result MapAssignment::connect(std::string path)
{
    clearValues();
    m_function.clear();
    m_from = std::move(path);
    tessil::strings::trim(m_from);

    // Example: " sig.a.b " trims to "sig.a.b", giving source "sig" and path "a.b"; "sig" alone
    // gives source "sig" and an empty path.
    const std::size_t point = m_from.find('.');
    if (point == std::string::npos) {
        // The moved-from string has no defined content, so it is emptied to mean the whole signal.
        m_source = std::move(m_from);
        m_from.clear();
    } else {
        m_source = m_from.substr(0, point);
        m_from.erase(0, point + 1);
    }
    // A text like ".a" leaves the source empty; the path "a" stays stored while the result reports
    // the error.
    if (m_source.empty()) {
        return ERR_INVALID_ARG;
    }
    return tessil::result::SUCCESS;
}

tessil::result::Result MapAssignment::setConstant(std::string value)
{
    clearValues();
    m_function.clear();
    m_constant = std::move(value);
    tessil::strings::trim(m_constant);
    if (m_constant.empty()) {
        return ERR_INVALID_ARG;
    }
    return tessil::result::SUCCESS;
}

tessil::result::Result MapAssignment::setSimulationTimeFunction()
{
    clearValues();
    m_function = function_simulation_time;
    return tessil::result::SUCCESS;
}

tessil::result::Result MapAssignment::setTriggerCounterFunction(std::string modulo)
{
    clearValues();
    // Not checked here; an empty modulo is stored as it is.
    m_modulo = std::move(modulo);
    tessil::strings::trim(m_modulo);
    m_function = function_trigger_counter;
    return tessil::result::SUCCESS;
}

tessil::result::Result MapAssignment::setReceivedFunction(std::string signal)
{
    clearValues();
    // The received signal shares m_source with connections, so getSource serves both, and
    // writeToDOM writes it into the function text.
    m_source = std::move(signal);
    tessil::strings::trim(m_source);
    if (m_source.empty()) {
        // The function name stays as it was.
        return ERR_INVALID_ARG;
    }
    m_function = function_received;
    return tessil::result::SUCCESS;
}

tessil::result::Result MapAssignment::setTransformation(std::string name)
{
    // Cleared before the check, so a refused call also drops an earlier transformation. A
    // connection of a whole signal has an empty path and is refused.
    m_transformation.clear();
    if (m_source.empty() || m_from.empty()) {
        return ERR_INVALID_ARG;
    }
    m_transformation = std::move(name);
    tessil::strings::trim(m_transformation);
    return tessil::result::SUCCESS;
}

tessil::result::Result MapAssignment::removeTransformation()
{
    m_transformation.clear();
    return tessil::result::SUCCESS;
}

const std::string& MapAssignment::getFrom() const
{
    return m_from;
}

const std::string& MapAssignment::getSource() const
{
    return m_source;
}

const std::string& MapAssignment::getConstant() const
{
    return m_constant;
}

const std::string& MapAssignment::getFunction() const
{
    return m_function;
}

const std::string& MapAssignment::getModulo() const
{
    return m_modulo;
}

const std::string& MapAssignment::getTo() const
{
    return m_to;
}

const std::string& MapAssignment::getTransformation() const
{
    return m_transformation;
}

bool MapAssignment::isValid() const
{
    // Set by MapTarget and MapConfiguration through friendship; the setters here leave it
    // unchanged.
    return m_valid;
}

bool MapAssignment::operator==(const MapAssignment& other) const
{
    return m_constant == other.m_constant && m_from == other.m_from &&
           m_source == other.m_source && m_to == other.m_to &&
           m_function == other.m_function && m_modulo == other.m_modulo &&
           m_transformation == other.m_transformation;
}

} // namespace mapping
} // namespace ddl
