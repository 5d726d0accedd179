#ifndef DDL_DD_DATAMODEL_DATA_TYPE_H
#define DDL_DD_DATAMODEL_DATA_TYPE_H

#include <ddl/dd/datamodel/info_map.h>
#include <ddl/dd/datamodel/model_event_code.h>
#include <ddl/dd/datamodel/type_base.h>
#include <ddl/dd/alignment.h>
#include <ddl/dd/optional_size.h>
#include <ddl/dd/utility/model_subject_utility.h>
#include <ddl/dd/utility/type_access_map_event_code.h>

#include <cstddef>
#include <string>
#include <vector>

namespace ddl {
namespace dd {
namespace datamodel {

/// A scalar data type: bit size, unit and limits. Every setter announces the
/// changed attribute to the item's watchers (model code 0) and then to the map
/// that holds it (map code 2).
class DataType : public TypeBase,
                 public utility::ModelSubjectUtility<DataType, ModelEventCode>,
                 public utility::ModelSubjectUtility<DataType, utility::TypeAccessMapEventCode>,
                 public InfoMap {
public:
    DataType(const std::string& name,
             size_t bit_size,
             const std::string& description = {},
             OptionalSize array_size = {},
             const std::string& unit_name = {},
             const std::string& min = {},
             const std::string& max = {},
             OptionalSize default_alignment = {});
    /// Texts in the order name, bit size, description, array size, unit name,
    /// min, max, default alignment. At least two are needed ("to view
    /// arguments"); the bit size and the array size are read with std::stoul,
    /// whose exceptions pass through.
    explicit DataType(const std::vector<std::string>& args);
    /// Copies carry no watchers and no side information.
    DataType(const DataType& other);
    DataType(DataType&& other);
    /// Assignment would bypass the announcements (and a holding map's name
    /// bookkeeping), so items are replaced through their containers instead.
    DataType& operator=(const DataType&) = delete;
    DataType& operator=(DataType&&) = delete;
    ~DataType() override;

    TypeOfType getTypeOfType() const override;
    void setName(const std::string& name) override;

    size_t getBitSize() const;
    void setBitSize(size_t bit_size);
    const std::string& getDescription() const;
    void setDescription(const std::string& description);
    OptionalSize getArraySize() const;
    /// An empty optional changes nothing; a set one is stored and announced
    /// even when it equals the held value.
    void setArraySize(OptionalSize array_size);
    const std::string& getUnitName() const;
    void setUnitName(const std::string& unit_name);
    const std::string& getMin() const;
    void setMin(const std::string& min);
    const std::string& getMax() const;
    void setMax(const std::string& max);
    const OptionalSize& getDefaultAlignment() const;

    /// Name, bit size, array size (empty, 0 and 1 alike) and unit name count;
    /// description, limits and default alignment do not.
    bool operator==(const DataType& other) const;
    bool operator!=(const DataType& other) const;

private:
    size_t m_bit_size = 0;
    std::string m_description;
    OptionalSize m_array_size;
    std::string m_unit_name;
    std::string m_min;
    std::string m_max;
    OptionalSize m_default_alignment;
};

} // namespace datamodel
} // namespace dd
} // namespace ddl

#endif // DDL_DD_DATAMODEL_DATA_TYPE_H
