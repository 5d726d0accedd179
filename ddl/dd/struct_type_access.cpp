/*
 * Gives access to a struct type's elements, by path or by iteration, with their positions offset
 * by the start of the enclosing struct instance. StructTypeAccess holds a struct type, its
 * TypeInfo and two starts: serialized in bits and deserialized in bytes. getElementByPath descends
 * through struct-typed elements and advances those starts by each inner element's position. begin
 * and end wrap the element list in StructElementIterator, which builds one StructElementAccess per
 * element with unchanged starts. StructElementAccess adds its starts to the positions from
 * ElementTypeInfo, and every getter answers 0, false or empty once the access is invalid.
 */
#include <ddl/dd/struct_type_access.h>

#include <ddl/dd/datamodel/data_definition.h>
#include <ddl/dd/dd_error.h>
#include <ddl/dd/detail/layout_helpers.h>

#include <tessil/strings/strings.h>

#include <vector>

namespace ddl {
namespace dd {

using detail::isSet;
using detail::valueOf;
using Element = datamodel::StructType::Element;

namespace {

/// Layout information held with shared ownership, so an access keeps it alive
/// even when the item gets new information.
template <typename T, typename Item>
std::shared_ptr<const T> sharedInfo(const Item& item)
{
    // The `template` keyword is required because `item` has a dependent type; without it
    // `getSharedInfo<T>` would parse as a less-than comparison.
    return item.template getSharedInfo<T>();
}

/// `start` + `offset`, or 0 when either is unknown.
size_t addStart(const OptionalSize& start, const OptionalSize& offset)
{
    // For example, start 16 with offset 8 gives 24. An unset start or offset gives 0, so callers
    // cannot tell an unknown position from position 0.
    return isSet(start) && isSet(offset) ? valueOf(start) + valueOf(offset) : 0;
}

/// `start` moved by `offset` where the offset is known.
OptionalSize advance(const OptionalSize& start, const OptionalSize& offset)
{
    // For example, start 32 bits with offset 64 gives 96. An unset offset leaves the start
    // unchanged, so the nested struct keeps the enclosing struct's start.
    return isSet(offset) ? OptionalSize(valueOf(start) + valueOf(offset)) : start;
}

struct PathPart {
    std::string name;
    OptionalSize index;
};

/// "name[index]tail" gives the name and the index; the tail is ignored. An
/// index that is not a number counts 0.
PathPart parsePathPart(const std::string& part)
{
    // Only the last bracket pair counts: "a[2]" gives name "a" and index 2, while "a[1][2]" gives
    // name "a[1]" and index 2. `close > 0` keeps `close - 1` from wrapping around when "]" is the
    // first character.
    const size_t close = part.rfind(']');
    if (close != std::string::npos && close > 0) {
        const size_t open = part.rfind('[', close - 1);
        if (open != std::string::npos) {
            return {part.substr(0, open),
                    OptionalSize(tessil::strings::toUInt64(part.substr(open + 1, close - open - 1)))};
        }
    }
    // A part without a complete bracket pair, such as "a" or "a]", is taken whole as the name with
    // an unset index.
    return {part, OptionalSize()};
}

} // namespace

// StructElementAccess

StructElementAccess::StructElementAccess(std::shared_ptr<const Element> element,
                                         OptionalSize serialized_start,
                                         OptionalSize deserialized_start,
                                         OptionalSize array_pos)
    : m_element(std::move(element)),
      m_deserialized_start(deserialized_start),
      m_serialized_start(serialized_start),
      m_array_pos(array_pos)
{
    // With an empty element the type information stays empty, so isValid is false and all getters
    // return their fallbacks.
    if (m_element) {
        m_element_type_info = sharedInfo<ElementTypeInfo>(*m_element);
    }
}

bool StructElementAccess::isValid() const
{
    return m_element && m_element_type_info;
}

const std::shared_ptr<const Element>& StructElementAccess::getElement() const
{
    return m_element;
}

OptionalSize StructElementAccess::getArrayPos() const
{
    return m_array_pos;
}

size_t StructElementAccess::getDeserializedBytePos(size_t array_pos) const
{
    return isValid() ? addStart(m_deserialized_start,
                                m_element_type_info->getDeserializedBytePos(array_pos))
                     : 0;
}

size_t StructElementAccess::getSerializedBitPos(size_t array_pos) const
{
    return isValid()
               ? addStart(m_serialized_start, m_element_type_info->getSerializedBitPos(array_pos))
               : 0;
}

size_t StructElementAccess::getSerializedBytePos(size_t array_pos) const
{
    if (!isValid()) {
        return 0;
    }
    // The serialized start is in bits, and dividing by 8 truncates: a start of 20 bits counts as
    // byte 2 before the element's own byte position is added.
    const OptionalSize start =
        isSet(m_serialized_start) ? OptionalSize(valueOf(m_serialized_start) / 8) : OptionalSize();
    return addStart(start, m_element_type_info->getSerializedBytePos(array_pos));
}

size_t StructElementAccess::getDeserializedByteSize() const
{
    return isValid() ? valueOf(m_element_type_info->getDeserializedByteSize()) : 0;
}

size_t StructElementAccess::getDeserializedTypeByteSize() const
{
    return isValid() ? m_element_type_info->getDeserializedTypeByteSize() : 0;
}

size_t StructElementAccess::getSerializedBitSize() const
{
    return isValid() ? m_element_type_info->getSerializedBitSize() : 0;
}

size_t StructElementAccess::getSerializedItemBitSize() const
{
    return isValid() ? m_element_type_info->getSerializedItemBitSize() : 0;
}

bool StructElementAccess::isDynamic() const
{
    return isValid() && m_element_type_info->isDynamic();
}

bool StructElementAccess::isAfterDynamic() const
{
    return isValid() && m_element_type_info->isAfterDynamic();
}

TypeOfType StructElementAccess::getTypeOfType() const
{
    return isValid() ? m_element_type_info->getTypeOfType() : TypeOfType::none;
}

std::shared_ptr<const datamodel::DataType> StructElementAccess::getDataType() const
{
    return isValid() ? m_element_type_info->getDataType() : nullptr;
}

std::shared_ptr<const datamodel::EnumType> StructElementAccess::getEnumType() const
{
    return isValid() ? m_element_type_info->getEnumType() : nullptr;
}

std::shared_ptr<const datamodel::StructType> StructElementAccess::getStructType() const
{
    return isValid() ? m_element_type_info->getStructType() : nullptr;
}

const std::shared_ptr<const ElementTypeInfo>& StructElementAccess::getElementTypeInfo() const
{
    return m_element_type_info;
}

StructTypeAccess StructElementAccess::getStructTypeAccess(size_t array_pos) const
{
    const auto struct_type = getStructType();
    if (!struct_type) {
        return StructTypeAccess();
    }
    // The default argument selects this branch, and the one-argument constructor then starts the
    // nested access at 0 and 0.
    if (array_pos == std::numeric_limits<size_t>::max()) {
        return StructTypeAccess(struct_type);
    }
    // The starts become the outer starts plus the chosen item's positions. For example, a
    // serialized start of 64 with item bit position 32 gives 96.
    return StructTypeAccess(
        struct_type,
        OptionalSize(valueOf(m_serialized_start) +
                     valueOf(m_element_type_info->getSerializedBitPos(array_pos))),
        OptionalSize(valueOf(m_deserialized_start) +
                     valueOf(m_element_type_info->getDeserializedBytePos(array_pos))));
}

// StructElementIterator

StructElementIterator::StructElementIterator(ListIterator position,
                                             ListIterator end,
                                             OptionalSize serialized_start,
                                             OptionalSize deserialized_start)
    : m_position(position),
      m_end(end),
      m_serialized_start(serialized_start),
      m_deserialized_start(deserialized_start)
{
    buildCurrent();
}

void StructElementIterator::buildCurrent()
{
    // Accesses built here always get array position 0, whereas a path lookup without an index
    // leaves the array position unset. At the end of the list the current access is invalid.
    m_current = m_position != m_end ? StructElementAccess(*m_position, m_serialized_start,
                                                       m_deserialized_start, OptionalSize(0))
                                 : StructElementAccess();
}

StructElementIterator::reference StructElementIterator::operator*() const
{
    return m_current;
}

StructElementIterator::pointer StructElementIterator::operator->() const
{
    return &m_current;
}

StructElementIterator& StructElementIterator::operator++()
{
    ++m_position;
    // Rebuilding after each step keeps operator* and operator-> in step with the list position.
    buildCurrent();
    return *this;
}

StructElementIterator StructElementIterator::operator++(int)
{
    StructElementIterator before = *this;
    ++*this;
    return before;
}

bool StructElementIterator::operator==(const StructElementIterator& other) const
{
    // Neither the starts nor the end are compared, so iterators over different struct instances of
    // the same type can compare equal.
    return m_position == other.m_position;
}

bool StructElementIterator::operator!=(const StructElementIterator& other) const
{
    return !(*this == other);
}

// StructTypeAccess

StructTypeAccess::StructTypeAccess(std::shared_ptr<const datamodel::StructType> struct_type)
    : StructTypeAccess(std::move(struct_type), OptionalSize(0), OptionalSize(0))
{
}

StructTypeAccess::StructTypeAccess(std::shared_ptr<const datamodel::StructType> struct_type,
                                   OptionalSize serialized_start,
                                   OptionalSize deserialized_start)
    : m_struct_type(std::move(struct_type)),
      m_serialized_start(serialized_start),
      m_deserialized_start(deserialized_start)
{
    // Layout information is fetched only for a non-empty type. Without a type, m_type_info stays
    // empty and isValid is false.
    if (m_struct_type) {
        m_type_info = sharedInfo<TypeInfo>(*m_struct_type);
    }
}

bool StructTypeAccess::isValid() const
{
    return m_struct_type && m_type_info;
}

const std::shared_ptr<const datamodel::StructType>& StructTypeAccess::getStructType() const
{
    return m_struct_type;
}

const std::shared_ptr<const TypeInfo>& StructTypeAccess::getTypeInfo() const
{
    return m_type_info;
}

size_t StructTypeAccess::getTypeBitSize() const
{
    return isValid() ? m_type_info->getTypeBitSize() : 0;
}

size_t StructTypeAccess::getTypeByteSize() const
{
    return isValid() ? m_type_info->getTypeByteSize() : 0;
}

size_t StructTypeAccess::getTypeUnalignedByteSize() const
{
    return isValid() ? m_type_info->getTypeUnalignedByteSize() : 0;
}

bool StructTypeAccess::isDynamic() const
{
    return isValid() && m_type_info->isDynamic();
}

StructElementAccess StructTypeAccess::getElementByPath(const std::string& path) const
{
    // Only the struct type is required here, not its own TypeInfo. Descending still needs each
    // inner element's information.
    if (!m_struct_type) {
        return StructElementAccess();
    }
    const std::vector<std::string> parts = tessil::strings::split(path, ".");
    OptionalSize serialized_start = m_serialized_start;
    OptionalSize deserialized_start = m_deserialized_start;
    std::shared_ptr<const datamodel::StructType> struct_type = m_struct_type;
    // For example, with "samples[3].value": "samples" is not the last part, so the starts advance
    // by item 3's positions inside its struct type. "value" then returns an access with those
    // starts and an unset array position.
    for (size_t i = 0; i < parts.size(); ++i) {
        const PathPart part = parsePathPart(parts[i]);
        const auto element = struct_type->getElements().get(part.name);
        if (!element) {
            return StructElementAccess();
        }
        if (i + 1 == parts.size()) {
            return StructElementAccess(element, serialized_start, deserialized_start, part.index);
        }
        // A null pointer here means the element has no layout information, which makes the whole
        // lookup invalid.
        const ElementTypeInfo* info = getElementTypeInfo(*element);
        struct_type = info != nullptr ? info->getStructType() : nullptr;
        if (!struct_type) {
            return StructElementAccess();
        }
        // The index of an inner part selects which array item's positions the nested starts move
        // to.
        const size_t item = valueOf(part.index);
        serialized_start = advance(serialized_start, info->getSerializedBitPos(item));
        deserialized_start = advance(deserialized_start, info->getDeserializedBytePos(item));
    }
    // Reached only when the split produced no parts, because every iteration returns at the last
    // part.
    return StructElementAccess();
}

StructElementIterator StructTypeAccess::begin() const
{
    // For an invalid access, begin and end both return default iterators, which compare equal, so
    // a range loop runs zero times.
    if (!isValid()) {
        return StructElementIterator();
    }
    const auto& elements = m_struct_type->getElements();
    return StructElementIterator(elements.cbegin(), elements.cend(), m_serialized_start,
                                 m_deserialized_start);
}

StructElementIterator StructTypeAccess::end() const
{
    if (!isValid()) {
        return StructElementIterator();
    }
    const auto& elements = m_struct_type->getElements();
    return StructElementIterator(elements.cend(), elements.cend(), m_serialized_start,
                                 m_deserialized_start);
}

} // namespace dd
} // namespace ddl
