/*
 * Implements a struct type as an ordered list of elements. Each element inherits a serialized
 * layout (byte and bit position, bit count, byte order) and a deserialized layout (alignment).
 * Element attribute changes and renames go to the list holding the element; the struct type, as
 * that list's parent, receives them in notifyChanged and forwards them as its own events. Optional
 * element texts are stored sparsely in a chain of groups. The struct type keeps the elements' name
 * index and copied layout information in side information, so copying and moving must carry or
 * rebuild both along with the list.
 */
#include <ddl/dd/datamodel/struct_type.h>

#include <ddl/dd/datamodel/detail/item_events.h>
#include <ddl/dd/datamodel/detail/layout_info_copy.h>
#include <ddl/dd/element_type_info.h>
#include <ddl/dd/type_info.h>

#include <memory>
#include <new>
#include <utility>

namespace ddl {
namespace dd {
namespace datamodel {

namespace {
const char* const elements_container_name = "datamodel::StructType::Elements";
using ElementSubject =
    utility::ModelSubjectUtility<StructType::Element, utility::TypeAccessListEventCode>;
} // namespace

// ---------------------------------------------------------------------------
// SerializedInfo

StructType::SerializedInfo::SerializedInfo() = default;

// The three positions share one m_positions store, addressed by the byte_pos, bit_pos and num_bits
// keys; the byte order is a plain member.
StructType::SerializedInfo::SerializedInfo(OptionalSize byte_pos_value,
                                           ByteOrder byte_order,
                                           OptionalSize bit_pos_value,
                                           OptionalSize num_bits_value)
    : m_byte_order(byte_order)
{
    m_positions.set(byte_pos, byte_pos_value);
    m_positions.set(bit_pos, bit_pos_value);
    m_positions.set(num_bits, num_bits_value);
}

// Reads a flat list in the order byte position, byte order, bit position, bit count, and a shorter
// list leaves the later fields at their defaults. For example, {4, 1} sets byte position 4 and
// byte order 1 and nothing else.
StructType::SerializedInfo::SerializedInfo(const std::vector<size_t>& values)
{
    if (values.size() > 0) {
        m_positions.set(byte_pos, OptionalSize(values[0]));
    }
    if (values.size() > 1) {
        m_byte_order = static_cast<ByteOrder>(values[1]);
    }
    if (values.size() > 2) {
        m_positions.set(bit_pos, OptionalSize(values[2]));
    }
    if (values.size() > 3) {
        m_positions.set(num_bits, OptionalSize(values[3]));
    }
}

OptionalSize StructType::SerializedInfo::getBytePos() const
{
    return m_positions.get(byte_pos);
}

OptionalSize StructType::SerializedInfo::getBitPos() const
{
    return m_positions.get(bit_pos);
}

OptionalSize StructType::SerializedInfo::getNumBits() const
{
    return m_positions.get(num_bits);
}

ByteOrder StructType::SerializedInfo::getByteOrder() const
{
    return m_byte_order;
}

// Only a differing value is stored. suppress_notification lets a caller update the position
// without an announcement, an option setNumBits and setByteOrder do not offer.
void StructType::SerializedInfo::setBytePos(OptionalSize value, bool suppress_notification)
{
    if (getBytePos() != value) {
        m_positions.set(byte_pos, value);
        if (!suppress_notification) {
            notifyAttributeChanged("byte_pos");
        }
    }
}

void StructType::SerializedInfo::setBitPos(OptionalSize value, bool suppress_notification)
{
    if (getBitPos() != value) {
        m_positions.set(bit_pos, value);
        if (!suppress_notification) {
            notifyAttributeChanged("bit_pos");
        }
    }
}

void StructType::SerializedInfo::setNumBits(OptionalSize value)
{
    if (getNumBits() != value) {
        m_positions.set(num_bits, value);
        notifyAttributeChanged("num_bits");
    }
}

void StructType::SerializedInfo::setByteOrder(ByteOrder byte_order)
{
    if (m_byte_order != byte_order) {
        m_byte_order = byte_order;
        notifyAttributeChanged("byte_order");
    }
}

bool StructType::SerializedInfo::operator==(const SerializedInfo& other) const
{
    return getBytePos() == other.getBytePos() && m_byte_order == other.m_byte_order &&
           getBitPos() == other.getBitPos() && getNumBits() == other.getNumBits();
}

bool StructType::SerializedInfo::operator!=(const SerializedInfo& other) const
{
    return !(*this == other);
}

// Ignores the attribute name and announces nothing; Element defines its own
// notifyAttributeChanged, which notifies its list.
void StructType::SerializedInfo::notifyAttributeChanged(const std::string&)
{
}

// ---------------------------------------------------------------------------
// DeserializedInfo

StructType::DeserializedInfo::DeserializedInfo() = default;

StructType::DeserializedInfo::DeserializedInfo(size_t alignment) : m_alignment(alignment)
{
}

// Only the first value is used, as the alignment; an empty list keeps the default.
StructType::DeserializedInfo::DeserializedInfo(const std::vector<size_t>& values)
{
    if (!values.empty()) {
        m_alignment = values[0];
    }
}

size_t StructType::DeserializedInfo::getAlignment() const
{
    return m_alignment;
}

void StructType::DeserializedInfo::setAlignment(size_t alignment)
{
    if (m_alignment != alignment) {
        m_alignment = alignment;
        notifyAttributeChanged("alignment");
    }
}

bool StructType::DeserializedInfo::operator==(const DeserializedInfo& other) const
{
    return m_alignment == other.getAlignment();
}

bool StructType::DeserializedInfo::operator!=(const DeserializedInfo& other) const
{
    return !(*this == other);
}

void StructType::DeserializedInfo::notifyAttributeChanged(const std::string&)
{
}

// ---------------------------------------------------------------------------
// Element

/// Only the texts an element has are stored: most elements of a large
/// description have two or three of the nine. The texts given when an element
/// is made or copied lie together in one group; a text set later that the
/// element did not have gets a group of one in front. Entries never move, so
/// a reference handed out for a stored text stays valid as one to a member
/// would; a text set back to empty keeps its entry.
struct StructType::Element::OptionalText {
    // One stored text and its kind. A kind appears at most once per element, because a kind
    // already present is overwritten in place rather than added again.
    struct Entry {
        TextKind kind;
        std::string text;
    };

    /// A group with room for count texts, in front of next.
    static std::unique_ptr<OptionalText> make(size_t count, std::unique_ptr<OptionalText> next)
    {
        // One allocation holds the group header with count Entry slots right behind it. The header
        // is placement-constructed at the start, and add builds the entries later. For a group of
        // 2, the block is sizeof(OptionalText) + 2 * sizeof(Entry).
        void* room = ::operator new(sizeof(OptionalText) + count * sizeof(Entry));
        return std::unique_ptr<OptionalText>(::new (room) OptionalText(std::move(next)));
    }
    ~OptionalText()
    {
        // Only the count entries that were built are destroyed, last first. The next group is
        // freed afterwards by the unique_ptr member, so destroying the front group frees the whole
        // chain.
        for (size_t index = count; index > 0; --index) {
            entries()[index - 1].~Entry();
        }
    }
    // Matches the global ::operator new used in make, since the block did not come from a plain
    // new of OptionalText.
    static void operator delete(void* room) { ::operator delete(room); }

    /// Builds the next entry; the group must have room for it.
    void add(TextKind kind, const std::string& text)
    {
        ::new (static_cast<void*>(entries() + count)) Entry{kind, text};
        // count is raised only after the entry is built, so the destructor never touches an
        // unbuilt slot.
        ++count;
    }
    Entry* find(TextKind kind)
    {
        // Walks from the newest group at the front to the oldest. Since each kind appears once per
        // element, the first hit is the only one.
        for (OptionalText* group = this; group != nullptr; group = group->next.get()) {
            for (size_t index = 0; index < group->count; ++index) {
                if (group->entries()[index].kind == kind) {
                    return &group->entries()[index];
                }
            }
        }
        return nullptr;
    }
    // The entries start right after the header; std::launder is used because they were created by
    // placement new in raw storage.
    Entry* entries() { return std::launder(reinterpret_cast<Entry*>(this + 1)); }

    std::unique_ptr<OptionalText> next;
    size_t count = 0;

private:
    // Private, so groups come only from make, which provides the room behind the header.
    explicit OptionalText(std::unique_ptr<OptionalText> next_group) : next(std::move(next_group)) {}
};

StructType::Element::Element(std::string name,
                             std::string type_name,
                             const DeserializedInfo& deserialized_info,
                             const SerializedInfo& serialized_info,
                             const ArraySize& array_size,
                             const std::string& description,
                             const std::string& comment,
                             const std::string& unit_name,
                             const std::string& value,
                             const std::string& min,
                             const std::string& max,
                             const std::string& default_value,
                             const std::string& scale,
                             const std::string& offset)
    : SerializedInfo(serialized_info),
      DeserializedInfo(deserialized_info),
      m_name(std::move(name)),
      m_type_name(std::move(type_name)),
      m_array_size(array_size)
{
    // Pairs each kind with its argument; this order is the order the texts take in the group.
    const std::pair<TextKind, const std::string*> texts[] = {
        {text_description, &description}, {text_unit_name, &unit_name}, {text_comment, &comment},
        {text_value, &value},             {text_min, &min},             {text_max, &max},
        {text_default, &default_value},   {text_scale, &scale},         {text_offset, &offset}};
    size_t count = 0;
    for (const auto& text : texts) {
        // Empty texts are not stored at all. An element with only a description and a unit name
        // gets a single group of two entries.
        count += text.second->empty() ? 0 : 1;
    }
    if (count == 0) {
        // With no texts, no group is allocated, and every optional getter returns the shared empty
        // string.
        return;
    }
    m_optional_texts = OptionalText::make(count, nullptr);
    for (const auto& text : texts) {
        if (!text.second->empty()) {
            m_optional_texts->add(text.first, *text.second);
        }
    }
}

StructType::Element::Element(const Element& other)
    : SerializedInfo(other),
      DeserializedInfo(other),
      ElementSubject(),
      InfoMap(),
      m_name(other.m_name),
      m_type_name(other.m_type_name),
      m_array_size(other.m_array_size)
{
    // The room counts every entry of the source, including texts set back to empty, although only
    // non-empty ones are copied. A source with three entries, one of them emptied, gives a group
    // of three holding two.
    size_t count = 0;
    for (const OptionalText* group = other.m_optional_texts.get(); group != nullptr; group = group->next.get()) {
        count += group->count;
    }
    if (count == 0) {
        return;
    }
    // All texts of the copy, from every source group, land in this one group, however many groups
    // the source had.
    m_optional_texts = OptionalText::make(count, nullptr);
    for (OptionalText* group = other.m_optional_texts.get(); group != nullptr; group = group->next.get()) {
        for (size_t index = 0; index < group->count; ++index) {
            const OptionalText::Entry& entry = group->entries()[index];
            if (!entry.text.empty()) {
                m_optional_texts->add(entry.kind, entry.text);
            }
        }
    }
}

// The text chain moves over whole, so references handed out for the source's texts now refer into
// this element.
StructType::Element::Element(Element&& other)
    : SerializedInfo(std::move(other)),
      DeserializedInfo(std::move(other)),
      ElementSubject(),
      InfoMap(),
      m_name(std::move(other.m_name)),
      m_type_name(std::move(other.m_type_name)),
      m_array_size(std::move(other.m_array_size)),
      m_optional_texts(std::move(other.m_optional_texts))
{
}

const std::string& StructType::Element::getOptionalText(TextKind kind) const
{
    if (m_optional_texts) {
        if (const OptionalText::Entry* entry = m_optional_texts->find(kind)) {
            return entry->text;
        }
    }
    // A missing text reads as this one function-local empty string, so the returned reference
    // stays valid for any element.
    static const std::string empty;
    return empty;
}

void StructType::Element::storeOptionalText(TextKind kind, const std::string& value)
{
    if (m_optional_texts) {
        // An existing entry is overwritten in place, so earlier references to it see the new text.
        if (OptionalText::Entry* entry = m_optional_texts->find(kind)) {
            entry->text = value;
            return;
        }
    }
    // A missing kind set to empty stores nothing, since a missing text already reads as empty.
    // Otherwise a group of one is pushed in front, and the old chain hangs behind it.
    if (!value.empty()) {
        m_optional_texts = OptionalText::make(1, std::move(m_optional_texts));
        m_optional_texts->add(kind, value);
    }
}

void StructType::Element::setOptionalText(TextKind kind, const std::string& value, const char* attribute_name)
{
    // Comparing against the read text first makes setting an absent text to empty a no-op with no
    // announcement.
    if (getOptionalText(kind) != value) {
        storeOptionalText(kind, value);
        notifyAttributeChanged(attribute_name);
    }
}

StructType::Element::~Element() = default;

const std::string& StructType::Element::getName() const
{
    return m_name;
}

void StructType::Element::setName(const std::string& name)
{
    detail::renameInContainer<utility::TypeAccessListEventCode>(*this, m_name, name, "name");
}

const std::string& StructType::Element::getTypeName() const
{
    return m_type_name;
}

void StructType::Element::setTypeName(const std::string& type_name)
{
    setText(m_type_name, type_name, "type_name");
}

const std::string& StructType::Element::getDescription() const
{
    return getOptionalText(text_description);
}

void StructType::Element::setDescription(const std::string& description)
{
    setOptionalText(text_description, description, "description");
}

const std::string& StructType::Element::getUnitName() const
{
    return getOptionalText(text_unit_name);
}

void StructType::Element::setUnitName(const std::string& unit_name)
{
    setOptionalText(text_unit_name, unit_name, "unit_name");
}

const std::string& StructType::Element::getComment() const
{
    return getOptionalText(text_comment);
}

void StructType::Element::setComment(const std::string& comment)
{
    setOptionalText(text_comment, comment, "comment");
}

const ArraySize& StructType::Element::getArraySize() const
{
    return m_array_size;
}

void StructType::Element::setArraySize(const ArraySize& array_size)
{
    // Announced only on a real change, like the other element setters.
    if (m_array_size != array_size) {
        m_array_size = array_size;
        notifyAttributeChanged("array_size");
    }
}

const std::string& StructType::Element::getValue() const
{
    return getOptionalText(text_value);
}

void StructType::Element::setValue(const std::string& value)
{
    setOptionalText(text_value, value, "value");
}

const std::string& StructType::Element::getMin() const
{
    return getOptionalText(text_min);
}

void StructType::Element::setMin(const std::string& min)
{
    setOptionalText(text_min, min, "min");
}

const std::string& StructType::Element::getMax() const
{
    return getOptionalText(text_max);
}

void StructType::Element::setMax(const std::string& max)
{
    setOptionalText(text_max, max, "max");
}

const std::string& StructType::Element::getDefault() const
{
    return getOptionalText(text_default);
}

void StructType::Element::setDefault(const std::string& default_value)
{
    setOptionalText(text_default, default_value, "default");
}

const std::string& StructType::Element::getScale() const
{
    return getOptionalText(text_scale);
}

void StructType::Element::setScale(const std::string& scale)
{
    setOptionalText(text_scale, scale, "scale");
}

const std::string& StructType::Element::getOffset() const
{
    return getOptionalText(text_offset);
}

void StructType::Element::setOffset(const std::string& offset)
{
    setOptionalText(text_offset, offset, "offset");
}

bool StructType::Element::operator==(const Element& other) const
{
    // Description, comment and default do not take part; every other field, including both layout
    // bases, must match.
    return SerializedInfo::operator==(other) && DeserializedInfo::operator==(other) &&
           m_array_size == other.m_array_size && getUnitName() == other.getUnitName() &&
           m_type_name == other.m_type_name && getScale() == other.getScale() &&
           getOffset() == other.getOffset() && m_name == other.m_name && getMin() == other.getMin() &&
           getMax() == other.getMax() && getValue() == other.getValue();
}

bool StructType::Element::operator!=(const Element& other) const
{
    return !(*this == other);
}

void StructType::Element::notifyAttributeChanged(const std::string& attribute_name)
{
    // Every element attribute change reaches the holding list as list_item_changed, with the
    // attribute name as info.
    notify(utility::list_item_changed, *this, attribute_name);
}

void StructType::Element::setText(std::string& field,
                                  const std::string& value,
                                  const char* attribute_name)
{
    // Shared by the plain string members. Unlike Stream::Struct's setters, an unchanged value is
    // neither stored nor announced.
    if (field != value) {
        field = value;
        notifyAttributeChanged(attribute_name);
    }
}

// ---------------------------------------------------------------------------
// StructType

StructType::StructType(const std::string& name,
                       const std::string& version,
                       OptionalSize alignment,
                       const std::string& comment,
                       const Version& language_version,
                       const std::vector<Element>& elements)
    : TypeBase(name),
      m_version(version),
      m_language_version(language_version),
      m_comment(comment),
      m_alignment(alignment),
      m_elements(this, elements_container_name)
{
    // Installed before the elements are added, so the name index exists while the list is filled.
    registerNameIndex();
    for (const auto& element : elements) {
        m_elements.add(element);
    }
}

StructType::StructType(const StructType& other)
    : TypeBase(other),
      utility::ModelSubjectUtility<StructType, ModelEventCode>(),
      utility::ModelSubjectUtility<StructType, utility::TypeAccessMapEventCode>(),
      InfoMap(),
      m_version(other.m_version),
      m_language_version(other.m_language_version),
      m_comment(other.m_comment),
      m_alignment(other.m_alignment),
      m_elements(this, elements_container_name)
{
    // The copy gets its own fresh index; the source's index is not shared.
    registerNameIndex();
    other.m_elements.copyTo(m_elements, this);
    // Runs after copyTo, because it pairs source and target elements by position and needs the
    // copied elements in place.
    copyLayoutInfo(other);
}

StructType::StructType(StructType&& other)
    : TypeBase(std::move(other)),
      utility::ModelSubjectUtility<StructType, ModelEventCode>(),
      utility::ModelSubjectUtility<StructType, utility::TypeAccessMapEventCode>(),
      InfoMap(),
      m_version(std::move(other.m_version)),
      m_language_version(other.m_language_version),
      m_comment(std::move(other.m_comment)),
      m_alignment(other.m_alignment),
      m_elements(this, elements_container_name)
{
    // The elements take their name index along, and the source gets a new,
    // empty one: the index need not be built again.
    auto index = other.getSharedInfo<NamedContainerInfoStructType>();
    // The source gets its new index only after its old one was taken above; the shared pointer
    // keeps that old index alive for this object.
    other.registerNameIndex();
    if (index) {
        setInfo(std::move(index));
        // The moved index is set on this type before adopt hands the elements over.
        m_elements.adopt(std::move(other.m_elements), this);
    } else {
        // A source without an index has none to hand over, so this type registers a fresh one,
        // takes the list by plain move and rebinds it to itself.
        registerNameIndex();
        m_elements = std::move(other.m_elements);
        m_elements.setParent(this);
    }
}

StructType& StructType::operator=(const StructType& other)
{
    if (this != &other) {
        TypeBase::operator=(other);
        m_version = other.m_version;
        m_language_version = other.m_language_version;
        m_comment = other.m_comment;
        m_alignment = other.m_alignment;
        other.m_elements.copyTo(m_elements, this);
        copyLayoutInfo(other);
    }
    return *this;
}

StructType& StructType::operator=(StructType&& other)
{
    if (this != &other) {
        // TypeBase's move assignment carries the name. The list is moved and rebound, and the
        // source list is then cleared so it holds no elements.
        TypeBase::operator=(std::move(other));
        m_version = std::move(other.m_version);
        m_language_version = other.m_language_version;
        m_comment = std::move(other.m_comment);
        m_alignment = other.m_alignment;
        m_elements = std::move(other.m_elements);
        m_elements.setParent(this);
        other.m_elements.clear();
    }
    return *this;
}

StructType::~StructType() = default;

TypeOfType StructType::getTypeOfType() const
{
    return TypeOfType::struct_type;
}

void StructType::setName(const std::string& name)
{
    // Renames go through renameInMap with the inherited m_name, as in StreamMetaType.
    detail::renameInMap(*this, m_name, name);
}

const std::string& StructType::getVersion() const
{
    return m_version;
}

void StructType::setVersion(const std::string& version)
{
    detail::setIfChanged(*this, m_version, version, "version");
}

Version StructType::getLanguageVersion() const
{
    return m_language_version;
}

void StructType::setLanguageVersion(const Version& language_version)
{
    detail::setIfChanged(*this, m_language_version, language_version, "language_version");
}

const std::string& StructType::getComment() const
{
    return m_comment;
}

void StructType::setComment(const std::string& comment)
{
    detail::setIfChanged(*this, m_comment, comment, "comment");
}

OptionalSize StructType::getAlignment() const
{
    return m_alignment;
}

void StructType::setAlignment(OptionalSize alignment)
{
    detail::setIfChanged(*this, m_alignment, alignment, "alignment");
}

const StructType::Elements& StructType::getElements() const
{
    return m_elements;
}

StructType::Elements& StructType::getElements()
{
    return m_elements;
}

const StructType::NameIndex& StructType::getNamedContainer() const
{
    // Dereferences the side-information entry without a check; every constructor registers it, and
    // the move constructor registers one for the source as well.
    return getInfo<NamedContainerInfoStructType>()->getNameIndex();
}

StructType::NameIndex& StructType::getNamedContainer()
{
    return getInfo<NamedContainerInfoStructType>()->getNameIndex();
}

bool StructType::operator==(const StructType& other) const
{
    // The comment does not take part; the element lists are compared through their own operator==.
    return getName() == other.getName() && m_alignment == other.m_alignment &&
           m_version == other.m_version && m_language_version == other.m_language_version &&
           m_elements == other.m_elements;
}

bool StructType::operator!=(const StructType& other) const
{
    return !(*this == other);
}

bool StructType::validateContains(const Element& element) const
{
    // Name only, so an element of the same name but another layout still counts as contained.
    return m_elements.contains(element.getName());
}

void StructType::notifyChanged(utility::TypeAccessListEventCode event,
                               Element&,
                               const std::string& info)
{
    // The element is unused; only the list event code and its info are forwarded.
    detail::forwardEntryEvent(*this, event, info);
}

void StructType::copyLayoutInfo(const StructType& source)
{
    // Copies the type-level layout information, then the per-element information pairwise by
    // position, stopping at the shorter list. For lists of 3 and 2 elements, only the first 2
    // pairs are copied.
    detail::copyInfo<TypeInfo>(source, *this);
    auto target_element = m_elements.begin();
    for (auto source_element = source.m_elements.cbegin();
         source_element != source.m_elements.cend() && target_element != m_elements.end();
         ++source_element, ++target_element) {
        detail::copyInfo<ElementTypeInfo>(**source_element, **target_element);
    }
}

void StructType::registerNameIndex()
{
    setInfo(std::make_shared<NamedContainerInfoStructType>());
}

} // namespace datamodel
} // namespace dd
} // namespace ddl
