/*
 * Wraps a shared datamodel::DataDefinition and observes each of its item kinds, keeping every
 * item's validation info and type layout current as the model changes. setModel attaches the
 * observers and installs a ValidationServiceInfo when the model has none. For a non-pristine model
 * it then checks and lays out everything in one shared order of struct types. Most modelChanged
 * reactions update the changed item, then use a Propagation that collects the types the service
 * re-checked; afterwards refresh re-checks and lays out those types and what depends on them,
 * enumerations before struct types and inner struct types first. Checks and layouts walk
 * snapshots, because they may add items whose events re-enter these reactions.
 */
#include <ddl/dd/data_definition.h>

#include <ddl/dd/dd_error.h>
#include <ddl/dd/detail/layout_helpers.h>

#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace ddl {
namespace dd {

namespace {

using datamodel::ModelEventCode;

// The model is a subject of each item kind, and this wrapper derives from one observer base per
// kind.
template <typename T>
using Observer = utility::ModelObserverUtility<T, ModelEventCode>;
template <typename T>
using Subject = utility::ModelSubjectUtility<T, ModelEventCode>;

/// The items of a container at this moment. Checks and layouts walk such a
/// snapshot, because they may add predefined items to the model, and the
/// reactions to those additions must not find a container being walked.
template <typename Map>
auto snapshot(Map& map)
{
    // Copies the mapped values, so the walk holds no iterator of the container and never visits
    // items added during it.
    std::vector<typename Map::value_type::second_type> items;
    items.reserve(map.getSize());
    for (auto& entry : map) {
        items.push_back(entry.second);
    }
    return items;
}

/// Seeds of a refresh: a type by name and kind.
using Seeds = std::vector<std::pair<std::string, TypeOfType>>;

template <typename Observed>
void attach(datamodel::DataDefinition& model, Observer<Observed>* observer)
{
    // The cast picks the subject base for Observed, because the model is a subject of several item
    // kinds.
    static_cast<Subject<Observed>&>(model).attachObserver(observer);
}

template <typename Observed>
void detach(datamodel::DataDefinition& model, Observer<Observed>* observer)
{
    static_cast<Subject<Observed>&>(model).detachObserver(observer);
}

/// Element attributes that move elements in the layouts.
bool isLayoutAttribute(const std::string& attribute)
{
    // A change to any other element attribute only triggers a new check; the struct reaction skips
    // the layout for it.
    return attribute == "type_name" || attribute == "alignment" || attribute == "byte_pos"
           || attribute == "bit_pos" || attribute == "num_bits" || attribute == "array_size";
}

} // namespace

/// Collects the types that the service's reactions re-check while it lives,
/// so that what depends on them can be checked and laid out afterwards.
class DataDefinition::Propagation {
public:
    // Installs its own log in the service and remembers the previous one. Propagations therefore
    // nest: an inner reaction collects into its own log and puts the outer log back.
    explicit Propagation(DataDefinition& definition)
        : _definition(definition), _service(definition.service())
    {
        if (_service != nullptr) {
            _previous = _service->setRecheckLog(&_log);
        }
    }
    ~Propagation()
    {
        // The previous log is restored even when finish was never reached, for example after an
        // early return or an exception.
        if (_service != nullptr) {
            _service->setRecheckLog(_previous);
        }
    }
    Propagation(const Propagation&) = delete;
    Propagation& operator=(const Propagation&) = delete;

    /// Stops collecting and refreshes the collected types, the seeds and
    /// everything that depends on them.
    void finish(Seeds seeds = {})
    {
        if (_service == nullptr) {
            return;
        }
        // The log is put back before the refresh, so re-checks caused by the refresh go to the
        // outer log and not to the one being walked.
        _service->setRecheckLog(_previous);
        std::vector<std::string> enums;
        std::vector<std::string> structs;
        for (const auto& entry : _log) {
            if (entry.second == TypeOfType::enum_type) {
                enums.push_back(entry.first);
            } else if (entry.second == TypeOfType::struct_type) {
                structs.push_back(entry.first);
            }
            // Enumerations and struct types get both a new check and a new layout. Data types only
            // seed the service's search. Other kinds, such as units, are not refreshed.
            if (entry.second == TypeOfType::data_type || entry.second == TypeOfType::enum_type
                || entry.second == TypeOfType::struct_type) {
                seeds.push_back(entry);
            }
        }
        _log.clear();
        _definition.refresh(seeds, std::move(enums), std::move(structs));
    }

private:
    DataDefinition& _definition;
    // Null when the model has no service; the propagation then does nothing.
    ValidationServiceInfo* _service;
    ValidationServiceInfo::RecheckLog _log;
    ValidationServiceInfo::RecheckLog* _previous = nullptr;
};

// ---------------------------------------------------------------------------
// Construction

DataDefinition::DataDefinition() : DataDefinition(Version::getLatestVersion()) {}

DataDefinition::DataDefinition(const Version& version)
{
    // A fresh model of the given version, which setModel then gives a service.
    setModel(std::make_shared<datamodel::DataDefinition>(version));
}

DataDefinition::DataDefinition(std::shared_ptr<datamodel::DataDefinition> model)
{
    setModel(std::move(model));
}

// The observer bases are default-constructed, not copied. The copy therefore observes nothing
// until the assignment attaches it to its own deep copy of the model.
DataDefinition::DataDefinition(const DataDefinition& other)
    : Observer<datamodel::Header>(),
      Observer<datamodel::BaseUnit>(),
      Observer<datamodel::UnitPrefix>(),
      Observer<datamodel::Unit>(),
      Observer<datamodel::DataType>(),
      Observer<datamodel::EnumType>(),
      Observer<datamodel::StructType>(),
      Observer<datamodel::StreamMetaType>(),
      Observer<datamodel::Stream>()
{
    *this = other;
}

DataDefinition& DataDefinition::operator=(const DataDefinition& other)
{
    if (this == &other) {
        return *this;
    }
    if (other._model) {
        // Deep copy of the model, so the two wrappers react to different models.
        setModel(std::make_shared<datamodel::DataDefinition>(*other._model));
        // Replaces the version setModel read from the copy with the version the source last laid
        // out for.
        _current_version = other._current_version;
    } else {
        setModel(nullptr);
    }
    return *this;
}

DataDefinition::DataDefinition(DataDefinition&& other)
    : Observer<datamodel::Header>(),
      Observer<datamodel::BaseUnit>(),
      Observer<datamodel::UnitPrefix>(),
      Observer<datamodel::Unit>(),
      Observer<datamodel::DataType>(),
      Observer<datamodel::EnumType>(),
      Observer<datamodel::StructType>(),
      Observer<datamodel::StreamMetaType>(),
      Observer<datamodel::Stream>()
{
    *this = std::move(other);
}

DataDefinition& DataDefinition::operator=(DataDefinition&& other)
{
    if (this == &other) {
        return *this;
    }
    // Both wrappers detach before the model moves, so the moved-from wrapper stops reacting.
    // Unlike setModel, this runs no check and no layout.
    detachFromModel();
    other.detachFromModel();
    _model = std::move(other._model);
    other._model.reset();
    _current_version = other._current_version;
    attachToModel();
    return *this;
}

DataDefinition::~DataDefinition()
{
    // Without this, the model would keep notifying a destroyed observer.
    detachFromModel();
}

void DataDefinition::attachToModel()
{
    if (!_model) {
        return;
    }
    attach<datamodel::Header>(*_model, this);
    attach<datamodel::BaseUnit>(*_model, this);
    attach<datamodel::UnitPrefix>(*_model, this);
    attach<datamodel::Unit>(*_model, this);
    attach<datamodel::DataType>(*_model, this);
    attach<datamodel::EnumType>(*_model, this);
    attach<datamodel::StructType>(*_model, this);
    attach<datamodel::StreamMetaType>(*_model, this);
    attach<datamodel::Stream>(*_model, this);
}

void DataDefinition::detachFromModel()
{
    if (!_model) {
        return;
    }
    detach<datamodel::Header>(*_model, this);
    detach<datamodel::BaseUnit>(*_model, this);
    detach<datamodel::UnitPrefix>(*_model, this);
    detach<datamodel::Unit>(*_model, this);
    detach<datamodel::DataType>(*_model, this);
    detach<datamodel::EnumType>(*_model, this);
    detach<datamodel::StructType>(*_model, this);
    detach<datamodel::StreamMetaType>(*_model, this);
    detach<datamodel::Stream>(*_model, this);
}

void DataDefinition::setModel(std::shared_ptr<datamodel::DataDefinition> model)
{
    // Detaches first, so the old model no longer notifies this wrapper.
    detachFromModel();
    _model = std::move(model);
    attachToModel();
    if (!_model) {
        return;
    }
    // A model that already carries a service keeps it. Two wrappers around one model then report
    // into the same service.
    if (getValidationServiceInfo(*_model) == nullptr) {
        _model->setInfo(std::make_shared<ValidationServiceInfo>());
    }
    _current_version = _model->getVersion();
    // A pristine model needs no check or layout, which also saves computing the struct order.
    if (_model->isPristine()) {
        return;
    }
    // Checking adds no struct type and changes no element, so the check and
    // the layout share one order of the struct types.
    const StructOrder order = structOrder();
    validateAll(false, &order);
    recalculateAll(TypeOfType::none, false, true, &order);
}

std::shared_ptr<datamodel::DataDefinition> DataDefinition::getModel() const
{
    return _model;
}

ValidationServiceInfo* DataDefinition::service() const
{
    // Null when there is no model or the model has no service.
    return _model ? getValidationServiceInfo(*_model) : nullptr;
}

// ---------------------------------------------------------------------------
// Access

datamodel::Header& DataDefinition::getHeader()
{
    // Needs a model: unlike getStructTypeAccess, these accessors do not check for one.
    return *_model->getHeader();
}

const datamodel::Header& DataDefinition::getHeader() const
{
    // The const cast picks the model's const getHeader.
    return *std::const_pointer_cast<const datamodel::DataDefinition>(_model)->getHeader();
}

void DataDefinition::setHeader(const datamodel::Header& header)
{
    const Version remembered = getVersion();
    _model->setHeader(header);
    const Version version = getVersion();
    // The Header reaction may already have laid out for the new version and updated
    // _current_version. This comparison then finds the two equal and skips a second layout.
    if (version != remembered && version != _current_version) {
        // Lays out every kind, forced and tolerant: all elements are placed again, and elements
        // that cannot be placed are left unknown instead of throwing.
        recalculateAll(TypeOfType::none, true, true);
        _current_version = version;
    }
}

Version DataDefinition::getVersion() const
{
    return _model->getVersion();
}

void DataDefinition::setVersion(const Version& version)
{
    if (version == getVersion()) {
        return;
    }
    _model->setVersion(version);
    // The header event normally did this already.
    if (getVersion() != _current_version) {
        // Only struct types are laid out again here; data and enumeration layouts are kept.
        recalculateAll(TypeOfType::struct_type, true, true);
        _current_version = getVersion();
    }
}

datamodel::DataDefinition::BaseUnits& DataDefinition::getBaseUnits()
{
    return _model->getBaseUnits();
}
const datamodel::DataDefinition::BaseUnits& DataDefinition::getBaseUnits() const
{
    return _model->getBaseUnits();
}
datamodel::DataDefinition::UnitPrefixes& DataDefinition::getUnitPrefixes()
{
    return _model->getUnitPrefixes();
}
const datamodel::DataDefinition::UnitPrefixes& DataDefinition::getUnitPrefixes() const
{
    return _model->getUnitPrefixes();
}
datamodel::DataDefinition::Units& DataDefinition::getUnits()
{
    return _model->getUnits();
}
const datamodel::DataDefinition::Units& DataDefinition::getUnits() const
{
    return _model->getUnits();
}
datamodel::DataDefinition::DataTypes& DataDefinition::getDataTypes()
{
    return _model->getDataTypes();
}
const datamodel::DataDefinition::DataTypes& DataDefinition::getDataTypes() const
{
    return _model->getDataTypes();
}
datamodel::DataDefinition::EnumTypes& DataDefinition::getEnumTypes()
{
    return _model->getEnumTypes();
}
const datamodel::DataDefinition::EnumTypes& DataDefinition::getEnumTypes() const
{
    return _model->getEnumTypes();
}
datamodel::DataDefinition::StructTypes& DataDefinition::getStructTypes()
{
    return _model->getStructTypes();
}
const datamodel::DataDefinition::StructTypes& DataDefinition::getStructTypes() const
{
    return _model->getStructTypes();
}
datamodel::DataDefinition::StreamMetaTypes& DataDefinition::getStreamMetaTypes()
{
    return _model->getStreamMetaTypes();
}
const datamodel::DataDefinition::StreamMetaTypes& DataDefinition::getStreamMetaTypes() const
{
    return _model->getStreamMetaTypes();
}
datamodel::DataDefinition::Streams& DataDefinition::getStreams()
{
    return _model->getStreams();
}
const datamodel::DataDefinition::Streams& DataDefinition::getStreams() const
{
    return _model->getStreams();
}

TypeOfType DataDefinition::getTypeOfType(const std::string& name) const
{
    return _model->getTypeOfType(name);
}

TypeOfUnit DataDefinition::getTypeOfUnit(const std::string& name) const
{
    return _model->getTypeOfUnit(name);
}

bool DataDefinition::isTypeNameInUse(const std::string& name) const
{
    return _model->containsType(name);
}

bool DataDefinition::isUnitNameInUse(const std::string& name) const
{
    return _model->containsUnit(name);
}

StructTypeAccess DataDefinition::getStructTypeAccess(const std::string& struct_type_name) const
{
    if (_model) {
        if (auto struct_type = getStructTypes().get(struct_type_name)) {
            return StructTypeAccess(struct_type);
        }
    }
    // An empty access when there is no model or no struct type of that name.
    return StructTypeAccess();
}

// ---------------------------------------------------------------------------
// Validation

namespace {

void runRule(ValidationInfo& info, datamodel::StructType& item, datamodel::DataDefinition& model)
{
    // For struct types, false checks every element; structElementAppended passes true to check
    // only the appended element.
    info.validate(item, model, false);
}

template <typename Item>
void runRule(ValidationInfo& info, Item& item, datamodel::DataDefinition& model)
{
    info.validate(item, model);
}

} // namespace

template <typename Item>
void DataDefinition::validateItem(Item& item, bool force)
{
    ValidationInfo* info = getValidationInfo(item);
    if (info != nullptr) {
        // Items that are already valid are skipped unless the check is forced.
        if (!force && info->getLevel() == ValidationLevel::valid) {
            return;
        }
        // Resetting first makes the new problems replace the old ones instead of adding to them.
        info->reset();
    } else {
        item.setInfo(std::make_shared<ValidationInfo>());
        // setInfo takes ownership, so the raw pointer is fetched again from the item.
        info = getValidationInfo(item);
    }
    runRule(*info, item, *_model);
}

template <typename Item>
void DataDefinition::resetValidation(Item& item)
{
    if (ValidationInfo* info = getValidationInfo(item)) {
        // Items that never got an info are left untouched.
        info->relinkToService(*_model);
    }
}

template <typename Item>
void DataDefinition::registerNewState(Item& item)
{
    // A second wrapper around the same model reacts to the same addition; its
    // check must replace the problems of the first one, not add to them.
    if (getValidationInfo(item) != nullptr) {
        validateItem(item, true);
        return;
    }
    item.setInfo(std::make_shared<ValidationInfo>());
    runRule(*getValidationInfo(item), item, *_model);
}

void DataDefinition::validate(bool force)
{
    validateAll(force, nullptr);
}

DataDefinition::StructOrder DataDefinition::structOrder() const
{
    StructOrder order;
    // Orders every struct type inner first, with a flag for each type that tells whether it is
    // free of cycles.
    order.types = inDependencyOrder(nullptr, &order.acyclic);
    return order;
}

void DataDefinition::validateAll(bool force, const StructOrder* order)
{
    if (!_model || _model->isPristine()) {
        return;
    }
    ValidationPass pass;
    // Kinds are checked in order of use: units before data types, and all types before stream meta
    // types and streams.
    for (auto& item : snapshot(_model->getUnits())) {
        validateItem(*item, force);
    }
    for (auto& item : snapshot(_model->getDataTypes())) {
        validateItem(*item, force);
    }
    for (auto& item : snapshot(_model->getEnumTypes())) {
        validateItem(*item, force);
    }
    // Inner struct types first: an outer type then finds them checked, and a
    // deep nesting of struct types cannot exhaust the call stack. A type that
    // leads into a cycle waits for its turn in the container's order, so the
    // recursion is reported where checking in that order meets it again.
    const StructOrder own_order = order == nullptr ? structOrder() : StructOrder();
    // Computes its own order only when the caller passed none; otherwise own_order stays empty.
    const StructOrder& ordered = order == nullptr ? own_order : *order;
    std::unordered_set<const datamodel::StructType*> checked_ahead;
    checked_ahead.reserve(ordered.types.size());
    for (size_t index = 0; index < ordered.types.size(); ++index) {
        if (ordered.acyclic[index]) {
            validateItem(*ordered.types[index], force);
            checked_ahead.insert(ordered.types[index].get());
        }
    }
    for (auto& item : snapshot(_model->getStructTypes())) {
        // Without this set, types checked ahead would be checked twice, which matters when force
        // is set.
        if (checked_ahead.count(item.get()) == 0) {
            validateItem(*item, force);
        }
    }
    for (auto& item : snapshot(_model->getStreamMetaTypes())) {
        validateItem(*item, force);
    }
    for (auto& item : snapshot(_model->getStreams())) {
        validateItem(*item, force);
    }
}

bool DataDefinition::isValid(ValidationLevel level) const
{
    ValidationLevel own = ValidationLevel::not_validated;
    if (_model) {
        // A pristine model counts as valid. No model, or a model without a service, counts as
        // not_validated.
        if (_model->isPristine()) {
            own = ValidationLevel::valid;
        } else if (const ValidationServiceInfo* service_info = service()) {
            own = service_info->getLevel();
        }
    }
    // Asking for invalid always gives false. Otherwise the model's level must reach the asked
    // level in the enumeration's order.
    if (level == ValidationLevel::invalid || own == ValidationLevel::invalid) {
        return false;
    }
    return own >= level;
}

std::vector<Problem> DataDefinition::getValidationProtocol() const
{
    if (const ValidationServiceInfo* service_info = service()) {
        // Empty when there is no service.
        return service_info->getProblems();
    }
    return {};
}

// ---------------------------------------------------------------------------
// Layout

void DataDefinition::layoutDataType(datamodel::DataType& data_type, bool force)
{
    // An existing layout is only redone when forced; a new type gets a TypeInfo built from it.
    if (TypeInfo* info = data_type.getInfo<TypeInfo>()) {
        if (force) {
            info->update(data_type, *_model);
        }
    } else {
        data_type.setInfo(std::make_shared<TypeInfo>(data_type, *_model));
    }
}

void DataDefinition::layoutEnumType(datamodel::EnumType& enum_type, bool force)
{
    // Same rule as for data types.
    if (TypeInfo* info = enum_type.getInfo<TypeInfo>()) {
        if (force) {
            info->update(enum_type, *_model);
        }
    } else {
        enum_type.setInfo(std::make_shared<TypeInfo>(enum_type, *_model));
    }
}

void DataDefinition::layoutStructType(datamodel::StructType& struct_type,
                                      TypeInfo::UpdateMode mode,
                                      bool tolerant)
{
    TypeInfo* info = struct_type.getInfo<TypeInfo>();
    if (info == nullptr) {
        // A new struct type starts with an empty TypeInfo, which update fills according to mode.
        struct_type.setInfo(std::make_shared<TypeInfo>());
        info = struct_type.getInfo<TypeInfo>();
    }
    try {
        // Only ddl Errors are caught; any other exception passes through even when tolerant is
        // set.
        info->update(struct_type, *_model, mode);
    } catch (const Error&) {
        // A description whose elements cannot be placed is reported by
        // validation; the positions stay unknown.
        if (!tolerant) {
            throw;
        }
    }
}

std::shared_ptr<datamodel::StructType> DataDefinition::usedStructType(const std::string& type_name) const
{
    // Data, enumeration and struct types share one name space, so a name
    // that a data type carries names no struct type. Most elements have data
    // types, whose small container answers from the cache, where the
    // container of a large description's struct types would not.
    if (_model->getDataTypes().contains(type_name)) {
        return nullptr;
    }
    return _model->getStructTypes().access(type_name);
}

std::vector<std::shared_ptr<datamodel::StructType>> DataDefinition::inDependencyOrder(
    const std::vector<std::string>* names, std::vector<bool>* acyclic) const
{
    // With names, only the named struct types become roots, with duplicate and unknown names
    // dropped. Without names, every struct type is a root. Each type appears once, after the types
    // it uses.
    auto& struct_types = _model->getStructTypes();
    std::vector<std::shared_ptr<datamodel::StructType>> roots;
    std::unordered_set<std::string> wanted;
    if (names != nullptr) {
        for (const std::string& name : *names) {
            if (wanted.insert(name).second) {
                if (auto struct_type = struct_types.access(name)) {
                    roots.push_back(struct_type);
                }
            }
        }
    } else {
        roots = snapshot(struct_types);
    }

    // Depth-first post order without recursion, so that deep nesting cannot
    // exhaust the stack; a type met again while on the path closes a cycle
    // and is not followed.
    struct Mark {
        bool done;
        bool acyclic;
    };
    std::unordered_map<const datamodel::StructType*, Mark> marks;
    marks.reserve(roots.size());
    struct Frame {
        std::shared_ptr<datamodel::StructType> struct_type;
        std::vector<std::shared_ptr<datamodel::StructType>> uses;
        size_t next = 0;
    };
    auto makeFrame = [&](const std::shared_ptr<datamodel::StructType>& struct_type) {
        Frame frame{struct_type, {}, 0};
        const auto& elements = struct_type->getElements();
        for (auto element = elements.cbegin(); element != elements.cend(); ++element) {
            const std::string& type_name = (*element)->getTypeName();
            // With names, uses of types outside the list are not followed, so the order covers
            // only the named types.
            if (names == nullptr || wanted.count(type_name) != 0) {
                if (auto used = usedStructType(type_name)) {
                    frame.uses.push_back(std::move(used));
                }
            }
        }
        // Marked on entry as not done. When the walk meets the type again while it is still on the
        // path, the type is not followed, and because it is not done its users are marked cyclic.
        marks[struct_type.get()] = Mark{false, false};
        return frame;
    };

    std::vector<std::shared_ptr<datamodel::StructType>> ordered;
    ordered.reserve(roots.size());
    std::vector<Frame> path;
    for (const auto& root : roots) {
        // A root already reached from an earlier root is in the order already.
        if (marks.count(root.get()) != 0) {
            continue;
        }
        path.push_back(makeFrame(root));
        while (!path.empty()) {
            Frame& top = path.back();
            if (top.next < top.uses.size()) {
                // Copied rather than referenced, because the push_back below may move the frames;
                // top is not used after it.
                auto used = top.uses[top.next++];
                // Types that are done, or still on the path, are not pushed again.
                if (marks.count(used.get()) == 0) {
                    path.push_back(makeFrame(used));
                }
                continue;
            }
            // Acyclic: every type it uses is done, and acyclic, before it.
            bool all_acyclic = true;
            for (const auto& used : top.uses) {
                const Mark& mark = marks[used.get()];
                all_acyclic = all_acyclic && mark.done && mark.acyclic;
            }
            // Example: A uses B and B uses A. Starting from root A, B is pushed; B meets A
            // unfinished and finishes with acyclic false. A then finishes false because B is not
            // acyclic. The order is B then A, both flagged false.
            marks[top.struct_type.get()] = Mark{true, all_acyclic};
            if (acyclic != nullptr) {
                // The flags run parallel to ordered, one per type.
                acyclic->push_back(all_acyclic);
            }
            ordered.push_back(std::move(top.struct_type));
            path.pop_back();
        }
    }
    return ordered;
}

void DataDefinition::recalculateAll(TypeOfType kind, bool force, bool tolerant, const StructOrder* order)
{
    if (!_model || _model->isPristine()) {
        return;
    }
    // TypeOfType::none selects every kind.
    if (kind == TypeOfType::none || kind == TypeOfType::data_type) {
        for (auto& data_type : snapshot(_model->getDataTypes())) {
            layoutDataType(*data_type, force);
        }
    }
    if (kind == TypeOfType::none || kind == TypeOfType::enum_type) {
        for (auto& enum_type : snapshot(_model->getEnumTypes())) {
            layoutEnumType(*enum_type, force);
        }
    }
    if (kind == TypeOfType::none || kind == TypeOfType::struct_type) {
        // One memory of the struct types' cycles for all layouts: they only
        // place elements.
        const detail::StructCycleMemoScope cycle_memo;
        // Empty when the caller passed an order.
        const auto own_order = order == nullptr ? inDependencyOrder(nullptr) : decltype(order->types)();
        for (auto& struct_type : order == nullptr ? own_order : order->types) {
            const bool known = struct_type->getInfo<TypeInfo>() != nullptr;
            // A type laid out before only places elements that still lack info, unless forced; a
            // new type places all of them.
            layoutStructType(*struct_type,
                             !known || force ? TypeInfo::all_elements
                                             : TypeInfo::first_element_without_info,
                             tolerant);
        }
    }
}

void DataDefinition::recalculatePositions(const std::string& type_name, TypeOfType kind, bool force)
{
    if (!_model || _model->isPristine()) {
        return;
    }
    // Lays out every type of the kind without tolerance, so a placement error throws.
    if (type_name.empty()) {
        recalculateAll(kind, force, false);
        return;
    }
    if (auto struct_type = _model->getStructTypes().access(type_name)) {
        const bool known = struct_type->getInfo<TypeInfo>() != nullptr;
        layoutStructType(*struct_type,
                         !known || force ? TypeInfo::all_elements : TypeInfo::first_element_without_info,
                         false);
        return;
    }
    if (auto enum_type = _model->getEnumTypes().access(type_name)) {
        // An enumeration is always laid out anew. Any other name, including a data type's, throws.
        layoutEnumType(*enum_type, true);
        return;
    }
    throw Error("dd::DataDefinition::recalculatePositions", {type_name}, "The type does not exists");
}

void DataDefinition::refresh(const Seeds& seeds,
                             std::vector<std::string> extra_enums,
                             std::vector<std::string> extra_structs)
{
    ValidationServiceInfo* service_info = service();
    if (service_info == nullptr) {
        return;
    }
    ValidationServiceInfo::InvalidatedTypes invalidated;
    // The service adds the enumerations and struct types that the seeds invalidate.
    service_info->modelChanged(seeds, *_model, invalidated);
    extra_enums.insert(extra_enums.end(), invalidated.enum_types.begin(), invalidated.enum_types.end());
    extra_structs.insert(
        extra_structs.end(), invalidated.struct_types.begin(), invalidated.struct_types.end());

    // Enumeration types first: struct types take their sizes.
    std::unordered_set<std::string> done;
    for (const std::string& name : extra_enums) {
        // Each enumeration is handled once. Struct names are deduplicated by inDependencyOrder,
        // which also drops unknown names.
        if (!done.insert(name).second) {
            continue;
        }
        if (auto enum_type = _model->getEnumTypes().access(name)) {
            if (ValidationInfo* info = getValidationInfo(*enum_type)) {
                info->validate(*enum_type, *_model);
            }
            layoutEnumType(*enum_type, true);
        }
    }
    // Checking and laying out change no type: one memory of the struct
    // types' cycles serves every layout of the refresh, so that the outer
    // types do not walk again what their inner ones walked.
    const detail::StructCycleMemoScope cycle_memo;
    for (auto& struct_type : inDependencyOrder(&extra_structs)) {
        // Types that were never checked get a layout but no check.
        if (ValidationInfo* info = getValidationInfo(*struct_type)) {
            info->validate(*struct_type, *_model, false);
        }
        layoutStructType(*struct_type, TypeInfo::all_elements, true);
    }
}

// ---------------------------------------------------------------------------
// Reactions

void DataDefinition::modelChanged(ModelEventCode, datamodel::Header& header, const std::string&)
{
    if (!_model) {
        return;
    }
    const Version version = header.getLanguageVersion();
    // Lays out again only when the language version actually moved away from the last one laid out
    // for.
    if (version != _current_version) {
        recalculateAll(TypeOfType::struct_type, true, true);
        _current_version = version;
    }
}

void DataDefinition::modelChanged(ModelEventCode event,
                                  datamodel::BaseUnit& base_unit,
                                  const std::string& info)
{
    ValidationServiceInfo* service_info = service();
    if (service_info == nullptr) {
        return;
    }
    Propagation propagation(*this);
    switch (event) {
    // Base units carry no info of their own, so only the service's references change.
    case datamodel::item_removed:
        service_info->itemRemoved(base_unit, *_model);
        break;
    case datamodel::item_added:
        // Items that referred to the name before it existed check again.
        service_info->itemAddedOrRenamed(base_unit, base_unit.getName(), *_model);
        break;
    case datamodel::item_renamed:
        // Notifies both the old name, passed in info, and the new name.
        service_info->itemAddedOrRenamed(base_unit, info, *_model);
        service_info->itemAddedOrRenamed(base_unit, base_unit.getName(), *_model);
        break;
    // For other events finish is never reached, and the destructor restores the previous log.
    default:
        return;
    }
    propagation.finish();
}

void DataDefinition::modelChanged(ModelEventCode event,
                                  datamodel::UnitPrefix& unit_prefix,
                                  const std::string& info)
{
    ValidationServiceInfo* service_info = service();
    if (service_info == nullptr) {
        return;
    }
    // Unlike units, no Propagation is used, so the re-checks the service makes here are not
    // followed by a refresh.
    switch (event) {
    case datamodel::item_removed:
        service_info->itemRemoved(unit_prefix, *_model);
        break;
    case datamodel::item_added:
        service_info->itemAddedOrRenamed(unit_prefix, unit_prefix.getName(), *_model);
        break;
    case datamodel::item_renamed:
        service_info->itemAddedOrRenamed(unit_prefix, info, *_model);
        service_info->itemAddedOrRenamed(unit_prefix, unit_prefix.getName(), *_model);
        break;
    default:
        break;
    }
}

void DataDefinition::modelChanged(ModelEventCode event, datamodel::Unit& unit, const std::string& info)
{
    ValidationServiceInfo* service_info = service();
    if (service_info == nullptr) {
        return;
    }
    Propagation propagation(*this);
    switch (event) {
    case datamodel::item_removed:
        service_info->itemRemoved(unit, *_model);
        resetValidation(unit);
        break;
    case datamodel::item_added:
        registerNewState(unit);
        service_info->itemAddedOrRenamed(unit, unit.getName(), *_model);
        break;
    case datamodel::item_renamed:
        service_info->itemAddedOrRenamed(unit, info, *_model);
        service_info->itemAddedOrRenamed(unit, unit.getName(), *_model);
        break;
    case datamodel::subitem_added:
    case datamodel::subitem_removed:
        // The unit's level decides the warnings of the items that use it.
        validateItem(unit, true);
        service_info->itemAddedOrRenamed(unit, unit.getName(), *_model);
        break;
    case datamodel::subitem_changed:
        // Only the prefix and unit names of a sub item refer to other items.
        if (service_info->isChangeTrackingEnabled() && (info == "prefix_name" || info == "unit_name")) {
            validateItem(unit, true);
            service_info->itemAddedOrRenamed(unit, unit.getName(), *_model);
        }
        break;
    default:
        return;
    }
    propagation.finish();
}

void DataDefinition::modelChanged(ModelEventCode event,
                                  datamodel::DataType& data_type,
                                  const std::string& info)
{
    ValidationServiceInfo* service_info = service();
    if (service_info == nullptr) {
        return;
    }
    Propagation propagation(*this);
    const std::string name = data_type.getName();
    switch (event) {
    case datamodel::item_added:
        // The layout comes before the check.
        layoutDataType(data_type, false);
        registerNewState(data_type);
        service_info->itemAddedOrRenamed(data_type, name, *_model);
        break;
    case datamodel::item_renamed:
        // The new name reaches the service as the seed passed to finish.
        service_info->itemAddedOrRenamed(data_type, info, *_model);
        break;
    case datamodel::item_removed:
        service_info->itemRemoved(data_type, *_model);
        resetValidation(data_type);
        // A removed type is no seed; only the re-checks its removal caused are refreshed.
        propagation.finish();
        return;
    case datamodel::item_changed:
        // A rename was handled completely by its own event.
        if (!service_info->isChangeTrackingEnabled() || info == "name") {
            return;
        }
        validateItem(data_type, true);
        // A unit change needs a new check but no new layout.
        if (info != "unit_name") {
            layoutDataType(data_type, true);
        }
        break;
    default:
        return;
    }
    propagation.finish({{name, TypeOfType::data_type}});
}

void DataDefinition::modelChanged(ModelEventCode event,
                                  datamodel::EnumType& enum_type,
                                  const std::string& info)
{
    ValidationServiceInfo* service_info = service();
    if (service_info == nullptr) {
        return;
    }
    Propagation propagation(*this);
    const std::string name = enum_type.getName();
    switch (event) {
    case datamodel::item_added:
        layoutEnumType(enum_type, false);
        registerNewState(enum_type);
        service_info->itemAddedOrRenamed(enum_type, name, *_model);
        break;
    case datamodel::item_renamed:
        service_info->itemAddedOrRenamed(enum_type, info, *_model);
        break;
    case datamodel::item_removed:
        service_info->itemRemoved(enum_type, *_model);
        resetValidation(enum_type);
        propagation.finish();
        return;
    case datamodel::item_changed:
        // Only a change of the underlying data type needs a new check and layout.
        if (!service_info->isChangeTrackingEnabled() || info != "data_type_name") {
            return;
        }
        validateItem(enum_type, true);
        layoutEnumType(enum_type, true);
        break;
    case datamodel::subitem_added:
    case datamodel::subitem_removed:
    case datamodel::subitem_changed:
    case datamodel::subitem_renamed:
        // Element values of struct types name the enumeration's elements.
        if (!service_info->isChangeTrackingEnabled()) {
            return;
        }
        // No check of its own: the enumeration is only a seed, so the service can find the struct
        // types that use its elements.
        break;
    default:
        return;
    }
    propagation.finish({{name, TypeOfType::enum_type}});
}

void DataDefinition::structElementAppended(datamodel::StructType& struct_type)
{
    ValidationInfo* info = getValidationInfo(struct_type);
    const auto& elements = struct_type.getElements();
    // No info yet, or no elements: a full forced check.
    if (info == nullptr || elements.cbegin() == elements.cend()) {
        validateItem(struct_type, true);
        return;
    }
    // Checking only the new element is enough unless an earlier element was
    // waiting for an element of that name as its dynamic array size.
    const std::string& appended = (*std::prev(elements.cend()))->getName();
    const std::string waiting = "The array_size_element_name '" + appended + "' element does not exist!";
    bool full = false;
    for (const Problem& problem : info->getProblems()) {
        // Example: appending "count" forces a full check when an existing problem ends in "The
        // array_size_element_name 'count' element does not exist!".
        if (problem.message.size() >= waiting.size()
            && problem.message.compare(problem.message.size() - waiting.size(), waiting.size(), waiting)
                   == 0) {
            full = true;
            break;
        }
    }
    info->reset();
    // reset drops the old problems; true then checks only the appended element.
    info->validate(struct_type, *_model, !full);
}

void DataDefinition::modelChanged(ModelEventCode event,
                                  datamodel::StructType& struct_type,
                                  const std::string& info)
{
    ValidationServiceInfo* service_info = service();
    if (service_info == nullptr) {
        return;
    }
    Propagation propagation(*this);
    const std::string name = struct_type.getName();
    switch (event) {
    case datamodel::item_added:
        registerNewState(struct_type);
        // A copied struct type brings the layout of its source, which may
        // rest on other types or another language version: lay it out anew.
        layoutStructType(struct_type, TypeInfo::all_elements, true);
        service_info->itemAddedOrRenamed(struct_type, name, *_model);
        break;
    case datamodel::item_renamed:
        service_info->itemAddedOrRenamed(struct_type, info, *_model);
        break;
    case datamodel::item_removed:
        service_info->itemRemoved(struct_type, *_model);
        resetValidation(struct_type);
        propagation.finish();
        return;
    case datamodel::item_changed:
        // Other changes to the struct itself need no check and no layout.
        if (info != "language_version" && info != "alignment") {
            return;
        }
        validateItem(struct_type, true);
        layoutStructType(struct_type, TypeInfo::all_elements, true);
        break;
    case datamodel::subitem_added:
        structElementAppended(struct_type);
        // Places only the appended element.
        layoutStructType(struct_type, TypeInfo::last_element_appended, true);
        break;
    case datamodel::subitem_inserted:
        validateItem(struct_type, true);
        layoutStructType(struct_type, TypeInfo::first_element_without_info, true);
        break;
    case datamodel::subitem_removed:
        // Here the layout runs before the check, the reverse of the other cases.
        layoutStructType(struct_type, TypeInfo::all_elements, true);
        validateItem(struct_type, true);
        break;
    case datamodel::subitem_changed:
        if (!service_info->isChangeTrackingEnabled()) {
            return;
        }
        validateItem(struct_type, true);
        if (isLayoutAttribute(info)) {
            layoutStructType(struct_type, TypeInfo::all_elements, true);
        }
        break;
    case datamodel::subitem_renamed:
        // Dynamic array sizes name their count element.
        if (!service_info->isChangeTrackingEnabled()) {
            return;
        }
        validateItem(struct_type, true);
        break;
    default:
        return;
    }
    propagation.finish({{name, TypeOfType::struct_type}});
}

void DataDefinition::modelChanged(ModelEventCode event,
                                  datamodel::StreamMetaType& stream_meta_type,
                                  const std::string& info)
{
    ValidationServiceInfo* service_info = service();
    if (service_info == nullptr) {
        return;
    }
    // No Propagation is used, so these reactions start no refresh.
    switch (event) {
    case datamodel::item_added:
        registerNewState(stream_meta_type);
        service_info->itemAddedOrRenamed(stream_meta_type, stream_meta_type.getName(), *_model);
        break;
    case datamodel::item_renamed:
        service_info->itemAddedOrRenamed(stream_meta_type, info, *_model);
        service_info->itemAddedOrRenamed(stream_meta_type, stream_meta_type.getName(), *_model);
        break;
    case datamodel::item_removed:
        service_info->itemRemoved(stream_meta_type, *_model);
        resetValidation(stream_meta_type);
        break;
    case datamodel::item_changed:
        // Only a change of parent needs a new check.
        if (service_info->isChangeTrackingEnabled() && info == "parent") {
            validateItem(stream_meta_type, true);
        }
        break;
    default:
        break;
    }
}

void DataDefinition::modelChanged(ModelEventCode event, datamodel::Stream& stream, const std::string& info)
{
    ValidationServiceInfo* service_info = service();
    if (service_info == nullptr) {
        return;
    }
    switch (event) {
    case datamodel::item_added:
        // Unlike stream meta types, an added stream does not notify the service by its name.
        registerNewState(stream);
        break;
    case datamodel::item_renamed:
        service_info->itemAddedOrRenamed(stream, info, *_model);
        break;
    case datamodel::item_removed:
        service_info->itemRemoved(stream, *_model);
        resetValidation(stream);
        break;
    case datamodel::item_changed:
        // Only a change of stream type needs a new check.
        if (service_info->isChangeTrackingEnabled() && info == "stream_type_name") {
            validateItem(stream, true);
        }
        break;
    case datamodel::subitem_added:
    case datamodel::subitem_removed:
    case datamodel::subitem_changed:
    case datamodel::subitem_renamed:
    case datamodel::subitem_inserted:
        // The stream checks its struct entries.
        if (service_info->isChangeTrackingEnabled()) {
            validateItem(stream, true);
        }
        break;
    default:
        break;
    }
}

} // namespace dd
} // namespace ddl
