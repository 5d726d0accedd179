#ifndef DDL_DD_DATAMODEL_STRUCT_TYPE_H
#define DDL_DD_DATAMODEL_STRUCT_TYPE_H

#include <ddl/dd/datamodel/info_map.h>
#include <ddl/dd/datamodel/model_event_code.h>
#include <ddl/dd/datamodel/named_container_info.h>
#include <ddl/dd/datamodel/type_base.h>
#include <ddl/dd/array_size.h>
#include <ddl/dd/byte_order.h>
#include <ddl/dd/optional_size.h>
#include <ddl/dd/version.h>
#include <ddl/dd/utility/model_subject_utility.h>
#include <ddl/dd/utility/type_access_list.h>
#include <ddl/dd/utility/type_access_map_event_code.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace ddl {
namespace dd {
namespace datamodel {

/// A record of binary data: an ordered list of elements. Element changes reach
/// the struct type's watchers as sub-item events (4 to 7, 9).
class StructType : public TypeBase,
                   public utility::ModelSubjectUtility<StructType, ModelEventCode>,
                   public utility::ModelSubjectUtility<StructType, utility::TypeAccessMapEventCode>,
                   public InfoMap {
public:
    /// Where an element lies in the serialized (packed) layout.
    class SerializedInfo {
    public:
        /// No positions, no bit count, little endian.
        SerializedInfo();
        SerializedInfo(OptionalSize byte_pos,
                       ByteOrder byte_order,
                       OptionalSize bit_pos = {},
                       OptionalSize num_bits = {});
        /// Numbers in the order byte position, byte order, bit position, bit
        /// count, each stored as set; missing ones keep their defaults.
        SerializedInfo(const std::vector<size_t>& values);
        SerializedInfo(const SerializedInfo&) = default;
        SerializedInfo(SerializedInfo&&) = default;
        SerializedInfo& operator=(const SerializedInfo&) = default;
        SerializedInfo& operator=(SerializedInfo&&) = default;
        virtual ~SerializedInfo() = default;

        OptionalSize getBytePos() const;
        OptionalSize getBitPos() const;
        OptionalSize getNumBits() const;
        ByteOrder getByteOrder() const;

        /// The layout writes computed positions back with @p suppress_notification
        /// set, so they are announced to nobody.
        void setBytePos(OptionalSize byte_pos, bool suppress_notification = false);
        void setBitPos(OptionalSize bit_pos, bool suppress_notification = false);
        void setNumBits(OptionalSize num_bits);
        void setByteOrder(ByteOrder byte_order);

        bool operator==(const SerializedInfo& other) const;
        bool operator!=(const SerializedInfo& other) const;

    protected:
        /// Does nothing here; an element announces the attribute.
        virtual void notifyAttributeChanged(const std::string& attribute_name);

    private:
        // Byte position, bit position and bit count, packed: a description
        // has hundreds of thousands of elements.
        enum Position : unsigned char { byte_pos, bit_pos, num_bits };
        utility::PackedOptionals<size_t, 3> m_positions;
        ByteOrder m_byte_order = ByteOrder::little_endian;
    };

    /// Where an element lies in memory: its alignment, 255 when none was
    /// validly given (the layout then uses the type's own).
    class DeserializedInfo {
    public:
        /// Alignment 255.
        DeserializedInfo();
        DeserializedInfo(size_t alignment);
        /// The first number is the alignment; an empty list leaves 255.
        DeserializedInfo(const std::vector<size_t>& values);
        DeserializedInfo(const DeserializedInfo&) = default;
        DeserializedInfo(DeserializedInfo&&) = default;
        DeserializedInfo& operator=(const DeserializedInfo&) = default;
        DeserializedInfo& operator=(DeserializedInfo&&) = default;
        virtual ~DeserializedInfo() = default;

        virtual size_t getAlignment() const;
        void setAlignment(size_t alignment);

        bool operator==(const DeserializedInfo& other) const;
        bool operator!=(const DeserializedInfo& other) const;

    protected:
        /// Does nothing here; an element announces the attribute.
        virtual void notifyAttributeChanged(const std::string& attribute_name);

    private:
        size_t m_alignment = 255;
    };

    /// One element of a struct type. Every change is announced to the element
    /// list that holds it (list code 2, renames list code 3).
    class Element : public SerializedInfo,
                    public DeserializedInfo,
                    public utility::ModelSubjectUtility<Element, utility::TypeAccessListEventCode>,
                    public InfoMap {
    public:
        Element(std::string name,
                std::string type_name,
                const DeserializedInfo& deserialized_info = {},
                const SerializedInfo& serialized_info = {},
                const ArraySize& array_size = {},
                const std::string& description = {},
                const std::string& comment = {},
                const std::string& unit_name = {},
                const std::string& value = {},
                const std::string& min = {},
                const std::string& max = {},
                const std::string& default_value = {},
                const std::string& scale = {},
                const std::string& offset = {});
        /// Copies carry no watchers and no side information.
        Element(const Element& other);
        Element(Element&& other);
        /// Assignment would bypass the element list's name bookkeeping.
        Element& operator=(const Element&) = delete;
        Element& operator=(Element&&) = delete;
        ~Element() override;

        const std::string& getName() const;
        void setName(const std::string& name);
        const std::string& getTypeName() const;
        void setTypeName(const std::string& type_name);
        const std::string& getDescription() const;
        void setDescription(const std::string& description);
        const std::string& getUnitName() const;
        void setUnitName(const std::string& unit_name);
        const std::string& getComment() const;
        void setComment(const std::string& comment);
        const ArraySize& getArraySize() const;
        void setArraySize(const ArraySize& array_size);
        const std::string& getValue() const;
        void setValue(const std::string& value);
        const std::string& getMin() const;
        void setMin(const std::string& min);
        const std::string& getMax() const;
        void setMax(const std::string& max);
        const std::string& getDefault() const;
        void setDefault(const std::string& default_value);
        const std::string& getScale() const;
        void setScale(const std::string& scale);
        const std::string& getOffset() const;
        void setOffset(const std::string& offset);

        /// Description, comment and default do not count.
        bool operator==(const Element& other) const;
        bool operator!=(const Element& other) const;

    private:
        void notifyAttributeChanged(const std::string& attribute_name) override;
        void setText(std::string& field, const std::string& value, const char* attribute_name);

        /// The texts that most elements leave empty; see OptionalText.
        enum TextKind : unsigned char {
            text_description,
            text_unit_name,
            text_comment,
            text_value,
            text_min,
            text_max,
            text_default,
            text_scale,
            text_offset
        };
        struct OptionalText;
        const std::string& getOptionalText(TextKind kind) const;
        void setOptionalText(TextKind kind, const std::string& value, const char* attribute_name);
        void storeOptionalText(TextKind kind, const std::string& value);

        std::string m_name;
        std::string m_type_name;
        ArraySize m_array_size;
        std::unique_ptr<OptionalText> m_optional_texts;
    };

    using Elements = utility::TypeAccessList<Element, StructType>;
    using NameIndex = NamedContainerInfo<Element>::NameIndex;

    /// Adds the elements in list order; a name given twice for different
    /// elements throws the element list's error.
    StructType(const std::string& name,
               const std::string& version = {},
               OptionalSize alignment = {},
               const std::string& comment = {},
               const Version& language_version = Version::version_not_set,
               const std::vector<Element>& elements = {});
    /// Copies have their own elements and no watchers.
    StructType(const StructType& other);
    StructType(StructType&& other);
    /// Assignments announce nothing and keep the target's watchers.
    StructType& operator=(const StructType& other);
    StructType& operator=(StructType&& other);
    ~StructType() override;

    TypeOfType getTypeOfType() const override;
    void setName(const std::string& name) override;

    const std::string& getVersion() const;
    void setVersion(const std::string& version);
    Version getLanguageVersion() const;
    void setLanguageVersion(const Version& language_version);
    const std::string& getComment() const;
    void setComment(const std::string& comment);
    OptionalSize getAlignment() const;
    void setAlignment(OptionalSize alignment);
    const Elements& getElements() const;
    Elements& getElements();

    /// The name index of the element list, kept in the side information.
    const NameIndex& getNamedContainer() const;
    NameIndex& getNamedContainer();

    /// Name, alignment, version, language version and the elements in order
    /// count; the comment does not.
    bool operator==(const StructType& other) const;
    bool operator!=(const StructType& other) const;

    /// Name check of the element list: true when the name is taken.
    bool validateContains(const Element& element) const;
    /// Element events of the element list, passed on as sub-item events.
    void notifyChanged(utility::TypeAccessListEventCode event,
                       Element& element,
                       const std::string& info);

private:
    void registerNameIndex();
    /// Gives this type and each of its elements a copy of the layout
    /// information of the source's type and element at the same position.
    void copyLayoutInfo(const StructType& source);

    std::string m_version;
    Version m_language_version;
    std::string m_comment;
    OptionalSize m_alignment;
    Elements m_elements;
};

/// The name index of a struct type's element list.
using NamedContainerInfoStructType = NamedContainerInfo<StructType::Element>;

} // namespace datamodel
} // namespace dd
} // namespace ddl

#endif // DDL_DD_DATAMODEL_STRUCT_TYPE_H
