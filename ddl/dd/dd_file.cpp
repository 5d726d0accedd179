#include <ddl/dd/dd_file.h>

#include <ddl/dd/dd_error.h>
#include <ddl/dd/dd_from_xml_factory.h>
#include <ddl/dd/dd_to_xml_factory.h>

#include <tessil/xml/dom.h>

#include <memory>
#include <utility>
#include <vector>

namespace ddl {
namespace dd {

namespace {

/// The shown name of a type in messages.
std::string shownName(const std::string& name)
{
    return name.empty() ? std::string("<empty>") : name;
}

/// The texts that differ between reading a file and reading a text.
struct Source {
    std::string item;
    const char* load_context;
    const char* read_message;
    const char* validation_context;
};

/// Reads the loaded document, then validates and lays out the result. The
/// document is emptied once it is read: the model keeps copies of its texts,
/// and the parsed document, several times the size of the text, need not
/// stay next to the model while that is checked and laid out.
DataDefinition readDocument(tessil::xml::DOM& document,
                            const Version& version,
                            bool strict,
                            const Source& source)
{
    datamodel::DataDefinition read;
    std::vector<Problem> problems;
    const bool read_ok =
        DDFromXMLFactory::createNewWithProblems(read, document.getRoot(), problems, version, strict);
    document.reset();
    if (!read_ok) {
        throw Error(source.load_context, {source.item}, source.read_message, problems);
    }
    DataDefinition definition;
    definition.setModel(std::make_shared<datamodel::DataDefinition>(std::move(read)));
    if (!definition.isValid(ValidationLevel::good_enough)) {
        throw Error(source.validation_context,
                    {source.item},
                    "is not valid. See validation protocol!",
                    definition.getValidationProtocol());
    }
    return definition;
}

} // namespace

namespace DDFile {

DataDefinition fromXMLFile(const std::string& file_path, bool strict)
{
    const Source source{file_path,
                        "fromXMLFile",
                        " is not a valid DDL File. See problem list!",
                        "DDFile::fromXMLFile"};
    tessil::xml::DOM document;
    if (!document.load(file_path)) {
        throw Error(source.load_context, {file_path}, document.getLastError());
    }
    return readDocument(document, Version::getLatestVersion(), strict, source);
}

void toXMLFile(const DataDefinition& definition, const std::string& file_path)
{
    DDToXMLFactory::toXMLFile(*definition.getModel(), file_path);
}

void toXMLFileSorted(const DataDefinition& definition, const std::string& file_path, bool sort_order)
{
    DDToXMLFactory::toXMLFileSorted(*definition.getModel(), file_path, sort_order);
}

} // namespace DDFile

namespace DDString {

DataDefinition fromXMLString(const std::string& xml_string, const Version& version, bool strict)
{
    const Source source{"xml_string",
                        "fromXMLString",
                        " is not a valid DDL string. See problem list!",
                        "DDString::fromXMLString"};
    tessil::xml::DOM document;
    if (!document.fromString(xml_string)) {
        throw Error(source.load_context, {source.item}, document.getLastError());
    }
    return readDocument(document, version, strict, source);
}

DataDefinition DDString(const std::string& struct_type_name,
                        const std::string& xml_string,
                        const Version& version,
                        bool strict)
{
    DataDefinition definition = fromXMLString(xml_string, version, strict);
    if (!definition.getStructTypes().contains(struct_type_name)) {
        throw Error("DDString::DDString",
                    {struct_type_name, "xml_string"},
                    "The xml_string does not contain the struct_type '" + shownName(struct_type_name)
                        + "'!");
    }
    return definition;
}

std::string toXMLString(const std::string& type_name, const DataDefinition& definition)
{
    DataDefinition target(definition.getVersion());
    if (!DataDefinition::addTypeByName(type_name, definition, target)) {
        throw Error("toXMLString",
                    {shownName(type_name)},
                    "The struct does not exist in given DataDefinition");
    }
    return DDToXMLFactory::toXMLString(*target.getModel());
}

std::string toXMLString(const DataDefinition& definition)
{
    return DDToXMLFactory::toXMLString(*definition.getModel());
}

} // namespace DDString

} // namespace dd
} // namespace ddl
