// Feeds arbitrary text to the mapping file reader over a small fixed
// description. What loads and can be saved must be written, read back into a
// fresh document and come back with the same sources, targets, assignments,
// triggers and transformations, and be written the same way once more.

#include <ddl/dd/dd_file.h>
#include <ddl/mapping/map_configuration.h>
#include <ddl/mapping/map_transformation.h>

#include <tessil/xml/dom.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

/// Reports a finding that is not a crash by itself.
[[noreturn]] void finding(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
    std::abort();
}

const ddl::dd::DataDefinition& description()
{
    static const ddl::dd::DataDefinition definition =
        ddl::dd::DDFile::fromXMLFile(FUZZ_DESCRIPTION_FILE);
    return definition;
}

/// Targets with the same names, types, assignments and triggers; trigger
/// values compare exactly, as the file keeps every number.
bool sameTargets(const ddl::mapping::MapConfiguration& a, const ddl::mapping::MapConfiguration& b)
{
    const auto& left = a.getTargetList();
    const auto& right = b.getTargetList();
    if (left.size() != right.size()) {
        return false;
    }
    for (std::size_t index = 0; index < left.size(); ++index) {
        if (left[index] != right[index]) {
            return false;
        }
    }
    return true;
}

/// Transformations with the same names, kinds and values, coefficients
/// compared exactly.
bool sameTransformations(const ddl::mapping::MapConfiguration& a,
                         const ddl::mapping::MapConfiguration& b)
{
    const auto& left = a.getTransformationList();
    const auto& right = b.getTransformationList();
    if (left.size() != right.size()) {
        return false;
    }
    for (std::size_t index = 0; index < left.size(); ++index) {
        if (!left[index]->isEqual(*right[index])) {
            return false;
        }
    }
    return true;
}

/// The written document without its header, whose change date is the time of
/// writing.
std::string body(const std::string& written)
{
    const auto start = written.find("</header>");
    return start == std::string::npos ? written : written.substr(start);
}

/// Writes the document; false when it cannot be saved.
bool write(ddl::mapping::MapConfiguration& config, std::string& written)
{
    tessil::xml::DOM output;
    if (!config.writeToDOM(output)) {
        return false;
    }
    written = output.toString();
    return true;
}

/// Loads the text into a fresh document or reports a finding.
void reload(const std::string& written, ddl::mapping::MapConfiguration& again)
{
    tessil::xml::DOM reread;
    if (!reread.fromString(written)) {
        finding("the written text is not well-formed", written);
    }
    if (!again.loadFromDOM(reread, ddl::mapping::MapConfiguration::load_replace)) {
        std::string errors;
        for (const auto& message : again.getErrorList()) {
            errors += message + "\n";
        }
        finding("the written mapping does not load again", errors + written);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Load the description up front so a broken fixture shows at once.
    description();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    tessil::xml::DOM input;
    if (!input.fromString(text)) {
        return 0;
    }
    ddl::mapping::MapConfiguration config(description());
    if (!config.loadFromDOM(input, ddl::mapping::MapConfiguration::load_replace)) {
        return 0;
    }
    std::string written;
    if (!write(config, written)) {
        return 0;
    }
    ddl::mapping::MapConfiguration again(description());
    reload(written, again);
    if (again.getSourceList() != config.getSourceList()) {
        finding("sources changed on the way back", written);
    }
    if (!sameTargets(again, config)) {
        finding("targets, assignments or triggers changed on the way back", written);
    }
    if (!sameTransformations(again, config)) {
        finding("transformations changed on the way back", written);
    }
    // What was read back must be written the same way again, triggers and
    // transformations included.
    std::string rewritten;
    if (!write(again, rewritten)) {
        finding("the read-back mapping cannot be saved", written);
    }
    if (body(rewritten) != body(written)) {
        finding("the mapping is written differently after a round trip", written + rewritten);
    }
    return 0;
}
