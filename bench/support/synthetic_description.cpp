/*
 * Builds an XML data description of a requested shape as one string and writes it to a file:
 * header and units, predefined data types, enums, struct types and streams, in that order.
 * Per-element plans derive each element's type, size, alignment and array size from the struct
 * index i and the element index j. Struct sizes are computed first, in the same innermost-first
 * order the structs are written, so a struct that holds another can use the held struct's size.
 * Byte positions are either the running sum of element sizes or all 0 for the stale shape.
 */
#include "support/synthetic_description.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace bench {

namespace {

// A predefined data type with its size in bytes; an empty min means the type is declared without a
// range.
struct Predefined {
    const char* name;
    std::size_t bytes;
    const char* min;
    const char* max;
};

// Predefined data types used by the elements; declared in "datatypes" with
// their usual sizes so that the description stands on its own.
const Predefined predefined_types[] = {
    {"tBool", 1, "", ""},          {"tUInt8", 1, "0", "255"},
    {"tInt16", 2, "-32768", "32767"}, {"tUInt32", 4, "0", "4294967295"},
    {"tInt64", 8, "-9223372036854775808", "9223372036854775807"},
    {"tFloat32", 4, "", ""},       {"tFloat64", 8, "", ""},
};
constexpr std::size_t predefined_count = sizeof(predefined_types) / sizeof(predefined_types[0]);
constexpr std::size_t enum_value_count = 4;
constexpr std::size_t enum_bytes = 4;  // enums are over tUInt32
constexpr std::size_t struct_alignment = 8;
constexpr std::size_t max_stream_count = 10;

// One enum per ten structs, but at least one: 25 structs give 2 enums, 5 structs give 1.
std::size_t enumCount(std::size_t struct_count)
{
    return std::max<std::size_t>(1, struct_count / 10);
}

// What element j of struct i is.
struct ElementPlan {
    std::string type;
    std::size_t bytes = 0;      // of one array entry
    std::size_t alignment = 1;
    // An element takes bytes times array_size bytes in its struct.
    std::size_t array_size = 1;
    bool floating = false;
};

bool isLean(const SyntheticDescriptionShape& shape)
{
    return shape.element_mix == SyntheticElementMix::mostly_predefined;
}

// Walks the predefined table by i + j, so neighbouring structs start at different types, and makes
// every element with j % 7 == 3 an array of two. Example: i = 1, j = 3 picks index 4, tInt64, 8
// bytes, alignment 8, array size 2, so 16 bytes.
ElementPlan predefinedElement(std::size_t i, std::size_t j)
{
    ElementPlan plan;
    const Predefined& type = predefined_types[(i + j) % predefined_count];
    plan.type = type.name;
    plan.bytes = type.bytes;
    plan.alignment = type.bytes;
    plan.array_size = j % 7 == 3 ? 2 : 1;
    plan.floating = plan.type == "tFloat32" || plan.type == "tFloat64";
    return plan;
}

// Lean shape: element 0 of every struct except S0 holds struct (i - 1) / 2, so S1 and S2 hold S0
// and S3 and S4 hold S1; element 1 is an enum picked by i; all others are predefined.
ElementPlan planLeanElement(const SyntheticDescriptionShape& shape,
                            const std::vector<std::size_t>& struct_bytes, std::size_t i,
                            std::size_t j)
{
    ElementPlan plan;
    if (j == 0 && i > 0) {
        const std::size_t inner = (i - 1) / 2;
        plan.type = syntheticStructName(inner);
        plan.bytes = struct_bytes[inner];
        plan.alignment = struct_alignment;
    } else if (j == 1) {
        plan.type = "E" + std::to_string(i % enumCount(shape.struct_count));
        plan.bytes = enum_bytes;
        plan.alignment = enum_bytes;
    } else {
        plan = predefinedElement(i, j);
    }
    return plan;
}

// Mixed shape: in the tree, struct i holds 2i + 1 and 2i + 2 as elements 0 and 1 when those
// indexes exist; in the chain, struct i holds i - 1 as element 0. With 5 structs, S1 holds S3 and
// S4, while S2's indexes 5 and 6 are out of range, so its first two elements fall through to the
// predefined types.
ElementPlan planElement(const SyntheticDescriptionShape& shape,
                        const std::vector<std::size_t>& struct_bytes, std::size_t i,
                        std::size_t j)
{
    if (isLean(shape)) {
        return planLeanElement(shape, struct_bytes, i, j);
    }
    ElementPlan plan;
    const bool chain = shape.nesting == SyntheticNesting::chain;
    // The struct types this struct holds as elements 0 and 1 (none: N).
    const std::size_t none = shape.struct_count;
    const std::size_t left = chain ? (i > 0 ? i - 1 : none) : 2 * i + 1;
    const std::size_t right = chain ? none : 2 * i + 2;
    if (j == 0 && left < shape.struct_count) {
        plan.type = syntheticStructName(left);
        plan.bytes = struct_bytes[left];
        plan.alignment = struct_alignment;
    } else if (j == 1 && right < shape.struct_count) {
        plan.type = syntheticStructName(right);
        plan.bytes = struct_bytes[right];
        plan.alignment = struct_alignment;
    } else if (j % 5 == 2) {
        plan.type = "E" + std::to_string((i + j) % enumCount(shape.struct_count));
        plan.bytes = enum_bytes;
        plan.alignment = enum_bytes;
    } else {
        plan = predefinedElement(i, j);
    }
    return plan;
}

// The struct indexes in the order they are written, innermost first: every
// struct after those it holds (the highest index first for the mixed tree,
// the lowest for the lean shape and the chain).
std::vector<std::size_t> innermostFirst(const SyntheticDescriptionShape& shape)
{
    std::vector<std::size_t> order(shape.struct_count);
    for (std::size_t k = 0; k < shape.struct_count; ++k) {
        // In the mixed tree a held struct has a higher index than its holder, so the order runs
        // downwards; in the chain and the lean shape held structs have lower indexes, so it runs
        // upwards.
        order[k] = isLean(shape) || shape.nesting == SyntheticNesting::chain ? k : shape.struct_count - 1 - k;
    }
    return order;
}

// Serialized sizes of all structs, computed innermost first.
std::vector<std::size_t> structSizes(const SyntheticDescriptionShape& shape)
{
    // Sizes start at 0; the innermost-first order fills a held struct's entry before any struct
    // that holds it reads it.
    std::vector<std::size_t> sizes(shape.struct_count, 0);
    for (const std::size_t i : innermostFirst(shape)) {
        std::size_t total = 0;
        for (std::size_t j = 0; j < shape.elements_per_struct; ++j) {
            const ElementPlan plan = planElement(shape, sizes, i, j);
            // Sizes are plain sums of the element sizes; the alignments that are written add no
            // padding here.
            total += plan.bytes * plan.array_size;
        }
        sizes[i] = total;
    }
    return sizes;
}

// The Kilometre unit declared here is the one that floating-point elements refer to.
void appendHeaderAndUnits(std::string& out)
{
    out += "<?xml version=\"1.0\"?>\n<ddl:ddl xmlns:ddl=\"ddl\">\n"
           "    <header>\n"
           "        <language_version>4.01</language_version>\n"
           "        <author>synthetic</author>\n"
           "        <date_creation>2026-01-01</date_creation>\n"
           "        <date_change>2026-01-02</date_change>\n"
           "        <description>Synthetic description for benchmarks</description>\n"
           "        <ext_declaration key=\"generator\" value=\"synthetic_description\" />\n"
           "    </header>\n"
           "    <units>\n"
           "        <baseunit name=\"Metre\" symbol=\"m\" description=\"Fundamental unit for length\" />\n"
           "        <baseunit name=\"Second\" symbol=\"s\" description=\"Fundamental unit for time\" />\n"
           "        <prefixes name=\"kilo\" power=\"3\" symbol=\"k\" />\n"
           "        <unit name=\"Kilometre\">\n"
           "            <numerator>1</numerator>\n"
           "            <denominator>1</denominator>\n"
           "            <offset>0</offset>\n"
           "            <refUnit name=\"Metre\" power=\"1\" prefix=\"kilo\" />\n"
           "        </unit>\n"
           "    </units>\n";
}

void appendDataTypes(std::string& out)
{
    out += "    <datatypes>\n";
    for (const Predefined& type : predefined_types) {
        out += "        <datatype name=\"";
        out += type.name;
        // Sizes are written in bits: tInt16 with 2 bytes gets size 16.
        out += "\" size=\"" + std::to_string(type.bytes * 8) + "\"";
        if (*type.min != '\0') {
            out += std::string(" min=\"") + type.min + "\" max=\"" + type.max + "\"";
        }
        out += " />\n";
    }
    out += "    </datatypes>\n";
}

void appendEnums(std::string& out, std::size_t struct_count)
{
    out += "    <enums>\n";
    // Enums are named E0, E1 and so on up to the same enumCount that the element plans reduce
    // their enum index by, so every enum an element names is declared.
    for (std::size_t e = 0; e < enumCount(struct_count); ++e) {
        const std::string name = "E" + std::to_string(e);
        out += "        <enum name=\"" + name + "\" type=\"tUInt32\">\n";
        for (std::size_t v = 0; v < enum_value_count; ++v) {
            out += "            <element name=\"" + name + "_V" + std::to_string(v) +
                   "\" value=\"" + std::to_string(v) + "\" />\n";
        }
        out += "        </enum>\n";
    }
    out += "    </enums>\n";
}

// The optional texts of the mixed shape's elements.
void appendElementTexts(std::string& out, const ElementPlan& plan, std::size_t i, std::size_t j)
{
    // A description goes on every third element, a unit on each floating-point element and a
    // comment on every fourth.
    if (j % 3 == 0) {
        out += " description=\"element " + std::to_string(j) + " of S" + std::to_string(i) + "\"";
    }
    if (plan.floating) {
        out += " unit=\"Kilometre\"";
    }
    if (j % 4 == 0) {
        out += " comment=\"generated\"";
    }
}

void appendElement(std::string& out, const ElementPlan& plan, std::size_t i, std::size_t j,
                   std::size_t byte_pos)
{
    out += "            <element name=\"e" + std::to_string(j) + "\" type=\"" + plan.type + "\"";
    appendElementTexts(out, plan, i, j);
    out += " arraysize=\"" + std::to_string(plan.array_size) + "\"";
    // Only predefined types have names starting with 't' (struct names start with 'S', enums with
    // 'E'), so a default value is given only to predefined elements with j % 6 == 1.
    if (j % 6 == 1 && plan.type[0] == 't') {
        out += " default=\"0\"";
    }
    out += ">\n                <serialized bytepos=\"" + std::to_string(byte_pos) +
           "\" byteorder=\"" + (j % 4 == 3 ? "BE" : "LE") + "\" />\n";
    out += "                <deserialized alignment=\"" + std::to_string(plan.alignment) +
           "\" />\n            </element>\n";
}

// The lean shape's element: two blanks of indentation per level, and the
// array size only where it is not 1.
void appendLeanElement(std::string& out, const ElementPlan& plan, std::size_t j,
                       std::size_t byte_pos)
{
    out += "      <element name=\"e" + std::to_string(j) + "\" type=\"" + plan.type + "\"";
    if (plan.array_size != 1) {
        out += " arraysize=\"" + std::to_string(plan.array_size) + "\"";
    }
    out += ">\n        <serialized bytepos=\"" + std::to_string(byte_pos) + "\" byteorder=\"" +
           (j % 4 == 3 ? "BE" : "LE") + "\" />\n";
    out += "        <deserialized alignment=\"" + std::to_string(plan.alignment) +
           "\" />\n      </element>\n";
}

void appendStructs(std::string& out, const SyntheticDescriptionShape& shape)
{
    const std::vector<std::size_t> sizes = structSizes(shape);
    // The lean shape uses two blanks of indentation per level, the mixed shape four.
    const char* const indentation = isLean(shape) ? "    " : "        ";
    const bool stale = shape.positions == SyntheticPositions::stale;
    out += "    <structs>\n";
    for (const std::size_t i : innermostFirst(shape)) {
        out += indentation;
        out += "<struct name=\"" + syntheticStructName(i) + "\" version=\"1\" alignment=\"" +
               std::to_string(struct_alignment) + "\"";
        // Only structs with even indexes get a comment.
        if (i % 2 == 0) {
            out += " comment=\"struct " + std::to_string(i) + "\"";
        }
        out += ">\n";
        std::size_t byte_pos = 0;
        for (std::size_t j = 0; j < shape.elements_per_struct; ++j) {
            const ElementPlan plan = planElement(shape, sizes, i, j);
            if (isLean(shape)) {
                // Computed positions are the running sum: elements of 4 bytes, 8 bytes times 2 and
                // 1 byte sit at 0, 4 and 20; stale ones all store 0.
                appendLeanElement(out, plan, j, stale ? 0 : byte_pos);
            } else {
                appendElement(out, plan, i, j, stale ? 0 : byte_pos);
            }
            // Advanced for stale files too; only the written value differs.
            byte_pos += plan.bytes * plan.array_size;
        }
        out += indentation;
        out += "</struct>\n";
    }
    out += "    </structs>\n";
}

void appendStreams(std::string& out, const SyntheticDescriptionShape& shape)
{
    out += "    <streammetatypes>\n"
           "        <streammetatype name=\"synthetic/default\" version=\"1\">\n"
           "            <property name=\"md_struct\" type=\"string\" />\n"
           "        </streammetatype>\n"
           "    </streammetatypes>\n"
           "    <streams>\n";
    // At most ten streams, one each for S0 onwards, each placing its struct at byte position 0.
    const std::size_t streams = std::min(shape.struct_count, max_stream_count);
    for (std::size_t s = 0; s < streams; ++s) {
        const std::string type = syntheticStructName(s);
        out += "        <stream name=\"stream" + std::to_string(s) + "\" type=\"" + type +
               "\">\n            <struct type=\"" + type + "\" bytepos=\"0\" />\n"
               "        </stream>\n";
    }
    out += "    </streams>\n";
}

} // namespace

std::string syntheticStructName(std::size_t index)
{
    return "S" + std::to_string(index);
}

// Counts the steps along the leftmost tree path 0, 1, 3, 7 and so on that stay below struct_count:
// 10 structs give 4, 0 structs give 0.
std::size_t syntheticNestingDepth(std::size_t struct_count)
{
    std::size_t depth = 0;
    for (std::size_t index = 0; index < struct_count; index = 2 * index + 1) {
        ++depth;
    }
    return depth;
}

std::size_t syntheticStructByteSize(const SyntheticDescriptionShape& shape, std::size_t index)
{
    // Recomputes every struct size on each call; at throws for an index not below struct_count.
    return structSizes(shape).at(index);
}

std::string makeSyntheticDescription(const SyntheticDescriptionShape& shape)
{
    std::string out;
    // Reserves about 260 characters per element plus 4096 for the fixed parts; the estimate sets
    // only the starting capacity.
    out.reserve(shape.struct_count * shape.elements_per_struct * 260 + 4096);
    appendHeaderAndUnits(out);
    appendDataTypes(out);
    appendEnums(out, shape.struct_count);
    appendStructs(out, shape);
    appendStreams(out, shape);
    out += "</ddl:ddl>\n";
    return out;
}

void writeSyntheticDescription(const SyntheticDescriptionShape& shape,
                               const std::string& file_path)
{
    // The whole text is built before the file is opened, so a failure while building leaves an
    // existing file untouched.
    const std::string text = makeSyntheticDescription(shape);
    std::ofstream file(file_path, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    // Checked after close, so a failure to open, write or flush all end in the exception.
    if (!file) {
        throw std::runtime_error("cannot write synthetic description to " + file_path);
    }
}

} // namespace bench
