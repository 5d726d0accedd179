/*
 * Implements the model container: eight TypeAccessMaps, each built with this definition as parent,
 * plus a shared header that the definition observes. validateContains answers name checks and
 * notifyChanged receives item events; each event clears the pristine flag and is announced again
 * on the ModelSubjectUtility base of the item's kind. Header events arrive through modelChanged
 * the same way. Copy and move replace the header and the maps, then make what refers back point at
 * this definition.
 */
#include <ddl/dd/datamodel/data_definition.h>

#include <ddl/dd/utility/event_translation.h>

#include <utility>

namespace ddl {
namespace dd {
namespace datamodel {

DataDefinition::DataDefinition() : DataDefinition(Version::getLatestVersion())
{
}

// Each map gets this definition as parent along with its own label. watchHeader then makes this
// definition an observer of a fresh header carrying the given version.
DataDefinition::DataDefinition(const Version& version)
    : m_base_units(this, "datamodel::DataDefinition::BaseUnit"),
      m_unit_prefixes(this, "datamodel::DataDefinition::UnitPrefixes"),
      m_units(this, "datamodel::DataDefinition::Units"),
      m_data_types(this, "datamodel::DataDefinition::DataTypes"),
      m_enum_types(this, "datamodel::DataDefinition::EnumTypes"),
      m_struct_types(this, "datamodel::DataDefinition::StructTypes"),
      m_stream_meta_types(this, "datamodel::DataDefinition::StreamMetaTypes"),
      m_streams(this, "datamodel::DataDefinition::Streams")
{
    watchHeader(std::make_shared<Header>(version));
}

// Delegates to the default constructor so that the maps and a header exist before the assignment
// replaces them; the latest-version header made there is discarded.
DataDefinition::DataDefinition(const DataDefinition& other) : DataDefinition()
{
    *this = other;
}

// Same path as the copy: an empty definition is built first and then takes over other's state
// through move assignment.
DataDefinition::DataDefinition(DataDefinition&& other) : DataDefinition()
{
    *this = std::move(other);
}

DataDefinition& DataDefinition::operator=(const DataDefinition& other)
{
    if (this != &other) {
        // A new header copied from other's, not the shared pointer, so the two definitions do not
        // share one. watchHeader detaches this definition from its old header, so a caller still
        // holding that header through getHeader no longer reaches this definition.
        watchHeader(std::make_shared<Header>(*other.m_header));
        other.m_base_units.copyTo(m_base_units, this);
        other.m_unit_prefixes.copyTo(m_unit_prefixes, this);
        other.m_units.copyTo(m_units, this);
        other.m_data_types.copyTo(m_data_types, this);
        other.m_enum_types.copyTo(m_enum_types, this);
        other.m_struct_types.copyTo(m_struct_types, this);
        other.m_stream_meta_types.copyTo(m_stream_meta_types, this);
        other.m_streams.copyTo(m_streams, this);
        // Taken after the maps are filled, so nothing raised while copying can leave the flag
        // different from other's.
        m_pristine = other.m_pristine;
    }
    return *this;
}

DataDefinition& DataDefinition::operator=(DataDefinition&& other)
{
    if (this != &other) {
        // Taken before the next line replaces other's header. Without this local copy, the header
        // would be released, and destroyed if nothing else holds it, before this definition could
        // adopt it.
        std::shared_ptr<Header> header = other.m_header;
        // The source keeps a header of its own, so it stays usable.
        other.watchHeader(std::make_shared<Header>());
        watchHeader(std::move(header));
        m_base_units = std::move(other.m_base_units);
        m_unit_prefixes = std::move(other.m_unit_prefixes);
        m_units = std::move(other.m_units);
        m_data_types = std::move(other.m_data_types);
        m_enum_types = std::move(other.m_enum_types);
        m_struct_types = std::move(other.m_struct_types);
        m_stream_meta_types = std::move(other.m_stream_meta_types);
        m_streams = std::move(other.m_streams);
        // The moved maps may still name other as their parent; setParents points all eight at this
        // definition.
        setParents();
        m_pristine = other.m_pristine;
    }
    return *this;
}

DataDefinition::~DataDefinition()
{
    // The header is shared and may outlive this definition.
    m_header->detachObserver(this);
}

std::shared_ptr<Header> DataDefinition::getHeader()
{
    return m_header;
}

std::shared_ptr<const Header> DataDefinition::getHeader() const
{
    return m_header;
}

void DataDefinition::setHeader(const Header& header)
{
    // Cleared explicitly so setHeader ends the pristine state even if the assignment announces
    // nothing; announced changes also clear it through modelChanged.
    m_pristine = false;
    *m_header = header;
}

Version DataDefinition::getVersion() const
{
    return m_header->getLanguageVersion();
}

void DataDefinition::setVersion(const Version& version)
{
    m_pristine = false;
    m_header->setLanguageVersion(version);
}

const DataDefinition::BaseUnits& DataDefinition::getBaseUnits() const
{
    return m_base_units;
}

DataDefinition::BaseUnits& DataDefinition::getBaseUnits()
{
    return m_base_units;
}

const DataDefinition::UnitPrefixes& DataDefinition::getUnitPrefixes() const
{
    return m_unit_prefixes;
}

DataDefinition::UnitPrefixes& DataDefinition::getUnitPrefixes()
{
    return m_unit_prefixes;
}

const DataDefinition::Units& DataDefinition::getUnits() const
{
    return m_units;
}

DataDefinition::Units& DataDefinition::getUnits()
{
    return m_units;
}

const DataDefinition::DataTypes& DataDefinition::getDataTypes() const
{
    return m_data_types;
}

DataDefinition::DataTypes& DataDefinition::getDataTypes()
{
    return m_data_types;
}

const DataDefinition::EnumTypes& DataDefinition::getEnumTypes() const
{
    return m_enum_types;
}

DataDefinition::EnumTypes& DataDefinition::getEnumTypes()
{
    return m_enum_types;
}

const DataDefinition::StructTypes& DataDefinition::getStructTypes() const
{
    return m_struct_types;
}

DataDefinition::StructTypes& DataDefinition::getStructTypes()
{
    return m_struct_types;
}

const DataDefinition::StreamMetaTypes& DataDefinition::getStreamMetaTypes() const
{
    return m_stream_meta_types;
}

DataDefinition::StreamMetaTypes& DataDefinition::getStreamMetaTypes()
{
    return m_stream_meta_types;
}

const DataDefinition::Streams& DataDefinition::getStreams() const
{
    return m_streams;
}

DataDefinition::Streams& DataDefinition::getStreams()
{
    return m_streams;
}

bool DataDefinition::isPristine() const
{
    return m_pristine;
}

TypeOfType DataDefinition::getTypeOfType(const std::string& name) const
{
    // The first match wins, so a name held in two maps reports the earlier kind. A name that is
    // both a struct type and a stream meta type reads as struct_type.
    if (m_data_types.contains(name)) {
        return TypeOfType::data_type;
    }
    if (m_enum_types.contains(name)) {
        return TypeOfType::enum_type;
    }
    if (m_struct_types.contains(name)) {
        return TypeOfType::struct_type;
    }
    if (m_stream_meta_types.contains(name)) {
        return TypeOfType::stream_meta_type;
    }
    return TypeOfType::none;
}

TypeOfUnit DataDefinition::getTypeOfUnit(const std::string& name) const
{
    if (m_base_units.contains(name)) {
        return TypeOfUnit::base_unit;
    }
    if (m_units.contains(name)) {
        return TypeOfUnit::unit;
    }
    return TypeOfUnit::none;
}

bool DataDefinition::containsType(const std::string& name) const
{
    return getTypeOfType(name) != TypeOfType::none;
}

bool DataDefinition::containsUnit(const std::string& name) const
{
    return getTypeOfUnit(name) != TypeOfUnit::none;
}

// Base units and units share one name space: a name counts as taken when either a base unit or a
// unit holds it.
bool DataDefinition::validateContains(const BaseUnit& item) const
{
    return containsUnit(item.getName());
}

bool DataDefinition::validateContains(const UnitPrefix& item) const
{
    // Prefixes have a name space of their own.
    return m_unit_prefixes.contains(item.getName());
}

bool DataDefinition::validateContains(const Unit& item) const
{
    return containsUnit(item.getName());
}

namespace {

// Generic over the three map types so the data type and enumeration checks can share it; stream
// meta types are not consulted.
template <typename DataTypes, typename EnumTypes, typename StructTypes>
bool isDataEnumOrStructType(const std::string& name,
                            const DataTypes& data_types,
                            const EnumTypes& enum_types,
                            const StructTypes& struct_types)
{
    return data_types.contains(name) || enum_types.contains(name) || struct_types.contains(name);
}

} // namespace

bool DataDefinition::validateContains(const DataType& item) const
{
    // Checked against data, enumeration and struct types only. So a data type may share its name
    // with a stream meta type, whereas a struct type, checked through containsType, may not.
    return isDataEnumOrStructType(item.getName(), m_data_types, m_enum_types, m_struct_types);
}

bool DataDefinition::validateContains(const EnumType& item) const
{
    return isDataEnumOrStructType(item.getName(), m_data_types, m_enum_types, m_struct_types);
}

bool DataDefinition::validateContains(const StructType& item) const
{
    return containsType(item.getName());
}

bool DataDefinition::validateContains(const StreamMetaType& item) const
{
    // Stream meta types clash with struct types and each other, but not with data or enumeration
    // types.
    return m_struct_types.contains(item.getName()) || m_stream_meta_types.contains(item.getName());
}

bool DataDefinition::validateContains(const Stream& item) const
{
    // Streams have a name space of their own.
    return m_streams.contains(item.getName());
}

// The eight overloads differ only in the item type, which selects the subject inside
// announceItemEvent.
void DataDefinition::notifyChanged(utility::TypeAccessMapEventCode event,
                                   BaseUnit& item,
                                   const std::string& info)
{
    announceItemEvent(event, item, info);
}

void DataDefinition::notifyChanged(utility::TypeAccessMapEventCode event,
                                   UnitPrefix& item,
                                   const std::string& info)
{
    announceItemEvent(event, item, info);
}

void DataDefinition::notifyChanged(utility::TypeAccessMapEventCode event,
                                   Unit& item,
                                   const std::string& info)
{
    announceItemEvent(event, item, info);
}

void DataDefinition::notifyChanged(utility::TypeAccessMapEventCode event,
                                   DataType& item,
                                   const std::string& info)
{
    announceItemEvent(event, item, info);
}

void DataDefinition::notifyChanged(utility::TypeAccessMapEventCode event,
                                   EnumType& item,
                                   const std::string& info)
{
    announceItemEvent(event, item, info);
}

void DataDefinition::notifyChanged(utility::TypeAccessMapEventCode event,
                                   StructType& item,
                                   const std::string& info)
{
    announceItemEvent(event, item, info);
}

void DataDefinition::notifyChanged(utility::TypeAccessMapEventCode event,
                                   StreamMetaType& item,
                                   const std::string& info)
{
    announceItemEvent(event, item, info);
}

void DataDefinition::notifyChanged(utility::TypeAccessMapEventCode event,
                                   Stream& item,
                                   const std::string& info)
{
    announceItemEvent(event, item, info);
}

void DataDefinition::modelChanged(ModelEventCode event, Header& header, const std::string& info)
{
    // Cleared before notifying, so observers of the header subject already see isPristine() return
    // false.
    m_pristine = false;
    utility::ModelSubjectUtility<Header, ModelEventCode>::notify(event, header, info);
}

template <typename T>
void DataDefinition::announceItemEvent(utility::TypeAccessMapEventCode event,
                                       T& item,
                                       const std::string& info)
{
    // Cleared first, so observers reacting to the event already see isPristine() return false.
    m_pristine = false;
    // notify exists in all nine subject bases, and the cast picks the one for T; toModelEventCode
    // translates the map's code.
    static_cast<utility::ModelSubjectUtility<T, ModelEventCode>&>(*this).notify(
        utility::toModelEventCode(event), item, info);
}

void DataDefinition::watchHeader(std::shared_ptr<Header> header)
{
    // m_header is empty only on the first call, from the constructor. Later calls detach this
    // definition from the previous header, which may live on elsewhere, before switching.
    if (m_header) {
        m_header->detachObserver(this);
    }
    m_header = std::move(header);
    m_header->attachObserver(this);
}

void DataDefinition::setParents()
{
    m_base_units.setParent(this);
    m_unit_prefixes.setParent(this);
    m_units.setParent(this);
    m_data_types.setParent(this);
    m_enum_types.setParent(this);
    m_struct_types.setParent(this);
    m_stream_meta_types.setParent(this);
    m_streams.setParent(this);
}

} // namespace datamodel
} // namespace dd
} // namespace ddl
