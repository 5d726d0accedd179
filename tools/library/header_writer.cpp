/*
 * Writes a C header for a data description. Writer::run first selects the types: every type, or
 * one struct with every type it depends on, structs ordered after the structs they contain. It
 * then checks the selected data types and emits the guard and prelude, typedefs, enums and packed
 * structs. Each struct spells its byte layout out with explicit padding arrays and an alignment
 * attribute. Any failed check throws HeaderError, and array layouts the header cannot match become
 * warnings. writeHeader runs one Writer, and includeGuardFor derives a guard name from a path.
 */
#include <tools/library/header_writer.h>

#include <tools/library/c_names.h>

#include <ddl/dd/element_type_info.h>
#include <ddl/dd/type_info.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

namespace tools {
namespace velkan {
namespace {

namespace dm = ddl::dd::datamodel;
using ddl::dd::TypeOfType;

/// The C type of each predefined data type, under both of its names.
const std::map<std::string, std::string>& predefinedCTypes()
{
    // Each C type appears under both names, so a lookup by either name tells whether a data type
    // is predefined and which C type it maps to.
    static const std::map<std::string, std::string> types = {
        {"bool", "bool"},         {"tBool", "bool"},       {"char", "char"},       {"tChar", "char"},
        {"uint8_t", "uint8_t"},   {"tUInt8", "uint8_t"},   {"int8_t", "int8_t"},   {"tInt8", "int8_t"},
        {"uint16_t", "uint16_t"}, {"tUInt16", "uint16_t"}, {"int16_t", "int16_t"}, {"tInt16", "int16_t"},
        {"uint32_t", "uint32_t"}, {"tUInt32", "uint32_t"}, {"int32_t", "int32_t"}, {"tInt32", "int32_t"},
        {"uint64_t", "uint64_t"}, {"tUInt64", "uint64_t"}, {"int64_t", "int64_t"}, {"tInt64", "int64_t"},
        {"float", "float"},       {"tFloat32", "float"},   {"double", "double"},   {"tFloat64", "double"}};
    return types;
}

size_t predefinedBits(const std::string& c_type)
{
    if (c_type == "bool" || c_type == "char") {
        return 8;
    }
    if (c_type == "float") {
        return 32;
    }
    if (c_type == "double") {
        return 64;
    }
    // Only called with values of predefinedCTypes; each value not handled above contains digits,
    // so the number after the first digit is the width. Example: "uint16_t" gives 16 and "int8_t"
    // gives 8.
    return std::strtoul(c_type.c_str() + c_type.find_first_of("0123456789"), nullptr, 10);
}

/// A C declaration split around the declared name: "uint8_t x[3]" is
/// {"uint8_t", "[3]"}.
struct CType {
    std::string base;
    std::string suffix;
};

/// An integer literal of C: optional sign, decimal or hexadecimal digits.
bool isIntegerLiteral(const std::string& text)
{
    // Examples: "-0x1F" and "42" are accepted. "+" and "" are rejected because no digit follows.
    // "0x" fails the hex test (its size must exceed index + 2), so 'x' is then rejected as a
    // non-digit.
    size_t index = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    const bool hex =
        text.size() > index + 2 && text[index] == '0' && (text[index + 1] == 'x' || text[index + 1] == 'X');
    index += hex ? 2 : 0;
    if (index >= text.size()) {
        return false;
    }
    for (; index < text.size(); ++index) {
        const char c = text[index];
        const bool digit = c >= '0' && c <= '9';
        const bool hex_digit = hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
        if (!digit && !hex_digit) {
            return false;
        }
    }
    return true;
}

/// The literal as C writes it: values beyond the signed 64-bit range get
/// an unsigned suffix, so no compiler warns that it became unsigned.
std::string enumLiteral(const std::string& text)
{
    // Precondition: `text` is non-empty and has passed isIntegerLiteral, as writeEnums ensures.
    // Negative literals already fit a signed type and stay as they are.
    if (text[0] == '-') {
        return text;
    }
    // errno is reset so that ERANGE can only come from this call. Base 0 accepts the "0x" prefix.
    // Example: "18446744073709551615" exceeds the signed maximum and becomes "...ULL", while
    // "9223372036854775807" stays unchanged; an overflowing literal also gets the suffix.
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str() + (text[0] == '+' ? 1 : 0), nullptr, 0);
    return value > 9223372036854775807ULL || errno == ERANGE ? text + "ULL" : text;
}

// Single-use: select fills the selection sets that every later step reads, so run is meant to be
// called once per Writer.
class Writer {
public:
    Writer(const ddl::dd::DataDefinition& definition, const HeaderOptions& options)
        : m_model(*definition.getModel()), m_options(options)
    {
    }

    /// What the header cannot give as the description lays it out.
    const std::vector<std::string>& warnings() const { return m_warnings; }

    std::string run()
    {
        // Selection comes first because checkDataTypes and every writer read only the selected
        // names. Typedefs are written before the structs that declare members through them.
        select();
        checkDataTypes();
        std::ostringstream out;
        writeStart(out);
        writeDataTypes(out);
        writeEnums(out);
        writeStructs(out);
        out << "#endif /* " << m_options.include_guard << " */\n";
        return out.str();
    }

private:
    // Every check throws, so one problem aborts the whole header; run's local stream is discarded
    // and no partial text is returned.
    [[noreturn]] static void fail(const std::string& text) { throw HeaderError(text); }

    static void checkName(const std::string& name, const std::string& what)
    {
        const std::string problem = cNameProblem(name);
        if (!problem.empty()) {
            fail(what + " " + problem);
        }
    }

    // --- which types go into the header ---------------------------------

    void select()
    {
        // Without a struct name, every data type, enum and struct is selected. The struct
        // recursion still orders structs after those they contain.
        if (m_options.struct_name.empty()) {
            for (const auto& entry : m_model.getDataTypes()) {
                m_data_types.insert(entry.first);
            }
            for (const auto& entry : m_model.getEnumTypes()) {
                selectEnum(entry.first);
            }
            for (const auto& entry : m_model.getStructTypes()) {
                selectStruct(entry.first);
            }
            return;
        }
        // A requested struct that is absent fails here; otherwise only it and the types reachable
        // from its elements are written.
        if (!m_model.getStructTypes().get(m_options.struct_name)) {
            fail("struct '" + m_options.struct_name + "' is not in the description");
        }
        selectStruct(m_options.struct_name);
    }

    void selectEnum(const std::string& name)
    {
        // A repeated enum is skipped, so m_enum_order holds each enum once in first-use order.
        // Selecting its data type makes checkDataTypes verify that type too.
        if (!m_enums.insert(name).second) {
            return;
        }
        m_enum_order.push_back(name);
        m_data_types.insert(m_model.getEnumTypes().get(name)->getDataTypeName());
    }

    /// Struct types after the struct types their elements use.
    void selectStruct(const std::string& name)
    {
        // Depth-first: m_structs_done prevents writing a struct twice, and m_structs_visiting
        // catches a cycle. Example: A holding B while B holds A reaches A again while it is still
        // being visited, and fails.
        if (m_structs_done.count(name) > 0) {
            return;
        }
        if (!m_structs_visiting.insert(name).second) {
            fail("struct '" + name + "' contains itself");
        }
        const auto struct_type = m_model.getStructTypes().get(name);
        for (const auto& element : struct_type->getElements()) {
            const std::string& type_name = element->getTypeName();
            switch (m_model.getTypeOfType(type_name)) {
            case TypeOfType::data_type:
                m_data_types.insert(type_name);
                break;
            case TypeOfType::enum_type:
                selectEnum(type_name);
                break;
            case TypeOfType::struct_type:
                selectStruct(type_name);
                break;
            default:
                fail("element '" + element->getName() + "' of struct '" + name + "' has the unknown type '" +
                     type_name + "'");
            }
        }
        m_structs_visiting.erase(name);
        m_structs_done.insert(name);
        // Appended only after all its element types, so each struct is written after every struct
        // it contains.
        m_struct_order.push_back(name);
    }

    // --- C types ------------------------------------------------------------

    void checkDataTypes()
    {
        for (const std::string& name : m_data_types) {
            const auto data_type = m_model.getDataTypes().get(name);
            const auto predefined = predefinedCTypes().find(name);
            if (predefined != predefinedCTypes().end()) {
                // A predefined name may be missing from the description, but if it is defined its
                // bit size must match the C type: a 12-bit "tUInt16" fails. Any other selected
                // data type must exist and be a valid C name.
                if (data_type && data_type->getBitSize() != predefinedBits(predefined->second)) {
                    fail("data type '" + name + "' has " + std::to_string(data_type->getBitSize()) +
                         " bits, but the C type " + predefined->second + " has " +
                         std::to_string(predefinedBits(predefined->second)));
                }
                continue;
            }
            if (!data_type) {
                fail("data type '" + name + "' is not in the description");
            }
            checkName(name, "data type");
        }
    }

    /// The integer (or byte array) of the data type's size, signed when its
    /// minimum is negative.
    CType underlyingCType(const std::string& data_type_name) const
    {
        const auto predefined = predefinedCTypes().find(data_type_name);
        if (predefined != predefinedCTypes().end()) {
            return {predefined->second, {}};
        }
        const auto data_type = m_model.getDataTypes().get(data_type_name);
        // Bits round up to whole bytes: 12 bits gives 2 bytes and "uint16_t", while 24 bits gives
        // 3 bytes, which no integer fits, and "uint8_t[3]". A minimum starting with '-' selects
        // the signed integer.
        const size_t bytes = (data_type->getBitSize() + 7) / 8;
        const bool is_signed = !data_type->getMin().empty() && data_type->getMin()[0] == '-';
        if (bytes == 1 || bytes == 2 || bytes == 4 || bytes == 8) {
            return {(is_signed ? "int" : "uint") + std::to_string(bytes * 8) + "_t", {}};
        }
        return {"uint8_t", "[" + std::to_string(bytes) + "]"};
    }

    /// How an element of that data type is declared: through the typedef,
    /// unless a member of the same struct carries the typedef's name (C++
    /// refuses a member that changes the meaning of a name used in its class).
    CType dataTypeCType(const std::string& name, const std::unordered_set<std::string>& member_names) const
    {
        const auto predefined = predefinedCTypes().find(name);
        if (predefined != predefinedCTypes().end()) {
            return {predefined->second, {}};
        }
        // Example: in a struct with a member named "speed_t", an element of data type speed_t is
        // declared through speed_t's underlying C type rather than the name "speed_t".
        return member_names.count(name) > 0 ? underlyingCType(name) : CType{name, {}};
    }

    // --- sections -------------------------------------------------------------

    void writeStart(std::ostream& out) const
    {
        out << "/* Generated by velkan from " << m_options.source_name
            << ". Changes are lost when it is generated again. */\n"
            << "#ifndef " << m_options.include_guard << "\n"
            << "#define " << m_options.include_guard << "\n\n"
            << "#include <stdint.h>\n"
            << "#include <stdbool.h>\n\n"
            << "#ifndef VELKAN_ALIGNED\n"
            << "#if defined(_MSC_VER)\n"
            << "#define VELKAN_ALIGNED(n) __declspec(align(n))\n"
            << "#else\n"
            << "#define VELKAN_ALIGNED(n) __attribute__((aligned(n)))\n"
            << "#endif\n"
            << "#endif\n\n";
    }

    void writeDataTypes(std::ostream& out) const
    {
        bool any = false;
        for (const auto& entry : m_model.getDataTypes()) {
            const std::string& name = entry.first;
            // Unselected types are skipped, and predefined ones come from stdint.h and stdbool.h
            // rather than a typedef.
            if (m_data_types.count(name) == 0 || predefinedCTypes().count(name) > 0) {
                continue;
            }
            const CType c_type = underlyingCType(name);
            out << "/* data type " << name << ": " << entry.second->getBitSize() << " bits */\n"
                << "typedef " << c_type.base << " " << name << c_type.suffix << ";\n";
            any = true;
        }
        if (any) {
            out << "\n";
        }
    }

    /// Enumeration constants share one name space in C: the constants of an
    /// enumeration that has a name in common with another one, or with a
    /// type, are prefixed with the enumeration's name.
    std::unordered_set<std::string> enumsNeedingPrefix() const
    {
        // Counts every constant name over all selected enums. Example: enums A {X} and B {X} count
        // X twice, so both are prefixed and write A_X and B_X. A constant equal to any type name
        // also prefixes its enum.
        std::unordered_map<std::string, int> uses;
        for (const std::string& name : m_enum_order) {
            for (const auto& element : m_model.getEnumTypes().get(name)->getElements()) {
                ++uses[element.first];
            }
        }
        std::unordered_set<std::string> result;
        for (const std::string& name : m_enum_order) {
            for (const auto& element : m_model.getEnumTypes().get(name)->getElements()) {
                if (uses[element.first] > 1 || m_model.containsType(element.first)) {
                    result.insert(name);
                }
            }
        }
        return result;
    }

    void writeEnums(std::ostream& out) const
    {
        const std::unordered_set<std::string> prefixed = enumsNeedingPrefix();
        for (const std::string& name : m_enum_order) {
            checkName(name, "enumeration");
            const auto enum_type = m_model.getEnumTypes().get(name);
            out << "/* enumeration " << name << " over " << enum_type->getDataTypeName() << " */\n";
            // C allows no enum without constants, so an empty enumeration gets only a comment.
            // Struct members typed by it are unaffected, because they use its data type.
            if (enum_type->getElements().getSize() == 0) {
                out << "/* enumeration " << name << " has no values */\n\n";
                continue;
            }
            out << "enum " << name << " {\n";
            size_t index = 0;
            for (const auto& element : enum_type->getElements()) {
                const std::string constant = (prefixed.count(name) > 0 ? name + "_" : "") + element.first;
                checkName(constant, "value of enumeration '" + name + "'");
                const std::string& value = element.second->getValue();
                if (!isIntegerLiteral(value)) {
                    fail("value '" + value + "' of '" + element.first + "' in enumeration '" + name +
                         "' is not an integer");
                }
                // The incremented index places a comma after every constant but the last.
                out << "    " << constant << " = " << enumLiteral(value)
                    << (++index < enum_type->getElements().getSize() ? ",\n" : "\n");
            }
            out << "};\n\n";
        }
    }

    void writeStructs(std::ostream& out) const
    {
        if (m_struct_order.empty()) {
            return;
        }
        // Packing to 1 lets the explicit padding arrays alone fix every offset; the struct's
        // alignment is restored separately through VELKAN_ALIGNED.
        out << "#pragma pack(push, 1)\n\n";
        for (const std::string& name : m_struct_order) {
            writeStruct(out, *m_model.getStructTypes().get(name));
        }
        out << "#pragma pack(pop)\n\n";
    }

    std::string elementDeclaration(const dm::StructType::Element& element,
                                   const std::unordered_set<std::string>& member_names, const std::string& count_text,
                                   std::string& comment) const
    {
        const std::string& type_name = element.getTypeName();
        CType c_type;
        switch (m_model.getTypeOfType(type_name)) {
        case TypeOfType::data_type:
            c_type = dataTypeCType(type_name, member_names);
            break;
        case TypeOfType::enum_type:
            c_type = dataTypeCType(m_model.getEnumTypes().get(type_name)->getDataTypeName(), member_names);
            comment = "enum " + type_name;
            break;
        default:
            c_type = {"struct " + type_name, {}};
            break;
        }
        // The element count precedes the type's own suffix. Example: four items of a shadowed
        // 3-byte data type give "uint8_t name[4][3]". Struct elements use the "struct" tag.
        return c_type.base + " " + element.getName() + count_text + c_type.suffix + ";";
    }

    static std::string bitComment(const dm::StructType::Element& element)
    {
        // An element without a bit count gets no comment; a missing byte or bit position is shown
        // as 0.
        if (!element.getNumBits()) {
            return {};
        }
        return std::to_string(element.getNumBits().getValue()) + " bits at serialized byte " +
               std::to_string(element.getBytePos() ? element.getBytePos().getValue() : 0) + ", bit " +
               std::to_string(element.getBitPos() ? element.getBitPos().getValue() : 0);
    }

    static bool hasBitFields(const dm::StructType& struct_type)
    {
        for (const auto& element : struct_type.getElements()) {
            if (element->getNumBits()) {
                return true;
            }
        }
        return false;
    }

    /// An array of a struct type whose size is no multiple of its alignment:
    /// the description pads its items (all but the last before language
    /// version 3.00), C gives each item the struct's size. Such an array
    /// cannot be declared with the description's layout.
    struct ArrayLayoutNote {
        std::string element;
        std::string type;
        size_t type_size;
        size_t type_alignment;
        size_t description_bytes;
        size_t c_bytes;
    };

    std::vector<ArrayLayoutNote> arrayLayoutNotes(const dm::StructType& struct_type) const
    {
        std::vector<ArrayLayoutNote> notes;
        for (const auto& element : struct_type.getElements()) {
            const ddl::dd::ElementTypeInfo* info = ddl::dd::getElementTypeInfo(*element);
            const auto type = m_model.getStructTypes().get(element->getTypeName());
            const ddl::dd::TypeInfo* type_info = type ? type->getInfo<ddl::dd::TypeInfo>() : nullptr;
            // Only fixed-place elements of a struct type with known layout are compared; data and
            // enum types have no struct entry, so their type_info is null.
            if (info == nullptr || info->isDynamic() || info->isAfterDynamic() || type_info == nullptr) {
                continue;
            }
            // A non-array element counts as one item. Example: three items of a 6-byte struct take
            // 18 bytes in C, and any padding the description adds to items makes its size larger,
            // producing a note.
            const size_t count = std::max<size_t>(element->getArraySize().getArraySizeValue(), 1);
            const size_t c_bytes = count * type_info->getTypeByteSize();
            const size_t description_bytes = info->getDeserializedByteSize().getValue();
            if (description_bytes != c_bytes) {
                notes.push_back(ArrayLayoutNote{element->getName(), type->getName(), type_info->getTypeByteSize(),
                                                type_info->getTypeAlignment(), description_bytes, c_bytes});
            }
        }
        return notes;
    }

    static std::string uniquePadding(size_t position, std::unordered_set<std::string>& names)
    {
        std::string name = "velkan_padding_" + std::to_string(position);
        // Padding names must not collide with members or earlier padding: if "velkan_padding_4" is
        // taken, underscores are appended until a free name appears.
        while (!names.insert(name).second) {
            name += "_";
        }
        return name;
    }

    void writeStruct(std::ostream& out, const dm::StructType& struct_type) const
    {
        const std::string& name = struct_type.getName();
        checkName(name, "struct");
        const ddl::dd::TypeInfo* type_info = struct_type.getInfo<ddl::dd::TypeInfo>();
        if (type_info == nullptr || !type_info->isValid()) {
            fail("the layout of struct '" + name + "' is not known");
        }
        std::unordered_set<std::string> member_names;
        for (const auto& element : struct_type.getElements()) {
            checkName(element->getName(), "element of struct '" + name + "':");
            // A member named like its struct would change the meaning of the struct's name inside
            // the class, so it is refused up front.
            if (element->getName() == name) {
                fail("element '" + name + "' of struct '" + name + "' has the struct's name, which C++ refuses");
            }
            member_names.insert(element->getName());
        }
        const size_t size = type_info->getTypeByteSize();
        const size_t alignment = type_info->getTypeAlignment();
        // An aligned attribute rounds the size up to a multiple of the alignment, so it is only
        // emitted when that changes nothing. Example: size 6 with alignment 4 would grow to 8, so
        // that struct gets no attribute. Dynamic structs never get one.
        const bool keep_alignment = alignment > 1 && !type_info->isDynamic() && size % alignment == 0;
        if (hasBitFields(struct_type)) {
            out << "/* struct " << name << " has bit fields: a description keeps bit fields in the serialized\n"
                << "   layout only. Here each bit field is a member of its own, so this layout differs from\n"
                << "   that of a header declaring them as bit fields. */\n";
        }
        for (const ArrayLayoutNote& note : arrayLayoutNotes(struct_type)) {
            const std::string sizes = "(" + std::to_string(note.type_size) + " bytes, alignment " +
                                      std::to_string(note.type_alignment) + ") takes " +
                                      std::to_string(note.description_bytes) + " bytes in the description";
            out << "/* struct " << name << ": the array " << note.element << " of struct " << note.type << " "
                << sizes << ",\n   whose items are padded to the alignment, and " << note.c_bytes
                << " bytes here. From " << note.element << " on, this layout differs\n"
                << "   from the description's. */\n";
            m_warnings.push_back("struct '" + name + "': the array '" + note.element + "' of struct '" + note.type +
                                 "' " + sizes + " and " + std::to_string(note.c_bytes) +
                                 " bytes in the header, which pads none of its items; from '" + note.element +
                                 "' on, the header's layout of '" + name + "' differs from the description's");
        }
        // An alignment of 0 is shown as 1.
        out << "/* struct " << name << ": " << size << " bytes in memory"
            << (type_info->isDynamic() ? " before its dynamic part" : "") << ", alignment "
            << (alignment == 0 ? 1 : alignment) << " */\n"
            << "typedef struct " << (keep_alignment ? "VELKAN_ALIGNED(" + std::to_string(alignment) + ") " : "") << name
            << " {\n";
        // A copy of the member names, extended with each padding name as it is created.
        std::unordered_set<std::string> names = member_names;
        size_t cursor = 0;
        bool any_member = false;
        for (const auto& element : struct_type.getElements()) {
            const ddl::dd::ElementTypeInfo* info = ddl::dd::getElementTypeInfo(*element);
            if (info == nullptr) {
                fail("the layout of struct '" + name + "' is not known");
            }
            std::string comment;
            // Dynamic elements and those after them have no fixed offset, so they appear only as
            // comments and do not move the cursor. A dynamic array's count is shown as the name of
            // its size element.
            if (info->isDynamic() || info->isAfterDynamic()) {
                const ddl::dd::ArraySize& array_size = element->getArraySize();
                const std::string count_text = array_size.isDynamic() ? "[" + array_size.getArraySizeElementName() + "]"
                                               : array_size.getArraySizeValue() > 1
                                                   ? "[" + std::to_string(array_size.getArraySizeValue()) + "]"
                                                   : std::string();
                const std::string declaration = elementDeclaration(*element, member_names, count_text, comment);
                out << "    /* "
                    << (info->isAfterDynamic() ? "after a dynamic array, not at a fixed place: " : "dynamic size: ")
                    << declaration << (comment.empty() ? "" : " (" + comment + ")") << " */\n";
                continue;
            }
            // `cursor` is the end of the previous member. Example: a 1-byte member at 0 followed
            // by one at 4 inserts "uint8_t velkan_padding_1[3]".
            const size_t position = info->getDeserializedBytePos().getValue();
            if (position < cursor) {
                fail("element '" + element->getName() + "' of struct '" + name + "' overlaps the one before it");
            }
            if (position > cursor) {
                out << "    uint8_t " << uniquePadding(cursor, names) << "[" << position - cursor << "];\n";
            }
            const size_t count = element->getArraySize().getArraySizeValue();
            const std::string declaration =
                elementDeclaration(*element, member_names, count > 1 ? "[" + std::to_string(count) + "]" : "", comment);
            const std::string bits = bitComment(*element);
            if (!bits.empty()) {
                comment += (comment.empty() ? "" : ", ") + bits;
            }
            out << "    " << declaration << (comment.empty() ? "" : " /* " + comment + " */") << "\n";
            // Advances past the whole deserialized size of this element, arrays included.
            cursor = position + info->getDeserializedByteSize().getValue();
            any_member = true;
        }
        // Tail padding brings the C size to the description's size: size 8 with the cursor at 5
        // adds 3 bytes.
        if (size > cursor) {
            out << "    uint8_t " << uniquePadding(cursor, names) << "[" << size - cursor << "];\n";
            any_member = true;
        }
        // Also covers a struct whose elements are all dynamic and whose size is 0.
        if (!any_member) {
            // C has no empty structs; C++ would make it one byte anyway.
            out << "    uint8_t " << uniquePadding(0, names) << "; /* no static elements */\n";
        }
        out << "} " << name << ";\n\n";
    }

    // Both are references: the description and the options must outlive the Writer.
    const dm::DataDefinition& m_model;
    const HeaderOptions& m_options;
    std::set<std::string> m_data_types;
    std::unordered_set<std::string> m_enums;
    std::vector<std::string> m_enum_order;
    std::unordered_set<std::string> m_structs_done;
    std::unordered_set<std::string> m_structs_visiting;
    std::vector<std::string> m_struct_order;
    // Mutable because writeStruct is const yet records array layout warnings.
    mutable std::vector<std::string> m_warnings;
};

} // namespace

std::string includeGuardFor(const std::string& header_path)
{
    // Only the file name counts. Letters are uppercased and every other character becomes '_'.
    // Example: "out/my-types.h" gives "MY_TYPES_H_INCLUDED".
    const size_t slash = header_path.find_last_of('/');
    const std::string file_name = slash == std::string::npos ? header_path : header_path.substr(slash + 1);
    std::string guard;
    for (const char character : file_name) {
        const bool alnum = (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
                           (character >= '0' && character <= '9');
        guard +=
            alnum ? static_cast<char>(character >= 'a' && character <= 'z' ? character - 'a' + 'A' : character) : '_';
    }
    // A guard starting with a digit or '_' gets a prefix: "1x.h" gives "HEADER_1X_H_INCLUDED", and
    // an empty name gives "HEADER__INCLUDED".
    if (guard.empty() || (guard[0] >= '0' && guard[0] <= '9') || guard[0] == '_') {
        guard = "HEADER_" + guard;
    }
    return guard + "_INCLUDED";
}

std::string writeHeader(const ddl::dd::DataDefinition& definition, const HeaderOptions& options,
                        std::vector<std::string>* warnings)
{
    // Checked here because the Writer's constructor dereferences the model.
    if (!definition.getModel()) {
        throw HeaderError("no description to write");
    }
    Writer writer(definition, options);
    std::string text = writer.run();
    // The warnings are stored only after run succeeds; if it throws, *warnings is left untouched.
    if (warnings != nullptr) {
        *warnings = writer.warnings();
    }
    return text;
}

} // namespace velkan
} // namespace tools
