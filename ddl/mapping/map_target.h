#ifndef DDL_MAPPING_MAP_TARGET_H
#define DDL_MAPPING_MAP_TARGET_H

#include <ddl/mapping/map_assignment.h>

#include <tessil/result/result.h>
#include <tessil/xml/dom.h>

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace ddl {
namespace mapping {

class MapConfiguration;
class MapTriggerBase;

/// An output signal of a mapping: a name, the name of the struct type of the
/// document's description that types it, the assignments that fill its
/// elements, the triggers on which it is produced, and the names of the
/// sources those assignments and triggers use.
///
/// The target owns its triggers: it deletes them when it is destroyed and
/// clones them when it is copied. Like a source it keeps a plain pointer to
/// its document, which the document re-binds after a copy, move or swap.
class MapTarget {
public:
    using AssignmentList = std::vector<MapAssignment>;
    using TriggerList = std::vector<MapTriggerBase*>;
    using SourceNameSet = std::set<std::string>;

    /// Empty name, type and lists, valid.
    explicit MapTarget(MapConfiguration* config);
    /// Name and type stored as given (not trimmed), valid.
    MapTarget(MapConfiguration* config, std::string name, std::string type);
    /// Clones every trigger; the clones keep the owner of their originals.
    MapTarget(const MapTarget& other);
    MapTarget(MapTarget&& other) noexcept;
    MapTarget& operator=(const MapTarget& other);
    MapTarget& operator=(MapTarget&& other) noexcept;
    /// Deletes every trigger still in the list.
    ~MapTarget();

    void swap(MapTarget& other) noexcept;

    const std::string& getName() const;
    const std::string& getType() const;
    /// Whether the last description check found the type. While false, no
    /// assignment or trigger can be added.
    bool isValid() const;
    const AssignmentList& getAssignmentList() const;
    const TriggerList& getTriggerList() const;
    /// The document's sources that the assignments and triggers use.
    const SourceNameSet& getReferencedSources() const;

    /// As MapSource::setName, without touching any reference (nothing refers
    /// to a target by name).
    tessil::result::Result setName(std::string name);
    /// As MapSource::setType.
    tessil::result::Result setType(std::string type);

    /// Adds the assignment after every check: description present, target
    /// valid, references, the target's own tests, the type check against the
    /// description and the double-assignment check. On failure the list is
    /// as before (valid flags cleared by the double-assignment check stay
    /// cleared).
    tessil::result::Result addAssignment(const MapAssignment& assignment);
    /// Adds the assignment after the target's own tests only (non-empty,
    /// not yet assigned target element; a source, constant or function; a
    /// numeric constant; a positive integer modulo). ERR_INVALID_ARG with one
    /// message on the first failing test.
    tessil::result::Result addAssignmentNoTypeCheck(const MapAssignment& assignment);
    /// Refuses an element assigned together with one of its sub-elements:
    /// one message per conflicting pair, the valid flag of the sub-element's
    /// assignment cleared, ERR_NOT_SUPPORTED. Never sets a flag.
    tessil::result::Result checkDoubleAssignments();
    /// Empties the document's error list, then removeAssignmentNoErrorReset.
    tessil::result::Result removeAssignment(std::string to);
    /// Removes the assignment to that target element; ERR_NOT_FOUND when
    /// there is none.
    tessil::result::Result removeAssignmentNoErrorReset(std::string to);
    /// Removes, in one pass, every assignment that `selects` picks: what
    /// removeAssignmentNoErrorReset for each of them gives, in time linear
    /// in the list rather than in its square. Returns how many went.
    std::size_t removeAssignmentsNoErrorReset(
        const std::function<bool(const MapAssignment&)>& selects);
    /// Empties the document's error list, then removeAssignmentsNoErrorReset.
    std::size_t removeAssignments(const std::function<bool(const MapAssignment&)>& selects);

    /// Adds the trigger after every check: description present, target
    /// valid, same document, references and type. Takes ownership only on
    /// success.
    tessil::result::Result addTrigger(MapTriggerBase* trigger);
    /// Takes ownership of the trigger without any check.
    tessil::result::Result appendTrigger(MapTriggerBase* trigger);
    /// Takes the first trigger equal to the given one off the list without
    /// deleting it: the caller owns it from then on. Empties the document's
    /// error list; ERR_NOT_FOUND when no trigger is equal.
    tessil::result::Result removeTrigger(const MapTriggerBase& trigger);

    /// Lets every assignment and trigger that uses the old source name use
    /// the new one.
    tessil::result::Result renameSource(std::string old_name, std::string new_name);

    /// Reading and writing a `target` element of a mapping file. The reader
    /// reads every child and fails when any child failed.
    tessil::result::Result loadFromDOM(const tessil::xml::DOMElement& target);
    tessil::result::Result writeToDOM(tessil::xml::DOMElement& target) const;

    /// Name, type, the assignments in order and the triggers pairwise equal;
    /// owner, referenced sources and valid flag take no part.
    bool operator==(const MapTarget& other) const;
    bool operator!=(const MapTarget& other) const;

private:
    friend class MapConfiguration;

    /// Sets the owner of the target and of every trigger it holds.
    void rebindOwner(MapConfiguration* config);
    /// The owner's description is present and this target is valid.
    tessil::result::Result checkCanAdd() const;
    tessil::result::Result checkOwnTests(const MapAssignment& assignment) const;
    void appendError(const std::string& message) const;
    /// Whether an assignment or a trigger uses the source.
    bool isSourceUsed(const std::string& source) const;

    // The index of assigned paths.
    void indexPath(const std::string& path);
    void unindexPath(const std::string& path);
    /// How many indexed paths are a sub-element of `path` or have it as a
    /// sub-element; `path` itself does not count.
    std::size_t countNestedPaths(const std::string& path) const;
    /// Rebuilds the index when it does not match the assignment list.
    void syncPathIndex();

    MapConfiguration* m_config;
    std::string m_name;
    std::string m_type;
    SourceNameSet m_referenced_sources;
    AssignmentList m_assignments;
    TriggerList m_triggers;
    bool m_valid = true;
    // The target element paths of m_assignments, and how many (element,
    // sub-element) pairs they hold. Without such a pair the double-assignment
    // check has nothing to report and need not look at every assignment, so
    // adding assignments one by one stays linear overall.
    std::set<std::string, std::less<>> m_assigned_paths;
    std::size_t m_nested_pairs = 0;
};

inline void swap(MapTarget& left, MapTarget& right) noexcept
{
    left.swap(right);
}

} // namespace mapping
} // namespace ddl

#endif // DDL_MAPPING_MAP_TARGET_H
