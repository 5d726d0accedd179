/*
 * Implements DataType, a named type with a bit size, array size, unit, limits and default
 * alignment. Its setters store a value and announce it through the item_events.h helpers, first to
 * the item's own watchers and then to the map that holds it. A type is built either from its
 * fields or by parsing an ordered list of texts. Copies and moves rebuild the watcher subjects
 * empty and carry only the fields. Equality looks at a subset of those fields.
 */
#include <ddl/dd/datamodel/data_type.h>

#include <ddl/dd/datamodel/detail/item_events.h>
#include <ddl/dd/dd_error.h>

#include <utility>

namespace ddl {
namespace dd {
namespace datamodel {

namespace {

/// An empty array size holds 0; a data type with 0 or 1 values is the same
/// scalar, so both count as 1 when data types are compared.
size_t comparableArraySize(const OptionalSize& array_size)
{
    const size_t value = array_size.getValue();
    return value == 0 ? 1 : value;
}

} // namespace

// Fields are stored directly, not through the setters, so building a type this way announces
// nothing.
DataType::DataType(const std::string& name,
                   size_t bit_size,
                   const std::string& description,
                   OptionalSize array_size,
                   const std::string& unit_name,
                   const std::string& min,
                   const std::string& max,
                   OptionalSize default_alignment)
    : TypeBase(name),
      m_bit_size(bit_size),
      m_description(description),
      m_array_size(array_size),
      m_unit_name(unit_name),
      m_min(min),
      m_max(max),
      m_default_alignment(default_alignment)
{
}

DataType::DataType(const std::vector<std::string>& args)
{
    // With fewer than two texts there is no bit size to read, so construction fails before any
    // field is set.
    if (args.size() < 2) {
        throw Error("DataType::DataType", "to view arguments");
    }
    // Calls TypeBase::setName, not the override, so no holding map is asked about the rename and
    // nothing is announced.
    TypeBase::setName(args[0]);
    // The later fields go through their setters, which compare against the member defaults. A bit
    // size text "0" matches the initial m_bit_size of 0 and announces nothing, while "8" stores 8
    // and announces bit_size.
    setBitSize(std::stoul(args[1], nullptr, 10));
    if (args.size() > 2) {
        setDescription(args[2]);
    }
    if (args.size() > 3) {
        setArraySize(OptionalSize(std::stoul(args[3], nullptr, 10)));
    }
    if (args.size() > 4) {
        setUnitName(args[4]);
    }
    if (args.size() > 5) {
        setMin(args[5]);
    }
    if (args.size() > 6) {
        setMax(args[6]);
    }
    if (args.size() > 7) {
        // There is no setter for the default alignment, so the member is written directly from the
        // parsed eighth text.
        m_default_alignment = OptionalSize(toAlignment(args[7], 255));
    }
}

DataType::DataType(const DataType& other)
    : TypeBase(other),
      utility::ModelSubjectUtility<DataType, ModelEventCode>(),
      utility::ModelSubjectUtility<DataType, utility::TypeAccessMapEventCode>(),
      InfoMap(),
      m_bit_size(other.m_bit_size),
      m_description(other.m_description),
      m_array_size(other.m_array_size),
      m_unit_name(other.m_unit_name),
      m_min(other.m_min),
      m_max(other.m_max),
      m_default_alignment(other.m_default_alignment)
{
}

// The moved-from type keeps its watchers, bit size, array size and alignment; only its name and
// its texts are moved out.
DataType::DataType(DataType&& other)
    : TypeBase(std::move(other)),
      utility::ModelSubjectUtility<DataType, ModelEventCode>(),
      utility::ModelSubjectUtility<DataType, utility::TypeAccessMapEventCode>(),
      InfoMap(),
      m_bit_size(other.m_bit_size),
      m_description(std::move(other.m_description)),
      m_array_size(other.m_array_size),
      m_unit_name(std::move(other.m_unit_name)),
      m_min(std::move(other.m_min)),
      m_max(std::move(other.m_max)),
      m_default_alignment(other.m_default_alignment)
{
}

DataType::~DataType() = default;

TypeOfType DataType::getTypeOfType() const
{
    return TypeOfType::data_type;
}

void DataType::setName(const std::string& name)
{
    // The holding map may refuse the new name, and a refused rename leaves m_name as it was.
    detail::renameInMap(*this, m_name, name);
}

size_t DataType::getBitSize() const
{
    return m_bit_size;
}

void DataType::setBitSize(size_t bit_size)
{
    // An equal bit size returns without storing or announcing anything.
    detail::setIfChanged(*this, m_bit_size, bit_size, "bit_size");
}

const std::string& DataType::getDescription() const
{
    return m_description;
}

void DataType::setDescription(const std::string& description)
{
    detail::setIfChanged(*this, m_description, description, "description");
}

OptionalSize DataType::getArraySize() const
{
    return m_array_size;
}

void DataType::setArraySize(OptionalSize array_size)
{
    if (array_size.isValid()) {
        m_array_size = array_size;
        detail::announceAttribute(*this, "array_size");
    }
}

const std::string& DataType::getUnitName() const
{
    return m_unit_name;
}

void DataType::setUnitName(const std::string& unit_name)
{
    detail::setIfChanged(*this, m_unit_name, unit_name, "unit_name");
}

const std::string& DataType::getMin() const
{
    return m_min;
}

void DataType::setMin(const std::string& min)
{
    detail::setIfChanged(*this, m_min, min, "min");
}

const std::string& DataType::getMax() const
{
    return m_max;
}

void DataType::setMax(const std::string& max)
{
    detail::setIfChanged(*this, m_max, max, "max");
}

const OptionalSize& DataType::getDefaultAlignment() const
{
    return m_default_alignment;
}

bool DataType::operator==(const DataType& other) const
{
    // For example, two types named tUInt8 with 8 bits and the same unit are equal when one has no
    // array size and the other has array size 1. They stay equal even when their min, max or
    // description differ.
    return getName() == other.getName() && m_bit_size == other.m_bit_size &&
           comparableArraySize(m_array_size) == comparableArraySize(other.m_array_size) &&
           m_unit_name == other.m_unit_name;
}

bool DataType::operator!=(const DataType& other) const
{
    return !(*this == other);
}

} // namespace datamodel
} // namespace dd
} // namespace ddl
