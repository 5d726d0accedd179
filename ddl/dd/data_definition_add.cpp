// Merging of definitions: each item is added after the items it refers to.

#include <ddl/dd/data_definition.h>

#include <ddl/dd/dd_error.h>
#include <ddl/dd/predefined_data_types.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ddl {
namespace dd {

namespace {

// Copies items from a source definition into this one's model so that each item lands after the
// units, prefixes and types it names, which are merged first. Every add overload opens a
// MergeScope, and nested calls share it. Until the outermost one returns, the kind letter plus the
// name of each merged item sits in _merged, so an item reached twice within one merge is added
// once, while two guard sets catch cycles. Struct nesting and stream meta parent chains are walked
// with explicit stacks, and the ByName helpers route a bare name to the overload of its kind.
constexpr char merged_base_unit = 'b';
constexpr char merged_unit_prefix = 'p';
constexpr char merged_unit = 'u';
constexpr char merged_data_type = 'd';
constexpr char merged_enum_type = 'e';
constexpr char merged_struct_type = 's';
constexpr char merged_stream_meta_type = 'm';
constexpr char merged_stream = 'r';

const char* const add_context = "DataDefinition::add";

// Copies the map's shared pointers into a vector, so a caller can walk a fixed list while the maps
// it reads may gain items. The element type is taken from the shared pointer each entry holds as
// its second member.
template <typename Map>
auto itemsOf(const Map& map)
{
    std::vector<std::shared_ptr<const typename Map::value_type::second_type::element_type>> items;
    items.reserve(map.getSize());
    for (const auto& entry : map) {
        items.push_back(entry.second);
    }
    return items;
}

/// Clears the recursion guard however the guarded merge ends.
class GuardEntry {
public:
    // Inserts the name at construction and erases it at destruction, so the name stays guarded as
    // long as this object lives, also while an exception unwinds.
    GuardEntry(std::unordered_set<std::string>& guard, const std::string& name)
        : _guard(guard), _name(name)
    {
        _guard.insert(_name);
    }
    ~GuardEntry() { _guard.erase(_name); }
    GuardEntry(const GuardEntry&) = delete;
    GuardEntry& operator=(const GuardEntry&) = delete;

private:
    std::unordered_set<std::string>& _guard;
    std::string _name;
};

} // namespace

/// One merge, from the outermost add to its end: what was merged is
/// remembered meanwhile and forgotten afterwards; a failure also clears the
/// recursion guards.
class DataDefinition::MergeScope {
public:
    // The depth counts nested scopes, and only the outermost destructor, with the depth back to 0,
    // clears _merged and both guard sets. Clearing at an inner scope would make later steps of the
    // same merge forget items already placed and add them to the model again.
    explicit MergeScope(DataDefinition& target) : _target(target) { ++_target._merge_depth; }
    ~MergeScope()
    {
        if (--_target._merge_depth == 0) {
            _target._merged.clear();
            _target._struct_types_being_added.clear();
            _target._stream_meta_types_being_added.clear();
        }
    }
    MergeScope(const MergeScope&) = delete;
    MergeScope& operator=(const MergeScope&) = delete;

private:
    DataDefinition& _target;
    ValidationPass _pass;
};

// Keys are the kind letter followed by the name: kind 'u' with name "m" gives "um". Because the
// letter differs, a unit and a data type of the same name never collide.
bool DataDefinition::isMerged(char kind, const std::string& name) const
{
    return _merged.count(kind + name) != 0;
}

void DataDefinition::markMerged(char kind, const std::string& name)
{
    _merged.insert(kind + name);
}

// Merges the source kind by kind, from base units to streams. Items already pulled in as
// dependencies are skipped by their own isMerged check, since the single outer scope keeps _merged
// filled across all eight loops.
void DataDefinition::add(const DataDefinition& source)
{
    MergeScope scope(*this);
    // Snapshots: the source may be this definition, whose containers grow.
    for (const auto& item : itemsOf(source.getBaseUnits())) {
        add(*item, source);
    }
    for (const auto& item : itemsOf(source.getUnitPrefixes())) {
        add(*item, source);
    }
    for (const auto& item : itemsOf(source.getUnits())) {
        add(*item, source);
    }
    for (const auto& item : itemsOf(source.getDataTypes())) {
        add(*item, source);
    }
    for (const auto& item : itemsOf(source.getEnumTypes())) {
        add(*item, source);
    }
    for (const auto& item : itemsOf(source.getStructTypes())) {
        add(*item, source);
    }
    for (const auto& item : itemsOf(source.getStreamMetaTypes())) {
        add(*item, source);
    }
    for (const auto& item : itemsOf(source.getStreams())) {
        add(*item, source);
    }
}

void DataDefinition::add(const datamodel::BaseUnit& base_unit, const DataDefinition&)
{
    MergeScope scope(*this);
    if (isMerged(merged_base_unit, base_unit.getName())) {
        return;
    }
    _model->getBaseUnits().add(base_unit);
    // Marking follows the model add, so if that add throws, the name stays unmarked.
    markMerged(merged_base_unit, base_unit.getName());
}

void DataDefinition::add(const datamodel::UnitPrefix& unit_prefix, const DataDefinition&)
{
    MergeScope scope(*this);
    if (isMerged(merged_unit_prefix, unit_prefix.getName())) {
        return;
    }
    _model->getUnitPrefixes().add(unit_prefix);
    markMerged(merged_unit_prefix, unit_prefix.getName());
}

void DataDefinition::add(const datamodel::Unit& unit, const DataDefinition& source)
{
    MergeScope scope(*this);
    if (isMerged(merged_unit, unit.getName())) {
        return;
    }
    // Each reference's base unit and prefix are merged first when the source has them under those
    // names; a name missing from the source is skipped here without error.
    for (const auto& ref_unit : unit.getRefUnits()) {
        if (auto base_unit = source.getBaseUnits().get(ref_unit.getUnitName())) {
            add(*base_unit, source);
        }
        if (auto prefix = source.getUnitPrefixes().get(ref_unit.getPrefixName())) {
            add(*prefix, source);
        }
    }
    _model->getUnits().add(unit);
    markMerged(merged_unit, unit.getName());
}

void DataDefinition::add(const datamodel::DataType& data_type, const DataDefinition& source)
{
    MergeScope scope(*this);
    if (isMerged(merged_data_type, data_type.getName())) {
        return;
    }
    const std::string& unit_name = data_type.getUnitName();
    // An empty unit name means no unit. Any other name must be a base unit or a unit of the
    // source, or the method throws before the data type is added.
    if (!unit_name.empty() && !addUnitByName(unit_name, source, *this)) {
        throw Error(add_context,
                    {data_type.getName()},
                    "datatype defines an unit with " + unit_name + " but can not find in source DD");
    }
    _model->getDataTypes().add(data_type);
    markMerged(merged_data_type, data_type.getName());
}

void DataDefinition::add(const datamodel::EnumType& enum_type, const DataDefinition& source)
{
    MergeScope scope(*this);
    if (isMerged(merged_enum_type, enum_type.getName())) {
        return;
    }
    const std::string& data_type_name = enum_type.getDataTypeName();
    // Looked up in the source first, then among the predefined types. A predefined type found this
    // way is also added to the target as a data type, before the enumeration.
    std::shared_ptr<const datamodel::DataType> data_type = source.getDataTypes().get(data_type_name);
    if (!data_type) {
        data_type = PredefinedDataTypes::getInstance().getPredefinedType(data_type_name);
    }
    if (!data_type) {
        throw Error(add_context,
                    {enum_type.getName()},
                    "enumtype defines a datatype with " + data_type_name
                        + " but can not find in source DD and is not a predefined type");
    }
    add(*data_type, source);
    _model->getEnumTypes().add(enum_type);
    markMerged(merged_enum_type, enum_type.getName());
}

void DataDefinition::add(const datamodel::StructType& struct_type, const DataDefinition& source)
{
    MergeScope scope(*this);
    if (isMerged(merged_struct_type, struct_type.getName())) {
        return;
    }
    // Each element's unit and type are merged in element order, a struct type
    // before the element after it, walked with a stack of their own so that
    // deep nesting cannot exhaust the call stack. A struct type met again on
    // the way is a recursion.
    struct Frame {
        const datamodel::StructType* struct_type;
        /// Unit name and type name of each element, in order.
        std::vector<std::pair<std::string, std::string>> uses;
        // Index into uses. It is advanced before a child struct is entered, so after the child's
        // frame is popped the parent resumes at the following element.
        size_t next;
    };
    std::vector<Frame> path;
    // Throws on a name already being added, that is, a struct that contains itself directly or
    // through others. For A with an element of type B, and B with an element of type A, entering
    // A, then B, then A again throws. Otherwise it guards the name and pushes a frame listing its
    // elements' unit and type names.
    auto enter = [&](const datamodel::StructType& entered) {
        const std::string& name = entered.getName();
        if (_struct_types_being_added.count(name) != 0) {
            throw Error(add_context, {name}, "recursion detected for StructType :" + name);
        }
        _struct_types_being_added.insert(name);
        Frame frame{&entered, {}, 0};
        const auto& elements = entered.getElements();
        for (auto element = elements.cbegin(); element != elements.cend(); ++element) {
            frame.uses.emplace_back((*element)->getUnitName(), (*element)->getTypeName());
        }
        path.push_back(std::move(frame));
    };
    enter(struct_type);
    // Post-order walk: a frame stays on top until all its elements are handled, and only then is
    // its struct added. For S1 with elements of types T and S2, and S2 with one element of type
    // T2: enter S1, add T, enter S2, add T2, add S2, add S1.
    while (!path.empty()) {
        Frame& top = path.back();
        if (top.next < top.uses.size()) {
            // A copy: entering a struct type below invalidates top.
            const std::pair<std::string, std::string> use = top.uses[top.next++];
            if (!use.first.empty()) {
                // The result is ignored, so an element unit that is neither a unit nor a base unit
                // of the source is simply not merged.
                addUnitByName(use.first, source, *this);
            }
            // Only a struct not yet merged is walked here. A merged one goes to addTypeByName,
            // whose add returns at once. A struct still on the path is not merged yet, so it
            // reaches enter and throws.
            if (source.getTypeOfType(use.second) == TypeOfType::struct_type
                && !isMerged(merged_struct_type, use.second)) {
                enter(*source.getStructTypes().get(use.second));
            } else {
                // A type found nowhere does not stop the merge: validation reports it.
                addTypeByName(use.second, source, *this);
            }
            continue;
        }
        const datamodel::StructType& merged = *top.struct_type;
        _model->getStructTypes().add(merged);
        markMerged(merged_struct_type, merged.getName());
        // The guard is lifted only once the struct is in the model, so the guard set holds exactly
        // the structs on the current path.
        _struct_types_being_added.erase(merged.getName());
        path.pop_back();
    }
}

void DataDefinition::add(const datamodel::StreamMetaType& stream_meta_type, const DataDefinition& source)
{
    MergeScope scope(*this);
    // Parents are merged first, root first. The chain is collected without
    // recursion so that a chain of any length cannot exhaust the call stack;
    // each member stays marked as being added until the whole chain is in.
    std::vector<std::shared_ptr<const datamodel::StreamMetaType>> chain;
    // GuardEntry has deleted copy operations and so no implicit move, which is why the vector
    // holds each one through a unique_ptr. Their destruction at return, or on an exception, erases
    // every name of the chain from the guard set.
    std::vector<std::unique_ptr<GuardEntry>> guards;
    const datamodel::StreamMetaType* next = &stream_meta_type;
    std::shared_ptr<const datamodel::StreamMetaType> held;
    while (next != nullptr) {
        const std::string name = next->getName();
        // An already merged member ends the walk: it and its ancestors are already in the target,
        // so only the members below it are added.
        if (isMerged(merged_stream_meta_type, name)) {
            break;
        }
        if (_stream_meta_types_being_added.count(name) != 0) {
            throw Error(add_context, {name}, "recursion detected for StreamMetaType :" + name);
        }
        guards.push_back(std::make_unique<GuardEntry>(_stream_meta_types_being_added, name));
        // On the first pass held is still empty, so chain[0] is null and stands for the argument
        // itself; later passes store the parent fetched below.
        chain.push_back(held);
        const std::string& parent_name = next->getParent();
        // A parent name not found in the source gives null and ends the chain without error, and
        // the last member collected is then merged as the root.
        held = parent_name.empty() ? nullptr : source.getStreamMetaTypes().get(parent_name);
        next = held.get();
    }
    // chain runs from the argument up to its topmost collected ancestor, so reverse order adds
    // roots first. For M3 with parent M2 with parent M1, chain is [null, M2, M1], and M1, M2, M3
    // are added in that order.
    for (auto member = chain.rbegin(); member != chain.rend(); ++member) {
        const datamodel::StreamMetaType& merged = *member ? **member : stream_meta_type;
        _model->getStreamMetaTypes().add(merged);
        markMerged(merged_stream_meta_type, merged.getName());
    }
}

void DataDefinition::add(const datamodel::Stream& stream, const DataDefinition& source)
{
    MergeScope scope(*this);
    if (isMerged(merged_stream, stream.getName())) {
        return;
    }
    // The result is ignored, so a stream type name that is neither a struct type nor a stream meta
    // type of the source is passed over.
    if (!stream.getStreamTypeName().empty()) {
        addStreamTypeByName(stream.getStreamTypeName(), source, *this);
    }
    const auto& structs = stream.getStructs();
    for (auto entry = structs.cbegin(); entry != structs.cend(); ++entry) {
        // Only the source's struct types are merged for the stream's entries; a type name not
        // among them is skipped.
        if (auto struct_type = source.getStructTypes().get((*entry)->getTypeName())) {
            add(*struct_type, source);
        }
    }
    _model->getStreams().add(stream);
    markMerged(merged_stream, stream.getName());
}

// Routes by getTypeOfUnit, which checks base units before units, so a name held by both is merged
// as a base unit. When the source has neither, it merges nothing and returns false.
bool DataDefinition::addUnitByName(const std::string& unit_name,
                                   const DataDefinition& source,
                                   DataDefinition& target)
{
    switch (source.getTypeOfUnit(unit_name)) {
    case TypeOfUnit::unit:
        target.add(*source.getUnits().get(unit_name), source);
        return true;
    case TypeOfUnit::base_unit:
        target.add(*source.getBaseUnits().get(unit_name), source);
        return true;
    default:
        return false;
    }
}

// Routes by getTypeOfType's order. A name unknown to the source falls back to the predefined types
// and is merged as a data type. A stream meta type name, or a name found nowhere, gives false.
bool DataDefinition::addTypeByName(const std::string& type_name,
                                   const DataDefinition& source,
                                   DataDefinition& target)
{
    switch (source.getTypeOfType(type_name)) {
    case TypeOfType::none: {
        auto predefined = PredefinedDataTypes::getInstance().getPredefinedType(type_name);
        if (!predefined) {
            return false;
        }
        target.add(*predefined, source);
        return true;
    }
    case TypeOfType::data_type:
        target.add(*source.getDataTypes().get(type_name), source);
        return true;
    case TypeOfType::enum_type:
        target.add(*source.getEnumTypes().get(type_name), source);
        return true;
    case TypeOfType::struct_type:
        target.add(*source.getStructTypes().get(type_name), source);
        return true;
    default:
        return false;
    }
}

// Only struct types and stream meta types count as stream types; a data or enumeration type name,
// or an unknown one, gives false with nothing merged. Struct types are tested first, so a name
// held as both merges the struct type.
bool DataDefinition::addStreamTypeByName(const std::string& type_name,
                                         const DataDefinition& source,
                                         DataDefinition& target)
{
    switch (source.getTypeOfType(type_name)) {
    case TypeOfType::struct_type:
        target.add(*source.getStructTypes().get(type_name), source);
        return true;
    case TypeOfType::stream_meta_type:
        target.add(*source.getStreamMetaTypes().get(type_name), source);
        return true;
    default:
        return false;
    }
}

} // namespace dd
} // namespace ddl
