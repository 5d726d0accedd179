#include <ddl/dd/type_info.h>

#include <ddl/dd/datamodel/data_definition.h>
#include <ddl/dd/dd_error.h>
#include <ddl/dd/element_type_info.h>
#include <ddl/dd/detail/layout_helpers.h>
#include <ddl/dd/utility/item_block.h>

#include <iterator>

namespace ddl {
namespace dd {

using detail::isSet;
using detail::valueOf;

size_t alignUp(size_t position, size_t alignment)
{
    if (alignment == 0) {
        alignment = 1;
    }
    const size_t remainder = position % alignment;
    return remainder == 0 ? position : position + alignment - remainder;
}

TypeInfo::TypeInfo(const datamodel::DataType& data_type, const datamodel::DataDefinition& model)
{
    update(data_type, model);
}

TypeInfo::TypeInfo(const datamodel::EnumType& enum_type, const datamodel::DataDefinition& model)
{
    update(enum_type, model);
}

void TypeInfo::update(const datamodel::DataType& data_type, const datamodel::DataDefinition&)
{
    m_type_bit_size = data_type.getBitSize();
    m_type_byte_size = m_type_bit_size / 8 + (m_type_bit_size % 8 != 0 ? 1 : 0);
    m_type_alignment = detail::dataTypeAlignment(data_type, m_type_byte_size);
    m_type_unaligned_byte_size = m_type_byte_size;
    m_type_aligned_byte_size = alignUp(m_type_byte_size, m_type_alignment);
    m_dynamic = false;
    m_valid = true;
}

void TypeInfo::update(const datamodel::EnumType& enum_type, const datamodel::DataDefinition& model)
{
    // Only the model's own data types count: a predefined type that the model
    // does not hold makes the enumeration invalid until it is added.
    const auto data_type = model.getDataTypes().get(enum_type.getDataTypeName());
    if (data_type) {
        update(*data_type, model);
    }
    else {
        const bool in_progress = m_update_in_progress;
        *this = TypeInfo();
        m_update_in_progress = in_progress;
    }
}

namespace {

/// Clears a flag however the scope is left.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag) : m_flag(flag)
    {
        m_flag = true;
    }
    ~FlagGuard()
    {
        m_flag = false;
    }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& m_flag;
};

/// The running totals of one walk over a struct type's elements.
struct LayoutTotals {
    size_t highest_bit = 0;
    size_t end_of_static_data = 0;
    bool valid = true;
    bool dynamic = false;
    size_t walked = 0;
};

/// Folds one laid-out element into the totals.
void addElement(LayoutTotals& totals, const datamodel::StructType::Element& element)
{
    const ElementTypeInfo& info = *getElementTypeInfo(element);
    if (info.isDynamic()) {
        totals.dynamic = true;
    }
    else if (!info.isAfterDynamic()) {
        // An element whose memory position is unknown tells nothing about the
        // end of the static data.
        const OptionalSize position = info.getDeserializedBytePos();
        if (isSet(position)) {
            totals.end_of_static_data =
                valueOf(position) + valueOf(info.getDeserializedByteSize());
        }
    }
    if (!info.isPositionKnown()) {
        totals.valid = false;
    }
    const OptionalSize highest = getSerializedHighestBit(element);
    if (valueOf(highest) > totals.highest_bit) {
        totals.highest_bit = valueOf(highest);
    }
    ++totals.walked;
}

} // namespace

void TypeInfo::update(datamodel::StructType& struct_type,
                      datamodel::DataDefinition& model,
                      UpdateMode mode)
{
    if (m_update_in_progress) {
        m_valid = false;
        throw Error("TypeInfo::update", {struct_type.getName()}, "Recursive use of this type!");
    }
    FlagGuard in_progress(m_update_in_progress);
    // Laying out only places elements; no type changes meanwhile.
    const detail::StructCycleMemoScope cycle_memo;

    if (mode == relink_element_types) {
        if (relinkElementTypes(struct_type, model)) {
            return;
        }
        mode = all_elements;
    }

    auto& elements = struct_type.getElements();
    auto start = elements.begin();
    datamodel::StructType::Element* previous = nullptr;
    LayoutTotals totals;

    // An appended element continues from the totals of the earlier layout, so
    // the result equals a full walk. That needs every earlier element laid out.
    if (mode == last_element_appended) {
        const auto count = std::distance(elements.begin(), elements.end());
        // Layouts walk the elements in order, so the elements with layout
        // information are a leading run: the one before the appended element
        // tells for all (looking at each would make n appends cost n squared).
        const bool earlier_laid_out =
            count > 2 && getElementTypeInfo(**std::prev(elements.end(), 2)) != nullptr;
        if (earlier_laid_out) {
            start = std::prev(elements.end());
            previous = std::prev(start)->get();
            totals.highest_bit = m_type_bit_size;
            totals.end_of_static_data = m_type_unaligned_byte_size;
            totals.valid = m_valid;
            totals.dynamic = m_dynamic;
        }
    }

    // The elements without layout information get theirs built together.
    size_t missing = 0;
    for (auto it = start; it != elements.end(); ++it) {
        missing += getElementTypeInfo(**it) == nullptr ? 1 : 0;
    }
    const auto block = missing > 1 ? utility::ItemBlock<ElementTypeInfo>::create(missing) : nullptr;

    const Version version = struct_type.getLanguageVersion();
    bool recompute_all = (mode == all_elements);
    for (auto it = start; it != elements.end(); ++it) {
        datamodel::StructType::Element& element = **it;
        ElementTypeInfo* info = getElementTypeInfo(element);
        if (info == nullptr || recompute_all) {
            recompute_all = true;
            if (info == nullptr) {
                auto created = utility::ItemBlock<ElementTypeInfo>::make(block);
                info = created.get();
                element.setInfo(std::move(created));
            }
            info->update(element, previous, version, model);
        }
        else {
            // A kept layout may come from a copied definition; its resolved
            // types must point into this model, not into the source.
            info->relinkType(element, model);
        }
        addElement(totals, element);
        previous = &element;
    }

    m_type_bit_size = totals.highest_bit;
    m_type_alignment = detail::structTypeAlignment(struct_type);
    if (totals.walked == 0) {
        m_type_byte_size = 0;
        m_type_aligned_byte_size = 0;
        m_type_unaligned_byte_size = 0;
    }
    else {
        m_type_unaligned_byte_size = totals.end_of_static_data;
        m_type_aligned_byte_size = alignUp(totals.end_of_static_data, m_type_alignment);
        m_type_byte_size = totals.end_of_static_data;
        if (!totals.dynamic && detail::effectiveVersion(version, model) >= Version::version_3_0) {
            m_type_byte_size = m_type_aligned_byte_size;
        }
    }
    m_dynamic = totals.dynamic;
    m_valid = totals.valid;
}

bool TypeInfo::relinkElementTypes(datamodel::StructType& struct_type,
                                  const datamodel::DataDefinition& model)
{
    bool relinked = true;
    for (auto& element : struct_type.getElements()) {
        ElementTypeInfo* info = getElementTypeInfo(*element);
        if (info == nullptr || !info->relinkType(*element, model)) {
            relinked = false;
        }
    }
    return relinked;
}

size_t TypeInfo::getTypeBitSize() const
{
    return m_type_bit_size;
}

size_t TypeInfo::getTypeAlignment() const
{
    return m_type_alignment;
}

size_t TypeInfo::getTypeByteSize() const
{
    return m_type_byte_size;
}

size_t TypeInfo::getTypeAlignedByteSize() const
{
    return m_type_aligned_byte_size;
}

size_t TypeInfo::getTypeUnalignedByteSize() const
{
    return m_type_unaligned_byte_size;
}

bool TypeInfo::isDynamic() const
{
    return m_dynamic;
}

bool TypeInfo::isValid() const
{
    return m_valid;
}

} // namespace dd
} // namespace ddl
