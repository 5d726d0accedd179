#ifndef DDL_DD_VALIDATION_INFO_H
#define DDL_DD_VALIDATION_INFO_H

#include <ddl/dd/datamodel/info_map.h>
#include <ddl/dd/datamodel/stream.h>
#include <ddl/dd/datamodel/struct_type.h>
#include <ddl/dd/datamodel/type_base.h>
#include <ddl/dd/problem.h>
#include <ddl/dd/utility/name_index.h>
#include <ddl/dd/utility/position_table.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ddl {
namespace dd {

namespace datamodel {
class DataDefinition;
class BaseUnit;
class UnitPrefix;
class Unit;
class DataType;
class EnumType;
class StructType;
class StreamMetaType;
class Stream;
} // namespace datamodel

/// How good an item or a whole definition is. Problem severities use the same
/// numbers: 1 is an error, 2 a warning.
enum class ValidationLevel : uint8_t {
    not_validated = 0,
    invalid = 1,
    good_enough = 2,
    valid = 3
};

/// A set of names that keeps the order of inserting, so that everything
/// derived from the dependency records (re-check order, problem order) is
/// reproducible.
///
/// The names lie in one array in the order of inserting; an erased name stays
/// there as a gap until the gaps outnumber the names, and a set of more than a
/// few names finds them through a flat hash table of positions.
class OrderedNameSet {
    struct Entry {
        std::string name;
        bool present;
    };

public:
    /// Walks the names in the order of inserting.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::string*;
        using reference = const std::string&;

        const_iterator() = default;
        reference operator*() const { return _entry->name; }
        pointer operator->() const { return &_entry->name; }
        const_iterator& operator++()
        {
            ++_entry;
            skipGaps();
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const const_iterator& other) const { return _entry == other._entry; }
        bool operator!=(const const_iterator& other) const { return _entry != other._entry; }

    private:
        friend class OrderedNameSet;
        const_iterator(const Entry* entry, const Entry* end) : _entry(entry), _end(end) { skipGaps(); }
        void skipGaps()
        {
            while (_entry != _end && !_entry->present) {
                ++_entry;
            }
        }
        const Entry* _entry = nullptr;
        const Entry* _end = nullptr;
    };

    /// True when the name was not there yet.
    bool insert(const std::string& name);
    /// True when the name was there.
    bool erase(const std::string& name);
    bool contains(const std::string& name) const { return position(name) != npos; }
    bool empty() const { return _size == 0; }
    size_t size() const { return _size; }
    const_iterator begin() const { return {_entries.data(), _entries.data() + _entries.size()}; }
    const_iterator end() const
    {
        return {_entries.data() + _entries.size(), _entries.data() + _entries.size()};
    }
    std::vector<std::string> toVector() const { return {begin(), end()}; }

    OrderedNameSet() = default;
    OrderedNameSet(const OrderedNameSet& other);
    OrderedNameSet& operator=(const OrderedNameSet& other);
    OrderedNameSet(OrderedNameSet&& other) noexcept;
    OrderedNameSet& operator=(OrderedNameSet&& other) noexcept;

private:
    static constexpr size_t npos = static_cast<size_t>(-1);
    /// Up to this many entries a set is searched without a table.
    static constexpr size_t scan_limit = 8;

    /// The position of the present entry of name, or npos.
    size_t position(const std::string& name) const;
    /// Closes the gaps and builds the table anew when the set needs one.
    void rebuild();

    std::vector<Entry> _entries;
    utility::PositionTable _table;
    size_t _size = 0;
};

/// The validation state of a whole model: every problem of every item (the
/// validation protocol) and the dependency records that tell whose check must
/// run again when an item changes. Lives in the side information of the plain
/// data definition.
class ValidationServiceInfo : public datamodel::Info<ValidationServiceInfo> {
public:
    static constexpr uint8_t INFO_TYPE = datamodel::info_type::validation_service_info;

    /// One problem with its severity. Held only through shared pointers; the
    /// address of the shared object is its identity.
    struct ValidationProblem {
        ValidationProblem(uint8_t severity, const Problem& problem);
        explicit ValidationProblem(const Problem& problem);
        uint8_t severity;
        Problem problem;
    };
    using ProblemIdentity = const ValidationProblem*;

    /// The dependent is always named by its own name; the reference of an
    /// element or a stream struct is recorded for its struct type or stream.
    enum DependencyKind : uint8_t {
        unit_to_prefix = 0,
        unit_to_base_unit = 1,
        data_type_to_unit = 2,
        data_type_to_base_unit = 3,
        enum_to_data_type = 4,
        struct_to_data_type = 5,
        struct_to_enum_type = 6,
        struct_to_struct_type = 7,
        struct_to_unit = 8,
        struct_to_base_unit = 9,
        stream_meta_type_to_parent = 10,
        stream_to_stream_meta_type = 11,
        stream_to_struct_type = 12
    };

    struct Dependency {
        DependencyKind kind;
        std::string dependent;
        std::string referenced;
    };

    /// Types whose state modelChanged reset, in the order they were reached.
    struct InvalidatedTypes {
        std::vector<std::string> enum_types;
        std::vector<std::string> struct_types;
    };

    /// Referenced name -> names of the dependents.
    using DependencyRecords = utility::FlatNameMap<OrderedNameSet>;

    /// Problems by severity (ascending), each severity in the order of
    /// recording. Removal by identity keeps the others in order.
    class ProblemStore {
    public:
        void add(ProblemIdentity identity, const std::shared_ptr<ValidationProblem>& problem);
        void remove(ProblemIdentity identity, uint8_t severity);
        void clear();
        size_t size() const { return _count; }
        /// Smallest severity present, or 3 (valid) without problems.
        ValidationLevel getLevel() const;
        std::vector<Problem> getProblems() const;
        /// Calls f for every stored problem, errors first, each severity in
        /// order of recording.
        template <typename F>
        void forEach(F f) const
        {
            for (const auto& severity : _by_severity) {
                for (const auto& entry : severity.second.ordered) {
                    f(entry.second);
                }
            }
        }

    private:
        struct Severity {
            std::map<uint64_t, std::shared_ptr<ValidationProblem>> ordered;
            std::unordered_map<ProblemIdentity, uint64_t> sequence_of;
        };
        std::map<uint8_t, Severity> _by_severity;
        uint64_t _next_sequence = 0;
        size_t _count = 0;
    };

    ValidationServiceInfo() = default;

    void addDependency(const Dependency& dependency);
    void addProblem(ProblemIdentity identity, const std::shared_ptr<ValidationProblem>& problem);
    void removeProblem(ProblemIdentity identity, uint8_t severity);
    std::vector<Problem> getProblems() const;
    ValidationLevel getLevel() const;

    bool isChangeTrackingEnabled() const { return _change_tracking; }
    void setChangeTracking(bool enabled) { _change_tracking = enabled; }

    /// Types re-checked by revalidate, in order; the validated definition
    /// collects them to check and lay out what depends on them.
    using RecheckLog = std::vector<std::pair<std::string, TypeOfType>>;
    /// Installs a log (or none); returns the previous one.
    RecheckLog* setRecheckLog(RecheckLog* log)
    {
        RecheckLog* previous = _recheck_log;
        _recheck_log = log;
        return previous;
    }
    void logRecheck(const std::string& name, TypeOfType kind)
    {
        if (_recheck_log != nullptr) {
            _recheck_log->emplace_back(name, kind);
        }
    }

    /// Resets the state of every type that depends on the named type,
    /// transitively, and lists those types. Records and removes nothing.
    void modelChanged(const std::string& type_name,
                      TypeOfType kind,
                      datamodel::DataDefinition& model,
                      InvalidatedTypes& invalidated);
    /// The same for several changed types at once, each dependent listed once.
    void modelChanged(const std::vector<std::pair<std::string, TypeOfType>>& changed_types,
                      datamodel::DataDefinition& model,
                      InvalidatedTypes& invalidated);

    /// The records of one kind (created empty on first use).
    DependencyRecords& getRecords(DependencyKind kind);
    const DependencyRecords* findRecords(DependencyKind kind) const;

    /// Erases name from every dependents set of the records.
    static void removeDependent(const std::string& name, DependencyRecords& records);
    /// Equal names: a copy of the dependents of referenced_name. Different
    /// names: the dependents are taken out, so that the dependents' next check
    /// records them again under the name they then use.
    static OrderedNameSet takeDependents(DependencyRecords& records,
                                         const std::string& referenced_name,
                                         const std::string& second_name);
    /// Every dependents set that holds old_name holds new_name instead.
    static void renameDependent(const std::string& old_name,
                                const std::string& new_name,
                                DependencyRecords& records);

    // Reactions to the removal of an item (the item is no longer in the model).
    void itemRemoved(const datamodel::BaseUnit& item, datamodel::DataDefinition& model);
    void itemRemoved(const datamodel::UnitPrefix& item, datamodel::DataDefinition& model);
    void itemRemoved(const datamodel::Unit& item, datamodel::DataDefinition& model);
    void itemRemoved(const datamodel::DataType& item, datamodel::DataDefinition& model);
    void itemRemoved(const datamodel::EnumType& item, datamodel::DataDefinition& model);
    void itemRemoved(const datamodel::StructType& item, datamodel::DataDefinition& model);
    void itemRemoved(const datamodel::StreamMetaType& item, datamodel::DataDefinition& model);
    void itemRemoved(const datamodel::Stream& item, datamodel::DataDefinition& model);

    // Reactions to an addition (name is the item's own name) or a renaming
    // (name is the old name): the dependents are re-checked and, on a
    // renaming, their references rewritten to the new name.
    void itemAddedOrRenamed(const datamodel::BaseUnit& item,
                            const std::string& name,
                            datamodel::DataDefinition& model);
    void itemAddedOrRenamed(const datamodel::UnitPrefix& item,
                            const std::string& name,
                            datamodel::DataDefinition& model);
    void itemAddedOrRenamed(const datamodel::Unit& item,
                            const std::string& name,
                            datamodel::DataDefinition& model);
    void itemAddedOrRenamed(const datamodel::DataType& item,
                            const std::string& name,
                            datamodel::DataDefinition& model);
    void itemAddedOrRenamed(const datamodel::EnumType& item,
                            const std::string& name,
                            datamodel::DataDefinition& model);
    void itemAddedOrRenamed(const datamodel::StructType& item,
                            const std::string& name,
                            datamodel::DataDefinition& model);
    void itemAddedOrRenamed(const datamodel::StreamMetaType& item,
                            const std::string& name,
                            datamodel::DataDefinition& model);
    void itemAddedOrRenamed(const datamodel::Stream& item,
                            const std::string& name,
                            datamodel::DataDefinition& model);

private:
    std::unordered_map<uint8_t, DependencyRecords> _dependencies;
    ProblemStore _problems;
    bool _change_tracking = true;
    RecheckLog* _recheck_log = nullptr;
};

/// The validation state of one unit, data type, enumeration type, struct type,
/// stream meta type or stream. The problems of struct elements and stream
/// structs are kept in the state of their struct type or stream.
class ValidationInfo : public datamodel::Info<ValidationInfo> {
public:
    static constexpr uint8_t INFO_TYPE = datamodel::info_type::validation_info;
    using ValidationProblem = ValidationServiceInfo::ValidationProblem;

    ValidationInfo() = default;
    /// These run the kind's rule at once.
    ValidationInfo(const datamodel::DataType& data_type, datamodel::DataDefinition& model);
    ValidationInfo(const datamodel::EnumType& enum_type, datamodel::DataDefinition& model);
    ValidationInfo(const datamodel::Stream& stream, datamodel::DataDefinition& model);
    ValidationInfo(const datamodel::Unit& unit, datamodel::DataDefinition& model);

    // The rules. Each returns at once when the state is already validated.
    void validate(const datamodel::Unit& unit, datamodel::DataDefinition& model);
    void validate(const datamodel::DataType& data_type, datamodel::DataDefinition& model);
    void validate(const datamodel::EnumType& enum_type, datamodel::DataDefinition& model);
    void validate(const datamodel::Stream& stream, datamodel::DataDefinition& model);
    void validate(const datamodel::StreamMetaType& stream_meta_type,
                  datamodel::DataDefinition& model);
    /// only_last_element: check only the last element, keeping the problems of
    /// the others (used right after an element was appended).
    void validate(const datamodel::StructType& struct_type,
                  datamodel::DataDefinition& model,
                  bool only_last_element);
    /// The rules for one element of a struct type and one struct entry of a
    /// stream: they write into the state of that struct type or stream (not
    /// into this one) and do nothing when it has none.
    void validate(const datamodel::StructType& struct_type,
                  const datamodel::StructType::Element& element,
                  datamodel::DataDefinition& model);
    void validate(const datamodel::Stream& stream,
                  const datamodel::Stream::Struct& stream_struct,
                  datamodel::DataDefinition& model);

    /// Makes the next request run the rule again; the problems stay until then.
    void reset() { _validated = false; }
    ValidationLevel getLevel() const;
    /// True when the level is not invalid and at least the requested one.
    bool isAtLeast(ValidationLevel level) const;
    bool isValidated() const { return _validated; }
    bool isInProgress() const { return _in_progress; }

    void addProblem(const ValidationProblem& problem);
    void addProblem(ValidationProblem&& problem);
    /// Binds to the model's service and withdraws this state's problems from
    /// it, then forgets them.
    void relinkToService(datamodel::DataDefinition& model);
    /// Errors before warnings, each severity in order of adding.
    std::vector<Problem> getProblems() const;

private:
    void addShared(std::shared_ptr<ValidationProblem> problem);
    /// What one run of a struct type's rule learnt about the types that its
    /// elements name (defined in the rules).
    struct ElementTypeMemo;
    void validateElement(const datamodel::StructType& struct_type,
                         const std::string& element_name,
                         datamodel::DataDefinition& model,
                         ElementTypeMemo* memo = nullptr);
    void validateStreamStruct(const datamodel::Stream& stream,
                              const std::string& struct_name,
                              datamodel::DataDefinition& model);

    /// Whether the rule finished during the validation pass now running; see
    /// ValidationPass.
    bool checkedInThisPass() const;

    /// One member of a stream meta type's parent chain while it is checked.
    struct ChainFrame {
        ValidationInfo* state;
        std::string name;
        std::string parent_name;
        ValidationInfo* parent_state;
    };
    void linkToCycle(const std::vector<ChainFrame>& frames,
                     ValidationInfo* cycle_closer,
                     ValidationInfo* stopped_at,
                     const datamodel::StreamMetaType& last,
                     datamodel::DataDefinition& model);
    void closeCycleAt(const std::string& name,
                      const std::string& parent_name,
                      datamodel::DataDefinition& model);

    bool _in_progress = false;
    ValidationServiceInfo::ProblemStore _problems;
    ValidationServiceInfo* _service = nullptr;
    bool _validated = false;
    uint64_t _checked_pass = 0;
};

/// Marks a whole validation or a merge: while one is running, a stream meta
/// type that finished its check during it is not checked again for each of
/// its descendants. Nothing the rules look at changes in between, so the
/// results are the same, but a chain of parents costs linear time instead of
/// quadratic. Passes nest; the outermost one counts.
class ValidationPass {
public:
    ValidationPass();
    ~ValidationPass();
    ValidationPass(const ValidationPass&) = delete;
    ValidationPass& operator=(const ValidationPass&) = delete;

    /// The running pass, 0 when none runs.
    static uint64_t current();
};

/// Records the dependency when the model holds a validation service.
void addModelDependency(const ValidationServiceInfo::Dependency& dependency,
                        datamodel::DataDefinition& model);

/// The model's item of that name; when it is missing but predefined, a copy of
/// the predefined item is added to the model first. Empty when there is none,
/// and also when the name is taken in the model by an item of another kind
/// (the predefined item cannot be added then; the rules report the reference
/// as not defined instead of failing).
std::shared_ptr<datamodel::BaseUnit> findOrAddPredefinedBaseUnit(const std::string& name,
                                                                  datamodel::DataDefinition& model);
std::shared_ptr<datamodel::DataType> findOrAddPredefinedDataType(const std::string& name,
                                                                  datamodel::DataDefinition& model);
std::shared_ptr<datamodel::UnitPrefix> findOrAddPredefinedUnitPrefix(
    const std::string& name, datamodel::DataDefinition& model);

/// The validation state of the named type, validated (created when missing);
/// null for an empty name and for types that cannot be used here. type_kind is
/// set to the kind of the name (left alone for an empty name).
ValidationInfo* getValidationInfoOfType(const std::string& type_name,
                                        TypeOfType& type_kind,
                                        datamodel::DataDefinition& model,
                                        bool stream_meta_types_allowed);

/// Resets the item's state and runs its rule again; nothing for an empty
/// pointer, an item without state, or an item whose rule is running right now.
void revalidate(const std::shared_ptr<datamodel::DataType>& item, datamodel::DataDefinition& model);
void revalidate(const std::shared_ptr<datamodel::EnumType>& item, datamodel::DataDefinition& model);
void revalidate(const std::shared_ptr<datamodel::Stream>& item, datamodel::DataDefinition& model);
void revalidate(const std::shared_ptr<datamodel::StreamMetaType>& item,
                datamodel::DataDefinition& model);
void revalidate(const std::shared_ptr<datamodel::StructType>& item,
                datamodel::DataDefinition& model);
void revalidate(const std::shared_ptr<datamodel::Unit>& item, datamodel::DataDefinition& model);

/// The validation state of an item, or null.
template <typename Item>
ValidationInfo* getValidationInfo(Item& item)
{
    return item.template getInfo<ValidationInfo>();
}
template <typename Item>
const ValidationInfo* getValidationInfo(const Item& item)
{
    return item.template getInfo<ValidationInfo>();
}

/// The model's validation service, or null.
ValidationServiceInfo* getValidationServiceInfo(datamodel::DataDefinition& model);
const ValidationServiceInfo* getValidationServiceInfo(const datamodel::DataDefinition& model);

} // namespace dd
} // namespace ddl

#endif // DDL_DD_VALIDATION_INFO_H
