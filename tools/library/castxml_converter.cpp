#include <tools/library/castxml_converter.h>

#include <ddl/dd/data_definition.h>
#include <ddl/dd/dd_error.h>
#include <ddl/dd/predefined_data_types.h>
#include <ddl/dd/type_info.h>

#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace tools {
namespace brantor {
namespace {

namespace dm = ddl::dd::datamodel;
using ddl::dd::OptionalSize;

/// Why a struct with bit fields comes back from a description with another
/// layout in memory: the description gives each bit field a member of its
/// own there, and only the serialized layout packs them.
const char* const bit_field_note =
    "a description keeps bit fields in the serialized layout only; in memory each bit field is a member of its "
    "own, so the struct's in-memory layout (and a header exported from it) differs from the header's";

/// Alignments a description can hold; anything else reads back as invalid.
bool isDescribableAlignment(size_t alignment)
{
    return alignment >= 1 && alignment <= 64 && (alignment & (alignment - 1)) == 0;
}

size_t toSize(const char* text)
{
    try {
        return static_cast<size_t>(std::stoull(text));
    }
    catch (const std::exception&) {
        return 0;
    }
}

std::vector<std::string> splitIds(const std::string& text)
{
    std::vector<std::string> ids;
    std::istringstream stream(text);
    std::string id;
    while (stream >> id) {
        ids.push_back(id);
    }
    return ids;
}

std::string normalisedPath(const std::string& path)
{
    std::error_code error;
    std::filesystem::path result = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
    return error ? std::filesystem::path(path).lexically_normal().string() : result.string();
}

bool isSystemHeader(const std::string& file_name)
{
    return file_name.empty() || file_name.front() == '<' || file_name.rfind("/usr/", 0) == 0;
}

/// What one member's type turned into.
struct MemberType {
    std::string type_name;
    /// Items of a (flattened) array; 1 for a plain member.
    size_t count = 1;
    size_t item_bytes = 0;
    size_t item_alignment = 1;
    /// The description's in-memory layout of the type is the compiler's.
    bool exact = true;
    /// Not empty: why the description cannot hold the type.
    std::string unsupported;
};

/// One member with the compiler's placement, before the description's
/// alignments are chosen.
struct PlacedMember {
    std::string name;
    MemberType type;
    size_t offset_bits = 0;
    OptionalSize bit_count;
};

/// Builds the element list of one struct so that a layout of the
/// description, which places every element without a byte position right
/// behind the one before it, computes the compiler's offsets: every gap
/// between members and at the end is a reserved element. Whole bytes become
/// "reserved_<offset>" byte arrays; where a bit field continues the bit
/// field before it (a layout then counts in bits), unused bits become
/// "reserved_<offset>_<bit>" bit fields. Without them, opening the
/// description and laying it out again would move members onto the padding.
class ElementPlanner {
public:
    static constexpr const char* reserved_type = "uint8_t";

    explicit ElementPlanner(const std::vector<PlacedMember>& members)
    {
        for (const PlacedMember& member : members) {
            m_names.insert(member.name);
        }
    }

    /// Reserves the room before a member at `offset_bits`. False when the
    /// member starts inside room already taken: a layout cannot place it
    /// there.
    bool reach(size_t offset_bits, bool bit_field)
    {
        if (landing(offset_bits, bit_field) >= offset_bits) {
            return landing(offset_bits, bit_field) == offset_bits;
        }
        if (continuesInBits(bit_field) && m_end_bits % 8 != 0) {
            const size_t byte_end = (m_end_bits / 8 + 1) * 8;
            reserveBits(std::min(byte_end, offset_bits) - m_end_bits);
        }
        const size_t first_free = (m_end_bits + 7) / 8;
        if (offset_bits / 8 > first_free) {
            reserveBytes(first_free, offset_bits / 8 - first_free);
        }
        if (continuesInBits(bit_field) && m_end_bits < offset_bits) {
            reserveBits(offset_bits - m_end_bits);
        }
        return landing(offset_bits, bit_field) == offset_bits;
    }

    void add(const PlacedMember& member, size_t alignment)
    {
        const size_t offset = member.offset_bits / 8;
        OptionalSize bit_pos;
        if (member.bit_count) {
            bit_pos = OptionalSize(member.offset_bits % 8);
            m_end_bits = member.offset_bits + member.bit_count.getValue();
        }
        else {
            m_end_bits = member.offset_bits + member.type.count * member.type.item_bytes * 8;
        }
        m_bit_positioned = static_cast<bool>(member.bit_count);
        m_elements.emplace_back(member.name, member.type.type_name, dm::StructType::DeserializedInfo(alignment),
                                dm::StructType::SerializedInfo(OptionalSize(offset), ddl::dd::ByteOrder::little_endian,
                                                               bit_pos, member.bit_count),
                                ddl::dd::ArraySize(member.type.count));
    }

    /// Trailing padding: a description's struct ends with its last element,
    /// and only with the padding reserved do arrays of the struct have the
    /// compiler's stride.
    void reserveUpTo(size_t struct_bytes)
    {
        const size_t first_free = (m_end_bits + 7) / 8;
        if (struct_bytes > first_free) {
            reserveBytes(first_free, struct_bytes - first_free);
        }
    }

    bool hasReserved() const { return m_reserved; }
    std::vector<dm::StructType::Element> takeElements() { return std::move(m_elements); }

private:
    /// A layout continues in bits only from a bit field to a bit field.
    bool continuesInBits(bool bit_field) const { return m_bit_positioned && bit_field; }

    /// Where a layout puts the next element, in bits; a bit field keeps the
    /// bit position within its byte that it was given.
    size_t landing(size_t offset_bits, bool bit_field) const
    {
        if (continuesInBits(bit_field)) {
            return m_end_bits;
        }
        return (m_end_bits + 7) / 8 * 8 + (bit_field ? offset_bits % 8 : 0);
    }

    void reserveBytes(size_t position, size_t bytes)
    {
        m_elements.emplace_back(
            uniqueName("reserved_" + std::to_string(position)), reserved_type, dm::StructType::DeserializedInfo(1),
            dm::StructType::SerializedInfo(OptionalSize(position), ddl::dd::ByteOrder::little_endian),
            ddl::dd::ArraySize(bytes));
        m_end_bits = (position + bytes) * 8;
        m_bit_positioned = false;
        m_reserved = true;
    }

    /// Reserves `bits` (at most the rest of a byte) behind the last element.
    void reserveBits(size_t bits)
    {
        const size_t byte = m_end_bits / 8;
        const size_t bit = m_end_bits % 8;
        m_elements.emplace_back(
            uniqueName("reserved_" + std::to_string(byte) + "_" + std::to_string(bit)), reserved_type,
            dm::StructType::DeserializedInfo(1),
            dm::StructType::SerializedInfo(OptionalSize(byte), ddl::dd::ByteOrder::little_endian, OptionalSize(bit),
                                           OptionalSize(bits)),
            ddl::dd::ArraySize(1));
        m_end_bits += bits;
        m_bit_positioned = true;
        m_reserved = true;
    }

    std::string uniqueName(std::string name)
    {
        while (m_names.count(name) > 0) {
            name += "_";
        }
        m_names.insert(name);
        return name;
    }

    std::unordered_set<std::string> m_names;
    std::vector<dm::StructType::Element> m_elements;
    /// Where a layout ends the last element, in bits.
    size_t m_end_bits = 0;
    /// The last element has a bit position.
    bool m_bit_positioned = false;
    bool m_reserved = false;
};

/// Outcome of converting one struct, class or enumeration node.
struct TypeOutcome {
    bool in_progress = false;
    bool converted = false;
    /// For a struct: the description's in-memory layout is the compiler's.
    bool exact = true;
    std::string name;
    std::string reason;
};

class Converter {
public:
    explicit Converter(const ConversionInput& input) : m_input(input) {}

    Conversion run()
    {
        load();
        selectFiles();
        collectTypedefNames();
        for (pugi::xml_node node : m_document.document_element().children()) {
            convertDeclaration(node);
        }
        if (!m_declares_types) {
            warnNothingDeclared();
        }
        for (const std::string& name : m_data_types) {
            m_model->getDataTypes().add(*ddl::PredefinedDataTypes::getInstance().getPredefinedType(name));
        }
        if (!m_input.struct_name.empty()) {
            keepOnlyStruct(m_input.struct_name);
        }
        return Conversion{m_model, m_warnings};
    }

private:
    void load()
    {
        // A directory or a FIFO would make the parser read or allocate
        // without end.
        std::error_code error;
        if (!std::filesystem::is_regular_file(m_input.castxml_file, error)) {
            throw ConversionError(
                "cannot read the CastXML file '" + m_input.castxml_file +
                "': " + (std::filesystem::exists(m_input.castxml_file, error) ? "not a regular file" : "no such file"));
        }
        const pugi::xml_parse_result result = m_document.load_file(m_input.castxml_file.c_str());
        if (!result) {
            throw ConversionError("cannot read the CastXML file '" + m_input.castxml_file +
                                  "': " + result.description());
        }
        const std::string root = m_document.document_element().name();
        if (root != "CastXML" && root != "GCC_XML") {
            throw ConversionError("'" + m_input.castxml_file + "' is not CastXML output");
        }
        for (pugi::xml_node node : m_document.document_element().children()) {
            m_nodes.emplace(node.attribute("id").value(), node);
        }
    }

    void selectFiles()
    {
        std::set<std::string> wanted;
        for (const std::string& header : m_input.headers) {
            wanted.insert(header);
            wanted.insert(normalisedPath(header));
        }
        for (pugi::xml_node file : m_document.document_element().children("File")) {
            const std::string name = file.attribute("name").value();
            const bool selected = m_input.headers.empty()
                                      ? !isSystemHeader(name)
                                      : (wanted.count(name) > 0 || wanted.count(normalisedPath(name)) > 0);
            if (selected) {
                m_selected_files.insert(file.attribute("id").value());
            }
        }
        if (!m_input.headers.empty() && m_selected_files.empty()) {
            std::string list;
            for (const std::string& header : m_input.headers) {
                list += (list.empty() ? "'" : ", '") + header + "'";
            }
            throw ConversionError("none of the headers " + list + " occurs in '" + m_input.castxml_file + "'");
        }
    }

    /// An anonymous struct or enumeration is known by the first typedef
    /// that names it ("typedef struct { ... } Name;").
    void collectTypedefNames()
    {
        for (pugi::xml_node node : m_document.document_element().children("Typedef")) {
            pugi::xml_node target = nodeOf(node.attribute("type").value());
            while (target && std::string(target.name()) == "ElaboratedType") {
                target = nodeOf(target.attribute("type").value());
            }
            if (target && std::string(target.attribute("name").value()).empty()) {
                m_typedef_names.emplace(target.attribute("id").value(), node.attribute("name").value());
            }
        }
    }

    pugi::xml_node nodeOf(const std::string& id) const
    {
        const auto found = m_nodes.find(id);
        return found == m_nodes.end() ? pugi::xml_node() : found->second;
    }

    void convertDeclaration(pugi::xml_node node)
    {
        const std::string kind = node.name();
        const bool record = kind == "Struct" || kind == "Class";
        if (m_selected_files.count(node.attribute("file").value()) == 0) {
            return;
        }
        if (kind == "Union" && !std::string(node.attribute("name").value()).empty()) {
            warn("union '" + displayName(node) + "' skipped: a description has no unions");
            return;
        }
        if (!record && kind != "Enumeration") {
            return;
        }
        m_declares_types = true;
        const std::string id = node.attribute("id").value();
        if (std::string(node.attribute("name").value()).empty() && m_typedef_names.count(id) == 0) {
            return; // converted where a member uses it, under a name made from the member
        }
        const TypeOutcome& outcome = record ? convertRecord(node, {}) : convertEnum(node, {});
        if (!outcome.converted && !outcome.reason.empty() && m_reported.insert(id).second) {
            warn((record ? "struct '" : "enumeration '") + displayName(node) + "' skipped: " + outcome.reason);
        }
    }

    std::string displayName(pugi::xml_node node) const
    {
        const std::string name = node.attribute("name").value();
        if (!name.empty()) {
            return name;
        }
        const auto found = m_typedef_names.find(node.attribute("id").value());
        return found == m_typedef_names.end() ? std::string("(anonymous)") : found->second;
    }

    void warn(const std::string& text) { m_warnings.push_back(text); }

    /// Only declarations made in the selected files are converted; those of
    /// the headers they include are not, which surprises when a header
    /// declares its types in included files.
    void warnNothingDeclared()
    {
        if (m_input.headers.empty()) {
            warn("no header outside /usr declares a struct or enumeration; nothing was converted");
            return;
        }
        std::string list;
        for (const std::string& header : m_input.headers) {
            list += (list.empty() ? "'" : ", '") + header + "'";
        }
        warn((m_input.headers.size() == 1 ? "the header " + list + " declares" : "the headers " + list + " declare") +
             " no struct or enumeration; declarations of included headers are converted only when their "
             "files are given with -s");
    }

    /// The description name of a struct or enumeration: its own name, the
    /// typedef that names an anonymous one, or the member hint. A name that
    /// another type already took is qualified with the enclosing scopes.
    std::string typeName(pugi::xml_node node, const std::string& hint)
    {
        std::string name = node.attribute("name").value();
        if (name.empty()) {
            const auto found = m_typedef_names.find(node.attribute("id").value());
            name = found != m_typedef_names.end() ? found->second : hint;
        }
        if (name.empty() || m_used_names.count(name) == 0) {
            m_used_names.insert(name);
            return name;
        }
        std::string qualified = name;
        for (pugi::xml_node scope = nodeOf(node.attribute("context").value());
             scope && std::string(scope.attribute("name").value()) != "::";
             scope = nodeOf(scope.attribute("context").value())) {
            qualified = std::string(scope.attribute("name").value()) + "_" + qualified;
        }
        for (size_t counter = 2; m_used_names.count(qualified) > 0; ++counter) {
            qualified = name + "_" + std::to_string(counter);
        }
        m_used_names.insert(qualified);
        return qualified;
    }

    const TypeOutcome& convertEnum(pugi::xml_node node, const std::string& hint)
    {
        TypeOutcome& outcome = m_types[node.attribute("id").value()];
        if (outcome.converted || !outcome.reason.empty()) {
            return outcome;
        }
        const size_t bits = toSize(node.attribute("size").value());
        const MemberType underlying = resolve(node.attribute("type").value(), {});
        std::string data_type;
        if (underlying.unsupported.empty() && underlying.type_name != "bool" && underlying.type_name != "char") {
            const bool is_signed = underlying.type_name[0] == 'i';
            data_type = integerName(bits, is_signed);
        }
        if (data_type.empty()) {
            outcome.reason = "no integer type of " + std::to_string(bits) + " bits underlies it";
            return outcome;
        }
        outcome.name = typeName(node, hint);
        if (outcome.name.empty()) {
            outcome.reason = "it has no name";
            return outcome;
        }
        std::vector<dm::KeyValuePair> values;
        for (pugi::xml_node value : node.children("EnumValue")) {
            values.emplace_back(value.attribute("name").value(), value.attribute("init").value());
        }
        m_data_types.insert(data_type);
        m_model->getEnumTypes().add(dm::EnumType(outcome.name, data_type, values));
        outcome.converted = true;
        return outcome;
    }

    static std::string integerName(size_t bits, bool is_signed)
    {
        if (bits != 8 && bits != 16 && bits != 32 && bits != 64) {
            return {};
        }
        return (is_signed ? "int" : "uint") + std::to_string(bits) + "_t";
    }

    /// The predefined name of a fundamental type, by size and signedness.
    std::string fundamentalName(pugi::xml_node node, std::string& reason)
    {
        const std::string name = node.attribute("name").value();
        const size_t bits = toSize(node.attribute("size").value());
        std::string result;
        if ((name == "bool" || name == "_Bool") && bits == 8) {
            result = "bool";
        }
        else if (name == "char" && bits == 8) {
            result = "char";
        }
        else if (name == "float" && bits == 32) {
            result = "float";
        }
        else if (name == "double" && bits == 64) {
            result = "double";
        }
        else if (name.find("int") != std::string::npos || name.find("char") != std::string::npos ||
                 name.find("short") != std::string::npos || name.find("long") != std::string::npos) {
            if (name.find("double") == std::string::npos) {
                const bool is_unsigned = name.find("unsigned") != std::string::npos || name == "char8_t" ||
                                         name == "char16_t" || name == "char32_t";
                result = integerName(bits, !is_unsigned);
            }
        }
        if (result.empty()) {
            reason = name;
            return {};
        }
        m_data_types.insert(result);
        return result;
    }

    /// Resolves typedefs, elaborated and cv-qualified types and arrays down
    /// to a type the description can name.
    MemberType resolve(const std::string& type_id, const std::string& hint)
    {
        MemberType result;
        std::string id = type_id;
        for (size_t steps = 0; steps < 10000; ++steps) {
            const pugi::xml_node node = nodeOf(id);
            const std::string kind = node ? node.name() : "";
            if (kind == "Typedef" || kind == "ElaboratedType" || kind == "CvQualifiedType") {
                id = node.attribute("type").value();
                continue;
            }
            if (kind == "ArrayType") {
                const std::string max = node.attribute("max").value();
                if (max.empty()) {
                    result.unsupported = "array without size";
                    return result;
                }
                const size_t min = toSize(node.attribute("min").value());
                const size_t items = toSize(max.c_str()) + 1 - min;
                if (items == 0) {
                    result.unsupported = "array without items";
                    return result;
                }
                result.count *= items;
                id = node.attribute("type").value();
                continue;
            }
            result.item_bytes = toSize(node.attribute("size").value()) / 8;
            result.item_alignment = std::max<size_t>(1, toSize(node.attribute("align").value()) / 8);
            if (kind == "FundamentalType") {
                result.type_name = fundamentalName(node, result.unsupported);
            }
            else if (kind == "Struct" || kind == "Class") {
                const TypeOutcome& outcome = convertRecord(node, hint);
                result.type_name = outcome.name;
                result.exact = outcome.exact;
                result.unsupported =
                    outcome.converted ? std::string() : "struct " + displayName(node) + ": " + outcome.reason;
            }
            else if (kind == "Enumeration") {
                const TypeOutcome& outcome = convertEnum(node, hint);
                result.type_name = outcome.name;
                result.unsupported =
                    outcome.converted ? std::string() : "enumeration " + displayName(node) + ": " + outcome.reason;
            }
            else if (kind == "PointerType") {
                result.unsupported = "pointer";
            }
            else if (kind == "ReferenceType" || kind == "RValueReferenceType") {
                result.unsupported = "reference";
            }
            else if (kind == "Union") {
                result.unsupported = "union";
            }
            else if (kind == "OffsetType" || kind == "MethodType") {
                result.unsupported = "pointer to member";
            }
            else {
                result.unsupported = kind.empty() ? "unknown type" : "unsupported type " + kind;
            }
            return result;
        }
        result.unsupported = "typedef cycle";
        return result;
    }

    const TypeOutcome& convertRecord(pugi::xml_node node, const std::string& hint)
    {
        TypeOutcome& outcome = m_types[node.attribute("id").value()];
        if (outcome.converted || !outcome.reason.empty()) {
            return outcome;
        }
        if (outcome.in_progress) {
            outcome.reason = "it contains itself";
            return outcome;
        }
        const std::string own_name = node.attribute("name").value();
        const size_t alignment = toSize(node.attribute("align").value()) / 8;
        if (std::string(node.attribute("incomplete").value()) == "1") {
            outcome.reason = "incomplete type";
        }
        else if (own_name.find('<') != std::string::npos) {
            outcome.reason = "template";
        }
        else if (!isDescribableAlignment(alignment)) {
            outcome.reason = "alignment " + std::to_string(alignment) + " cannot be described";
        }
        if (!outcome.reason.empty()) {
            return outcome;
        }
        outcome.in_progress = true;
        const std::string name = typeName(node, hint);
        if (name.empty()) {
            outcome.in_progress = false;
            outcome.reason = "it has no name";
            return outcome;
        }
        std::vector<PlacedMember> members = collectMembers(node, name);
        dm::StructType struct_type(name, "1", OptionalSize(alignment));
        bool exact = true;
        for (dm::StructType::Element& element :
             planElements(members, toSize(node.attribute("size").value()) / 8, name, exact)) {
            struct_type.getElements().add(std::move(element));
        }
        m_model->getStructTypes().add(std::move(struct_type));
        // The map may have moved: look the outcome up again.
        TypeOutcome& done = m_types[node.attribute("id").value()];
        done.in_progress = false;
        done.converted = true;
        done.exact = exact;
        done.name = name;
        return done;
    }

    std::vector<PlacedMember> collectMembers(pugi::xml_node node, const std::string& struct_name)
    {
        std::vector<PlacedMember> members;
        for (pugi::xml_node base : node.children("Base")) {
            const pugi::xml_node base_node = nodeOf(base.attribute("type").value());
            if (std::string(base.attribute("virtual").value()) == "1") {
                warn("struct '" + struct_name + "': base '" + displayName(base_node) + "' skipped (virtual base)");
                continue;
            }
            PlacedMember member;
            member.type = resolve(base.attribute("type").value(), {});
            member.name = member.type.type_name.empty() ? displayName(base_node) : member.type.type_name;
            member.offset_bits = toSize(base.attribute("offset").value()) * 8;
            if (!member.type.unsupported.empty()) {
                warn("struct '" + struct_name + "': base '" + member.name + "' skipped (" + member.type.unsupported +
                     ")");
            }
            else if (hasFields(base_node)) {
                members.push_back(member);
            }
        }
        for (const std::string& id : splitIds(node.attribute("members").value())) {
            const pugi::xml_node field = nodeOf(id);
            if (!field || std::string(field.name()) != "Field") {
                continue;
            }
            PlacedMember member;
            member.name = field.attribute("name").value();
            const pugi::xml_attribute bits = field.attribute("bits");
            if (member.name.empty()) {
                if (!bits) {
                    warn("struct '" + struct_name + "': " + anonymousMemberText(field) + " skipped");
                }
                continue; // unnamed bit fields only pad
            }
            member.type = resolve(field.attribute("type").value(), struct_name + "_" + member.name);
            member.offset_bits = toSize(field.attribute("offset").value());
            if (bits) {
                member.bit_count = OptionalSize(toSize(bits.value()));
            }
            if (!member.type.unsupported.empty()) {
                warn("struct '" + struct_name + "': member '" + member.name + "' skipped (" + member.type.unsupported +
                     ")");
                continue;
            }
            members.push_back(member);
        }
        return members;
    }

    /// "anonymous union member at byte 8 (16 bytes)": a member without a
    /// name is known only by its kind and its place.
    std::string anonymousMemberText(pugi::xml_node field) const
    {
        pugi::xml_node type = nodeOf(field.attribute("type").value());
        for (size_t steps = 0; type && steps < 10000; ++steps) {
            const std::string kind = type.name();
            if (kind != "Typedef" && kind != "ElaboratedType" && kind != "CvQualifiedType") {
                break;
            }
            type = nodeOf(type.attribute("type").value());
        }
        const std::string kind = type ? type.name() : "";
        const std::string kind_text = kind == "Union"                    ? "union"
                                      : kind == "Struct" || kind == "Class" ? "struct"
                                      : kind.empty()                     ? "unknown"
                                                                         : kind;
        const size_t bytes = type ? toSize(type.attribute("size").value()) / 8 : 0;
        return "anonymous " + kind_text + " member at byte " +
               std::to_string(toSize(field.attribute("offset").value()) / 8) + " (" + std::to_string(bytes) +
               (bytes == 1 ? " byte)" : " bytes)");
    }

    bool hasFields(pugi::xml_node record) const
    {
        for (const std::string& id : splitIds(record.attribute("members").value())) {
            const pugi::xml_node member = nodeOf(id);
            if (member && std::string(member.name()) == "Field") {
                return true;
            }
        }
        return record.child("Base") ? true : false;
    }

    /// Places the members where the compiler did, in both layouts. Every gap
    /// is an explicit reserved element (see ElementPlanner), so that the
    /// serialized positions a layout recomputes are the compiler's offsets.
    /// Each element's alignment is the largest its offset allows up to its
    /// type's, so that the in-memory layout is the compiler's too. After a bit
    /// field (or a struct that has one) the in-memory layouts part, since the
    /// description gives every bit field storage of its own: from there on
    /// elements keep their type's alignment, and `exact` turns false.
    std::vector<dm::StructType::Element> planElements(const std::vector<PlacedMember>& members, size_t struct_bytes,
                                                      const std::string& struct_name, bool& exact)
    {
        ElementPlanner planner(members);
        exact = true;
        const bool has_bit_fields = std::any_of(members.begin(), members.end(),
                                                [](const PlacedMember& member) { return static_cast<bool>(member.bit_count); });
        if (has_bit_fields) {
            warn("struct '" + struct_name + "' has bit fields: " + bit_field_note);
        }
        for (const PlacedMember& member : members) {
            const bool bit_field = static_cast<bool>(member.bit_count);
            if (bit_field) {
                exact = false;
            }
            if (!planner.reach(member.offset_bits, bit_field)) {
                warn("struct '" + struct_name + "': member '" + member.name +
                     "' shares room with the member before it; a recalculation of positions moves it");
                exact = false;
            }
            size_t alignment = member.type.item_alignment;
            if (exact) {
                alignment = largestAlignmentDividing(member.offset_bits / 8, member.type.item_alignment);
                exact = member.type.exact;
            }
            planner.add(member, alignment);
        }
        planner.reserveUpTo(struct_bytes);
        if (planner.hasReserved()) {
            m_data_types.insert(ElementPlanner::reserved_type);
        }
        return planner.takeElements();
    }

    /// The largest alignment up to `preferred` that `offset` is a multiple of.
    static size_t largestAlignmentDividing(size_t offset, size_t preferred)
    {
        for (size_t alignment = preferred; alignment > 1; alignment /= 2) {
            if (isDescribableAlignment(alignment) && offset % alignment == 0) {
                return alignment;
            }
        }
        return 1;
    }

    void keepOnlyStruct(const std::string& name)
    {
        const auto struct_type = m_model->getStructTypes().get(name);
        if (!struct_type) {
            throw ConversionError("struct '" + name + "' is not declared in the headers");
        }
        const ddl::dd::DataDefinition source(m_model);
        ddl::dd::DataDefinition target(m_model->getVersion());
        target.add(*struct_type, source);
        m_model = target.getModel();
    }

    const ConversionInput& m_input;
    pugi::xml_document m_document;
    std::unordered_map<std::string, pugi::xml_node> m_nodes;
    std::unordered_set<std::string> m_selected_files;
    std::unordered_map<std::string, std::string> m_typedef_names;
    std::unordered_map<std::string, TypeOutcome> m_types;
    std::unordered_set<std::string> m_used_names;
    std::unordered_set<std::string> m_reported;
    std::set<std::string> m_data_types;
    std::shared_ptr<dm::DataDefinition> m_model = std::make_shared<dm::DataDefinition>(ddl::dd::Version(4, 1));
    std::vector<std::string> m_warnings;
    /// A selected file declares a struct, class or enumeration.
    bool m_declares_types = false;
};

} // namespace

Conversion convertCastXml(const ConversionInput& input)
{
    try {
        return Converter(input).run();
    }
    catch (const ddl::dd::Error& error) {
        throw ConversionError(error.what());
    }
}

} // namespace brantor
} // namespace tools
