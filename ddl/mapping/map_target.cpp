/*
 * Keeps one output signal of a mapping document: its assignments, the triggers it owns as raw
 * pointers, and the set of source names they use, which each add, remove and rename here keeps in
 * step. Assignments pass the target's own tests here, while reference, type and description checks
 * are asked of the owning MapConfiguration, which also collects the error messages. Beside the
 * list sit an index of assigned element paths and a count of element/sub-element pairs among them;
 * list changes go through indexPath or unindexPath, and syncPathIndex rebuilds the index when the
 * counts differ. The double-assignment check scans the list only while that count is non-zero.
 */
#include <ddl/mapping/map_target.h>

#include <ddl/mapping/map_configuration.h>
#include <ddl/mapping/map_trigger.h>

#include <tessil/strings/strings.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace ddl {
namespace mapping {

namespace {
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_ARG)
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_STATE)
TESSIL_RESULT_DECLARE_ERROR(ERR_NOT_FOUND)
TESSIL_RESULT_DECLARE_ERROR(ERR_NOT_SUPPORTED)

constexpr char msg_target_not_valid[] =
    "Target Signal %s is not valid, cannot add any assignment";
constexpr char msg_empty_target_element[] = "Target element name is empty in <target> '%s'";
constexpr char msg_already_assigned[] =
    "Target element '%s' is already assigned in <target> '%s'";
constexpr char msg_missing_kind[] = "Missing <from>, <constant> or <function> attribute for "
                                    "<assignment> to '%s' in <target> '%s'";
constexpr char msg_bad_constant[] =
    "Empty or non-numeric constant for <assignment> to '%s' in <target> '%s'";
constexpr char msg_bad_modulo[] = "Non-integer or zero modulo in transmission_counter for "
                                  "<assignment> to '%s' in <target> '%s'";
constexpr char msg_double_assignment[] =
    "<assignment> to '%s' not possible because of <assignment> to %s in <target> '%s'";
constexpr char msg_foreign_trigger[] = "Trigger refers to another configuration";

/// An element path continues into a sub-element or an array item at these.
bool isPathSeparator(char character)
{
    return character == '.' || character == '[';
}

/// A positive decimal integer without sign.
bool isValidModulo(const std::string& modulo)
{
    // A sign is refused on its own and zero by value, so "12" passes while "+12", "-1" and "0" do
    // not.
    return tessil::strings::isInt64(modulo) && modulo.find_first_of("+-") == std::string::npos
           && tessil::strings::toUInt64(modulo) != 0;
}

} // namespace

MapTarget::MapTarget(MapConfiguration* config) : m_config(config)
{
}

MapTarget::MapTarget(MapConfiguration* config, std::string name, std::string type)
    : m_config(config), m_name(std::move(name)), m_type(std::move(type))
{
}

// Delegates, so that the clones made so far are deleted when a clone throws.
MapTarget::MapTarget(const MapTarget& other) : MapTarget(other.m_config, other.m_name, other.m_type)
{
    // The path index and pair count are copied with the list, so the copy needs no rebuild.
    m_referenced_sources = other.m_referenced_sources;
    m_assignments = other.m_assignments;
    m_valid = other.m_valid;
    m_assigned_paths = other.m_assigned_paths;
    m_nested_pairs = other.m_nested_pairs;
    m_triggers.reserve(other.m_triggers.size());
    for (const MapTriggerBase* trigger : other.m_triggers) {
        m_triggers.push_back(trigger->clone());
    }
}

MapTarget::MapTarget(MapTarget&& other) noexcept
    : m_config(other.m_config),
      m_name(std::move(other.m_name)),
      m_type(std::move(other.m_type)),
      m_referenced_sources(std::move(other.m_referenced_sources)),
      m_assignments(std::move(other.m_assignments)),
      m_triggers(std::move(other.m_triggers)),
      m_valid(other.m_valid),
      m_assigned_paths(std::move(other.m_assigned_paths)),
      m_nested_pairs(other.m_nested_pairs)
{
    // A moved-from vector is only valid, not necessarily empty; clearing it keeps the moved-from
    // target's destructor from deleting triggers now owned here.
    other.m_triggers.clear();
    other.m_nested_pairs = 0;
}

MapTarget& MapTarget::operator=(const MapTarget& other)
{
    // Copy and swap: a throwing copy leaves *this untouched, and the old contents, triggers
    // included, are destroyed with `copy`. The owner pointer is taken from `other` too.
    MapTarget copy(other);
    swap(copy);
    return *this;
}

MapTarget& MapTarget::operator=(MapTarget&& other) noexcept
{
    // The old contents go to `taken` and are destroyed, their triggers deleted, on return.
    MapTarget taken(std::move(other));
    swap(taken);
    return *this;
}

MapTarget::~MapTarget()
{
    for (MapTriggerBase* trigger : m_triggers) {
        delete trigger;
    }
    m_triggers.clear();
}

void MapTarget::swap(MapTarget& other) noexcept
{
    using std::swap;
    // Owners are exchanged as well, so each target keeps the owner that came with the contents it
    // now holds.
    swap(m_config, other.m_config);
    swap(m_name, other.m_name);
    swap(m_type, other.m_type);
    swap(m_referenced_sources, other.m_referenced_sources);
    swap(m_assignments, other.m_assignments);
    swap(m_triggers, other.m_triggers);
    swap(m_valid, other.m_valid);
    swap(m_assigned_paths, other.m_assigned_paths);
    swap(m_nested_pairs, other.m_nested_pairs);
}

const std::string& MapTarget::getName() const
{
    return m_name;
}

const std::string& MapTarget::getType() const
{
    return m_type;
}

bool MapTarget::isValid() const
{
    return m_valid;
}

const MapTarget::AssignmentList& MapTarget::getAssignmentList() const
{
    return m_assignments;
}

const MapTarget::TriggerList& MapTarget::getTriggerList() const
{
    return m_triggers;
}

const MapTarget::SourceNameSet& MapTarget::getReferencedSources() const
{
    return m_referenced_sources;
}

tessil::result::Result MapTarget::setName(std::string name)
{
    if (m_config == nullptr) {
        return ERR_INVALID_STATE;
    }
    // false where MapSource passes true: no assignment or trigger refers to a target by name.
    return m_config->renameSignal(m_name, std::move(name), false);
}

tessil::result::Result MapTarget::setType(std::string type)
{
    if (m_config == nullptr) {
        return ERR_INVALID_STATE;
    }
    return m_config->retypeSignal(m_type, std::move(type));
}

tessil::result::Result MapTarget::checkCanAdd() const
{
    if (m_config == nullptr) {
        return ERR_INVALID_STATE;
    }
    const tessil::result::Result result = m_config->checkDescriptionPresent();
    if (!result) {
        return result;
    }
    // m_valid is set by the document's description check; a target whose type was not found takes
    // nothing new until it passes again.
    if (!m_valid) {
        appendError(tessil::strings::format(msg_target_not_valid, m_name.c_str()));
        return ERR_INVALID_STATE;
    }
    return tessil::result::SUCCESS;
}

tessil::result::Result MapTarget::addAssignment(const MapAssignment& assignment)
{
    tessil::result::Result result = checkCanAdd();
    if (!result) {
        return result;
    }
    // References go first: when they fail, the own tests are not run and nothing is added.
    result = m_config->checkAssignmentReferences(assignment);
    if (!result) {
        return result;
    }
    // Added before the remaining checks because checkDoubleAssignments looks at the list with the
    // new entry in it; on failure the entry is taken out again below.
    result = addAssignmentNoTypeCheck(assignment);
    if (!result) {
        return result;
    }
    // Looked up by name: a target whose type left the description gets the
    // type check's message for an unknown element.
    result = m_config->checkAssignmentTypeIn(m_name, m_type, assignment);
    if (result) {
        result = checkDoubleAssignments();
    }
    if (!result) {
        // Removal by element path hits only the new entry, since the own tests refuse a path
        // already assigned; the NoErrorReset variant keeps the messages just written.
        removeAssignmentNoErrorReset(assignment.getTo());
    }
    return result;
}

tessil::result::Result MapTarget::checkOwnTests(const MapAssignment& assignment) const
{
    const std::string& to = assignment.getTo();
    const char* message = nullptr;
    // An empty element path is reported before the other tests, with only the target's name in the
    // message.
    if (to.empty()) {
        appendError(tessil::strings::format(msg_empty_target_element, m_name.c_str()));
        return ERR_INVALID_ARG;
    }
    // Only the first failing test gives a message: a path already assigned that also has a
    // non-numeric constant reports just the duplicate.
    if (m_assigned_paths.count(to) != 0) {
        message = msg_already_assigned;
    }
    else if (assignment.getSource().empty() && assignment.getConstant().empty()
             && assignment.getFunction().empty()) {
        message = msg_missing_kind;
    }
    else if (!assignment.getConstant().empty()
             && !tessil::strings::isDouble(assignment.getConstant())) {
        message = msg_bad_constant;
    }
    else if (!assignment.getModulo().empty() && !isValidModulo(assignment.getModulo())) {
        message = msg_bad_modulo;
    }
    if (message != nullptr) {
        appendError(tessil::strings::format(message, to.c_str(), m_name.c_str()));
        return ERR_INVALID_ARG;
    }
    return tessil::result::SUCCESS;
}

tessil::result::Result MapTarget::addAssignmentNoTypeCheck(const MapAssignment& assignment)
{
    if (m_config == nullptr) {
        return ERR_INVALID_STATE;
    }
    // The duplicate test reads m_assigned_paths, so the index must match the list first.
    syncPathIndex();
    tessil::result::Result result = checkOwnTests(assignment);
    if (!result) {
        return result;
    }
    m_assignments.push_back(assignment);
    indexPath(assignment.getTo());
    const std::string& source = assignment.getSource();
    // A source name the document does not know stays in the assignment but is not entered in the
    // referenced set.
    if (!source.empty() && m_config->getSource(source) != nullptr) {
        m_referenced_sources.insert(source);
    }
    return tessil::result::SUCCESS;
}

tessil::result::Result MapTarget::checkDoubleAssignments()
{
    tessil::result::Result result = tessil::result::SUCCESS;
    syncPathIndex();
    // No nested pair means no conflict, so the common case costs nothing per assignment.
    if (m_nested_pairs == 0) {
        return result;
    }
    // The prefixes of one path, shortest first, are exactly the order in
    // which a sorted set of all paths lists them.
    for (MapAssignment& assignment : m_assignments) {
        const std::string& path = assignment.getTo();
        // Each separator position ends one prefix. Example: with "a", "a.b" and "a.b.c" assigned,
        // "a.b.c" meets "a" and "a.b" and "a.b" meets "a", giving three messages and clearing the
        // flags of "a.b" and "a.b.c"; the flag of "a" is untouched.
        for (std::size_t end = 1; end < path.size(); ++end) {
            if (!isPathSeparator(path[end])) {
                continue;
            }
            // A view, so the lookup in the std::less<> set needs no string copy per separator.
            const std::string_view prefix(path.data(), end);
            if (m_assigned_paths.count(prefix) == 0) {
                continue;
            }
            appendError(tessil::strings::format(msg_double_assignment, path.c_str(),
                                                std::string(prefix).c_str(), m_name.c_str()));
            // Only the sub-element's assignment is marked, and no flag is set back to true here.
            assignment.m_valid = false;
            result = ERR_NOT_SUPPORTED;
        }
    }
    return result;
}

tessil::result::Result MapTarget::removeAssignment(std::string to)
{
    if (m_config == nullptr) {
        return ERR_INVALID_STATE;
    }
    // The error list is emptied directly; removeAssignmentNoErrorReset adds no message, so
    // ERR_NOT_FOUND comes back with an empty list.
    m_config->m_errors.clear();
    return removeAssignmentNoErrorReset(std::move(to));
}

tessil::result::Result MapTarget::removeAssignmentNoErrorReset(std::string to)
{
    const auto found =
        std::find_if(m_assignments.begin(), m_assignments.end(),
                     [&to](const MapAssignment& assignment) { return assignment.getTo() == to; });
    if (found == m_assignments.end()) {
        return ERR_NOT_FOUND;
    }
    // Synced before unindexPath, whose pair count relies on the other paths being indexed.
    syncPathIndex();
    // Copied because erase invalidates `found` and the string it refers to.
    const std::string source = found->getSource();
    m_assignments.erase(found);
    unindexPath(to);
    // The source leaves the referenced set only when no other assignment and no trigger still uses
    // it.
    if (!source.empty() && !isSourceUsed(source)) {
        m_referenced_sources.erase(source);
    }
    return tessil::result::SUCCESS;
}

std::size_t MapTarget::removeAssignments(
    const std::function<bool(const MapAssignment&)>& selects)
{
    // Unlike removeAssignment, a target without owner is not refused here; only the reset of the
    // error list is skipped.
    if (m_config != nullptr) {
        m_config->m_errors.clear();
    }
    return removeAssignmentsNoErrorReset(selects);
}

std::size_t MapTarget::removeAssignmentsNoErrorReset(
    const std::function<bool(const MapAssignment&)>& selects)
{
    syncPathIndex();
    // The sources of the removed assignments, as views into the list: the
    // references are settled before the list changes.
    std::vector<std::string_view> sources;
    // Two passes instead of erasing one by one: each erase would shift the rest of the vector,
    // giving square time.
    std::vector<bool> selected(m_assignments.size(), false);
    std::size_t removed = 0;
    for (std::size_t i = 0; i < m_assignments.size(); ++i) {
        const MapAssignment& assignment = m_assignments[i];
        if (!selects(assignment)) {
            continue;
        }
        selected[i] = true;
        if (!assignment.getSource().empty()) {
            sources.push_back(assignment.getSource());
        }
        ++removed;
    }
    if (removed == 0) {
        return 0;
    }
    // Sorted and deduplicated so that mark_used finds each name by binary search.
    std::sort(sources.begin(), sources.end());
    sources.erase(std::unique(sources.begin(), sources.end()), sources.end());
    // A source stays referenced while a kept assignment or a trigger uses
    // it: one pass marks them all.
    std::vector<bool> used(sources.size(), false);
    const auto mark_used = [&sources, &used](const std::string& source) {
        const auto found = std::lower_bound(sources.begin(), sources.end(), source);
        if (found != sources.end() && *found == source) {
            used[static_cast<std::size_t>(found - sources.begin())] = true;
        }
    };
    // Only kept assignments count: a source used by two removed assignments and nothing else is
    // dropped.
    for (std::size_t i = 0; i < m_assignments.size(); ++i) {
        if (!selected[i]) {
            mark_used(m_assignments[i].getSource());
        }
    }
    for (const MapTriggerBase* trigger : m_triggers) {
        mark_used(trigger->getSourceDependency());
    }
    for (std::size_t k = 0; k < sources.size(); ++k) {
        if (!used[k]) {
            // SourceNameSet compares with std::less<std::string>, so the view is turned into a
            // string for erase.
            m_referenced_sources.erase(std::string(sources[k]));
        }
    }
    if (removed == m_assignments.size()) {
        // Everything goes (Clear Assignments): the index empties at once
        // instead of path by path.
        m_assigned_paths.clear();
        m_nested_pairs = 0;
        m_assignments.clear();
        return removed;
    }
    // Removed paths leave the index one by one, the kept assignments move
    // up in one pass.
    std::size_t kept = 0;
    // Example: from [a, b, c, d] with b and d selected, a stays at 0, c moves to 1, kept ends at 2
    // and the tail is erased; kept assignments keep their order.
    for (std::size_t i = 0; i < m_assignments.size(); ++i) {
        if (selected[i]) {
            // Each unindexPath subtracts the pairs formed with paths still indexed, so removing in
            // any order leaves the pair count exact.
            unindexPath(m_assignments[i].getTo());
        }
        else {
            if (kept != i) {
                m_assignments[kept] = std::move(m_assignments[i]);
            }
            ++kept;
        }
    }
    m_assignments.erase(m_assignments.begin() + static_cast<std::ptrdiff_t>(kept),
                        m_assignments.end());
    return removed;
}

tessil::result::Result MapTarget::addTrigger(MapTriggerBase* trigger)
{
    // A null trigger is refused before any check, without a message.
    if (trigger == nullptr) {
        return ERR_INVALID_ARG;
    }
    tessil::result::Result result = checkCanAdd();
    if (!result) {
        return result;
    }
    // Owner pointers are compared; rebindOwner keeps them equal for triggers the target already
    // holds.
    if (trigger->m_config != m_config) {
        appendError(msg_foreign_trigger);
        return ERR_INVALID_STATE;
    }
    result = trigger->checkTriggerReferences();
    if (!result) {
        return result;
    }
    result = m_config->checkTriggerType(trigger);
    if (!result) {
        return result;
    }
    // Only here does the target take ownership; on every earlier return the caller still owns the
    // trigger.
    return appendTrigger(trigger);
}

tessil::result::Result MapTarget::appendTrigger(MapTriggerBase* trigger)
{
    if (trigger == nullptr) {
        return ERR_INVALID_ARG;
    }
    m_triggers.push_back(trigger);
    const std::string source = trigger->getSourceDependency();
    // The source enters the referenced set only when the document knows it; a target without owner
    // appends without recording one.
    if (!source.empty() && m_config != nullptr && m_config->getSource(source) != nullptr) {
        m_referenced_sources.insert(source);
    }
    return tessil::result::SUCCESS;
}

tessil::result::Result MapTarget::removeTrigger(const MapTriggerBase& trigger)
{
    if (m_config == nullptr) {
        return ERR_INVALID_STATE;
    }
    m_config->m_errors.clear();
    // Matched by isEqual, not by address, so an equal copy finds the held trigger; the held one is
    // what leaves the list.
    const auto found = std::find_if(m_triggers.begin(), m_triggers.end(),
                                    [&trigger](const MapTriggerBase* held) {
                                        return held->isEqual(trigger);
                                    });
    if (found == m_triggers.end()) {
        return ERR_NOT_FOUND;
    }
    const std::string source = (*found)->getSourceDependency();
    m_triggers.erase(found);
    if (!source.empty() && !isSourceUsed(source)) {
        m_referenced_sources.erase(source);
    }
    return tessil::result::SUCCESS;
}

tessil::result::Result MapTarget::renameSource(std::string old_name, std::string new_name)
{
    m_referenced_sources.erase(old_name);
    m_referenced_sources.insert(new_name);
    for (MapAssignment& assignment : m_assignments) {
        if (assignment.m_source == old_name) {
            assignment.m_source = new_name;
        }
    }
    for (MapTriggerBase* trigger : m_triggers) {
        if (trigger->getSourceDependency() == old_name) {
            trigger->setSourceDependency(new_name);
        }
    }
    return tessil::result::SUCCESS;
}

bool MapTarget::operator==(const MapTarget& other) const
{
    // Sizes first, then position by position: the same assignments in another order make the
    // targets unequal.
    if (m_name != other.m_name || m_type != other.m_type
        || m_assignments.size() != other.m_assignments.size()
        || m_triggers.size() != other.m_triggers.size()) {
        return false;
    }
    for (std::size_t index = 0; index < m_assignments.size(); ++index) {
        if (!(m_assignments[index] == other.m_assignments[index])) {
            return false;
        }
    }
    for (std::size_t index = 0; index < m_triggers.size(); ++index) {
        if (!m_triggers[index]->isEqual(*other.m_triggers[index])) {
            return false;
        }
    }
    return true;
}

bool MapTarget::operator!=(const MapTarget& other) const
{
    return !(*this == other);
}

void MapTarget::rebindOwner(MapConfiguration* config)
{
    m_config = config;
    for (MapTriggerBase* trigger : m_triggers) {
        trigger->m_config = config;
    }
}

void MapTarget::appendError(const std::string& message) const
{
    if (m_config != nullptr) {
        m_config->appendError(message);
    }
}

bool MapTarget::isSourceUsed(const std::string& source) const
{
    // A linear scan of both lists per call, used where one assignment or trigger is removed at a
    // time.
    return std::any_of(m_assignments.begin(), m_assignments.end(),
                       [&source](const MapAssignment& assignment) {
                           return assignment.getSource() == source;
                       })
           || std::any_of(m_triggers.begin(), m_triggers.end(),
                          [&source](const MapTriggerBase* trigger) {
                              return trigger->getSourceDependency() == source;
                          });
}

void MapTarget::indexPath(const std::string& path)
{
    // Counted before the insert, so the path does not meet itself; unindexPath erases first for
    // the same reason.
    m_nested_pairs += countNestedPaths(path);
    m_assigned_paths.insert(path);
}

void MapTarget::unindexPath(const std::string& path)
{
    m_assigned_paths.erase(path);
    m_nested_pairs -= countNestedPaths(path);
}

std::size_t MapTarget::countNestedPaths(const std::string& path) const
{
    std::size_t count = 0;
    // Ancestors are the prefixes ending just before a '.' or '['; descendants are the set range
    // starting with path plus '.' or '['. Example: with "a", "a.b[0]" and "a.bc" indexed, "a.b"
    // counts "a" and "a.b[0]", giving 2; "a.bc" is left out because 'c' is no separator.
    for (std::size_t end = 1; end < path.size(); ++end) {
        if (isPathSeparator(path[end])
            && m_assigned_paths.count(std::string_view(path.data(), end)) != 0) {
            ++count;
        }
    }
    for (const char separator : {'.', '['}) {
        const std::string start = path + separator;
        // Every string starting with `start` sorts at or after lower_bound(start), and they come
        // in one run, so the walk stops at the first mismatch.
        for (auto entry = m_assigned_paths.lower_bound(start);
             entry != m_assigned_paths.end() && entry->compare(0, start.size(), start) == 0;
             ++entry) {
            ++count;
        }
    }
    return count;
}

void MapTarget::syncPathIndex()
{
    // Only the counts are compared, keeping the common case constant time; a differing count
    // rebuilds the whole index in one linear pass.
    if (m_assigned_paths.size() == m_assignments.size()) {
        return;
    }
    m_assigned_paths.clear();
    m_nested_pairs = 0;
    for (const MapAssignment& assignment : m_assignments) {
        indexPath(assignment.getTo());
    }
}

} // namespace mapping
} // namespace ddl
