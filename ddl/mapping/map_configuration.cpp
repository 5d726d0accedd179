/*
 * Keeps a mapping document: its header, source and target signals, the transformations it owns
 * through raw pointers, the shared data description it is checked against, the error list and two
 * check flags. Lookups by name go through one NameIndex per list; each append reports to it, and
 * each erase or rename invalidates it. Sources, targets and transformations hold a pointer back to
 * the configuration, so every copy, move and swap ends in rebindOwner. Edits check names and types
 * against the description first and end with a mapping or DDL consistency check. A new description
 * is either checked on a trial copy, with a reset on a mismatch, or checked in place.
 */
#include <ddl/mapping/map_configuration.h>

#include <ddl/mapping/map_signal_name.h>
#include <ddl/mapping/map_transformation.h>
#include <ddl/mapping/map_trigger.h>

#include <ddl/dd/data_definition.h>

#include <tessil/strings/strings.h>
#include <tessil/xml/dom.h>

#include <algorithm>
#include <utility>

namespace ddl {
namespace mapping {

namespace {
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_ARG)
TESSIL_RESULT_DECLARE_ERROR(ERR_NOT_FOUND)

constexpr char msg_transformation_exists[] = "A transformation with this name already exists";

/// Names given by an edit must read back; names read from a file are taken
/// as they are.
tessil::result::Result checkNameReadsBack(MapConfiguration& config, const std::string& name)
{
    // A failing name is reported in the document's error list as well as by the result.
    if (!isValidSignalName(name)) {
        config.appendError(invalidSignalNameMessage(name));
        return ERR_INVALID_ARG;
    }
    return tessil::result::SUCCESS;
}

/// A transformation without a name is not read from a file, and an
/// assignment names its transformation trimmed, so a transformation whose
/// name has white space at either end could never be named by one; a name
/// with a character that XML can not carry makes a file no conforming reader
/// takes. Names read from a file are taken as they are.
tessil::result::Result checkTransformationName(MapConfiguration& config, const std::string& name)
{
    std::string trimmed = name;
    tessil::strings::trim(trimmed);
    // Example: " speed" differs from its trimmed form and is refused; the message marks the
    // characters XML can not carry.
    if (name.empty() || trimmed != name || !tessil::xml::isCarriedByXml(name)) {
        config.appendError("'" + tessil::xml::markCharactersXmlCannotCarry(name) +
                           "' is not a valid transformation name");
        return ERR_INVALID_ARG;
    }
    return tessil::result::SUCCESS;
}

MapConfiguration::Description newEmptyDescription()
{
    // Used wherever a null description would otherwise be kept.
    return std::make_shared<const dd::datamodel::DataDefinition>();
}

/// The name of a source or a target.
constexpr auto signalName = [](const auto& signal) -> const std::string& {
    return signal.getName();
};

const std::string& transformationName(const MapTransformationBase* transformation)
{
    // The list holds pointers, so the name is read through the pointer.
    return transformation->getName();
}

/// The item of that name in the list, through its index, or null.
template <typename Item, typename List, typename NameOf>
Item* findIn(List& list, const detail::NameIndex& index, const std::string& name, NameOf name_of)
{
    // Item decides constness: the const getters pass a const type. For transformations Item is the
    // stored pointer itself, which the caller then dereferences.
    const std::size_t position = index.find(list, name, name_of);
    return position == detail::NameIndex::npos ? nullptr : &list[position];
}

} // namespace

MapConfiguration::MapConfiguration() : m_description(newEmptyDescription())
{
}

// A null description is replaced by an empty model.
MapConfiguration::MapConfiguration(const Description& description)
    : m_description(description ? description : newEmptyDescription())
{
}

MapConfiguration::MapConfiguration(const dd::DataDefinition& description)
    : MapConfiguration(Description(description.getModel()))
{
}

// Delegates, so that the clones made so far are deleted when a clone throws.
MapConfiguration::MapConfiguration(const MapConfiguration& other)
    : MapConfiguration(other.m_description)
{
    m_header = other.m_header;
    m_sources = other.m_sources;
    m_targets = other.m_targets;
    m_transforms.reserve(other.m_transforms.size());
    for (const MapTransformationBase* transformation : other.m_transforms) {
        // Each transformation is cloned, so the two configurations own separate objects and delete
        // them independently.
        m_transforms.push_back(transformation->clone());
    }
    // The error list is not copied and starts empty. The indexes start at count 0 and rebuild at
    // the first lookup whenever the copied lists are not empty.
    m_checked = other.m_checked;
    m_consistent = other.m_consistent;
    // The copied sources and targets still point at other until they are rebound here.
    rebindOwner();
}

MapConfiguration::MapConfiguration(MapConfiguration&& other) noexcept
    : m_header(std::move(other.m_header)),
      m_sources(std::move(other.m_sources)),
      m_targets(std::move(other.m_targets)),
      m_transforms(std::move(other.m_transforms)),
      m_description(other.m_description),
      m_checked(other.m_checked),
      m_consistent(other.m_consistent),
      m_source_index(std::move(other.m_source_index)),
      m_target_index(std::move(other.m_target_index)),
      m_transform_index(std::move(other.m_transform_index))
{
    // Other's lists are emptied so that its destructor deletes none of the transformation pointers
    // now owned here; its indexes are invalidated to match the empty lists.
    other.invalidateIndexes();
    other.m_sources.clear();
    other.m_targets.clear();
    other.m_transforms.clear();
    rebindOwner();
}

MapConfiguration& MapConfiguration::operator=(const MapConfiguration& other)
{
    // Copy and swap: if a clone throws, this object is left as it was, and the old content is
    // destroyed with copy.
    MapConfiguration copy(other);
    swap(copy);
    return *this;
}

MapConfiguration& MapConfiguration::operator=(MapConfiguration&& other) noexcept
{
    if (this == &other) {
        return *this;
    }
    // This object's own transformations are deleted before it takes over other's pointers. Its
    // error list is kept as it was.
    deleteTransformations();
    m_header = std::move(other.m_header);
    m_sources = std::move(other.m_sources);
    m_targets = std::move(other.m_targets);
    m_transforms = std::move(other.m_transforms);
    m_source_index = std::move(other.m_source_index);
    m_target_index = std::move(other.m_target_index);
    m_transform_index = std::move(other.m_transform_index);
    other.invalidateIndexes();
    other.m_sources.clear();
    other.m_targets.clear();
    other.m_transforms.clear();
    m_description = other.m_description;
    m_checked = other.m_checked;
    m_consistent = other.m_consistent;
    rebindOwner();
    return *this;
}

// Only the transformations need the document; a full reset would ask the
// system for the user and the time for nothing.
MapConfiguration::~MapConfiguration()
{
    deleteTransformations();
}

void MapConfiguration::swap(MapConfiguration& other) noexcept
{
    using std::swap;
    swap(m_description, other.m_description);
    swap(m_header, other.m_header);
    swap(m_sources, other.m_sources);
    swap(m_targets, other.m_targets);
    swap(m_transforms, other.m_transforms);
    swap(m_errors, other.m_errors);
    swap(m_checked, other.m_checked);
    swap(m_consistent, other.m_consistent);
    m_source_index.swap(other.m_source_index);
    m_target_index.swap(other.m_target_index);
    m_transform_index.swap(other.m_transform_index);
    // Every member, errors included, changes sides, and both objects rebind because each now holds
    // the other's items.
    rebindOwner();
    other.rebindOwner();
}

void MapConfiguration::rebindOwner()
{
    // Sources take the pointer directly; targets rebind through their own member.
    for (MapSource& source : m_sources) {
        source.m_config = this;
    }
    for (MapTarget& target : m_targets) {
        target.rebindOwner(this);
    }
    for (MapTransformationBase* transformation : m_transforms) {
        transformation->m_config = this;
    }
}

void MapConfiguration::reset()
{
    // The description is replaced by an empty model too, not kept.
    m_errors.clear();
    m_header.reset();
    m_sources.clear();
    m_targets.clear();
    m_checked = false;
    m_consistent = false;
    m_description = newEmptyDescription();
    // deleteTransformations also invalidates the transformation index; the call below covers the
    // source and target indexes.
    deleteTransformations();
    invalidateIndexes();
}

void MapConfiguration::invalidateIndexes()
{
    m_source_index.invalidate();
    m_target_index.invalidate();
    m_transform_index.invalidate();
}

void MapConfiguration::deleteTransformations()
{
    // The list owns each object; it is cleared after the deletes so that no dangling pointer stays
    // behind.
    for (MapTransformationBase* transformation : m_transforms) {
        delete transformation;
    }
    m_transforms.clear();
    m_transform_index.invalidate();
}

void MapConfiguration::appendTransformation(MapTransformationBase* transformation)
{
    // Takes ownership. When the index is current the new name is added at once; otherwise appended
    // invalidates it.
    m_transforms.push_back(transformation);
    m_transform_index.appended(transformation->getName(), m_transforms.size() - 1);
}

bool MapConfiguration::fitsDescription(const Description& description) const
{
    // The check runs on a full copy, clones included, so this configuration's errors and flags
    // stay untouched; only the result is used.
    MapConfiguration trial(*this);
    trial.m_description = description;
    return static_cast<bool>(trial.checkDDLConsistency());
}

tessil::result::Result MapConfiguration::setDescription(const dd::DataDefinition& description)
{
    m_description = Description(description.getModel());
    if (!m_description) {
        m_description = newEmptyDescription();
    }
    // On a mismatch, reset also drops the description just set and leaves an empty model; the
    // result is success either way.
    if (!fitsDescription(m_description)) {
        reset();
    }
    return tessil::result::SUCCESS;
}

tessil::result::Result MapConfiguration::modifyDescription(const dd::DataDefinition& description)
{
    m_description = Description(description.getModel());
    if (!m_description) {
        m_description = newEmptyDescription();
    }
    // The mapping is kept even when it no longer fits. The list is cleared first, so afterwards it
    // holds only what this check adds.
    m_errors.clear();
    return checkDDLConsistency();
}

tessil::result::Result MapConfiguration::setDescriptionUnchecked(
    const dd::DataDefinition& description)
{
    m_description = Description(description.getModel());
    if (!m_description) {
        m_description = newEmptyDescription();
    }
    // No check runs, so both flags say that the mapping has to be checked again.
    m_checked = false;
    m_consistent = false;
    return tessil::result::SUCCESS;
}

tessil::result::Result MapConfiguration::removeDescription()
{
    m_description = newEmptyDescription();
    // Everything is reset when the mapping fails the check against an empty model.
    if (!fitsDescription(m_description)) {
        reset();
    }
    return tessil::result::SUCCESS;
}

MapConfiguration::Description MapConfiguration::getDescription() const
{
    return m_description;
}

const MapHeader& MapConfiguration::getHeader() const
{
    return m_header;
}

tessil::result::Result MapConfiguration::setHeaderDescription(const std::string& description)
{
    return m_header.setDescription(description);
}

tessil::result::Result MapConfiguration::setHeaderDdlPaths(const std::string& ddl_paths)
{
    return m_header.setDdlPaths(ddl_paths);
}

const std::string& MapConfiguration::getHeaderDdlPaths() const
{
    return m_header.getDdlPaths();
}

const MapConfiguration::SourceList& MapConfiguration::getSourceList() const
{
    return m_sources;
}

const MapConfiguration::TargetList& MapConfiguration::getTargetList() const
{
    return m_targets;
}

const MapConfiguration::TransformationList& MapConfiguration::getTransformationList() const
{
    return m_transforms;
}

MapSource* MapConfiguration::getSource(const std::string& name)
{
    return findIn<MapSource>(m_sources, m_source_index, name, signalName);
}

const MapSource* MapConfiguration::getSource(const std::string& name) const
{
    return findIn<const MapSource>(m_sources, m_source_index, name, signalName);
}

MapTarget* MapConfiguration::getTarget(const std::string& name)
{
    return findIn<MapTarget>(m_targets, m_target_index, name, signalName);
}

const MapTarget* MapConfiguration::getTarget(const std::string& name) const
{
    return findIn<const MapTarget>(m_targets, m_target_index, name, signalName);
}

MapTransformationBase* MapConfiguration::getTransformation(const std::string& name)
{
    // Item is the stored pointer, so findIn gives the address of the list entry, or null.
    MapTransformationBase* const* found =
        findIn<MapTransformationBase* const>(m_transforms, m_transform_index, name,
                                             transformationName);
    return found == nullptr ? nullptr : *found;
}

const MapTransformationBase* MapConfiguration::getTransformation(const std::string& name) const
{
    MapTransformationBase* const* found =
        findIn<MapTransformationBase* const>(m_transforms, m_transform_index, name,
                                             transformationName);
    return found == nullptr ? nullptr : *found;
}

const MapConfiguration::ErrorList& MapConfiguration::getErrorList() const
{
    return m_errors;
}

void MapConfiguration::appendError(const std::string& message)
{
    m_errors.push_back(message);
}

bool MapConfiguration::isConsistencyChecked() const
{
    return m_checked;
}

bool MapConfiguration::isConsistent() const
{
    return m_consistent;
}

// name refers to the signal's own name field and is changed in place. The new name must read back
// and pass checkSignalName before anything changes. For a source, each target that refers to the
// old name is renamed first.
tessil::result::Result MapConfiguration::renameSignal(std::string& name,
                                                      std::string new_name,
                                                      bool is_source)
{
    tessil::result::Result result = checkDescriptionPresent();
    if (!result) {
        return result;
    }
    result = checkNameReadsBack(*this, new_name);
    if (!result) {
        return result;
    }
    result = checkSignalName(new_name);
    if (!result) {
        return result;
    }
    if (is_source) {
        for (MapTarget& target : m_targets) {
            if (target.getReferencedSources().count(name) != 0) {
                target.renameSource(name, new_name);
            }
        }
    }
    // The index entry for the old name no longer names its item, so that index is invalidated
    // after the rename.
    name = std::move(new_name);
    (is_source ? m_source_index : m_target_index).invalidate();
    // The result is that of the mapping check, whose errors go to the list.
    return checkMappingConsistency();
}

// type refers to the signal's own type field; a type the description check refuses leaves it
// unchanged.
tessil::result::Result MapConfiguration::retypeSignal(std::string& type, std::string new_type)
{
    const tessil::result::Result result = checkDescribedType(new_type);
    if (!result) {
        return result;
    }
    type = std::move(new_type);
    return checkDDLConsistency();
}

tessil::result::Result MapConfiguration::checkDescribedType(const std::string& type)
{
    const tessil::result::Result result = checkDescriptionPresent();
    // The type is only checked when a description is present.
    return result ? checkSignalType(type) : result;
}

template <typename Signal>
tessil::result::Result MapConfiguration::addSignal(std::vector<Signal>& signals,
                                                   detail::NameIndex& index,
                                                   const std::string& name,
                                                   const std::string& type)
{
    // The checks run in this order: the type, the name as given, then checkSignalName inside
    // insertSignal. The new signal gets this configuration as its owner.
    tessil::result::Result result = checkDescribedType(type);
    if (!result) {
        return result;
    }
    // The name as given: a source would trim it, and a name is refused
    // rather than changed without a word.
    result = checkNameReadsBack(*this, name);
    return result ? insertSignal(signals, index, Signal(this, name, type)) : result;
}

template <typename Signal>
tessil::result::Result MapConfiguration::insertSignal(std::vector<Signal>& signals,
                                                      detail::NameIndex& index,
                                                      const Signal& signal)
{
    // Signals read from a file come here directly and skip the read-back check.
    const tessil::result::Result result = checkSignalName(signal.getName());
    if (result) {
        signals.push_back(signal);
        // The new signal is last in the list, so the index can add it without a rebuild.
        index.appended(signal.getName(), signals.size() - 1);
    }
    return result;
}

tessil::result::Result MapConfiguration::addSource(const std::string& name, const std::string& type)
{
    return addSignal(m_sources, m_source_index, name, type);
}

tessil::result::Result MapConfiguration::insertSource(const MapSource& source)
{
    return insertSignal(m_sources, m_source_index, source);
}

tessil::result::Result MapConfiguration::addTarget(const std::string& name, const std::string& type)
{
    return addSignal(m_targets, m_target_index, name, type);
}

tessil::result::Result MapConfiguration::insertTarget(const MapTarget& target)
{
    return insertSignal(m_targets, m_target_index, target);
}

tessil::result::Result MapConfiguration::addTransformation(const std::string& name,
                                                           const std::string& type)
{
    // The name checks come before the factory, so no object is made for a refused name; a
    // duplicate is found through the index.
    const tessil::result::Result named = checkTransformationName(*this, name);
    if (!named) {
        return named;
    }
    if (getTransformation(name) != nullptr) {
        appendError(msg_transformation_exists);
        return ERR_INVALID_ARG;
    }
    MapTransformationBase* transformation = nullptr;
    tessil::result::Result result =
        MapTransformationFactory::create(this, name, type, transformation);
    // On failure nothing was appended and the document is unchanged.
    if (!result) {
        return result;
    }
    appendTransformation(transformation);
    return tessil::result::SUCCESS;
}

namespace {

/// Takes the target's triggers that depend on the source off its list.
tessil::result::Result removeTriggersOf(MapTarget& target, const std::string& source)
{
    // Over a copy: each removal changes the target's list.
    const MapTarget::TriggerList triggers = target.getTriggerList();
    // Each trigger whose source dependency is that source is removed; the first failure stops the
    // walk and is returned.
    for (const MapTriggerBase* trigger : triggers) {
        if (trigger->getSourceDependency() == source) {
            const tessil::result::Result result = target.removeTrigger(*trigger);
            if (!result) {
                return result;
            }
        }
    }
    return tessil::result::SUCCESS;
}

} // namespace

template <typename Signal>
tessil::result::Result MapConfiguration::eraseSignal(std::vector<Signal>& signals,
                                                     detail::NameIndex& index,
                                                     const std::string& name)
{
    // Removing shifts every later position, so the index is invalidated.
    const std::size_t position = index.find(signals, name, signalName);
    if (position == detail::NameIndex::npos) {
        return ERR_NOT_FOUND;
    }
    signals.erase(signals.begin() + static_cast<std::ptrdiff_t>(position));
    index.invalidate();
    return tessil::result::SUCCESS;
}

tessil::result::Result MapConfiguration::removeSource(const std::string& name)
{
    // Earlier errors are dropped first. For each target, the assignments whose source is the name
    // are removed, then the triggers depending on it. If a trigger removal fails, the targets
    // handled so far stay changed and the source stays in the list.
    m_errors.clear();
    for (MapTarget& target : m_targets) {
        // The signal of a "received" function is the assignment's source too.
        target.removeAssignmentsNoErrorReset(
            [&name](const MapAssignment& assignment) { return assignment.getSource() == name; });
        const tessil::result::Result result = removeTriggersOf(target, name);
        if (!result) {
            return result;
        }
    }
    // The source leaves its list only after every target has let go of it; an unknown name gives
    // ERR_NOT_FOUND after the targets were scanned.
    return eraseSignal(m_sources, m_source_index, name);
}

tessil::result::Result MapConfiguration::removeTarget(const std::string& name)
{
    m_errors.clear();
    // Only the target list changes; sources and transformations are left alone.
    return eraseSignal(m_targets, m_target_index, name);
}

tessil::result::Result MapConfiguration::removeTransformation(const std::string& name)
{
    m_errors.clear();
    // An empty name counts as nothing to remove and succeeds.
    if (name.empty()) {
        return tessil::result::SUCCESS;
    }
    const std::size_t position = m_transform_index.find(m_transforms, name, transformationName);
    if (position == detail::NameIndex::npos) {
        return ERR_NOT_FOUND;
    }
    // Assignments naming the transformation are removed from every target before it is deleted, so
    // none is left naming a missing one.
    for (MapTarget& target : m_targets) {
        target.removeAssignmentsNoErrorReset([&name](const MapAssignment& assignment) {
            return assignment.getTransformation() == name;
        });
    }
    // The list owns the object, so it is deleted before its entry is erased. The erase shifts
    // later positions, so the index is invalidated.
    delete m_transforms[position];
    m_transforms.erase(m_transforms.begin() + static_cast<std::ptrdiff_t>(position));
    m_transform_index.invalidate();
    return tessil::result::SUCCESS;
}

} // namespace mapping
} // namespace ddl
