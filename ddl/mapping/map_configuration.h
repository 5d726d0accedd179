#ifndef DDL_MAPPING_MAP_CONFIGURATION_H
#define DDL_MAPPING_MAP_CONFIGURATION_H

#include <ddl/mapping/detail/name_index.h>
#include <ddl/mapping/map_assignment.h>
#include <ddl/mapping/map_header.h>
#include <ddl/mapping/map_source.h>
#include <ddl/mapping/map_target.h>

#include <ddl/dd/datamodel/data_definition.h>
#include <ddl/dd/datamodel/struct_type.h>
#include <ddl/dd/optional_size.h>

#include <tessil/result/result.h>
#include <tessil/xml/dom.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace ddl {
namespace dd {
class DataDefinition;
class StructElementAccess;
} // namespace dd

namespace mapping {

class MapTransformationBase;
class MapTriggerBase;

/// The mapping document: a header, the source and target signals (each
/// target with its assignments and triggers), the named transformations, the
/// readable messages of the last operations, and the description (the plain
/// data definition) that signal types and element paths are resolved in.
///
/// Sources and targets are held by value, transformations through pointers
/// that the document owns. Every source, target, trigger and transformation
/// keeps a plain pointer to the document that holds it; copying, moving and
/// swapping re-bind them. No operation throws: failures are results, and the
/// readable texts go to the error list.
class MapConfiguration {
public:
    using SourceList = std::vector<MapSource>;
    using TargetList = std::vector<MapTarget>;
    using TransformationList = std::vector<MapTransformationBase*>;
    using ErrorList = std::vector<std::string>;
    using Description = std::shared_ptr<const dd::datamodel::DataDefinition>;

    /// Default header, no signals or transformations, an empty description.
    MapConfiguration();
    /// Over that description (shared, not copied); a null pointer counts as
    /// an empty description.
    explicit MapConfiguration(const Description& description);
    /// Over the definition's plain model (shared).
    explicit MapConfiguration(const dd::DataDefinition& description);
    /// Same content, cloned transformations, same flags, empty error list.
    MapConfiguration(const MapConfiguration& other);
    /// Takes the content over; the other is left without signals or
    /// transformations. Empty error list.
    MapConfiguration(MapConfiguration&& other) noexcept;
    /// A copy of the other, with an empty error list.
    MapConfiguration& operator=(const MapConfiguration& other);
    /// Takes the other's content and flags over; keeps this error list.
    MapConfiguration& operator=(MapConfiguration&& other) noexcept;
    ~MapConfiguration();

    /// Exchanges every field, error list and flags included.
    void swap(MapConfiguration& other) noexcept;
    /// Points every source, target, trigger and transformation at this
    /// document.
    void rebindOwner();
    /// Back to a new empty document: default header (new dates, the current
    /// user), no signals or transformations, empty description, empty error
    /// list, both flags cleared.
    void reset();

    // The description.

    /// Takes the definition's model when the document fits it; otherwise
    /// the document is reset (and so left with an empty description).
    /// Always success.
    tessil::result::Result setDescription(const dd::DataDefinition& description);
    /// Takes the definition's model and returns the description check: the
    /// valid flags show what no longer fits.
    tessil::result::Result modifyDescription(const dd::DataDefinition& description);
    /// Takes the definition's model without any check and clears both flags.
    tessil::result::Result setDescriptionUnchecked(const dd::DataDefinition& description);
    /// An empty description; a document that does not fit it (any document
    /// with a signal) is reset. Always success.
    tessil::result::Result removeDescription();
    /// Never null.
    Description getDescription() const;

    // The header.

    const MapHeader& getHeader() const;
    tessil::result::Result setHeaderDescription(const std::string& description);
    tessil::result::Result setHeaderDdlPaths(const std::string& ddl_paths);
    const std::string& getHeaderDdlPaths() const;

    // Lists and look-ups: exact names, first match, through a name index
    // (constant time). A returned pointer stays valid until the
    // corresponding list changes.

    const SourceList& getSourceList() const;
    const TargetList& getTargetList() const;
    const TransformationList& getTransformationList() const;
    MapSource* getSource(const std::string& name);
    const MapSource* getSource(const std::string& name) const;
    MapTarget* getTarget(const std::string& name);
    const MapTarget* getTarget(const std::string& name) const;
    MapTransformationBase* getTransformation(const std::string& name);
    const MapTransformationBase* getTransformation(const std::string& name) const;

    const ErrorList& getErrorList() const;
    void appendError(const std::string& message);

    /// Whether the description check ran on this content.
    bool isConsistencyChecked() const;
    /// Whether the last description check passed.
    bool isConsistent() const;

    // Adding and removing.

    /// Checks the description, the type and the name as given: a name that
    /// would not read back (white space at either end included) is refused,
    /// never trimmed.
    tessil::result::Result addSource(const std::string& name, const std::string& type);
    /// Checks the name only and appends a copy of the source as it is.
    tessil::result::Result insertSource(const MapSource& source);
    tessil::result::Result addTarget(const std::string& name, const std::string& type);
    tessil::result::Result insertTarget(const MapTarget& target);
    /// A new "polynomial" or "enum_table" of a name not yet used and without
    /// white space at either end.
    tessil::result::Result addTransformation(const std::string& name, const std::string& type);
    /// Removes every assignment and trigger that uses the source, then the
    /// source. The triggers taken off pass to the caller, who must have kept
    /// their pointers (getTriggerList) to delete them. ERR_NOT_FOUND when no
    /// source has the name; the references are removed all the same.
    tessil::result::Result removeSource(const std::string& name);
    tessil::result::Result removeTarget(const std::string& name);
    /// Removes every assignment that uses the transformation, then deletes
    /// it. An empty name changes nothing.
    tessil::result::Result removeTransformation(const std::string& name);

    // Consistency checks. Each appends one message per fault it finds.

    /// Empties the error list; ERR_INVALID_STATE when the description has no
    /// data type.
    tessil::result::Result checkDescriptionPresent();
    /// ERR_INVALID_ARG for an empty name (no message) and for a name that a
    /// source or target has.
    tessil::result::Result checkSignalName(const std::string& name);
    /// ERR_INVALID_TYPE when the description has no struct type of that name.
    tessil::result::Result checkSignalType(const std::string& type);
    /// ERR_INVALID_ARG when the assignment's transformation or source is not
    /// in the document.
    tessil::result::Result checkAssignmentReferences(const MapAssignment& assignment);
    /// ERR_INVALID_TYPE when the assignment's elements are not in the
    /// description or do not fit each other.
    tessil::result::Result checkAssignmentType(const std::string& target_name,
                                               const dd::datamodel::StructType& target_type,
                                               const MapAssignment& assignment);
    /// Struct sides need equal struct type names; the counts (1 where an
    /// index is given) must be equal.
    static bool checkTypeCompatibility(
        const std::shared_ptr<const dd::datamodel::StructType>& source_type,
        const dd::OptionalSize& source_array_index,
        std::size_t source_count,
        const std::shared_ptr<const dd::datamodel::StructType>& target_type,
        const dd::OptionalSize& target_array_index,
        std::size_t target_count);
    /// ERR_INVALID_TYPE when a data trigger's variable is not a single
    /// element of its source; other kinds pass.
    tessil::result::Result checkTriggerType(const MapTriggerBase* trigger);
    /// The whole document against its description; renews every valid flag
    /// and both document flags. Does not empty the error list.
    tessil::result::Result checkDDLConsistency();
    /// Every name that a trigger or assignment uses exists in the document.
    /// Does not empty the error list.
    tessil::result::Result checkMappingConsistency();
    /// The element of that struct type at that path, or an invalid access.
    dd::StructElementAccess findTypeElement(const std::string& struct_type_name,
                                            const std::string& path) const;

    // The mapping file.

    /// Load flags: the file's content replaces the document's content, or is
    /// merged into it. With both set, replace wins; other bits are ignored.
    static constexpr int load_replace = 1;
    static constexpr int load_merge = 2;

    /// Reads a whole mapping file into config, reporting every fault; types
    /// and references are not checked.
    static tessil::result::Result readFromDOM(const tessil::xml::DOM& dom,
                                              MapConfiguration& config);
    /// Replaces the DOM's content with the document after both checks passed;
    /// stamps the header's change date.
    tessil::result::Result writeToDOM(tessil::xml::DOM& dom);
    /// Loads through a temporary document: a failed load leaves the document
    /// as it was. A document that does not fit its description is taken over
    /// with ERR_INVALID_TYPE.
    tessil::result::Result loadFromFile(const std::string& file_path, int flags);
    tessil::result::Result loadFromDOM(const tessil::xml::DOM& dom, int flags);
    /// As loadFromFile and loadFromDOM, but a document that does not fit its
    /// description is refused.
    tessil::result::Result loadFromFileStrict(const std::string& file_path, int flags);
    tessil::result::Result loadFromDOMStrict(const tessil::xml::DOM& dom, int flags);
    /// As loadFromDOM without the description check.
    tessil::result::Result loadFromDOMWithoutDDLCheck(const tessil::xml::DOM& dom, int flags);
    /// Adds the other's sources, targets and transformations that this
    /// document lacks; an item of the same name must be equal.
    tessil::result::Result merge(const MapConfiguration& other);
    /// Saves safely: a refused or failed save leaves the old file as it was.
    tessil::result::Result writeToFile(const std::string& file_path);

private:
    friend class MapSource;
    friend class MapTarget;

    void deleteTransformations();
    /// The look-ups rebuild every name index before their next answer.
    void invalidateIndexes();
    /// Gives a signal of this document a new name (`name` is the signal's
    /// field) after the description and name checks; a source's references
    /// in the targets follow. Ends with the reference check.
    tessil::result::Result renameSignal(std::string& name, std::string new_name, bool is_source);
    /// Gives a signal a new type (`type` is the signal's field) after the
    /// description and type checks. Ends with the description check.
    tessil::result::Result retypeSignal(std::string& type, std::string new_type);
    /// A description with data types (which empties the error list) that
    /// holds the struct type.
    tessil::result::Result checkDescribedType(const std::string& type);
    template <typename Signal>
    tessil::result::Result addSignal(std::vector<Signal>& signal_list,
                                     detail::NameIndex& index,
                                     const std::string& name,
                                     const std::string& type);
    template <typename Signal>
    tessil::result::Result insertSignal(std::vector<Signal>& signal_list,
                                        detail::NameIndex& index,
                                        const Signal& signal);
    /// Erases the first signal of that name; ERR_NOT_FOUND without one.
    template <typename Signal>
    tessil::result::Result eraseSignal(std::vector<Signal>& signal_list,
                                       detail::NameIndex& index,
                                       const std::string& name);
    /// Appends a transformation the document takes over.
    void appendTransformation(MapTransformationBase* transformation);
    std::shared_ptr<const dd::datamodel::StructType> findStructType(const std::string& name) const;
    tessil::result::Result checkAssignmentTypeIn(const std::string& target_name,
                                                 const std::string& target_type_name,
                                                 const MapAssignment& assignment);
    tessil::result::Result checkTargetConsistency(MapTarget& target);
    /// Whether the description check of a copy over that description passes.
    bool fitsDescription(const Description& description) const;
    /// Reads the DOM and runs the reference check; for a merge, on a merged
    /// copy. On success `loaded` holds the new content, else the error list
    /// holds the messages and the result is ERR_FAILED.
    tessil::result::Result readChecked(const tessil::xml::DOM& dom,
                                       int flags,
                                       MapConfiguration& loaded);
    /// Adds to the target's referenced sources those of config's sources
    /// that its assignments and triggers use.
    static void recordReferencedSources(const MapConfiguration& config, MapTarget& target);

    MapHeader m_header;
    SourceList m_sources;
    TargetList m_targets;
    TransformationList m_transforms;
    ErrorList m_errors;
    Description m_description;
    bool m_checked = false;
    bool m_consistent = false;
    // Name to position in m_sources, m_targets and m_transforms.
    detail::NameIndex m_source_index;
    detail::NameIndex m_target_index;
    detail::NameIndex m_transform_index;
};

inline void swap(MapConfiguration& left, MapConfiguration& right) noexcept
{
    left.swap(right);
}

} // namespace mapping
} // namespace ddl

#endif // DDL_MAPPING_MAP_CONFIGURATION_H
