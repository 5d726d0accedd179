/*
 * Helpers for layout tests that build a DataDefinition in code. El describes one struct element
 * fluently and converts to a StructType::Element. addPredefined and addStruct fill the model, and
 * layOut attaches and updates the TypeInfo of a struct. element and info then read back one
 * element and the ElementTypeInfo the layout left on it, so layOut must run before info is called.
 * A PrintTo overload lets GoogleTest print optional sizes in assertion failures.
 */
#ifndef TESTS_DDL_DD_LAYOUT_TEST_MODEL_H
#define TESTS_DDL_DD_LAYOUT_TEST_MODEL_H

// Builds small data definitions in code for the layout and element access
// tests, and lays them out without the validated definition.

#include <ddl/dd/datamodel/data_definition.h>
#include <ddl/dd/predefined_data_types.h>
#include <ddl/dd/element_type_info.h>
#include <ddl/dd/type_info.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace ddl {
namespace dd {
namespace utility {
// Readable failure messages for optional sizes.
inline void PrintTo(const Optional<size_t>& value, std::ostream* out)
{
    // GoogleTest uses this overload when printing an optional size in a failure message; an
    // invalid value has nothing to show, so it prints as unset.
    if (value.isValid()) {
        *out << value.getValue();
    }
    else {
        *out << "unset";
    }
}
} // namespace utility
} // namespace dd
} // namespace ddl

namespace layout_test {

using ddl::dd::ArraySize;
using ddl::dd::ElementTypeInfo;
using ddl::dd::OptionalSize;
using ddl::dd::TypeInfo;
using ddl::dd::Version;
using ddl::dd::datamodel::DataDefinition;
using ddl::dd::datamodel::DataType;
using ddl::dd::datamodel::StructType;
using Element = StructType::Element;

/// One element, described fluently: El("a", "uint8_t").bytePos(0).array(3).
class El {
public:
    // Only the name and type are required; every setter returns *this so calls chain, and a later
    // call to the same setter overwrites the earlier value.
    El(std::string name, std::string type_name)
        : m_name(std::move(name)), m_type_name(std::move(type_name))
    {
    }
    El& align(size_t alignment)
    {
        m_alignment = alignment;
        return *this;
    }
    El& bytePos(size_t byte_pos)
    {
        m_byte_pos = byte_pos;
        return *this;
    }
    El& bitPos(size_t bit_pos)
    {
        m_bit_pos = bit_pos;
        return *this;
    }
    El& numBits(size_t num_bits)
    {
        m_num_bits = num_bits;
        return *this;
    }
    El& array(size_t count)
    {
        m_array_size = ArraySize(count);
        return *this;
    }
    El& dynamicArray(const std::string& count_element)
    {
        m_array_size = ArraySize(count_element);
        return *this;
    }
    // Each conversion builds a fresh Element with little-endian byte order. Positions and bit
    // count that were never set stay unset, and the array size is whatever array or dynamicArray
    // set last, or a default ArraySize.
    operator Element() const
    {
        return Element(m_name, m_type_name, StructType::DeserializedInfo(m_alignment),
                       StructType::SerializedInfo(m_byte_pos, ddl::dd::ByteOrder::little_endian,
                                                  m_bit_pos, m_num_bits),
                       m_array_size);
    }

private:
    std::string m_name;
    std::string m_type_name;
    // Passed to DeserializedInfo unchanged unless align is called.
    size_t m_alignment = 255;
    OptionalSize m_byte_pos;
    OptionalSize m_bit_pos;
    OptionalSize m_num_bits;
    ArraySize m_array_size;
};

/// Adds copies of predefined data types to the model.
inline void addPredefined(DataDefinition& model, const std::vector<std::string>& names)
{
    for (const auto& name : names) {
        // Each name must be one the predefined table knows, because the looked-up type is
        // dereferenced and a copy of it is added to the model's data types.
        model.getDataTypes().add(*ddl::PredefinedDataTypes::getInstance().getPredefinedType(name));
    }
}

// Registers a struct with version "1", an empty fourth argument, the given alignment (unset by
// default) and language version 4.1 by default; the El list is converted in order, so the struct's
// elements keep the order given.
inline void addStruct(DataDefinition& model,
                      const std::string& name,
                      const std::vector<El>& elements,
                      OptionalSize alignment = {},
                      const Version& language_version = Version::version_4_1)
{
    std::vector<Element> list;
    for (const auto& element : elements) {
        list.push_back(element);
    }
    model.getStructTypes().add(StructType(name, "1", alignment, "", language_version, list));
}

/// The struct type's layout information, registered when missing, updated
/// with the given mode.
inline const TypeInfo& layOut(DataDefinition& model,
                              const std::string& name,
                              TypeInfo::UpdateMode mode = TypeInfo::all_elements)
{
    auto struct_type = model.getStructTypes().access(name);
    TypeInfo* info = struct_type->getInfo<TypeInfo>();
    // The first call creates the TypeInfo and hands it to the struct; later calls reuse the
    // attached object, so a reference returned earlier shows the latest update.
    if (info == nullptr) {
        auto created = std::make_shared<TypeInfo>();
        info = created.get();
        struct_type->setInfo(created);
    }
    // The update runs on every call, including the first, with the mode the caller chose.
    info->update(*struct_type, model, mode);
    return *info;
}

inline std::shared_ptr<const Element> element(const DataDefinition& model,
                                              const std::string& struct_name,
                                              const std::string& element_name)
{
    // Used by info below; looks up the struct and then the element by name.
    return model.getStructTypes().get(struct_name)->getElements().get(element_name);
}

/// The element's layout information; fails the test when it has none.
inline const ElementTypeInfo& info(const DataDefinition& model,
                                   const std::string& struct_name,
                                   const std::string& element_name)
{
    const ElementTypeInfo* found =
        ddl::dd::getElementTypeInfo(*element(model, struct_name, element_name));
    // Throwing turns missing layout information into a test error that names the element, instead
    // of a null dereference.
    if (found == nullptr) {
        throw std::runtime_error("no layout information on " + element_name);
    }
    return *found;
}

} // namespace layout_test

#endif // TESTS_DDL_DD_LAYOUT_TEST_MODEL_H
