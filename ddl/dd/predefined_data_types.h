#ifndef DDL_DD_PREDEFINED_DATA_TYPES_H
#define DDL_DD_PREDEFINED_DATA_TYPES_H

#include <ddl/dd/datamodel/data_type.h>
#include <ddl/dd/optional_size.h>

#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace ddl {

/// A ready-made data type for the C type T: bit size and default alignment
/// from T's size, array size 1, and for the fixed-width integer types the
/// limits of T as decimal texts.
template <typename T>
class DataType : public dd::datamodel::DataType {
public:
    explicit DataType(const std::string& name)
        : dd::datamodel::DataType(name,
                                  sizeof(T) * 8,
                                  "Predefined DataType for " + name,
                                  dd::OptionalSize(1),
                                  std::string(),
                                  limitText(std::numeric_limits<T>::lowest()),
                                  limitText(std::numeric_limits<T>::max()),
                                  dd::OptionalSize(sizeof(T)))
    {
    }

private:
    // bool and char are integral but are no fixed-width integer types; they
    // have no limits, and neither have the floating-point types.
    static constexpr bool has_limits = std::is_integral<T>::value &&
                                       !std::is_same<T, bool>::value &&
                                       !std::is_same<T, char>::value;

    static std::string limitText(T value)
    {
        if constexpr (!has_limits) {
            (void)value;
            return std::string();
        }
        // Widened, so that the one-byte types are written as numbers.
        else if constexpr (std::is_signed<T>::value) {
            return std::to_string(static_cast<long long>(value));
        }
        else {
            return std::to_string(static_cast<unsigned long long>(value));
        }
    }
};

/// The process-wide table of the predefined data types: twelve C types, each
/// under its C name ("int32_t") and its legacy name ("tInt32") as two separate
/// objects. Built on first use, read-only afterwards; names are matched
/// exactly.
class PredefinedDataTypes {
public:
    static const PredefinedDataTypes& getInstance();

    /// Empty when the name is not predefined.
    std::shared_ptr<const dd::datamodel::DataType> getPredefinedType(const std::string& name) const;
    /// The type's default alignment (its byte size); empty when the name is not
    /// predefined.
    dd::OptionalSize getDefaultAlignment(const std::string& name) const;
    /// The other name of the same C type; empty when the name is not
    /// predefined.
    std::vector<std::string> getAliases(const std::string& name) const;
    /// All 24 objects, in no particular order.
    std::vector<std::shared_ptr<const dd::datamodel::DataType>> getPredefinedTypes() const;

    PredefinedDataTypes(const PredefinedDataTypes&) = delete;
    PredefinedDataTypes& operator=(const PredefinedDataTypes&) = delete;

private:
    PredefinedDataTypes();
    template <typename T>
    void addPair(const std::string& c_name, const std::string& legacy_name);

    struct Entry {
        std::shared_ptr<const dd::datamodel::DataType> data_type;
        std::vector<std::string> aliases;
    };
    std::unordered_map<std::string, Entry> m_types;
};

} // namespace ddl

#endif // DDL_DD_PREDEFINED_DATA_TYPES_H
