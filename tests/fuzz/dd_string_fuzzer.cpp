// Feeds arbitrary text to the description text entry point. What it accepts
// must be written and read back without problems and without losing a struct
// type. (The text read back is not validated again: descriptions older than
// 4.0 have no stream meta types in their written form, by design.)

#include <ddl/dd/dd_file.h>
#include <ddl/dd/dd_from_xml_factory.h>

#include <tessil/xml/dom.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

/// Reports a finding that is not a crash by itself.
[[noreturn]] void finding(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    ddl::dd::DataDefinition definition;
    try {
        definition = ddl::dd::DDString::fromXMLString(text);
    } catch (const ddl::dd::Error&) {
        return 0;
    }
    const std::string written = ddl::dd::DDString::toXMLString(definition);
    tessil::xml::DOM document;
    if (!document.fromString(written)) {
        finding("the written text is not well-formed", written);
    }
    ddl::dd::datamodel::DataDefinition again;
    std::vector<ddl::dd::Problem> problems;
    if (!ddl::dd::DDFromXMLFactory::createNewWithProblems(
            again, document.getRoot(), problems, ddl::dd::Version::version_not_set, false)) {
        finding(problems.empty() ? "unreadable" : problems.front().message.c_str(), written);
    }
    if (again.getStructTypes().getSize() != definition.getStructTypes().getSize()) {
        finding("struct types lost on the way back", written);
    }
    return 0;
}
