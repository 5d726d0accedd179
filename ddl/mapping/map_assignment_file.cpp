// Reading and writing an `assignment` element of a mapping file.

#include <ddl/mapping/detail/map_file_format.h>
#include <ddl/mapping/map_assignment.h>

namespace ddl {
namespace mapping {

namespace {
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_ARG)

using detail::blanks;

const char* const function_simulation_time = "simulation_time";
const char* const function_trigger_counter = "trigger_counter";
const char* const function_received = "received";

// The messages end with the target element path in quotes. Several of them
// carry long runs of blanks before "to", which readers of existing logs
// match on, so the runs are kept exactly.
std::string toPart(const std::string& to)
{
    return "to '" + to + "'";
}

std::string missingKindMessage(const std::string& to)
{
    return "Missing <from>, <constant> or <function> attribute for <assignment> " + toPart(to);
}

std::string bothSetMessage(const char* first, const char* second, const std::string& to)
{
    return std::string("<") + first + "> and <" + second +
           "> attributes set at the same time for <assignment> " + toPart(to);
}

std::string emptyFromMessage(const std::string& to)
{
    return "<from> attribute empty for <assignment> " + toPart(to);
}

std::string emptyConstantMessage(const std::string& to)
{
    return "<constant> attribute empty for <assignment>" + blanks(47) + toPart(to);
}

std::string emptyFunctionMessage(const std::string& to)
{
    return "<function> attribute empty for <assignment>" + blanks(47) + toPart(to);
}

std::string functionFormMessage(const std::string& to)
{
    return "<function> should be of type 'simulation_time()'," + blanks(49) +
           "'trigger_counter([Modulo])' or 'received([Signal])' for <assignment>" + blanks(49) +
           toPart(to);
}

std::string simulationTimeArgumentMessage(const std::string& to)
{
    return "<function> of type 'simulation_time()' takes no argument for <assignment>" +
           blanks(50) + toPart(to);
}

std::string receivedArgumentMessage(const std::string& to)
{
    return "<function> of type'received([Signal])' has no argument for <assignment>" +
           blanks(51) + toPart(to);
}

std::string transformationMessage(const std::string& to)
{
    return "<transformation> is only accepted for connection for <assignment>" + blanks(46) +
           toPart(to);
}

bool beginsWith(const std::string& text, const char* prefix)
{
    // A prefix longer than the text makes compare report a difference, so a text shorter than the
    // prefix never begins with it.
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

/// The text between the first '(' and the first ')' of a function text, when
/// the text has the form name(argument); whatever follows the ')' is ignored.
bool functionArgument(const std::string& text, std::string& argument)
{
    // Example: "trigger_counter(5)" has '(' at 15 and ')' at 17, giving the argument "5";
    // "received()" gives an empty argument.
    const std::size_t open = text.find('(');
    const std::size_t close = text.find(')');
    // A text that lacks either bracket, starts with a bracket, or has ')' before '(' is refused,
    // e.g. "received)x(".
    if (open == std::string::npos || close == std::string::npos || open == 0 || close == 0 ||
        close < open) {
        return false;
    }
    // Only the start of the text is compared, so the name must lead it; " received(x)" with a
    // leading blank is refused, since the attribute reaches here untrimmed.
    if (!beginsWith(text, function_simulation_time) &&
        !beginsWith(text, function_trigger_counter) && !beginsWith(text, function_received)) {
        return false;
    }
    argument = text.substr(open + 1, close - open - 1);
    return true;
}

/// Reads the `function` attribute into the assignment.
tessil::result::Result loadFunction(MapAssignment& assignment,
                                    const std::string& function,
                                    const std::string& to_attribute,
                                    std::vector<std::string>& errors)
{
    // Each failure records its message in errors and returns ERR_INVALID_ARG, so callers need only
    // forward the result.
    const auto fail = [&errors](std::string message) -> tessil::result::Result {
        errors.push_back(std::move(message));
        return ERR_INVALID_ARG;
    };

    // The attribute exists but is empty, which loadFromDOM's presence test lets through.
    if (function.empty()) {
        return fail(emptyFunctionMessage(to_attribute));
    }
    std::string argument;
    if (!functionArgument(function, argument)) {
        return fail(functionFormMessage(to_attribute));
    }
    // The name is tested again because functionArgument only said that it is one of the three.
    if (beginsWith(function, function_simulation_time)) {
        if (!argument.empty()) {
            return fail(simulationTimeArgumentMessage(to_attribute));
        }
        return assignment.setSimulationTimeFunction();
    }
    // Any modulo text, empty included, is accepted here; " 5 " is stored as "5".
    if (beginsWith(function, function_trigger_counter)) {
        // The modulo is tested when the target takes the assignment.
        return assignment.setTriggerCounterFunction(argument);
    }
    // The remaining name is received; its signal is trimmed, so "received( )" fails just like
    // "received()".
    if (!assignment.setReceivedFunction(argument)) {
        return fail(receivedArgumentMessage(to_attribute));
    }
    return tessil::result::SUCCESS;
}

} // namespace

tessil::result::Result MapAssignment::loadFromDOM(const tessil::xml::DOMElement& assignment,
                                                  std::vector<std::string>& errors)
{
    const auto fail = [&errors](std::string message) -> tessil::result::Result {
        errors.push_back(std::move(message));
        return ERR_INVALID_ARG;
    };

    // The raw text is kept for the messages, while m_to stores it trimmed.
    const std::string to_attribute = detail::attribute(assignment, "to");
    if (to_attribute.empty()) {
        // attribute gives an empty text for a missing and an empty attribute alike, so both fail
        // here.
        return fail("Missing <to> attribute for an <assignment>");
    }
    m_to = detail::trimmed(to_attribute);

    // Presence is tested with hasAttribute, so an attribute written but empty counts as set and
    // reaches the empty-value messages below, not the missing-kind one.
    const bool has_from = assignment.hasAttribute("from");
    const bool has_constant = assignment.hasAttribute("constant");
    const bool has_function = assignment.hasAttribute("function");
    if (!has_from && !has_constant && !has_function) {
        return fail(missingKindMessage(to_attribute));
    }
    // Only one kind may be present. The pairs are tested in this order, so with all three set the
    // from/constant message is the one reported.
    if (has_from && has_constant) {
        return fail(bothSetMessage("from", "constant", to_attribute));
    }
    if (has_from && has_function) {
        return fail(bothSetMessage("from", "function", to_attribute));
    }
    if (has_function && has_constant) {
        return fail(bothSetMessage("function", "constant", to_attribute));
    }

    if (has_from) {
        const std::string from = detail::attribute(assignment, "from");
        // Only an empty text fails here; a text of blanks passes on to connect.
        if (from.empty()) {
            return fail(emptyFromMessage(to_attribute));
        }
        // A blank source name is refused when the target adds the assignment.
        connect(from);
    }
    // setConstant trims, so a constant of only blanks fails with the empty message as well.
    if (has_constant && !setConstant(detail::attribute(assignment, "constant"))) {
        return fail(emptyConstantMessage(to_attribute));
    }
    if (has_function) {
        const tessil::result::Result function_result = loadFunction(
            *this, detail::attribute(assignment, "function"), to_attribute, errors);
        // loadFunction has already recorded its message.
        if (!function_result) {
            return function_result;
        }
    }

    // Read whatever kind was loaded: setTransformation refuses it unless a source element is
    // connected, so a constant or a function with a transformation gets transformationMessage.
    const std::string transformation = detail::attribute(assignment, "transformation");
    if (!transformation.empty() && !setTransformation(transformation)) {
        return fail(transformationMessage(to_attribute));
    }
    return tessil::result::SUCCESS;
}

tessil::result::Result MapAssignment::writeToDOM(tessil::xml::DOMElement& assignment) const
{
    assignment.setName("assignment");
    assignment.setAttribute("to", m_to);
    // An empty function name marks a connection or a constant; a connection is recognised by its
    // source, since a constant leaves the source empty.
    if (m_function.empty()) {
        if (!m_source.empty()) {
            // Rejoins what connect split: source "sig" with path "a.b" is written as "sig.a.b",
            // and a whole signal as "sig".
            assignment.setAttribute("from", m_from.empty() ? m_source : m_source + "." + m_from);
            if (!m_transformation.empty()) {
                assignment.setAttribute("transformation", m_transformation);
            }
        } else if (!m_constant.empty()) {
            assignment.setAttribute("constant", m_constant);
        }
    } else if (m_function == function_simulation_time) {
        // Functions are written in the form loadFunction reads, e.g. "simulation_time()" or
        // "trigger_counter(5)".
        assignment.setAttribute("function", std::string(function_simulation_time) + "()");
    } else if (m_function == function_trigger_counter) {
        assignment.setAttribute("function",
                                std::string(function_trigger_counter) + "(" + m_modulo + ")");
    } else {
        // The remaining case writes received with its signal from m_source, e.g. "received(sig)".
        assignment.setAttribute("function",
                                std::string(function_received) + "(" + m_source + ")");
    }
    return tessil::result::SUCCESS;
}

} // namespace mapping
} // namespace ddl
