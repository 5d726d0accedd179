#ifndef DDL_DD_TYPE_INFO_H
#define DDL_DD_TYPE_INFO_H

#include <ddl/dd/datamodel/info_map.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace ddl {
namespace dd {
namespace datamodel {
class DataDefinition;
class DataType;
class EnumType;
class StructType;
} // namespace datamodel

/// Rounds a position up to the next multiple of an alignment; an alignment of
/// 0 counts as 1.
size_t alignUp(size_t position, size_t alignment);

/// Size and alignment of a data, enumeration or struct type, kept as side
/// information on the type.
///
/// Serialized sizes are counted in bits, deserialized (memory) sizes in bytes.
/// Accessors keep the information alive through shared ownership (see
/// `ddl::dd::StructTypeAccess`), so it is always registered by shared pointer.
class TypeInfo : public datamodel::Info<TypeInfo>,
                 public std::enable_shared_from_this<TypeInfo> {
public:
    static constexpr uint8_t INFO_TYPE = datamodel::info_type::type_info;

    /// How much of a struct type's layout `update` recomputes.
    enum UpdateMode : uint8_t {
        /// Keeps leading elements that already have layout information and
        /// computes from the first one without.
        first_element_without_info = 0,
        /// Recomputes every element.
        all_elements = 1,
        /// After an element was appended: computes only the new last element,
        /// continuing from the sizes of the earlier layout.
        last_element_appended = 2,
        /// After a copied struct type was added: only re-resolves the element
        /// types into the model; falls back to `all_elements` when that fails.
        relink_element_types = 3
    };

    /// All zero and false.
    TypeInfo() = default;
    /// Computed at once for the data type.
    TypeInfo(const datamodel::DataType& data_type, const datamodel::DataDefinition& model);
    /// Computed at once for the enumeration type.
    TypeInfo(const datamodel::EnumType& enum_type, const datamodel::DataDefinition& model);
    TypeInfo(const TypeInfo&) = default;
    TypeInfo(TypeInfo&&) = default;
    TypeInfo& operator=(const TypeInfo&) = default;
    TypeInfo& operator=(TypeInfo&&) = default;
    ~TypeInfo() override = default;

    void update(const datamodel::DataType& data_type, const datamodel::DataDefinition& model);
    /// An enumeration whose data type is not a data type of the model gets
    /// all zero and invalid sizes.
    void update(const datamodel::EnumType& enum_type, const datamodel::DataDefinition& model);
    /// Lays out the struct type: places its elements (registering their
    /// `ddl::dd::ElementTypeInfo` where missing), writes computed serialized
    /// positions back into elements that had none, and computes the sizes.
    /// Element types are resolved in `model`; nested struct types without
    /// layout information are laid out on the way. A struct type that contains
    /// itself (directly or through others) is not an error here: the elements
    /// that lead into the cycle get unknown positions and the type is invalid.
    /// @throw ddl::dd::Error "Recursive use of this type!" when called again
    ///        for the same information while it is being updated.
    void update(datamodel::StructType& struct_type,
                datamodel::DataDefinition& model,
                UpdateMode mode);
    /// Points the resolved types of every element into `model`. False when an
    /// element has no layout information or no resolved type.
    bool relinkElementTypes(datamodel::StructType& struct_type,
                            const datamodel::DataDefinition& model);

    size_t getTypeBitSize() const;
    size_t getTypeAlignment() const;
    size_t getTypeByteSize() const;
    size_t getTypeAlignedByteSize() const;
    size_t getTypeUnalignedByteSize() const;
    bool isDynamic() const;
    bool isValid() const;

private:
    size_t m_type_bit_size = 0;
    size_t m_type_alignment = 0;
    size_t m_type_byte_size = 0;
    size_t m_type_aligned_byte_size = 0;
    size_t m_type_unaligned_byte_size = 0;
    bool m_dynamic = false;
    bool m_valid = false;
    bool m_update_in_progress = false;
};

} // namespace dd
} // namespace ddl

#endif // DDL_DD_TYPE_INFO_H
