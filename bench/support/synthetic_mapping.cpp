/*
 * Builds a synthetic mapping document and the description it depends on as XML text, and writes
 * both to disk. The description is laid out from the signal_elements table: byte positions
 * accumulate in table order. The mapping lists `signal_count` sources, then as many targets built
 * by target(), which picks its sources with indexes that wrap around. writeSyntheticMapping writes
 * the description and then the mapping under one shared path stem, each through writeFile, which
 * throws when a write fails.
 */
#include "support/synthetic_mapping.h"

#include <fstream>
#include <stdexcept>

namespace bench {

namespace {

// One element of tSignal: its predefined type name and its size in bytes, which serves as both the
// size and the deserialized alignment.
struct ElementPlan {
    const char* type;
    std::size_t bytes;
};

// e0 .. e9 in order; e3 (tInt32) is what the data triggers compare.
const ElementPlan signal_elements[synthetic_signal_elements] = {
    {"tFloat64", 8}, {"tFloat64", 8}, {"tFloat32", 4}, {"tInt32", 4},  {"tFloat64", 8},
    {"tUInt16", 2},  {"tFloat64", 8}, {"tFloat32", 4}, {"tInt32", 4},  {"tUInt16", 2},
};

std::string elementName(std::size_t index)
{
    return "e" + std::to_string(index);
}

void writeFile(const std::string& path, const std::string& text)
{
    // trunc replaces any earlier file, and binary mode keeps the '\n' line ends unchanged on every
    // platform.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing before the check also catches a failed final flush, which sets the stream's fail
    // state and so reaches the throw.
    file.close();
    if (!file) {
        throw std::runtime_error("cannot write synthetic mapping file " + path);
    }
}

std::string connection(const std::string& to, const std::string& from,
                       const std::string& transformation = std::string())
{
    // Builds one assignment line; the transformation attribute is written only when a name is
    // given, so an empty default leaves a plain copy.
    std::string text = "            <assignment to=\"" + to + "\" from=\"" + from + "\"";
    if (!transformation.empty()) {
        text += " transformation=\"" + transformation + "\"";
    }
    return text + " />\n";
}

// Example with count 3 and k 2: own is S2, next is S0 and after is S1, so the last targets reuse
// the first sources.
std::string target(std::size_t k, std::size_t count)
{
    const std::string own = syntheticSourceName(k);
    // The modulo needs count > 0; the only caller loops over count, so it is never reached with
    // zero.
    const std::string next = syntheticSourceName((k + 1) % count);
    const std::string after = syntheticSourceName((k + 2) % count);
    std::string text = "        <target name=\"" + syntheticTargetName(k) + "\" type=\"tSignal\">\n";
    text += connection("e0", own + ".e0");
    text += connection("e1", next + ".e1", "scale");
    text += connection("e2", after + ".e2");
    text += "            <assignment to=\"e3\" constant=\"1.5\" />\n";
    text += "            <assignment to=\"e4\" function=\"simulation_time()\" />\n";
    text += "            <trigger type=\"signal\" variable=\"" + own + "\" />\n";
    // The data trigger reads e3 of the next source, the tInt32 element that the table's comment
    // names.
    text += "            <trigger type=\"data\" variable=\"" + next +
            ".e3\" operator=\"greater_than\" value=\"30\" />\n";
    return text + "        </target>\n";
}

} // namespace

std::string syntheticSourceName(std::size_t index)
{
    return "S" + std::to_string(index);
}

std::string syntheticTargetName(std::size_t index)
{
    return "T" + std::to_string(index);
}

std::string makeSyntheticMappingDescription()
{
    std::string elements;
    // Running byte offset with no padding: e0 0, e1 8, e2 16, e3 20, e4 24, e5 32, e6 34, e7 42,
    // e8 46, e9 50, for 52 bytes in all.
    std::size_t position = 0;
    for (std::size_t index = 0; index < synthetic_signal_elements; ++index) {
        const ElementPlan& plan = signal_elements[index];
        elements += "            <element name=\"" + elementName(index) + "\" type=\"" +
                    plan.type + "\" arraysize=\"1\">\n"
                    "                <serialized bytepos=\"" + std::to_string(position) +
                    "\" byteorder=\"LE\" />\n"
                    "                <deserialized alignment=\"" + std::to_string(plan.bytes) +
                    "\" />\n"
                    "            </element>\n";
        position += plan.bytes;
    }
    // Declares exactly the four datatypes that signal_elements uses. The units, enums and streams
    // sections are empty because nothing refers to them.
    return "<?xml version=\"1.0\"?>\n"
           "<ddl:ddl xmlns:ddl=\"ddl\">\n"
           "    <header>\n"
           "        <language_version>4.01</language_version>\n"
           "        <author>bench</author>\n"
           "        <date_creation>2026-01-01</date_creation>\n"
           "        <date_change>2026-01-01</date_change>\n"
           "        <description>synthetic mapping</description>\n"
           "    </header>\n"
           "    <units />\n"
           "    <datatypes>\n"
           "        <datatype name=\"tFloat64\" size=\"64\" />\n"
           "        <datatype name=\"tFloat32\" size=\"32\" />\n"
           "        <datatype name=\"tInt32\" size=\"32\" />\n"
           "        <datatype name=\"tUInt16\" size=\"16\" />\n"
           "    </datatypes>\n"
           "    <enums />\n"
           "    <structs>\n"
           "        <struct name=\"tSignal\" version=\"1\" alignment=\"8\">\n" +
           elements +
           "        </struct>\n"
           "    </structs>\n"
           "    <streams />\n"
           "</ddl:ddl>\n";
}

std::string makeSyntheticMapping(const SyntheticMappingShape& shape)
{
    const std::size_t count = shape.signal_count;
    std::string text = "<?xml version=\"1.0\"?>\n"
                       "<mapping>\n"
                       "    <header>\n"
                       "        <language_version>1.00</language_version>\n"
                       "        <author>bench</author>\n"
                       "        <date_creation>Thu Jan  1 00:00:00 2026</date_creation>\n"
                       "        <date_change>Thu Jan  1 00:00:00 2026</date_change>\n"
                       "        <description>synthetic mapping</description>\n"
                       "    </header>\n"
                       "    <sources>\n";
    // With signal_count 0, both the sources and the targets lists come out empty.
    for (std::size_t index = 0; index < count; ++index) {
        text += "        <source name=\"" + syntheticSourceName(index) + "\" type=\"tSignal\" />\n";
    }
    text += "    </sources>\n"
            "    <targets>\n";
    for (std::size_t index = 0; index < count; ++index) {
        text += target(index, count);
    }
    // "scale" is the transformation that every target's e1 assignment names.
    text += "    </targets>\n"
            "    <transformations>\n"
            "        <polynomial name=\"scale\" a=\"0\" b=\"3.6\" />\n"
            "    </transformations>\n"
            "</mapping>\n";
    return text;
}

std::string writeSyntheticMapping(const SyntheticMappingShape& shape,
                                  const std::string& folder,
                                  const std::string& base)
{
    const std::string stem = folder + "/" + base;
    // The description is written before the mapping. The two files differ only in their extension.
    writeFile(stem + ".description", makeSyntheticMappingDescription());
    writeFile(stem + ".map", makeSyntheticMapping(shape));
    return stem + ".map";
}

} // namespace bench
