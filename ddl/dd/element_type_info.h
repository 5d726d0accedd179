#ifndef DDL_DD_ELEMENT_TYPE_INFO_H
#define DDL_DD_ELEMENT_TYPE_INFO_H

#include <ddl/dd/datamodel/info_map.h>
#include <ddl/dd/datamodel/struct_type.h>
#include <ddl/dd/datamodel/type_base.h>
#include <ddl/dd/optional_size.h>
#include <ddl/dd/type_info.h>
#include <ddl/dd/version.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace ddl {
namespace dd {

/// Placement and size of one struct element in the serialized layout (bits,
/// with byte and bit positions) and the deserialized layout (memory bytes),
/// and the type its type name resolved to. Side information on the element.
class ElementTypeInfo : public datamodel::Info<ElementTypeInfo>,
                        public std::enable_shared_from_this<ElementTypeInfo> {
public:
    static constexpr uint8_t INFO_TYPE = datamodel::info_type::element_type_info;

    /// The type an element's type name resolved to. An enumeration element
    /// also gets the enumeration's data type.
    class ResolvedType {
    public:
        TypeOfType getTypeOfType() const;
        std::shared_ptr<const datamodel::DataType> getDataType() const;
        std::shared_ptr<const datamodel::EnumType> getEnumType() const;
        /// Empty when the struct type no longer exists.
        std::shared_ptr<const datamodel::StructType> getStructType() const;

        void clear();
        void setTypeOfType(TypeOfType type_of_type);
        void setDataType(std::shared_ptr<const datamodel::DataType> data_type);
        void setEnumType(std::shared_ptr<const datamodel::EnumType> enum_type);
        void setStructType(const std::shared_ptr<const datamodel::StructType>& struct_type);

    private:
        TypeOfType m_type_of_type = TypeOfType::none;
        std::shared_ptr<const datamodel::DataType> m_data_type;
        std::shared_ptr<const datamodel::EnumType> m_enum_type;
        // Not owning: a struct type owns its elements and so this record, and
        // an owning pointer would keep recursive struct types alive forever.
        std::weak_ptr<const datamodel::StructType> m_struct_type;
    };

    ElementTypeInfo() = default;
    ElementTypeInfo(const ElementTypeInfo&) = default;
    ElementTypeInfo(ElementTypeInfo&&) = default;
    ElementTypeInfo& operator=(const ElementTypeInfo&) = default;
    ElementTypeInfo& operator=(ElementTypeInfo&&) = default;
    ~ElementTypeInfo() override = default;

    /// Places `element` after `previous` (nullptr for the first element) and
    /// writes the computed serialized byte and bit position back into an
    /// element that had no byte position (without announcing it). `version`
    /// is the struct type's language version; 0.0 stands for the model's.
    /// @throw ddl::dd::Error when `previous` has no layout information.
    void update(datamodel::StructType::Element& element,
                const datamodel::StructType::Element* previous,
                const Version& version,
                datamodel::DataDefinition& model);
    /// Re-looks-up the resolved type by its name in `model`. False when no
    /// type was resolved.
    bool relinkType(const datamodel::StructType::Element& element,
                    const datamodel::DataDefinition& model);

    /// Start of item `array_pos` in memory, in bytes.
    OptionalSize getDeserializedBytePos(size_t array_pos = 0) const;
    /// The whole element (all array items), in bytes.
    OptionalSize getDeserializedByteSize() const;
    /// One item without padding.
    size_t getDeserializedTypeByteSize() const;
    /// One item with padding: the array stride.
    size_t getDeserializedItemSize() const;
    /// Byte holding the start of item `array_pos` in the serialized layout.
    OptionalSize getSerializedBytePos(size_t array_pos = 0) const;
    /// Absolute start bit of item `array_pos` in the serialized layout.
    OptionalSize getSerializedBitPos(size_t array_pos = 0) const;
    /// The whole element, in bits; 0 when not known.
    size_t getSerializedBitSize() const;
    size_t getSerializedItemBitSize() const;
    /// The element is a dynamic array or its type contains one.
    bool isDynamic() const;
    /// A dynamic element precedes it, so its static position is not known.
    bool isAfterDynamic() const;
    /// Both layouts could be computed.
    bool isPositionKnown() const;

    TypeOfType getTypeOfType() const;
    std::shared_ptr<const datamodel::DataType> getDataType() const;
    std::shared_ptr<const datamodel::EnumType> getEnumType() const;
    std::shared_ptr<const datamodel::StructType> getStructType() const;
    const ResolvedType& getResolvedType() const;

private:
    // The optional positions and sizes, packed: every struct element has this
    // information.
    enum Placement : unsigned char {
        deserialized_byte_pos,
        deserialized_byte_size,
        serialized_byte_pos,
        serialized_bit_pos,
        serialized_bit_size
    };
    utility::PackedOptionals<size_t, 5> m_placement;
    size_t m_deserialized_type_byte_size = 0;
    size_t m_deserialized_item_size = 0;
    size_t m_serialized_item_bit_size = 0;
    bool m_dynamic = false;
    bool m_after_dynamic = false;
    bool m_position_known = false;
    ResolvedType m_resolved_type;
};

/// The element's layout information, or nullptr when it has none.
const ElementTypeInfo* getElementTypeInfo(const datamodel::StructType::Element& element);
ElementTypeInfo* getElementTypeInfo(datamodel::StructType::Element& element);

/// Resolves the element's type name in `model` into `resolved_type` and
/// returns the type's layout information, computing it where missing. Null for
/// an element without a type name, a name that is no data, enumeration or
/// struct type, and a struct type that contains itself.
TypeInfo* getTypeInfoOfElementType(const datamodel::StructType::Element& element,
                                   datamodel::DataDefinition& model,
                                   ElementTypeInfo::ResolvedType& resolved_type);

/// Serialized placement of one element, before it is stored.
struct SerializedPlacement {
    OptionalSize byte_pos;
    OptionalSize bit_pos;
    OptionalSize bit_size;
    OptionalSize item_bit_size;
    bool valid = true;
    bool dynamic = false;
    bool after_dynamic = false;
    bool write_back = true;
};

/// Deserialized placement of one element, before it is stored.
struct DeserializedPlacement {
    OptionalSize byte_pos;
    OptionalSize byte_size;
    size_t type_byte_size = 0;
    size_t type_aligned_byte_size = 0;
    bool valid = true;
    bool dynamic = false;
    bool after_dynamic = false;
};

/// @throw ddl::dd::Error when `previous` has no layout information.
SerializedPlacement calculateSerializedPosSize(const datamodel::StructType::Element& element,
                                               const datamodel::StructType::Element* previous,
                                               datamodel::DataDefinition& model,
                                               ElementTypeInfo::ResolvedType& resolved_type);
/// @throw ddl::dd::Error when `previous` has no layout information.
DeserializedPlacement calculateDeserializedPosSize(
    const datamodel::StructType::Element& element,
    const datamodel::StructType::Element* previous,
    const Version& version,
    datamodel::DataDefinition& model,
    ElementTypeInfo::ResolvedType& resolved_type);
/// End of the element in the serialized layout, in bits; unset for a dynamic
/// element and one after it.
/// @throw ddl::dd::Error when the element has no layout information.
OptionalSize getSerializedHighestBit(const datamodel::StructType::Element& element);

} // namespace dd
} // namespace ddl

#endif // DDL_DD_ELEMENT_TYPE_INFO_H
