#ifndef DDL_DD_DATA_DEFINITION_H
#define DDL_DD_DATA_DEFINITION_H

#include <ddl/dd/datamodel/data_definition.h>
#include <ddl/dd/datamodel/model_event_code.h>
#include <ddl/dd/problem.h>
#include <ddl/dd/struct_type_access.h>
#include <ddl/dd/type_info.h>
#include <ddl/dd/utility/model_observer_utility.h>
#include <ddl/dd/validation_info.h>
#include <ddl/dd/version.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace ddl {
namespace dd {

/// The validated data definition: watches a shared plain model and keeps the
/// validation state and the layout of every item current while the model
/// changes, offers whole-definition validation and position recalculation,
/// and merges other definitions with everything they depend on.
///
/// The model is shared: other holders of the same pointer see every change
/// this wrapper makes, and the wrapper sees theirs. Validation and layout live
/// on the model's items, so a second wrapper around the same model shares them.
class DataDefinition
    : public utility::ModelObserverUtility<datamodel::Header, datamodel::ModelEventCode>,
      public utility::ModelObserverUtility<datamodel::BaseUnit, datamodel::ModelEventCode>,
      public utility::ModelObserverUtility<datamodel::UnitPrefix, datamodel::ModelEventCode>,
      public utility::ModelObserverUtility<datamodel::Unit, datamodel::ModelEventCode>,
      public utility::ModelObserverUtility<datamodel::DataType, datamodel::ModelEventCode>,
      public utility::ModelObserverUtility<datamodel::EnumType, datamodel::ModelEventCode>,
      public utility::ModelObserverUtility<datamodel::StructType, datamodel::ModelEventCode>,
      public utility::ModelObserverUtility<datamodel::StreamMetaType, datamodel::ModelEventCode>,
      public utility::ModelObserverUtility<datamodel::Stream, datamodel::ModelEventCode> {
public:
    /// An empty definition of the latest language version (4.1).
    DataDefinition();
    /// A new empty model of that language version.
    explicit DataDefinition(const Version& version);
    /// Works on that very model (shared, not copied).
    explicit DataDefinition(std::shared_ptr<datamodel::DataDefinition> model);
    /// A copy of the other's model, validated and laid out anew. Copying a
    /// definition without model gives one without model.
    DataDefinition(const DataDefinition& other);
    DataDefinition& operator=(const DataDefinition& other);
    /// Takes over the other's model; the other is left without one.
    DataDefinition(DataDefinition&& other);
    DataDefinition& operator=(DataDefinition&& other);
    ~DataDefinition() override;

    /// Stops watching the previous model, watches this one, gives it a
    /// validation service when it has none, validates and lays it out.
    void setModel(std::shared_ptr<datamodel::DataDefinition> model);
    std::shared_ptr<datamodel::DataDefinition> getModel() const;

    datamodel::Header& getHeader();
    const datamodel::Header& getHeader() const;
    /// Assigns the header into the model's header; a new language version
    /// lays every struct type out again.
    void setHeader(const datamodel::Header& header);
    Version getVersion() const;
    void setVersion(const Version& version);

    datamodel::DataDefinition::BaseUnits& getBaseUnits();
    const datamodel::DataDefinition::BaseUnits& getBaseUnits() const;
    datamodel::DataDefinition::UnitPrefixes& getUnitPrefixes();
    const datamodel::DataDefinition::UnitPrefixes& getUnitPrefixes() const;
    datamodel::DataDefinition::Units& getUnits();
    const datamodel::DataDefinition::Units& getUnits() const;
    datamodel::DataDefinition::DataTypes& getDataTypes();
    const datamodel::DataDefinition::DataTypes& getDataTypes() const;
    datamodel::DataDefinition::EnumTypes& getEnumTypes();
    const datamodel::DataDefinition::EnumTypes& getEnumTypes() const;
    datamodel::DataDefinition::StructTypes& getStructTypes();
    const datamodel::DataDefinition::StructTypes& getStructTypes() const;
    datamodel::DataDefinition::StreamMetaTypes& getStreamMetaTypes();
    const datamodel::DataDefinition::StreamMetaTypes& getStreamMetaTypes() const;
    datamodel::DataDefinition::Streams& getStreams();
    const datamodel::DataDefinition::Streams& getStreams() const;

    TypeOfType getTypeOfType(const std::string& name) const;
    TypeOfUnit getTypeOfUnit(const std::string& name) const;
    bool isTypeNameInUse(const std::string& name) const;
    bool isUnitNameInUse(const std::string& name) const;

    /// Access to the elements of that struct type; invalid when there is none.
    StructTypeAccess getStructTypeAccess(const std::string& struct_type_name) const;

    /// Checks every unit, data, enumeration and struct type, stream meta type
    /// and stream that is not valid yet (all of them with force). Nothing
    /// happens while the model is pristine.
    void validate(bool force = false);
    /// False for `invalid` and whenever there is an error; otherwise whether
    /// the definition's level is at least the requested one. A pristine model
    /// is valid; no model, or a model without service, has level 0.
    bool isValid(ValidationLevel level = ValidationLevel::valid) const;
    /// Every current problem: errors first, each severity in the order the
    /// problems were found.
    std::vector<Problem> getValidationProtocol() const;

    /// With an empty name: creates the missing type information of the data
    /// types (kind 1), enumeration types (2), struct types (3) or all (none),
    /// and with force recomputes the existing ones. With a name: that struct
    /// type or, failing that, enumeration type; anything else throws Error
    /// "The type does not exists". Struct types are laid out inner types
    /// first. Layout errors propagate.
    void recalculatePositions(const std::string& type_name = {},
                              TypeOfType kind = TypeOfType::none,
                              bool force = false);

    // Merging. Each item is added after what it depends on, taken from the
    // source (data types also from the predefined ones). Equal items already
    // present are skipped without any event; a different item under a taken
    // name throws. What was merged before a failure stays.
    void add(const DataDefinition& source);
    void add(const datamodel::BaseUnit& base_unit, const DataDefinition& source);
    void add(const datamodel::UnitPrefix& unit_prefix, const DataDefinition& source);
    void add(const datamodel::Unit& unit, const DataDefinition& source);
    void add(const datamodel::DataType& data_type, const DataDefinition& source);
    void add(const datamodel::EnumType& enum_type, const DataDefinition& source);
    void add(const datamodel::StructType& struct_type, const DataDefinition& source);
    void add(const datamodel::StreamMetaType& stream_meta_type, const DataDefinition& source);
    void add(const datamodel::Stream& stream, const DataDefinition& source);

    /// True when the source's unit or base unit of that name was merged.
    static bool addUnitByName(const std::string& unit_name,
                              const DataDefinition& source,
                              DataDefinition& target);
    /// True when the source's data, enumeration or struct type of that name,
    /// or the predefined data type of that name, was merged.
    static bool addTypeByName(const std::string& type_name,
                              const DataDefinition& source,
                              DataDefinition& target);
    /// True when the source's struct type or stream meta type was merged.
    static bool addStreamTypeByName(const std::string& type_name,
                                    const DataDefinition& source,
                                    DataDefinition& target);

    // Reactions to the model's events.
    void modelChanged(datamodel::ModelEventCode event,
                      datamodel::Header& header,
                      const std::string& info) override;
    void modelChanged(datamodel::ModelEventCode event,
                      datamodel::BaseUnit& base_unit,
                      const std::string& info) override;
    void modelChanged(datamodel::ModelEventCode event,
                      datamodel::UnitPrefix& unit_prefix,
                      const std::string& info) override;
    void modelChanged(datamodel::ModelEventCode event,
                      datamodel::Unit& unit,
                      const std::string& info) override;
    void modelChanged(datamodel::ModelEventCode event,
                      datamodel::DataType& data_type,
                      const std::string& info) override;
    void modelChanged(datamodel::ModelEventCode event,
                      datamodel::EnumType& enum_type,
                      const std::string& info) override;
    void modelChanged(datamodel::ModelEventCode event,
                      datamodel::StructType& struct_type,
                      const std::string& info) override;
    void modelChanged(datamodel::ModelEventCode event,
                      datamodel::StreamMetaType& stream_meta_type,
                      const std::string& info) override;
    void modelChanged(datamodel::ModelEventCode event,
                      datamodel::Stream& stream,
                      const std::string& info) override;

private:
    class MergeScope;
    class Propagation;

    void attachToModel();
    void detachFromModel();
    ValidationServiceInfo* service() const;

    template <typename Item>
    void validateItem(Item& item, bool force);
    template <typename Item>
    void resetValidation(Item& item);
    template <typename Item>
    void registerNewState(Item& item);

    /// All struct types in dependency order, and whether each is acyclic (see
    /// inDependencyOrder).
    struct StructOrder {
        std::vector<std::shared_ptr<datamodel::StructType>> types;
        std::vector<bool> acyclic;
    };
    StructOrder structOrder() const;
    /// validate, with the struct types' order when it is known already.
    void validateAll(bool force, const StructOrder* order);
    /// Lays out everything of the kind; tolerant layouts swallow layout errors
    /// so that validation, not the layout, reports a faulty description. The
    /// struct types' order is taken when given.
    void recalculateAll(TypeOfType kind, bool force, bool tolerant, const StructOrder* order = nullptr);
    void layoutDataType(datamodel::DataType& data_type, bool force);
    void layoutEnumType(datamodel::EnumType& enum_type, bool force);
    void layoutStructType(datamodel::StructType& struct_type, TypeInfo::UpdateMode mode, bool tolerant);
    /// The struct types of the names (all when null), each after the struct
    /// types its elements use; cycles are cut where they close. With
    /// `acyclic`, also whether each of them, in the same order, uses only
    /// struct types that come before it and are acyclic themselves.
    std::vector<std::shared_ptr<datamodel::StructType>> inDependencyOrder(
        const std::vector<std::string>* names, std::vector<bool>* acyclic = nullptr) const;
    /// The struct type that an element of that type name uses, or empty.
    std::shared_ptr<datamodel::StructType> usedStructType(const std::string& type_name) const;
    /// Resets every type that depends on the seeds, then checks and lays out
    /// those types and the extra ones: enumeration types first, then struct
    /// types inner before outer.
    void refresh(const std::vector<std::pair<std::string, TypeOfType>>& seeds,
                 std::vector<std::string> extra_enums,
                 std::vector<std::string> extra_structs);

    void structElementAppended(datamodel::StructType& struct_type);

    bool isMerged(char kind, const std::string& name) const;
    void markMerged(char kind, const std::string& name);

    std::shared_ptr<datamodel::DataDefinition> _model;
    Version _current_version;
    std::unordered_set<std::string> _stream_meta_types_being_added;
    std::unordered_set<std::string> _struct_types_being_added;
    /// What one merge has already added, so shared dependencies are merged
    /// once; empty between merges.
    std::unordered_set<std::string> _merged;
    int _merge_depth = 0;
};

} // namespace dd
} // namespace ddl

#endif // DDL_DD_DATA_DEFINITION_H
