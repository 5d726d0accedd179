/*
 * Builds the process-wide table of predefined data types once and answers lookups by exact name.
 * Each of the twelve C types is added twice by addPair, as two separate DataType objects: one
 * named with its C name, one with its legacy name. Each entry lists the other name as its alias.
 * An unknown name gives an empty result rather than an error.
 */
#include <ddl/dd/predefined_data_types.h>

namespace ddl {

const PredefinedDataTypes& PredefinedDataTypes::getInstance()
{
    // A function-local static is built on the first call only, and the language makes that first
    // construction thread-safe; later calls return the same object.
    static const PredefinedDataTypes instance;
    return instance;
}

PredefinedDataTypes::PredefinedDataTypes()
{
    addPair<bool>("bool", "tBool");
    addPair<char>("char", "tChar");
    // The one-byte integer types use unsigned char and signed char, which are distinct from plain
    // char. So "uint8_t" gets 8 bits and the limits "0" and "255".
    addPair<unsigned char>("uint8_t", "tUInt8");
    addPair<signed char>("int8_t", "tInt8");
    addPair<unsigned short>("uint16_t", "tUInt16");
    addPair<short>("int16_t", "tInt16");
    addPair<unsigned int>("uint32_t", "tUInt32");
    addPair<int>("int32_t", "tInt32");
    addPair<unsigned long long>("uint64_t", "tUInt64");
    addPair<long long>("int64_t", "tInt64");
    addPair<float>("float", "tFloat32");
    addPair<double>("double", "tFloat64");
}

template <typename T>
void PredefinedDataTypes::addPair(const std::string& c_name, const std::string& legacy_name)
{
    // Each object carries the name it is stored under, so a lookup of "tInt32" returns a type
    // named "tInt32" whose alias list holds "int32_t". emplace keeps an existing key, but all 24
    // names differ.
    m_types.emplace(c_name, Entry{std::make_shared<const ddl::DataType<T>>(c_name), {legacy_name}});
    m_types.emplace(legacy_name,
                    Entry{std::make_shared<const ddl::DataType<T>>(legacy_name), {c_name}});
}

std::shared_ptr<const dd::datamodel::DataType>
PredefinedDataTypes::getPredefinedType(const std::string& name) const
{
    const auto found = m_types.find(name);
    return found == m_types.end() ? nullptr : found->second.data_type;
}

dd::OptionalSize PredefinedDataTypes::getDefaultAlignment(const std::string& name) const
{
    const auto found = m_types.find(name);
    return found == m_types.end() ? dd::OptionalSize() : found->second.data_type->getDefaultAlignment();
}

std::vector<std::string> PredefinedDataTypes::getAliases(const std::string& name) const
{
    const auto found = m_types.find(name);
    return found == m_types.end() ? std::vector<std::string>() : found->second.aliases;
}

std::vector<std::shared_ptr<const dd::datamodel::DataType>>
PredefinedDataTypes::getPredefinedTypes() const
{
    std::vector<std::shared_ptr<const dd::datamodel::DataType>> types;
    // Reserves space for all 24 entries; the order follows the unordered map and is unspecified.
    types.reserve(m_types.size());
    for (const auto& entry : m_types) {
        types.push_back(entry.second.data_type);
    }
    return types;
}

} // namespace ddl
