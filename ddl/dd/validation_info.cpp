/*
 * Keeps the validation bookkeeping of a data definition. It provides an insertion-ordered name set
 * for dependency records, a severity-ordered problem store, transitive invalidation of dependent
 * types, and helpers that create, run or re-run the validation state of model items. Each item
 * state puts a problem into its own store and, when bound, into the model-wide service under the
 * same shared object, whose address serves as its identity in both. modelChanged walks the
 * dependency records depth first and resets the states it reaches. revalidate resets one item and
 * runs its rule again, then logs it to the service's re-check log. getValidationInfoOfType
 * resolves a name across the type kinds and pulls in a predefined data type when the name is
 * unknown.
 */
#include <ddl/dd/validation_info.h>

#include <ddl/dd/datamodel/data_definition.h>
#include <ddl/dd/predefined_data_types.h>
#include <ddl/dd/predefined_units.h>

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace ddl {
namespace dd {

namespace {

// Both the service and each item state drop problems whose severity is above this, so with 1 an
// error and 2 a warning nothing weaker is ever stored.
constexpr uint8_t highest_stored_severity = 2;

} // namespace

// ---------------------------------------------------------------------------
// OrderedNameSet

OrderedNameSet::OrderedNameSet(const OrderedNameSet& other)
{
    *this = other;
}

// The copy takes only the present names, in order, so it starts without gaps; the copy constructor
// above delegates here.
OrderedNameSet& OrderedNameSet::operator=(const OrderedNameSet& other)
{
    if (this != &other) {
        _entries.clear();
        // other._size counts only present names, which is exactly how many entries the loop
        // appends.
        _entries.reserve(other._size);
        for (const std::string& name : other) {
            _entries.push_back(Entry{name, true});
        }
        // _size is set before rebuild because rebuild compacts only when _size differs from the
        // entry count; here they match, so rebuild only decides whether a table is needed.
        _size = other._size;
        rebuild();
    }
    return *this;
}

// Takes the array and table as they are, gaps included, and leaves the source an empty set.
OrderedNameSet::OrderedNameSet(OrderedNameSet&& other) noexcept
    : _entries(std::move(other._entries)), _table(std::move(other._table)), _size(other._size)
{
    // Clearing both containers and zeroing _size keeps the source's count consistent with its
    // entries, whatever the moved-from containers held.
    other._entries.clear();
    other._table.clear();
    other._size = 0;
}

OrderedNameSet& OrderedNameSet::operator=(OrderedNameSet&& other) noexcept
{
    if (this != &other) {
        _entries = std::move(other._entries);
        _table = std::move(other._table);
        _size = other._size;
        other._entries.clear();
        other._table.clear();
        other._size = 0;
    }
    return *this;
}

// Positions index _entries, gaps included; the predicate confirms a candidate is present and
// really holds the name, since hashes alone can collide.
size_t OrderedNameSet::position(const std::string& name) const
{
    // An empty table stands for a set of at most scan_limit entries, so a plain scan is cheap.
    if (_table.empty()) {
        for (size_t index = 0; index < _entries.size(); ++index) {
            if (_entries[index].present && _entries[index].name == name) {
                return index;
            }
        }
        return npos;
    }
    return _table.find(utility::PositionTable::hashOf(name),
                       [&](size_t entry) { return _entries[entry].present && _entries[entry].name == name; });
}

// Duplicates are rejected, and a new name always goes to the end, which keeps the insertion order.
// Example: inserting the ninth entry into a table-less set gives 9 > 8, so rebuild runs. If two of
// the first eight were gaps, compaction leaves 7 entries and the set goes on scanning without a
// table.
bool OrderedNameSet::insert(const std::string& name)
{
    if (position(name) != npos) {
        return false;
    }
    _entries.push_back(Entry{name, true});
    ++_size;
    // Once a table exists, it is rebuilt only when it reports it needs to grow; otherwise just the
    // new position is added.
    if (_table.empty() ? _entries.size() > scan_limit : _table.needsGrowthFor(_entries.size())) {
        rebuild();
    } else if (!_table.empty()) {
        _table.insert(utility::PositionTable::hashOf(name), _entries.size() - 1);
    }
    return true;
}

// The erased entry stays as a gap, so the positions of all other entries, and the table built on
// them, remain valid.
bool OrderedNameSet::erase(const std::string& name)
{
    const size_t found = position(name);
    if (found == npos) {
        return false;
    }
    // The table entry is removed by hash and position before the name is cleared, since clearing
    // would change the hash.
    if (!_table.empty()) {
        _table.erase(utility::PositionTable::hashOf(name), found);
    }
    // A gap keeps the order of the others; the gaps go once they outnumber
    // the names.
    _entries[found].present = false;
    _entries[found].name.clear();
    --_size;
    // Example with scan_limit 8: 3 names in 15 entries gives 15 > 2*3+8 = 14, so rebuild compacts
    // to 3 entries and drops the table.
    if (_entries.size() > 2 * _size + scan_limit) {
        rebuild();
    }
    return true;
}

// remove_if keeps the relative order of present entries, so compaction preserves insertion order;
// because positions shift, the table is always rebuilt from scratch.
void OrderedNameSet::rebuild()
{
    if (_size != _entries.size()) {
        _entries.erase(std::remove_if(_entries.begin(), _entries.end(),
                                      [](const Entry& entry) { return !entry.present; }),
                       _entries.end());
    }
    // Sets small enough to scan keep no table, which also restores the invariant that position
    // relies on.
    if (_entries.size() <= scan_limit) {
        _table.clear();
        return;
    }
    _table.reset(_entries.size());
    for (size_t entry = 0; entry < _entries.size(); ++entry) {
        _table.insert(utility::PositionTable::hashOf(_entries[entry].name), entry);
    }
}

// ---------------------------------------------------------------------------
// Problem store

ValidationServiceInfo::ValidationProblem::ValidationProblem(uint8_t severity_, const Problem& problem_)
    : severity(severity_), problem(problem_)
{
}

// A problem given without a severity counts as an error (1).
ValidationServiceInfo::ValidationProblem::ValidationProblem(const Problem& problem_)
    : severity(1), problem(problem_)
{
}

// Sequence numbers come from one counter per store, so each severity's ordered map lists its
// problems in recording order.
void ValidationServiceInfo::ProblemStore::add(ProblemIdentity identity,
                                              const std::shared_ptr<ValidationProblem>& problem)
{
    Severity& severity = _by_severity[problem->severity];
    const uint64_t sequence = _next_sequence++;
    // A second add of the same identity at the same severity is ignored; the counter has still
    // advanced, but only the relative order of the numbers is used.
    if (!severity.sequence_of.emplace(identity, sequence).second) {
        return;
    }
    severity.ordered.emplace(sequence, problem);
    ++_count;
}

// The severity must be the one the problem was added with, since identities are looked up per
// severity bucket.
void ValidationServiceInfo::ProblemStore::remove(ProblemIdentity identity, uint8_t severity)
{
    auto found_severity = _by_severity.find(severity);
    if (found_severity == _by_severity.end()) {
        return;
    }
    Severity& entries = found_severity->second;
    auto found = entries.sequence_of.find(identity);
    if (found == entries.sequence_of.end()) {
        return;
    }
    entries.ordered.erase(found->second);
    entries.sequence_of.erase(found);
    --_count;
    // Emptied buckets are erased, so getLevel can take the first key as a severity that still has
    // problems.
    if (entries.ordered.empty()) {
        _by_severity.erase(found_severity);
    }
}

void ValidationServiceInfo::ProblemStore::clear()
{
    _by_severity.clear();
    _count = 0;
}

// std::map iterates keys in ascending order, so errors (1) beat warnings (2). Example: a store
// with only warnings reports good_enough (2), and one with no problems reports valid.
ValidationLevel ValidationServiceInfo::ProblemStore::getLevel() const
{
    if (_by_severity.empty()) {
        return ValidationLevel::valid;
    }
    return static_cast<ValidationLevel>(_by_severity.begin()->first);
}

// Problems are copied out in forEach order: errors first, each severity in recording order.
std::vector<Problem> ValidationServiceInfo::ProblemStore::getProblems() const
{
    std::vector<Problem> problems;
    problems.reserve(_count);
    forEach([&problems](const std::shared_ptr<ValidationProblem>& problem) {
        problems.push_back(problem->problem);
    });
    return problems;
}

// ---------------------------------------------------------------------------
// ValidationServiceInfo

void ValidationServiceInfo::addDependency(const Dependency& dependency)
{
    // operator[] creates the kind's records and the referenced name's set on first use; a repeated
    // dependency is absorbed by the set.
    _dependencies[dependency.kind][dependency.referenced].insert(dependency.dependent);
}

void ValidationServiceInfo::addProblem(ProblemIdentity identity,
                                       const std::shared_ptr<ValidationProblem>& problem)
{
    // Uses the same filter as removeProblem, so a problem that was never stored is never looked
    // for.
    if (!problem || problem->severity > highest_stored_severity) {
        return;
    }
    _problems.add(identity, problem);
}

void ValidationServiceInfo::removeProblem(ProblemIdentity identity, uint8_t severity)
{
    if (severity > highest_stored_severity) {
        return;
    }
    _problems.remove(identity, severity);
}

std::vector<Problem> ValidationServiceInfo::getProblems() const
{
    return _problems.getProblems();
}

ValidationLevel ValidationServiceInfo::getLevel() const
{
    return _problems.getLevel();
}

// Unlike findRecords, this creates the kind's records, so const readers such as modelChanged use
// findRecords and do not add empty entries.
ValidationServiceInfo::DependencyRecords& ValidationServiceInfo::getRecords(DependencyKind kind)
{
    return _dependencies[kind];
}

const ValidationServiceInfo::DependencyRecords* ValidationServiceInfo::findRecords(
    DependencyKind kind) const
{
    auto found = _dependencies.find(kind);
    return found == _dependencies.end() ? nullptr : &found->second;
}

// Sets that become empty stay in the records.
void ValidationServiceInfo::removeDependent(const std::string& name, DependencyRecords& records)
{
    for (auto& entry : records) {
        entry.second.erase(name);
    }
}

// The set is returned by value in both cases; the move-and-erase branch drops the record under the
// old name.
OrderedNameSet ValidationServiceInfo::takeDependents(DependencyRecords& records,
                                                     const std::string& referenced_name,
                                                     const std::string& second_name)
{
    auto found = records.find(referenced_name);
    if (found == records.end()) {
        return {};
    }
    if (referenced_name == second_name) {
        // Copying through the copy constructor yields a compacted set in the same order and leaves
        // the record in place.
        return found->second;
    }
    OrderedNameSet taken = std::move(found->second);
    records.erase(found);
    return taken;
}

void ValidationServiceInfo::renameDependent(const std::string& old_name,
                                            const std::string& new_name,
                                            DependencyRecords& records)
{
    // Erasing and reinserting the same name would move it to the end of each set and change the
    // order, so equal names return early.
    if (old_name == new_name) {
        return;
    }
    for (auto& entry : records) {
        // Only sets that held old_name get new_name, which goes to the end of that set's order; if
        // new_name was already there, the set just loses old_name.
        if (entry.second.erase(old_name)) {
            entry.second.insert(new_name);
        }
    }
}

void ValidationServiceInfo::modelChanged(const std::string& type_name,
                                         TypeOfType kind,
                                         datamodel::DataDefinition& model,
                                         InvalidatedTypes& invalidated)
{
    // The single-type form is a one-element list, so both forms share the same walk and
    // deduplication.
    modelChanged({{type_name, kind}}, model, invalidated);
}

void ValidationServiceInfo::modelChanged(
    const std::vector<std::pair<std::string, TypeOfType>>& changed_types,
    datamodel::DataDefinition& model,
    InvalidatedTypes& invalidated)
{
    // Depth first: each dependent is listed, then what depends on it, before
    // the next dependent of the same type. A set of the types already reached
    // ends cycles and lists every type once; an explicit stack keeps deep
    // nesting off the call stack.
    std::unordered_set<std::string> structs_reached(invalidated.struct_types.begin(),
                                                    invalidated.struct_types.end());
    // The reached sets are seeded from what invalidated already lists, so calls that share one
    // InvalidatedTypes never list or reset a type twice.
    std::unordered_set<std::string> enums_reached(invalidated.enum_types.begin(),
                                                  invalidated.enum_types.end());

    using Dependents = std::vector<std::pair<std::string, TypeOfType>>;
    // Maps the changed kind to the record kinds that point at it: struct types are depended on by
    // struct types, enumerations by struct types, and data types by struct and enumeration types.
    // Other kinds yield nothing. The names are copied into a vector so each frame can hold its
    // place by index.
    auto dependentsOf = [this](const std::string& name, TypeOfType name_kind) {
        Dependents dependents;
        auto collect = [&](DependencyKind record_kind, TypeOfType dependent_kind) {
            const DependencyRecords* records = findRecords(record_kind);
            if (records == nullptr) {
                return;
            }
            auto found = records->find(name);
            if (found != records->end()) {
                for (const std::string& dependent : found->second) {
                    dependents.emplace_back(dependent, dependent_kind);
                }
            }
        };
        switch (name_kind) {
        case TypeOfType::struct_type:
            collect(struct_to_struct_type, TypeOfType::struct_type);
            break;
        case TypeOfType::enum_type:
            collect(struct_to_enum_type, TypeOfType::struct_type);
            break;
        case TypeOfType::data_type:
            collect(struct_to_data_type, TypeOfType::struct_type);
            collect(enum_to_data_type, TypeOfType::enum_type);
            break;
        default:
            break;
        }
        return dependents;
    };

    // One level of the walk: a type's dependents and the index of the next one to visit.
    struct Frame {
        Dependents dependents;
        size_t next;
    };
    std::vector<Frame> path;
    for (const auto& changed : changed_types) {
        // The changed type itself is neither reset nor added to the reached sets, so it is listed
        // only if a cycle leads back to it.
        path.push_back({dependentsOf(changed.first, changed.second), 0});
        while (!path.empty()) {
            Frame& top = path.back();
            if (top.next == top.dependents.size()) {
                path.pop_back();
                continue;
            }
            // A copy: descending below invalidates top.
            const std::pair<std::string, TypeOfType> dependent = top.dependents[top.next++];
            ValidationInfo* info = nullptr;
            // dependentsOf yields only struct and enumeration kinds, so any kind other than struct
            // is handled as an enumeration here.
            if (dependent.second == TypeOfType::struct_type) {
                auto struct_type = model.getStructTypes().access(dependent.first);
                // The existence check comes first, so a dependent name missing from the model is
                // skipped without being marked reached.
                if (!struct_type || !structs_reached.insert(dependent.first).second) {
                    continue;
                }
                // A type is listed even when it has no state, but the walk continues below a type
                // only when it has one.
                invalidated.struct_types.push_back(dependent.first);
                info = getValidationInfo(*struct_type);
            } else {
                auto enum_type = model.getEnumTypes().access(dependent.first);
                if (!enum_type || !enums_reached.insert(dependent.first).second) {
                    continue;
                }
                invalidated.enum_types.push_back(dependent.first);
                info = getValidationInfo(*enum_type);
            }
            if (info != nullptr) {
                // reset only clears the validated flag; old problems stay until the rule runs
                // again.
                info->reset();
                path.push_back({dependentsOf(dependent.first, dependent.second), 0});
            }
        }
    }
}

// ---------------------------------------------------------------------------
// ValidationInfo: state

ValidationInfo::ValidationInfo(const datamodel::DataType& data_type, datamodel::DataDefinition& model)
{
    // These kinds run their rule at construction; struct and stream meta types are built empty and
    // validated after registration.
    validate(data_type, model);
}

ValidationInfo::ValidationInfo(const datamodel::EnumType& enum_type, datamodel::DataDefinition& model)
{
    validate(enum_type, model);
}

ValidationInfo::ValidationInfo(const datamodel::Stream& stream, datamodel::DataDefinition& model)
{
    validate(stream, model);
}

ValidationInfo::ValidationInfo(const datamodel::Unit& unit, datamodel::DataDefinition& model)
{
    validate(unit, model);
}

ValidationLevel ValidationInfo::getLevel() const
{
    // A state whose flag was reset reports not_validated even while it still holds problems from
    // the last run.
    if (!_validated) {
        return ValidationLevel::not_validated;
    }
    return _problems.getLevel();
}

bool ValidationInfo::isAtLeast(ValidationLevel level) const
{
    const ValidationLevel own = getLevel();
    // invalid is excluded explicitly because its number (1) is above not_validated (0). Example:
    // isAtLeast(not_validated) is false for an invalid state and true for a good_enough one.
    return own != ValidationLevel::invalid && own >= level;
}

void ValidationInfo::addProblem(const ValidationProblem& problem)
{
    // Uses the service's filter, so the state's store and the service always receive the same
    // problems.
    if (problem.severity > highest_stored_severity) {
        return;
    }
    addShared(std::make_shared<ValidationProblem>(problem));
}

void ValidationInfo::addProblem(ValidationProblem&& problem)
{
    if (problem.severity > highest_stored_severity) {
        return;
    }
    addShared(std::make_shared<ValidationProblem>(std::move(problem)));
}

void ValidationInfo::addShared(std::shared_ptr<ValidationProblem> problem)
{
    // The same shared object goes into both stores, and its address is the identity that
    // relinkToService later uses to withdraw it from the service.
    _problems.add(problem.get(), problem);
    if (_service != nullptr) {
        _service->addProblem(problem.get(), problem);
    }
}

void ValidationInfo::relinkToService(datamodel::DataDefinition& model)
{
    // Binding comes first, so the withdrawal goes to the new service; identities it never recorded
    // are simply not found there.
    _service = getValidationServiceInfo(model);
    if (_service != nullptr) {
        _problems.forEach([this](const std::shared_ptr<ValidationProblem>& problem) {
            _service->removeProblem(problem.get(), problem->severity);
        });
    }
    // The validated flag is left as it is; only the problems are forgotten.
    _problems.clear();
}

std::vector<Problem> ValidationInfo::getProblems() const
{
    return _problems.getProblems();
}

// ---------------------------------------------------------------------------
// Free functions

ValidationServiceInfo* getValidationServiceInfo(datamodel::DataDefinition& model)
{
    return model.getInfo<ValidationServiceInfo>();
}

const ValidationServiceInfo* getValidationServiceInfo(const datamodel::DataDefinition& model)
{
    return model.getInfo<ValidationServiceInfo>();
}

void addModelDependency(const ValidationServiceInfo::Dependency& dependency,
                        datamodel::DataDefinition& model)
{
    // Without a service in the model, the dependency is not recorded.
    if (ValidationServiceInfo* service = getValidationServiceInfo(model)) {
        service->addDependency(dependency);
    }
}

std::shared_ptr<datamodel::BaseUnit> findOrAddPredefinedBaseUnit(const std::string& name,
                                                                  datamodel::DataDefinition& model)
{
    auto found = model.getBaseUnits().access(name);
    // A name already used by a unit blocks the predefined base unit, so found, still empty, is
    // returned.
    if (found || model.containsUnit(name)) {
        return found;
    }
    auto predefined = PredefinedUnits::getInstance().getPredefinedBaseUnit(name);
    if (!predefined) {
        return found;
    }
    model.getBaseUnits().add(*predefined);
    // Returns the model's own copy, which is added from the predefined item, rather than the
    // predefined item itself.
    return model.getBaseUnits().access(name);
}

std::shared_ptr<datamodel::DataType> findOrAddPredefinedDataType(const std::string& name,
                                                                  datamodel::DataDefinition& model)
{
    auto found = model.getDataTypes().access(name);
    // A name taken by an enumeration or struct type blocks the predefined data type in the same
    // way.
    if (found || model.getEnumTypes().contains(name) || model.getStructTypes().contains(name)) {
        return found;
    }
    auto predefined = PredefinedDataTypes::getInstance().getPredefinedType(name);
    if (!predefined) {
        return found;
    }
    model.getDataTypes().add(*predefined);
    return model.getDataTypes().access(name);
}

std::shared_ptr<datamodel::UnitPrefix> findOrAddPredefinedUnitPrefix(const std::string& name,
                                                                      datamodel::DataDefinition& model)
{
    // For prefixes, only the prefix collection is checked before falling back to the predefined
    // one.
    auto found = model.getUnitPrefixes().access(name);
    if (found) {
        return found;
    }
    auto predefined = PredefinedUnits::getInstance().getPredefinedUnitPrefix(name);
    if (!predefined) {
        return found;
    }
    model.getUnitPrefixes().add(*predefined);
    return model.getUnitPrefixes().access(name);
}

namespace {

/// Creates the state of item with the constructor that runs its rule, or runs
/// the rule on the existing state unless it is already valid.
template <typename Item>
ValidationInfo* validatedStateOf(Item& item, datamodel::DataDefinition& model)
{
    ValidationInfo* info = getValidationInfo(item);
    if (info == nullptr) {
        // setInfo takes ownership of the new state, so the pointer is fetched back from the item.
        item.setInfo(std::make_shared<ValidationInfo>(item, model));
        return getValidationInfo(item);
    }
    if (info->getLevel() != ValidationLevel::valid) {
        info->validate(item, model);
    }
    return info;
}

/// The same for struct types and stream meta types, whose rules must see
/// their own (empty) state registered before they run, to detect recursion.
template <typename Item, typename... Args>
ValidationInfo* validatedRecursiveStateOf(Item& item, datamodel::DataDefinition& model, Args... args)
{
    ValidationInfo* info = getValidationInfo(item);
    if (info == nullptr) {
        // The rule is called through the registered state, not a temporary, so it can find its own
        // state while it runs.
        item.setInfo(std::make_shared<ValidationInfo>());
        info = getValidationInfo(item);
        info->validate(item, model, args...);
    } else if (info->getLevel() != ValidationLevel::valid) {
        info->validate(item, model, args...);
    }
    return info;
}

} // namespace

ValidationInfo* getValidationInfoOfType(const std::string& type_name,
                                        TypeOfType& type_kind,
                                        datamodel::DataDefinition& model,
                                        bool stream_meta_types_allowed)
{
    // type_kind is left unchanged here, as documented for an empty name.
    if (type_name.empty()) {
        return nullptr;
    }
    // The kinds in the order of DataDefinition::getTypeOfType, each looked up
    // once.
    if (const auto data_type = model.getDataTypes().access(type_name)) {
        type_kind = TypeOfType::data_type;
        // When stream meta types are allowed, data and enumeration types resolve to null, but
        // type_kind still reports their kind.
        return stream_meta_types_allowed ? nullptr : validatedStateOf(*data_type, model);
    }
    if (const auto enum_type = model.getEnumTypes().access(type_name)) {
        type_kind = TypeOfType::enum_type;
        return stream_meta_types_allowed ? nullptr : validatedStateOf(*enum_type, model);
    }
    if (const auto struct_type = model.getStructTypes().access(type_name)) {
        type_kind = TypeOfType::struct_type;
        // Struct types are usable in both modes, and all of their elements are checked.
        return validatedRecursiveStateOf(*struct_type, model, false);
    }
    if (const auto stream_meta_type = model.getStreamMetaTypes().access(type_name)) {
        type_kind = TypeOfType::stream_meta_type;
        return stream_meta_types_allowed ? validatedRecursiveStateOf(*stream_meta_type, model) : nullptr;
    }
    // Set before the predefined lookup so the kind stays none when that lookup fails.
    type_kind = TypeOfType::none;
    if (stream_meta_types_allowed) {
        return nullptr;
    }
    // An unknown name may be a predefined data type, which the model takes in.
    const auto data_type = findOrAddPredefinedDataType(type_name, model);
    if (!data_type) {
        return nullptr;
    }
    type_kind = TypeOfType::data_type;
    return validatedStateOf(*data_type, model);
}

namespace {

// These choose the kind written to the re-check log; streams and units log none.
TypeOfType kindOf(const datamodel::DataType&) { return TypeOfType::data_type; }
TypeOfType kindOf(const datamodel::EnumType&) { return TypeOfType::enum_type; }
TypeOfType kindOf(const datamodel::StructType&) { return TypeOfType::struct_type; }
TypeOfType kindOf(const datamodel::StreamMetaType&) { return TypeOfType::stream_meta_type; }
TypeOfType kindOf(const datamodel::Stream&) { return TypeOfType::none; }
TypeOfType kindOf(const datamodel::Unit&) { return TypeOfType::none; }

template <typename Item, typename... Args>
void revalidateItem(const std::shared_ptr<Item>& item, datamodel::DataDefinition& model, Args... args)
{
    if (!item) {
        return;
    }
    ValidationInfo* info = getValidationInfo(*item);
    // A state whose rule is running right now is finished by that run; a
    // second run from inside it would report a recursion that is not there.
    if (info == nullptr || info->isInProgress()) {
        return;
    }
    // Without the reset, the rule would return at once on a state that is already validated.
    info->reset();
    info->validate(*item, model, args...);
    // The re-check is logged only after the rule ran, and only when the model has a service.
    if (ValidationServiceInfo* service = getValidationServiceInfo(model)) {
        service->logRecheck(item->getName(), kindOf(*item));
    }
}

} // namespace

void revalidate(const std::shared_ptr<datamodel::DataType>& item, datamodel::DataDefinition& model)
{
    revalidateItem(item, model);
}

void revalidate(const std::shared_ptr<datamodel::EnumType>& item, datamodel::DataDefinition& model)
{
    revalidateItem(item, model);
}

void revalidate(const std::shared_ptr<datamodel::Stream>& item, datamodel::DataDefinition& model)
{
    revalidateItem(item, model);
}

void revalidate(const std::shared_ptr<datamodel::StreamMetaType>& item,
                datamodel::DataDefinition& model)
{
    revalidateItem(item, model);
}

void revalidate(const std::shared_ptr<datamodel::StructType>& item, datamodel::DataDefinition& model)
{
    // false asks the struct type's rule to check every element, not just the last.
    revalidateItem(item, model, false);
}

void revalidate(const std::shared_ptr<datamodel::Unit>& item, datamodel::DataDefinition& model)
{
    revalidateItem(item, model);
}

} // namespace dd
} // namespace ddl
