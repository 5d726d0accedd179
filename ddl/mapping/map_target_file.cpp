// Reading and writing a `target` element of a mapping file.

#include <ddl/mapping/detail/map_file_format.h>
#include <ddl/mapping/map_configuration.h>
#include <ddl/mapping/map_target.h>
#include <ddl/mapping/map_trigger.h>

namespace ddl {
namespace mapping {

namespace {
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_ARG)
} // namespace

tessil::result::Result MapTarget::loadFromDOM(const tessil::xml::DOMElement& target)
{
    // Start from empty lists; the old triggers are deleted with `fresh`.
    MapTarget fresh(m_config, m_name, m_type);
    // Owner, name, type and valid flag carry over; the swap empties the lists, referenced sources
    // and path index, and `fresh` deletes the old triggers on return.
    fresh.m_valid = m_valid;
    swap(fresh);

    const std::string name = detail::attribute(target, "name");
    if (name.empty()) {
        appendError("Missing name attribute for a <target>");
        return ERR_INVALID_ARG;
    }
    // The messages below quote the untrimmed name as read from the file.
    m_name = detail::trimmed(name);

    const std::string type = detail::attribute(target, "type");
    if (type.empty()) {
        appendError("Missing type attribute for <target> '" + name + "'");
        return ERR_INVALID_ARG;
    }
    m_type = detail::trimmed(type);

    // Every child is read, so one pass reports every fault of the target.
    tessil::result::Result result = tessil::result::SUCCESS;
    for (const auto& child : target.getChildren()) {
        const std::string child_name = child.getName();
        if (child_name == "assignment") {
            MapAssignment assignment;
            // Errors go straight into the document's list; only the own tests follow, while type
            // and double-assignment checks are left out.
            tessil::result::Result read = assignment.loadFromDOM(child, m_config->m_errors);
            if (read) {
                read = addAssignmentNoTypeCheck(assignment);
            }
            if (!read) {
                // A later failure replaces an earlier one, so the result is that of the last
                // failing child.
                result = read;
            }
        } else if (child_name == "trigger") {
            MapTriggerBase* trigger = nullptr;
            const tessil::result::Result read =
                MapTriggerBase::createFromDOM(m_config, child, trigger);
            if (read) {
                // Appended without the checks of addTrigger; ownership passes to the target.
                appendTrigger(trigger);
            } else {
                result = read;
            }
        } else {
            appendError("Invalid element type in <target> '" + name + "': '" + child_name + "'");
            result = ERR_INVALID_ARG;
        }
    }
    return result;
}

tessil::result::Result MapTarget::writeToDOM(tessil::xml::DOMElement& target) const
{
    target.setName("target");
    target.setAttribute("name", m_name);
    target.setAttribute("type", m_type);
    // Assignments are written before triggers, each in list order, so reading the element back
    // rebuilds both lists in the same order.
    for (const auto& assignment : m_assignments) {
        auto element = target.createChild("assignment");
        assignment.writeToDOM(element);
    }
    for (const auto* trigger : m_triggers) {
        auto element = target.createChild("trigger");
        trigger->writeToDOM(element);
    }
    return tessil::result::SUCCESS;
}

} // namespace mapping
} // namespace ddl
