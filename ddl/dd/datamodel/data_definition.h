#ifndef DDL_DD_DATAMODEL_DATA_DEFINITION_H
#define DDL_DD_DATAMODEL_DATA_DEFINITION_H

#include <ddl/dd/datamodel/base_unit.h>
#include <ddl/dd/datamodel/data_type.h>
#include <ddl/dd/datamodel/enum_type.h>
#include <ddl/dd/datamodel/header.h>
#include <ddl/dd/datamodel/info_map.h>
#include <ddl/dd/datamodel/model_event_code.h>
#include <ddl/dd/datamodel/stream.h>
#include <ddl/dd/datamodel/stream_meta_type.h>
#include <ddl/dd/datamodel/struct_type.h>
#include <ddl/dd/datamodel/type_base.h>
#include <ddl/dd/datamodel/unit.h>
#include <ddl/dd/datamodel/unit_base.h>
#include <ddl/dd/datamodel/unit_prefix.h>
#include <ddl/dd/utility/model_observer_utility.h>
#include <ddl/dd/utility/model_subject_utility.h>
#include <ddl/dd/utility/type_access_map.h>
#include <ddl/dd/version.h>

#include <memory>
#include <string>

namespace ddl {
namespace dd {
namespace datamodel {

/// The plain in-memory model of one description: a header and eight named
/// collections.
///
/// Names are unique within a name space: data, enumeration and struct types
/// share one (and a struct type may not take a stream meta type's name
/// either), base units and units share another. Every event of an item held
/// here is announced again on the subject of its kind (the nine
/// ModelSubjectUtility bases, one per item kind and one for the header), which
/// is what the validated data definition watches. Watch a kind with
/// `static_cast<utility::ModelSubjectUtility<DataType, ModelEventCode>&>(definition)
/// .attachObserver(...)`.
///
/// The definition watches its header, so header changes are announced on the
/// header subject and end the pristine state as item changes do.
class DataDefinition : public utility::ModelSubjectUtility<Header, ModelEventCode>,
                       public utility::ModelObserverUtility<Header, ModelEventCode>,
                       public utility::ModelSubjectUtility<BaseUnit, ModelEventCode>,
                       public utility::ModelSubjectUtility<UnitPrefix, ModelEventCode>,
                       public utility::ModelSubjectUtility<Unit, ModelEventCode>,
                       public utility::ModelSubjectUtility<DataType, ModelEventCode>,
                       public utility::ModelSubjectUtility<EnumType, ModelEventCode>,
                       public utility::ModelSubjectUtility<StructType, ModelEventCode>,
                       public utility::ModelSubjectUtility<StreamMetaType, ModelEventCode>,
                       public utility::ModelSubjectUtility<Stream, ModelEventCode>,
                       public InfoMap {
public:
    using BaseUnits = utility::TypeAccessMap<BaseUnit, DataDefinition>;
    using UnitPrefixes = utility::TypeAccessMap<UnitPrefix, DataDefinition>;
    using Units = utility::TypeAccessMap<Unit, DataDefinition>;
    using DataTypes = utility::TypeAccessMap<DataType, DataDefinition>;
    using EnumTypes = utility::TypeAccessMap<EnumType, DataDefinition>;
    using StructTypes = utility::TypeAccessMap<StructType, DataDefinition>;
    using StreamMetaTypes = utility::TypeAccessMap<StreamMetaType, DataDefinition>;
    using Streams = utility::TypeAccessMap<Stream, DataDefinition>;

    /// An empty, pristine definition of the latest language version.
    DataDefinition();
    /// An empty, pristine definition whose header carries @p version.
    explicit DataDefinition(const Version& version);
    /// Its own header and its own copies of every item; no watchers. The
    /// pristine flag is the source's.
    DataDefinition(const DataDefinition& other);
    /// Takes the header and the items over; the source is left empty with a
    /// new header of the latest version.
    DataDefinition(DataDefinition&& other);
    /// As the copy, keeping this definition's own watchers. Announces nothing.
    DataDefinition& operator=(const DataDefinition& other);
    /// As the move, keeping this definition's own watchers. Announces nothing.
    DataDefinition& operator=(DataDefinition&& other);
    ~DataDefinition() override;

    std::shared_ptr<Header> getHeader();
    std::shared_ptr<const Header> getHeader() const;
    /// Copies the given header's values into the held header (its setters
    /// announce; the extension declarations are replaced).
    void setHeader(const Header& header);
    Version getVersion() const;
    void setVersion(const Version& version);

    const BaseUnits& getBaseUnits() const;
    BaseUnits& getBaseUnits();
    const UnitPrefixes& getUnitPrefixes() const;
    UnitPrefixes& getUnitPrefixes();
    const Units& getUnits() const;
    Units& getUnits();
    const DataTypes& getDataTypes() const;
    DataTypes& getDataTypes();
    const EnumTypes& getEnumTypes() const;
    EnumTypes& getEnumTypes();
    const StructTypes& getStructTypes() const;
    StructTypes& getStructTypes();
    const StreamMetaTypes& getStreamMetaTypes() const;
    StreamMetaTypes& getStreamMetaTypes();
    const Streams& getStreams() const;
    Streams& getStreams();

    /// True from construction until the first change of an item, a container
    /// or the header.
    bool isPristine() const;

    /// The kind of the type of that name, looked up in the order data types,
    /// enumeration types, struct types, stream meta types.
    TypeOfType getTypeOfType(const std::string& name) const;
    /// Base units first, then units.
    TypeOfUnit getTypeOfUnit(const std::string& name) const;
    bool containsType(const std::string& name) const;
    bool containsUnit(const std::string& name) const;

    /// Name checks of the maps: true when the item's name is taken in its
    /// name space.
    bool validateContains(const BaseUnit& item) const;
    bool validateContains(const UnitPrefix& item) const;
    bool validateContains(const Unit& item) const;
    bool validateContains(const DataType& item) const;
    bool validateContains(const EnumType& item) const;
    bool validateContains(const StructType& item) const;
    bool validateContains(const StreamMetaType& item) const;
    bool validateContains(const Stream& item) const;

    /// Item events of the maps, announced on the subject of the item's kind
    /// (map code 0 becomes 2, 2 becomes 0, 1 and 3 to 9 stay).
    void notifyChanged(utility::TypeAccessMapEventCode event, BaseUnit& item, const std::string& info);
    void notifyChanged(utility::TypeAccessMapEventCode event, UnitPrefix& item, const std::string& info);
    void notifyChanged(utility::TypeAccessMapEventCode event, Unit& item, const std::string& info);
    void notifyChanged(utility::TypeAccessMapEventCode event, DataType& item, const std::string& info);
    void notifyChanged(utility::TypeAccessMapEventCode event, EnumType& item, const std::string& info);
    void notifyChanged(utility::TypeAccessMapEventCode event, StructType& item, const std::string& info);
    void notifyChanged(utility::TypeAccessMapEventCode event, StreamMetaType& item, const std::string& info);
    void notifyChanged(utility::TypeAccessMapEventCode event, Stream& item, const std::string& info);

    /// Header events, announced unchanged on the header subject.
    void modelChanged(ModelEventCode event, Header& header, const std::string& info) override;

private:
    template <typename T>
    void announceItemEvent(utility::TypeAccessMapEventCode event, T& item, const std::string& info);
    void watchHeader(std::shared_ptr<Header> header);
    void setParents();

    std::shared_ptr<Header> m_header;
    BaseUnits m_base_units;
    UnitPrefixes m_unit_prefixes;
    Units m_units;
    DataTypes m_data_types;
    EnumTypes m_enum_types;
    StructTypes m_struct_types;
    StreamMetaTypes m_stream_meta_types;
    Streams m_streams;
    bool m_pristine = true;
};

} // namespace datamodel
} // namespace dd
} // namespace ddl

#endif // DDL_DD_DATAMODEL_DATA_DEFINITION_H
