// The checks of a mapping document against its description and of its own
// references.

#include <ddl/mapping/map_configuration.h>

#include <ddl/mapping/map_trigger.h>
#include <ddl/mapping/map_transformation.h>

#include <ddl/dd/element_type_info.h>
#include <ddl/dd/struct_type_access.h>

#include <tessil/strings/strings.h>


namespace ddl {
namespace mapping {

namespace {
// The error codes the checks return; ERR_NOT_FOUND and the others named in the header are not used
// here.
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_ARG)
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_STATE)
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_TYPE)

constexpr char msg_no_description[] = "No Datatype Description found";
// Message templates, filled through tessil::strings::format with the names in the order of their
// %s; each check appends one filled message per fault.
constexpr char msg_signal_exists[] = "A signal with the name '%s' already exists";
constexpr char msg_unknown_type[] = "Unknown type '%s'";
constexpr char msg_unknown_transformation[] = "Unknown <transformation> '%s' in <assignment> '%s'";
constexpr char msg_unknown_source[] = "Unknown <source> '%s' in <assignment> '%s'";
constexpr char msg_unknown_target_element[] =
    "Target element '%s' unknown or invalid in <target> '%s'";
constexpr char msg_dynamic_target_element[] =
    "Dynamic target elements are not allowed: '%s' in <target> '%s'";
constexpr char msg_unknown_source_element[] =
    "Source element '%s' unknown or invalid for <assignment> to '%s' in <target> '%s'";
constexpr char msg_incompatible_types[] =
    "Incompatible types for <assignment> to '%s' in <target> '%s'";
constexpr char msg_unknown_trigger_element[] =
    "Source element '%s' type unknown or invalid for data <trigger> source '%s'";
constexpr char msg_trigger_not_comparable[] =
    "Data <trigger> variable '%s' in <source> '%s' should be comparable to a float value";

// An assignment whose function has this name is compared as one plain value, even when it names a
// source.
constexpr char function_received[] = "received";

// Passes on the access only when it is valid, so any failed path lookup yields the same default
// access, which reports itself invalid.
dd::StructElementAccess getElementAccessByPath(const dd::StructTypeAccess& access,
                                               const std::string& path)
{
    dd::StructElementAccess element = access.getElementByPath(path);
    if (element.isValid()) {
        return element;
    }
    return dd::StructElementAccess();
}

/// One side of an assignment as the type rule sees it.
struct TypeSide {
    // Set only when the element is itself of a struct type; null for a plain value, so two plain
    // values of different types still fit.
    std::shared_ptr<const dd::datamodel::StructType> struct_type;
    // When valid, one position of an array is selected and count is ignored by the type rule.
    dd::OptionalSize array_index;
    // The declared array size; 1 stands for a plain value.
    std::size_t count = 1;
};

/// A constant, a function or anything else that is one plain value.
TypeSide singleValue()
{
    TypeSide side;
    // A valid index of 0 makes the effective count 1 whatever count holds, so a single value fits
    // any target of effective count 1.
    side.array_index = std::size_t{0};
    return side;
}

TypeSide sideOf(const dd::StructElementAccess& element)
{
    TypeSide side;
    side.struct_type = element.getStructType();
    side.array_index = element.getArrayPos();
    // The declared size is taken even when an array position is set; the type rule then reads the
    // position instead.
    side.count = element.getElement()->getArraySize().getArraySizeValue();
    return side;
}

} // namespace

// The error list is emptied first, so a check sequence that starts here reports only its own
// messages.
tessil::result::Result MapConfiguration::checkDescriptionPresent()
{
    m_errors.clear();
    // m_description is never null (see getDescription), so this reads without a guard.
    if (m_description->getDataTypes().getSize() == 0) {
        appendError(msg_no_description);
        return ERR_INVALID_STATE;
    }
    return tessil::result::SUCCESS;
}

tessil::result::Result MapConfiguration::checkSignalName(const std::string& name)
{
    // An empty name is refused without a message.
    if (name.empty()) {
        return ERR_INVALID_ARG;
    }
    // Sources and targets share one name space: a new target may not take a source's name.
    if (getSource(name) != nullptr || getTarget(name) != nullptr) {
        appendError(tessil::strings::format(msg_signal_exists, name.c_str()));
        return ERR_INVALID_ARG;
    }
    return tessil::result::SUCCESS;
}

tessil::result::Result MapConfiguration::checkSignalType(const std::string& type)
{
    if (!m_description->getStructTypes().contains(type)) {
        appendError(tessil::strings::format(msg_unknown_type, type.c_str()));
        return ERR_INVALID_TYPE;
    }
    return tessil::result::SUCCESS;
}

// Both references are checked even after the first fails, so one call can append two messages; an
// empty name means none is used and passes.
tessil::result::Result MapConfiguration::checkAssignmentReferences(const MapAssignment& assignment)
{
    tessil::result::Result result = tessil::result::SUCCESS;
    const std::string& transformation = assignment.getTransformation();
    if (!transformation.empty() && getTransformation(transformation) == nullptr) {
        appendError(tessil::strings::format(msg_unknown_transformation, transformation.c_str(),
                                            assignment.getTo().c_str()));
        result = ERR_INVALID_ARG;
    }
    const std::string& source = assignment.getSource();
    if (!source.empty() && getSource(source) == nullptr) {
        appendError(tessil::strings::format(msg_unknown_source, source.c_str(),
                                            assignment.getTo().c_str()));
        result = ERR_INVALID_ARG;
    }
    return result;
}

std::shared_ptr<const dd::datamodel::StructType> MapConfiguration::findStructType(
    const std::string& name) const
{
    // Null when the description has no struct type of that name.
    return m_description->getStructTypes().get(name);
}

dd::StructElementAccess MapConfiguration::findTypeElement(const std::string& struct_type_name,
                                                          const std::string& path) const
{
    const std::shared_ptr<const dd::datamodel::StructType> struct_type =
        findStructType(struct_type_name);
    if (!struct_type) {
        return dd::StructElementAccess();
    }
    const dd::StructTypeAccess access(struct_type);
    if (!access.isValid()) {
        return dd::StructElementAccess();
    }
    // Path syntax and resolution belong to StructTypeAccess; any failure comes back as an invalid
    // access.
    return getElementAccessByPath(access, path);
}

tessil::result::Result MapConfiguration::checkAssignmentType(
    const std::string& target_name,
    const dd::datamodel::StructType& target_type,
    const MapAssignment& assignment)
{
    // Only the type's name is used; the element is looked up again in this document's description.
    return checkAssignmentTypeIn(target_name, target_type.getName(), assignment);
}

tessil::result::Result MapConfiguration::checkAssignmentTypeIn(const std::string& target_name,
                                                               const std::string& target_type_name,
                                                               const MapAssignment& assignment)
{
    const std::string& to = assignment.getTo();
    const dd::StructElementAccess target_element = findTypeElement(target_type_name, to);
    // An unresolvable target element ends the check at once, since the type rule needs its side.
    if (!target_element.isValid()) {
        appendError(tessil::strings::format(msg_unknown_target_element, to.c_str(),
                                            target_name.c_str()));
        return ERR_INVALID_TYPE;
    }
    tessil::result::Result result = tessil::result::SUCCESS;
    // A dynamic target is reported but the check goes on, so a type mismatch is reported in the
    // same call.
    if (target_element.isDynamic()) {
        appendError(tessil::strings::format(msg_dynamic_target_element, to.c_str(),
                                            target_name.c_str()));
        result = ERR_INVALID_TYPE;
    }
    const TypeSide target_side = sideOf(target_element);
    // The source side starts as one plain value, which stays for constants, the received function
    // and assignments without a source.
    TypeSide source_side = singleValue();

    if (assignment.getFunction() != function_received && !assignment.getSource().empty()) {
        // A source missing from the document does not fit, like an unknown
        // source element.
        const MapSource* source = getSource(assignment.getSource());
        const std::string& from = assignment.getFrom();
        // With no element path the whole source struct is assigned: its struct type with an
        // effective count of 1, because the index from singleValue stays valid.
        if (source != nullptr && from.empty()) {
            source_side.struct_type = findStructType(source->getType());
        }
        else {
            // A source missing from the document yields an invalid access and takes the same
            // message as an unknown element.
            const dd::StructElementAccess source_element =
                source == nullptr ? dd::StructElementAccess()
                                  : findTypeElement(source->getType(), from);
            // Dynamic source elements are refused here, while on the target side they only add
            // their own message.
            if (!source_element.isValid() || source_element.isDynamic()) {
                appendError(tessil::strings::format(msg_unknown_source_element, from.c_str(),
                                                    to.c_str(), target_name.c_str()));
                result = ERR_INVALID_TYPE;
            }
            else {
                source_side = sideOf(source_element);
            }
        }
    }

    // After a failed source lookup the source side is still the plain value, so an incompatibility
    // message may follow the element message.
    if (!checkTypeCompatibility(source_side.struct_type, source_side.array_index,
                                source_side.count, target_side.struct_type,
                                target_side.array_index, target_side.count)) {
        appendError(tessil::strings::format(msg_incompatible_types, to.c_str(),
                                            target_name.c_str()));
        result = ERR_INVALID_TYPE;
    }
    return result;
}

bool MapConfiguration::checkTypeCompatibility(
    const std::shared_ptr<const dd::datamodel::StructType>& source_type,
    const dd::OptionalSize& source_array_index,
    std::size_t source_count,
    const std::shared_ptr<const dd::datamodel::StructType>& target_type,
    const dd::OptionalSize& target_array_index,
    std::size_t target_count)
{
    // Either both sides are struct-typed with equal type names, or neither is; one struct side
    // against a plain side fails.
    if (source_type) {
        if (!target_type || source_type->getName() != target_type->getName()) {
            return false;
        }
    }
    else if (target_type) {
        return false;
    }
    // Example: source array of 4 with no index against target array of 4 gives 4 == 4 and fits;
    // source with index 2 (effective 1) against a target array of 4 fails.
    const std::size_t effective_source = source_array_index.isValid() ? 1 : source_count;
    const std::size_t effective_target = target_array_index.isValid() ? 1 : target_count;
    return effective_source == effective_target;
}

tessil::result::Result MapConfiguration::checkTriggerType(const MapTriggerBase* trigger)
{
    // Only data triggers have a type rule; every other kind, and a null pointer, passes.
    const MapDataTrigger* data_trigger = dynamic_cast<const MapDataTrigger*>(trigger);
    if (data_trigger == nullptr) {
        return tessil::result::SUCCESS;
    }
    // A source missing from the document does not fit, like an unknown
    // element.
    const std::string& variable = data_trigger->getVariable();
    const std::string& source_name = data_trigger->getSource();
    const MapSource* source = getSource(source_name);
    const dd::StructElementAccess element =
        source == nullptr ? dd::StructElementAccess() : findTypeElement(source->getType(), variable);
    if (!element.isValid()) {
        appendError(tessil::strings::format(msg_unknown_trigger_element, variable.c_str(),
                                            source_name.c_str()));
        return ERR_INVALID_TYPE;
    }
    // The variable must come down to one value: element x with size 1, or x at a given position,
    // passes; a whole array of 3 fails.
    const std::size_t count = element.getArrayPos().isValid()
                                  ? 1
                                  : element.getElement()->getArraySize().getArraySizeValue();
    if (count != 1) {
        appendError(tessil::strings::format(msg_trigger_not_comparable, variable.c_str(),
                                            source_name.c_str()));
        return ERR_INVALID_TYPE;
    }
    return tessil::result::SUCCESS;
}

tessil::result::Result MapConfiguration::checkTargetConsistency(MapTarget& target)
{
    tessil::result::Result result = tessil::result::SUCCESS;
    // Each assignment's valid flag is renewed from its own check, so the flags show exactly which
    // assignments failed.
    for (MapAssignment& assignment : target.m_assignments) {
        const tessil::result::Result checked =
            checkAssignmentTypeIn(target.getName(), target.getType(), assignment);
        assignment.m_valid = static_cast<bool>(checked);
        if (!checked) {
            result = ERR_INVALID_TYPE;
        }
    }
    // Checked after the assignments; on failure its own result replaces ERR_INVALID_TYPE as the
    // returned code.
    const tessil::result::Result double_assignments = target.checkDoubleAssignments();
    if (!double_assignments) {
        result = double_assignments;
    }
    for (MapTriggerBase* trigger : target.m_triggers) {
        const tessil::result::Result checked = checkTriggerType(trigger);
        // A trigger's valid flag is renewed the same way as an assignment's.
        trigger->m_valid = static_cast<bool>(checked);
        if (!checked) {
            result = ERR_INVALID_TYPE;
        }
    }
    return result;
}

tessil::result::Result MapConfiguration::checkDDLConsistency()
{
    tessil::result::Result result = tessil::result::SUCCESS;
    for (MapSource& source : m_sources) {
        // Every source is checked even after a failure, so all unknown types are reported and
        // every flag is renewed.
        source.m_valid = static_cast<bool>(checkSignalType(source.getType()));
        if (!source.m_valid) {
            result = ERR_INVALID_TYPE;
        }
    }
    for (MapTarget& target : m_targets) {
        target.m_valid = static_cast<bool>(checkSignalType(target.getType()));
        if (!target.m_valid) {
            result = ERR_INVALID_TYPE;
            // For a target of unknown type its assignments and triggers are not checked, and their
            // valid flags keep their last values.
            continue;
        }
        const tessil::result::Result checked = checkTargetConsistency(target);
        if (!checked) {
            result = checked;
        }
    }
    for (MapTransformationBase* transformation : m_transforms) {
        // Each transformation resolves itself; its result sets its flag and, on failure, the
        // returned code.
        const tessil::result::Result resolved = transformation->resolve();
        transformation->m_valid = static_cast<bool>(resolved);
        if (!resolved) {
            result = resolved;
        }
    }
    // The document flags are set only here, from the combined result of this whole pass.
    m_checked = true;
    m_consistent = static_cast<bool>(result);
    return result;
}

tessil::result::Result MapConfiguration::checkMappingConsistency()
{
    tessil::result::Result result = tessil::result::SUCCESS;
    for (MapTarget& target : m_targets) {
        // Triggers check their own references; assignments are checked here, both without touching
        // any valid flag.
        for (const MapTriggerBase* trigger : target.getTriggerList()) {
            if (!trigger->checkTriggerReferences()) {
                result = ERR_INVALID_ARG;
            }
        }
        for (const MapAssignment& assignment : target.getAssignmentList()) {
            if (!checkAssignmentReferences(assignment)) {
                result = ERR_INVALID_ARG;
            }
        }
    }
    return result;
}

} // namespace mapping
} // namespace ddl
