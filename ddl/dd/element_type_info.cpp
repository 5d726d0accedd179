/*
 * Works out where each struct element lies, both in the serialized bit stream and in memory.
 * getTypeInfoOfElementType resolves the element's type name against the data, enum, struct and
 * stream meta types, in that order. On first use it attaches a TypeInfo to the type.
 * ElementTypeInfo::update then places the element after the previous element's stored info, so the
 * elements of a struct must be updated in order. A struct type that contains itself stays
 * unresolved. While a StructCycleMemoScope lives, cycle answers are cached for the thread instead
 * of being walked again.
 */
#include <ddl/dd/element_type_info.h>

#include <ddl/dd/datamodel/data_definition.h>
#include <ddl/dd/dd_error.h>
#include <ddl/dd/detail/layout_helpers.h>
#include <ddl/dd/utility/name_index.h>

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

namespace ddl {
namespace dd {

using detail::isSet;
using detail::valueOf;
using Element = datamodel::StructType::Element;

namespace {

// Thrown whenever an element, or the element before it, has no ElementTypeInfo attached when its
// placement is needed.
constexpr const char* position_error = "Something went wrong calculating Elements Pos";

/// Whether the struct type of this name contains itself, directly or through
/// the struct types of its elements, found by walking all it contains.
bool walksBackToItself(const std::string& name, const datamodel::DataDefinition& model)
{
    const auto& struct_types = model.getStructTypes();
    // Depth-first with an explicit stack. visited starts with the name itself, so a cycle that
    // does not pass through the start type still cannot loop forever.
    std::vector<std::string> pending{name};
    std::unordered_set<std::string> visited{name};
    while (!pending.empty()) {
        const auto struct_type = struct_types.get(pending.back());
        pending.pop_back();
        // The start name may not name a struct type; then nothing is walked and the answer is
        // false.
        if (!struct_type) {
            continue;
        }
        for (auto it = struct_type->getElements().cbegin(); it != struct_type->getElements().cend();
             ++it) {
            const std::string& type_name = (*it)->getTypeName();
            // This is checked before visited, because the start name is already in visited and
            // meeting it again would otherwise be skipped.
            if (type_name == name) {
                return true;
            }
            // Only struct types are walked further, since data and enum types contain no elements.
            if (visited.insert(type_name).second && struct_types.contains(type_name)) {
                pending.push_back(type_name);
            }
        }
    }
    return false;
}

/// What a layout scope remembers about the struct types it met.
struct StructCycleMemo {
    // on_path marks a type whose walk has begun but not finished; meeting it again means a cycle.
    // cyclic means the type lies on a cycle or reaches one.
    enum class Closure : uint8_t { on_path, acyclic, cyclic };
    /// Whether everything a struct type contains is free of cycles.
    utility::FlatNameMap<Closure> closures;
    /// The walk's answer for struct types whose content has a cycle.
    utility::FlatNameMap<bool> recursive;
};

// Set only by the outermost StructCycleMemoScope of this thread. While it is null, every query
// walks the model anew.
thread_local StructCycleMemo* active_memo = nullptr;

/// Whether nothing the struct type of this name contains, itself included,
/// lies on a cycle; each struct type is visited once per memo. Without
/// recursion, so that deep nesting cannot exhaust the stack.
bool closureIsAcyclic(const std::string& name,
                      const datamodel::DataDefinition& model,
                      StructCycleMemo& memo)
{
    using Closure = StructCycleMemo::Closure;
    // An on_path entry never outlives a call, because the loop below settles every frame it
    // pushes; a found entry is therefore a final answer.
    const auto known = memo.closures.find(name);
    if (known != memo.closures.end()) {
        return known->second == Closure::acyclic;
    }
    const auto& struct_types = model.getStructTypes();
    // One frame per type on the current path. It holds the struct-typed names its elements use,
    // the index of the next one to visit, and whether a cycle was seen below it.
    struct Frame {
        const std::string* name;
        std::vector<const std::string*> uses;
        size_t next;
        bool cyclic;
    };
    // The names point into the model, which does not change within a scope.
    auto makeFrame = [&](const std::string& type_name) {
        Frame frame{&type_name, {}, 0, false};
        // Marking the type on entry is what lets a later use of it, further down the path, be seen
        // as a back edge.
        memo.closures[type_name] = Closure::on_path;
        if (const auto struct_type = struct_types.get(type_name)) {
            const auto& elements = struct_type->getElements();
            for (auto it = elements.cbegin(); it != elements.cend(); ++it) {
                const std::string& used = (*it)->getTypeName();
                // Only struct types can lead back into a cycle, so no other names are kept.
                if (struct_types.contains(used)) {
                    frame.uses.push_back(&used);
                }
            }
        }
        return frame;
    };
    std::vector<Frame> path;
    path.push_back(makeFrame(name));
    while (!path.empty()) {
        // top must not be used after push_back below, which may move the frames; the continue
        // makes sure of that.
        Frame& top = path.back();
        if (top.next < top.uses.size()) {
            const std::string& used = *top.uses[top.next++];
            const auto state = memo.closures.find(used);
            // An unseen type is descended into. A type still on_path (a back edge) or known to be
            // cyclic marks this frame cyclic. An acyclic one changes nothing.
            if (state == memo.closures.end()) {
                path.push_back(makeFrame(used));
            }
            else if (state->second != Closure::acyclic) {
                top.cyclic = true;
            }
            continue;
        }
        // Once a frame has no more uses to visit, its result is final, and a cyclic result spreads
        // to the frame below. Example: A uses B and B uses A. B meets A still on_path and becomes
        // cyclic, then A becomes cyclic too.
        const bool cyclic = top.cyclic;
        memo.closures[*top.name] = cyclic ? Closure::cyclic : Closure::acyclic;
        path.pop_back();
        if (cyclic && !path.empty()) {
            path.back().cyclic = true;
        }
    }
    // This only reads: the start name's entry was set when its frame was popped.
    return memo.closures[name] == Closure::acyclic;
}

/// Whether the struct type of this name contains itself, directly or through
/// the struct types of its elements. Such a type has no finite layout.
bool isRecursiveStructType(const std::string& name, const datamodel::DataDefinition& model)
{
    StructCycleMemo* memo = active_memo;
    if (memo == nullptr) {
        return walksBackToItself(name, model);
    }
    // An acyclic closure proves the answer false without a walk. A cyclic closure only says that
    // some type reached lies on a cycle. For example, A may use B, which uses itself, while A is
    // not on that cycle. The full walk decides that case, and its answer is kept per name.
    if (closureIsAcyclic(name, model, *memo)) {
        return false;
    }
    const auto known = memo->recursive.find(name);
    if (known != memo->recursive.end()) {
        return known->second;
    }
    const bool recursive = walksBackToItself(name, model);
    memo->recursive.emplace(name, recursive);
    return recursive;
}

// Returns the TypeInfo attached to the type, building one from the type and model on first use.
// The type keeps the shared pointer, so the returned raw pointer lives as long as that attachment.
template <typename T>
TypeInfo* typeInfoOf(T& type, const datamodel::DataDefinition& model)
{
    TypeInfo* info = type.template getInfo<TypeInfo>();
    if (info == nullptr) {
        auto created = std::make_shared<TypeInfo>(type, model);
        info = created.get();
        type.setInfo(created);
    }
    return info;
}

const ElementTypeInfo* checkedPreviousInfo(const char* context,
                                           const Element& element,
                                           const Element* previous)
{
    // The first element has no predecessor. Any later element needs its predecessor to be updated
    // already, or an Error naming both elements is thrown.
    if (previous == nullptr) {
        return nullptr;
    }
    const ElementTypeInfo* info = getElementTypeInfo(*previous);
    if (info == nullptr) {
        throw Error(context, {element.getName(), previous->getName()}, position_error);
    }
    return info;
}

bool isAfterDynamic(const ElementTypeInfo* previous_info)
{
    // This spreads down the struct: once one element is dynamic, every element after it counts as
    // after dynamic.
    return previous_info != nullptr &&
           (previous_info->isDynamic() || previous_info->isAfterDynamic());
}

/// An array size of 0 counts as one item.
size_t itemCount(const Element& element)
{
    const size_t count = static_cast<size_t>(element.getArraySize().getArraySizeValue());
    return count == 0 ? 1 : count;
}

} // namespace

namespace detail {

StructCycleMemoScope::StructCycleMemoScope()
{
    // Only the outermost scope on this thread allocates the memo, and only it frees the memo
    // again. After that, queries fall back to full walks.
    if (active_memo == nullptr) {
        active_memo = new StructCycleMemo();
        m_owner = true;
    }
}

StructCycleMemoScope::~StructCycleMemoScope()
{
    if (m_owner) {
        delete active_memo;
        active_memo = nullptr;
    }
}

} // namespace detail

// ResolvedType

TypeOfType ElementTypeInfo::ResolvedType::getTypeOfType() const
{
    return m_type_of_type;
}

std::shared_ptr<const datamodel::DataType> ElementTypeInfo::ResolvedType::getDataType() const
{
    return m_data_type;
}

std::shared_ptr<const datamodel::EnumType> ElementTypeInfo::ResolvedType::getEnumType() const
{
    return m_enum_type;
}

std::shared_ptr<const datamodel::StructType> ElementTypeInfo::ResolvedType::getStructType() const
{
    // The struct type is held weakly, so this returns null once nothing else owns that struct
    // type.
    return m_struct_type.lock();
}

void ElementTypeInfo::ResolvedType::clear()
{
    *this = ResolvedType();
}

void ElementTypeInfo::ResolvedType::setTypeOfType(TypeOfType type_of_type)
{
    m_type_of_type = type_of_type;
}

void ElementTypeInfo::ResolvedType::setDataType(std::shared_ptr<const datamodel::DataType> data_type)
{
    m_data_type = std::move(data_type);
}

void ElementTypeInfo::ResolvedType::setEnumType(std::shared_ptr<const datamodel::EnumType> enum_type)
{
    m_enum_type = std::move(enum_type);
}

void ElementTypeInfo::ResolvedType::setStructType(
    const std::shared_ptr<const datamodel::StructType>& struct_type)
{
    m_struct_type = struct_type;
}

// Resolving an element's type

TypeInfo* getTypeInfoOfElementType(const Element& element,
                                   datamodel::DataDefinition& model,
                                   ElementTypeInfo::ResolvedType& resolved_type)
{
    // Cleared first, so a failed lookup leaves nothing of an earlier resolution behind.
    resolved_type.clear();
    const std::string& type_name = element.getTypeName();
    // An empty type name resolves to nothing and leaves the kind at its default.
    if (type_name.empty()) {
        return nullptr;
    }
    // The kinds in the order of DataDefinition::getTypeOfType, each looked up
    // once.
    if (auto data_type = model.getDataTypes().access(type_name)) {
        resolved_type.setTypeOfType(TypeOfType::data_type);
        TypeInfo* info = typeInfoOf(*data_type, model);
        resolved_type.setDataType(std::move(data_type));
        return info;
    }
    if (auto enum_type = model.getEnumTypes().access(type_name)) {
        resolved_type.setTypeOfType(TypeOfType::enum_type);
        // The data type recorded for an enumeration is its underlying data type, looked up by the
        // name the enumeration gives.
        resolved_type.setDataType(model.getDataTypes().get(enum_type->getDataTypeName()));
        TypeInfo* info = typeInfoOf(*enum_type, model);
        resolved_type.setEnumType(std::move(enum_type));
        return info;
    }
    if (const auto struct_type = model.getStructTypes().access(type_name)) {
        // A struct type that contains itself stays unresolved: its layout
        // would never end.
        if (isRecursiveStructType(type_name, model)) {
            // The kind is not set here either, so the element counts as unresolved and gets no
            // placement.
            return nullptr;
        }
        resolved_type.setTypeOfType(TypeOfType::struct_type);
        resolved_type.setStructType(struct_type);
        // The TypeInfo is attached before update fills it. Any lookup of this struct type made
        // during that update therefore finds the existing object instead of creating a second one.
        TypeInfo* info = struct_type->getInfo<TypeInfo>();
        if (info == nullptr) {
            auto created = std::make_shared<TypeInfo>();
            info = created.get();
            struct_type->setInfo(created);
            info->update(*struct_type, model, TypeInfo::first_element_without_info);
        }
        return info;
    }
    // Stream meta types are recognised but have no TypeInfo, so such an element's placement is
    // invalid.
    if (model.getStreamMetaTypes().contains(type_name)) {
        resolved_type.setTypeOfType(TypeOfType::stream_meta_type);
    }
    return nullptr;
}

// Placement

namespace {

/// The serialized placement of an element whose type is already resolved.
SerializedPlacement serializedPlacement(const Element& element,
                                        const Element* previous,
                                        const ElementTypeInfo* previous_info,
                                        const TypeInfo* type_info)
{
    SerializedPlacement placement;
    // An unresolved type gives no placement, and nothing is written back to the element.
    if (type_info == nullptr) {
        placement.valid = false;
        placement.write_back = false;
        return placement;
    }

    placement.item_bit_size = type_info->getTypeBitSize();
    // A dynamic element gets no static bit size, because its length is only known from data.
    placement.dynamic = element.getArraySize().isDynamic() || type_info->isDynamic();
    if (!placement.dynamic) {
        // num_bits limits the whole element, whatever its array size.
        if (isSet(element.getNumBits())) {
            // Example: a 32-bit type with array size 4 gives 12 bits when num_bits is 12, 32 when
            // num_bits is 40, and 128 without num_bits.
            placement.bit_size =
                std::min<size_t>(type_info->getTypeBitSize(), valueOf(element.getNumBits()));
        }
        else {
            placement.bit_size = type_info->getTypeBitSize() * itemCount(element);
        }
    }

    const OptionalSize own_byte_pos = element.getBytePos();
    const OptionalSize own_bit_pos = element.getBitPos();
    placement.after_dynamic = isAfterDynamic(previous_info);
    if (placement.after_dynamic) {
        // The static position is unknown; 0 stands for it, but a position the
        // description gave is not overwritten.
        placement.byte_pos = 0;
        // Writing back only when no byte position was given keeps a position from the description.
        placement.write_back = !isSet(own_byte_pos);
        return placement;
    }
    // A byte position from the description wins as given; an unset bit position beside it counts
    // as 0.
    if (isSet(own_byte_pos)) {
        placement.byte_pos = own_byte_pos;
        placement.bit_pos = valueOf(own_bit_pos);
        placement.write_back = false;
        return placement;
    }
    // Without packing, a bit position the element gives is kept: the model
    // keeps it anyway, and the next layout reads it together with the byte
    // position written back now.
    placement.bit_pos = own_bit_pos;
    // The first element starts at byte 0.
    if (previous == nullptr) {
        placement.byte_pos = 0;
        return placement;
    }
    const OptionalSize previous_byte_pos = previous_info->getSerializedBytePos();
    // Example: a previous element whose own predecessor was unresolved has no serialized byte
    // position.
    if (!isSet(previous_byte_pos)) {
        // The previous element has no position, so this one cannot have one.
        placement.valid = false;
        placement.write_back = false;
        placement.bit_pos = OptionalSize();
        return placement;
    }
    // end is the first bit after the previous element. Example: previous at byte 2, bit 3, with 10
    // bits gives end = 16 + 3 + 10 = 29.
    const size_t end = valueOf(previous_byte_pos) * 8 + valueOf(previous->getBitPos()) +
                       previous_info->getSerializedBitSize();
    // Only when both elements give bit positions is this element packed at bit level: 29 becomes
    // byte 3, bit 5. Otherwise it starts at the next whole byte: 29 becomes byte 4.
    if (isSet(previous->getBitPos()) && isSet(own_bit_pos)) {
        placement.byte_pos = end / 8;
        placement.bit_pos = end % 8;
    }
    else {
        placement.byte_pos = end / 8 + (end % 8 != 0 ? 1 : 0);
    }
    return placement;
}

/// The memory placement of an element whose type is already resolved.
DeserializedPlacement deserializedPlacement(const Element& element,
                                            const Element* previous,
                                            const ElementTypeInfo* previous_info,
                                            const TypeInfo* type_info,
                                            const Version& version,
                                            const datamodel::DataDefinition& model)
{
    DeserializedPlacement placement;
    if (type_info == nullptr) {
        placement.valid = false;
        return placement;
    }

    // 255 on the element falls back to the type's alignment, and 0 becomes 1, so alignUp never
    // receives 0.
    size_t alignment = element.getAlignment();
    if (alignment == detail::invalid_alignment) {
        alignment = type_info->getTypeAlignment();
    }
    if (alignment == 0) {
        alignment = 1;
    }
    placement.dynamic = element.getArraySize().isDynamic() || type_info->isDynamic();
    placement.type_byte_size = type_info->getTypeByteSize();
    placement.type_aligned_byte_size = type_info->getTypeAlignedByteSize();

    placement.after_dynamic = isAfterDynamic(previous_info);
    // The first element, and any element after a dynamic one, sits at memory position 0.
    if (placement.after_dynamic || previous == nullptr) {
        placement.byte_pos = 0;
    }
    else if (isSet(previous_info->getDeserializedBytePos())) {
        // The previous element's end is rounded up to this element's alignment. Example: previous
        // at 4 with size 6 ends at 10, and alignment 8 moves that to 16.
        placement.byte_pos = alignUp(valueOf(previous_info->getDeserializedBytePos()) +
                                         valueOf(previous_info->getDeserializedByteSize()),
                                     alignment);
    }
    else {
        // The previous element has no position, so this one cannot have one.
        placement.valid = false;
    }

    // From 3.0 on every item is padded; before, the last one is not.
    const size_t count = itemCount(element);
    // count is at least 1, so count - 1 cannot wrap. Example: type size 6, aligned size 8, 3 items
    // give 24 bytes from 3.0 on and 8 * 2 + 6 = 22 before.
    if (detail::effectiveVersion(version, model) >= Version::version_3_0) {
        placement.byte_size = placement.type_aligned_byte_size * count;
    }
    else {
        placement.byte_size =
            placement.type_aligned_byte_size * (count - 1) + placement.type_byte_size;
    }
    return placement;
}

} // namespace

// Resolves the type into resolved_type and computes the placement without storing anything on the
// element. The previous element must already carry its info.
SerializedPlacement calculateSerializedPosSize(const Element& element,
                                               const Element* previous,
                                               datamodel::DataDefinition& model,
                                               ElementTypeInfo::ResolvedType& resolved_type)
{
    const ElementTypeInfo* previous_info =
        checkedPreviousInfo("calculateSerializedPosSize", element, previous);
    const TypeInfo* type_info = getTypeInfoOfElementType(element, model, resolved_type);
    return serializedPlacement(element, previous, previous_info, type_info);
}

// Same as the serialized variant, but for the memory layout of the given version.
DeserializedPlacement calculateDeserializedPosSize(const Element& element,
                                                   const Element* previous,
                                                   const Version& version,
                                                   datamodel::DataDefinition& model,
                                                   ElementTypeInfo::ResolvedType& resolved_type)
{
    const ElementTypeInfo* previous_info =
        checkedPreviousInfo("calculateDeserializedPosSize", element, previous);
    const TypeInfo* type_info = getTypeInfoOfElementType(element, model, resolved_type);
    return deserializedPlacement(element, previous, previous_info, type_info, version, model);
}

// Needs the element's own info. The result is unknown for dynamic elements, for elements after a
// dynamic one, and for elements without a serialized position.
OptionalSize getSerializedHighestBit(const Element& element)
{
    const ElementTypeInfo* info = getElementTypeInfo(element);
    if (info == nullptr) {
        throw Error("getSerializedHighestBit", {element.getName()}, position_error);
    }
    if (info->isDynamic() || info->isAfterDynamic() || !isSet(info->getSerializedBytePos())) {
        return OptionalSize();
    }
    // Reads the positions stored on the element, which update has written back. Example: byte 3,
    // bit 5 and 12 bits give 24 + 5 + 12 = 41.
    return OptionalSize(valueOf(element.getBitPos()) + valueOf(element.getBytePos()) * 8 +
                        info->getSerializedBitSize());
}

// ElementTypeInfo

void ElementTypeInfo::update(Element& element,
                             const Element* previous,
                             const Version& version,
                             datamodel::DataDefinition& model)
{
    // The type is resolved once for both layouts.
    const ElementTypeInfo* previous_info =
        checkedPreviousInfo("calculateSerializedPosSize", element, previous);
    // The type is resolved into m_resolved_type, and both layouts below reuse type_info and
    // previous_info.
    const TypeInfo* type_info = getTypeInfoOfElementType(element, model, m_resolved_type);
    const SerializedPlacement serialized =
        serializedPlacement(element, previous, previous_info, type_info);
    // The writes pass true, so they are not announced as edits; a bit position is only set when
    // one is known.
    if (serialized.write_back) {
        // Not announced: computed positions are no edit. A bit position the
        // element has is never cleared.
        element.setBytePos(serialized.byte_pos, true);
        if (isSet(serialized.bit_pos)) {
            element.setBitPos(serialized.bit_pos, true);
        }
    }
    m_placement.set(serialized_byte_pos, serialized.byte_pos);
    // Stored as an absolute bit offset of byte * 8 + bit, for example byte 3, bit 5 gives 29. It
    // is unset whenever the byte position is unset.
    m_placement.set(serialized_bit_pos,
                    isSet(serialized.byte_pos)
                        ? OptionalSize(valueOf(serialized.byte_pos) * 8 + valueOf(serialized.bit_pos))
                        : OptionalSize());
    m_placement.set(serialized_bit_size, serialized.bit_size);
    m_serialized_item_bit_size = valueOf(serialized.item_bit_size);

    const DeserializedPlacement deserialized =
        deserializedPlacement(element, previous, previous_info, type_info, version, model);
    m_placement.set(deserialized_byte_pos, deserialized.byte_pos);
    m_placement.set(deserialized_byte_size, deserialized.byte_size);
    m_deserialized_type_byte_size = deserialized.type_byte_size;
    m_deserialized_item_size = deserialized.type_aligned_byte_size;
    m_dynamic = deserialized.dynamic;
    m_after_dynamic = deserialized.after_dynamic;
    // Dynamic elements keep a known position. Only an unresolved type, or a predecessor without a
    // position, makes this false.
    m_position_known = deserialized.valid && serialized.valid;
}

// Re-points the resolved type at the same-named types in model, keeping the kind found earlier. It
// returns false for stream meta types and unresolved elements, since they hold no type to relink.
bool ElementTypeInfo::relinkType(const Element& element, const datamodel::DataDefinition& model)
{
    const std::string& type_name = element.getTypeName();
    switch (m_resolved_type.getTypeOfType()) {
    case TypeOfType::data_type:
        m_resolved_type.setDataType(model.getDataTypes().get(type_name));
        return true;
    case TypeOfType::enum_type: {
        const auto enum_type = model.getEnumTypes().get(type_name);
        m_resolved_type.setEnumType(enum_type);
        // The enumeration's data type must point into the same model.
        m_resolved_type.setDataType(enum_type ? model.getDataTypes().get(enum_type->getDataTypeName())
                                             : nullptr);
        return true;
    }
    case TypeOfType::struct_type:
        // A name no longer in the model leaves the weak pointer empty.
        m_resolved_type.setStructType(model.getStructTypes().get(type_name));
        return true;
    default:
        return false;
    }
}

OptionalSize ElementTypeInfo::getDeserializedBytePos(size_t array_pos) const
{
    const OptionalSize byte_pos = m_placement.get(deserialized_byte_pos);
    if (!isSet(byte_pos) || array_pos == 0) {
        return byte_pos;
    }
    // Items follow one another at the aligned item size. Example: start 16, item size 8, item 2
    // gives 32.
    return OptionalSize(valueOf(byte_pos) + array_pos * m_deserialized_item_size);
}

OptionalSize ElementTypeInfo::getDeserializedByteSize() const
{
    return m_placement.get(deserialized_byte_size);
}

size_t ElementTypeInfo::getDeserializedTypeByteSize() const
{
    return m_deserialized_type_byte_size;
}

size_t ElementTypeInfo::getDeserializedItemSize() const
{
    return m_deserialized_item_size;
}

OptionalSize ElementTypeInfo::getSerializedBytePos(size_t array_pos) const
{
    const OptionalSize byte_pos = m_placement.get(serialized_byte_pos);
    if (!isSet(byte_pos) || array_pos == 0) {
        return byte_pos;
    }
    // Item offsets are rounded up to whole bytes. Example: start byte 4 with 12-bit items gives
    // item 3 at 36 bits, which is 4 bytes plus a rest, so byte 4 + 4 + 1 = 9.
    const size_t bits = array_pos * m_serialized_item_bit_size;
    return OptionalSize(valueOf(byte_pos) + bits / 8 + (bits % 8 != 0 ? 1 : 0));
}

OptionalSize ElementTypeInfo::getSerializedBitPos(size_t array_pos) const
{
    const OptionalSize bit_pos = m_placement.get(serialized_bit_pos);
    if (!isSet(bit_pos) || array_pos == 0) {
        return bit_pos;
    }
    // Example: absolute bit 29 with 12-bit items gives item 2 at 29 + 24 = 53.
    return OptionalSize(valueOf(bit_pos) + array_pos * m_serialized_item_bit_size);
}

size_t ElementTypeInfo::getSerializedBitSize() const
{
    // An unset size, as for dynamic elements, reads as 0.
    return valueOf(m_placement.get(serialized_bit_size));
}

size_t ElementTypeInfo::getSerializedItemBitSize() const
{
    return m_serialized_item_bit_size;
}

bool ElementTypeInfo::isDynamic() const
{
    return m_dynamic;
}

bool ElementTypeInfo::isAfterDynamic() const
{
    return m_after_dynamic;
}

bool ElementTypeInfo::isPositionKnown() const
{
    return m_position_known;
}

TypeOfType ElementTypeInfo::getTypeOfType() const
{
    return m_resolved_type.getTypeOfType();
}

std::shared_ptr<const datamodel::DataType> ElementTypeInfo::getDataType() const
{
    return m_resolved_type.getDataType();
}

std::shared_ptr<const datamodel::EnumType> ElementTypeInfo::getEnumType() const
{
    return m_resolved_type.getEnumType();
}

std::shared_ptr<const datamodel::StructType> ElementTypeInfo::getStructType() const
{
    return m_resolved_type.getStructType();
}

const ElementTypeInfo::ResolvedType& ElementTypeInfo::getResolvedType() const
{
    return m_resolved_type;
}

const ElementTypeInfo* getElementTypeInfo(const Element& element)
{
    // Null while the element has no ElementTypeInfo attached, which checkedPreviousInfo and
    // getSerializedHighestBit treat as an error.
    return element.getInfo<ElementTypeInfo>();
}

ElementTypeInfo* getElementTypeInfo(Element& element)
{
    return element.getInfo<ElementTypeInfo>();
}

} // namespace dd
} // namespace ddl
