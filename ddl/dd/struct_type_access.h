#ifndef DDL_DD_STRUCT_TYPE_ACCESS_H
#define DDL_DD_STRUCT_TYPE_ACCESS_H

#include <ddl/dd/datamodel/struct_type.h>
#include <ddl/dd/element_type_info.h>
#include <ddl/dd/type_info.h>

#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace ddl {
namespace dd {

class StructTypeAccess;

/// One element of a struct type together with the start of the enclosing
/// struct instance, so that its positions are relative to the outermost
/// struct. Serialized positions are counted in bits (or bytes where the name
/// says byte), deserialized ones in memory bytes.
///
/// Cheap to copy; it shares ownership of the element and of its layout
/// information, so it stays usable while the model changes, with the values
/// of the last layout. An invalid access answers every getter with 0, false
/// or an empty pointer.
class StructElementAccess {
public:
    /// Invalid.
    StructElementAccess() = default;
    StructElementAccess(std::shared_ptr<const datamodel::StructType::Element> element,
                        OptionalSize serialized_start,
                        OptionalSize deserialized_start,
                        OptionalSize array_pos);

    /// An element is held and it has layout information.
    bool isValid() const;
    const std::shared_ptr<const datamodel::StructType::Element>& getElement() const;
    /// The index given with the element's name in the path, unset when none.
    OptionalSize getArrayPos() const;

    /// 0 when the start or the element's own position is unknown.
    size_t getDeserializedBytePos(size_t array_pos = 0) const;
    size_t getSerializedBitPos(size_t array_pos = 0) const;
    size_t getSerializedBytePos(size_t array_pos = 0) const;

    size_t getDeserializedByteSize() const;
    size_t getDeserializedTypeByteSize() const;
    size_t getSerializedBitSize() const;
    size_t getSerializedItemBitSize() const;
    bool isDynamic() const;
    bool isAfterDynamic() const;
    TypeOfType getTypeOfType() const;
    std::shared_ptr<const datamodel::DataType> getDataType() const;
    std::shared_ptr<const datamodel::EnumType> getEnumType() const;
    /// Empty unless the element is struct-typed.
    std::shared_ptr<const datamodel::StructType> getStructType() const;
    /// The element's layout information, empty when invalid.
    const std::shared_ptr<const ElementTypeInfo>& getElementTypeInfo() const;

    /// Access to the element's struct type. With `npos` its positions are
    /// relative to the nested struct; with an index they are relative to the
    /// outermost struct, at that array item. Invalid when the element is not
    /// struct-typed.
    StructTypeAccess getStructTypeAccess(
        size_t array_pos = std::numeric_limits<size_t>::max()) const;

private:
    std::shared_ptr<const datamodel::StructType::Element> m_element;
    std::shared_ptr<const ElementTypeInfo> m_element_type_info;
    OptionalSize m_deserialized_start;
    OptionalSize m_serialized_start;
    OptionalSize m_array_pos;
};

/// Walks the elements of a struct type in list order, yielding an access for
/// each with the starts of the struct access it came from.
class StructElementIterator {
public:
    using ElementList = std::decay_t<decltype(std::declval<const datamodel::StructType&>().getElements())>;
    using ListIterator = decltype(std::declval<const ElementList&>().cbegin());

    using iterator_category = std::forward_iterator_tag;
    using value_type = StructElementAccess;
    using difference_type = std::ptrdiff_t;
    using pointer = const StructElementAccess*;
    using reference = const StructElementAccess&;

    /// Empty; all empty iterators compare equal.
    StructElementIterator() = default;
    StructElementIterator(ListIterator position,
                          ListIterator end,
                          OptionalSize serialized_start,
                          OptionalSize deserialized_start);

    reference operator*() const;
    pointer operator->() const;
    StructElementIterator& operator++();
    StructElementIterator operator++(int);
    /// Compares the list positions only.
    bool operator==(const StructElementIterator& other) const;
    bool operator!=(const StructElementIterator& other) const;

private:
    void buildCurrent();

    ListIterator m_position{};
    ListIterator m_end{};
    StructElementAccess m_current;
    OptionalSize m_serialized_start;
    OptionalSize m_deserialized_start;
};

/// A struct type together with the start of an instance of it, giving access
/// to its elements by path ("header.flags", "samples[3].value") and to its
/// sizes. Invalid without a struct type or without its layout information;
/// then the sizes are 0 and the iteration is empty.
class StructTypeAccess {
public:
    /// Invalid.
    StructTypeAccess() = default;
    /// Starts 0 and 0; `struct_type` may be empty.
    explicit StructTypeAccess(std::shared_ptr<const datamodel::StructType> struct_type);
    StructTypeAccess(std::shared_ptr<const datamodel::StructType> struct_type,
                     OptionalSize serialized_start,
                     OptionalSize deserialized_start);

    bool isValid() const;
    const std::shared_ptr<const datamodel::StructType>& getStructType() const;
    /// The struct type's layout information, empty when it has none.
    const std::shared_ptr<const TypeInfo>& getTypeInfo() const;
    size_t getTypeBitSize() const;
    size_t getTypeByteSize() const;
    size_t getTypeUnalignedByteSize() const;
    bool isDynamic() const;

    /// The element named by the path: element names joined by ".", each
    /// optionally followed by "[index]". Empty parts are ignored. An index on
    /// the last part becomes the access's array position; an index on an
    /// inner part selects the array item to descend into. Invalid when a name
    /// is not found, an inner element is not struct-typed, or the path is
    /// empty.
    StructElementAccess getElementByPath(const std::string& path) const;

    StructElementIterator begin() const;
    StructElementIterator end() const;

private:
    std::shared_ptr<const datamodel::StructType> m_struct_type;
    OptionalSize m_serialized_start;
    OptionalSize m_deserialized_start;
    std::shared_ptr<const TypeInfo> m_type_info;
};

} // namespace dd
} // namespace ddl

#endif // DDL_DD_STRUCT_TYPE_ACCESS_H
