/*
 * Implements a stream and its struct entries as two levels of observed objects. A Struct reports
 * its renames and attribute changes to the list that holds it. The Stream, as that list's parent,
 * receives them in notifyChanged and passes them on as its own events. The name index lives in the
 * stream's side information and is installed by the main constructor. The copy and move
 * constructors delegate to that constructor and then assign, so every stream has the index.
 */
#include <ddl/dd/datamodel/stream.h>

#include <ddl/dd/datamodel/detail/item_events.h>

#include <memory>
#include <utility>

namespace ddl {
namespace dd {
namespace datamodel {

namespace {
const char* const structs_container_name = "Stream::Struct";
using StructSubject = utility::ModelSubjectUtility<Stream::Struct, utility::TypeAccessListEventCode>;
} // namespace

// ---------------------------------------------------------------------------
// Stream::Struct

Stream::Struct::Struct(const std::string& name, const std::string& type_name, OptionalSize byte_pos)
    : m_name(name), m_type_name(type_name), m_byte_pos(byte_pos)
{
}

Stream::Struct::Struct(const Struct& other)
    : StructSubject(),
      InfoMap(),
      m_name(other.m_name),
      m_type_name(other.m_type_name),
      m_byte_pos(other.m_byte_pos)
{
}

Stream::Struct::Struct(Struct&& other)
    : StructSubject(),
      InfoMap(),
      m_name(std::move(other.m_name)),
      m_type_name(std::move(other.m_type_name)),
      m_byte_pos(other.m_byte_pos)
{
}

Stream::Struct::~Struct() = default;

const std::string& Stream::Struct::getName() const
{
    return m_name;
}

void Stream::Struct::setName(const std::string& name)
{
    // Uses the same rename helper as the key/value pairs, but with the list event code, since
    // structs sit in a TypeAccessList.
    detail::renameInContainer<utility::TypeAccessListEventCode>(*this, m_name, name, "name");
}

const std::string& Stream::Struct::getTypeName() const
{
    return m_type_name;
}

void Stream::Struct::setTypeName(const std::string& type_name)
{
    // Stores and announces unconditionally, so setting the same type name again still sends
    // list_item_changed with "type_name".
    m_type_name = type_name;
    notify(utility::list_item_changed, *this, "type_name");
}

OptionalSize Stream::Struct::getBytePos() const
{
    return m_byte_pos;
}

void Stream::Struct::setBytePos(OptionalSize byte_pos)
{
    m_byte_pos = byte_pos;
    notify(utility::list_item_changed, *this, "byte_pos");
}

bool Stream::Struct::operator==(const Struct& other) const
{
    return m_byte_pos == other.m_byte_pos && m_name == other.m_name && m_type_name == other.m_type_name;
}

bool Stream::Struct::operator!=(const Struct& other) const
{
    return !(*this == other);
}

// ---------------------------------------------------------------------------
// Stream

Stream::Stream(const std::string& name,
               const std::string& stream_type_name,
               const std::string& description,
               const std::vector<Struct>& structs)
    : m_name(name),
      m_stream_type_name(stream_type_name),
      m_description(description),
      m_structs(this, structs_container_name)
{
    // The name index goes into the side information before any struct is added, so it already
    // exists while the list is filled.
    setInfo(std::make_shared<NamedContainerInfoStream>());
    for (const auto& stream_struct : structs) {
        m_structs.add(stream_struct);
    }
}

// Delegating with an empty name gives an empty list bound to this stream and a fresh name index;
// the copy is then made through assignment.
Stream::Stream(const Stream& other) : Stream(std::string())
{
    *this = other;
}

Stream::Stream(Stream&& other) : Stream(std::string())
{
    *this = std::move(other);
}

Stream& Stream::operator=(const Stream& other)
{
    // Self-assignment is skipped; otherwise copyTo rebuilds this stream's list from the other's,
    // passing this stream as the parent.
    if (this != &other) {
        m_name = other.m_name;
        m_stream_type_name = other.m_stream_type_name;
        m_description = other.m_description;
        other.m_structs.copyTo(m_structs, this);
    }
    return *this;
}

Stream& Stream::operator=(Stream&& other)
{
    if (this != &other) {
        // An exchange leaves the source empty when this one was just created.
        std::swap(m_name, other.m_name);
        std::swap(m_stream_type_name, other.m_stream_type_name);
        std::swap(m_description, other.m_description);
        // The lists are exchanged through a temporary. The two setParent calls afterwards rebind
        // each list to the stream that now holds it.
        Structs held(std::move(m_structs));
        m_structs = std::move(other.m_structs);
        other.m_structs = std::move(held);
        m_structs.setParent(this);
        other.m_structs.setParent(&other);
    }
    return *this;
}

Stream::~Stream() = default;

const std::string& Stream::getName() const
{
    return m_name;
}

void Stream::setName(const std::string& name)
{
    detail::renameInMap(*this, m_name, name);
}

const std::string& Stream::getStreamTypeName() const
{
    return m_stream_type_name;
}

void Stream::setStreamTypeName(const std::string& stream_type_name)
{
    detail::setAndAnnounce(*this, m_stream_type_name, stream_type_name, "stream_type_name");
}

const std::string& Stream::getDescription() const
{
    return m_description;
}

void Stream::setDescription(const std::string& description)
{
    detail::setAndAnnounce(*this, m_description, description, "description");
}

const Stream::Structs& Stream::getStructs() const
{
    return m_structs;
}

Stream::Structs& Stream::getStructs()
{
    return m_structs;
}

const Stream::NameIndex& Stream::getNamedContainer() const
{
    // Dereferences the side-information entry without a check; it is present because every
    // constructor passes through the main one.
    return getInfo<NamedContainerInfoStream>()->getNameIndex();
}

Stream::NameIndex& Stream::getNamedContainer()
{
    return getInfo<NamedContainerInfoStream>()->getNameIndex();
}

bool Stream::operator==(const Stream& other) const
{
    return m_stream_type_name == other.m_stream_type_name && m_name == other.m_name &&
           m_structs == other.m_structs;
}

bool Stream::operator!=(const Stream& other) const
{
    return !(*this == other);
}

bool Stream::validateContains(const Struct& stream_struct) const
{
    // Only the name is looked up, so a struct with the same name but another type or position
    // still counts as contained.
    return m_structs.contains(stream_struct.getName());
}

void Stream::notifyChanged(utility::TypeAccessListEventCode event,
                           Struct&,
                           const std::string& info)
{
    // The struct itself is not needed; only the list event code and its info text are handed to
    // forwardEntryEvent, which raises them on this stream.
    detail::forwardEntryEvent(*this, event, info);
}

} // namespace datamodel
} // namespace dd
} // namespace ddl
