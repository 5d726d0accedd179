#ifndef DDL_DD_DD_TO_XML_FACTORY_H
#define DDL_DD_DD_TO_XML_FACTORY_H

#include <ddl/dd/datamodel/data_definition.h>
#include <ddl/dd/optional_size.h>
#include <ddl/dd/version.h>
#include <tessil/xml/dom.h>

#include <string>

namespace ddl {
namespace dd {

/// Writes a plain data definition as a description document in the form
/// that the model's language version calls for. The writer checks nothing:
/// it writes what the model holds, and leaves out what that version cannot
/// express (stream meta types before 4.0, element limits before 3.0, ...).
class DDToXMLFactory {
public:
    DDToXMLFactory() = delete;

    /// Writes the model to a file, items in the containers' own order.
    /// Throws `ddl::dd::Error` (context "writeToFile") when the file cannot be
    /// written; the file that was there then stays as it was.
    static void toXMLFile(const datamodel::DataDefinition& model, const std::string& file_path);

    /// Like `toXMLFile`, with every named list sorted by name (extension
    /// declarations by key), ascending with `sort_order` false and in the
    /// exact reverse order with it true. Struct elements and stream structs
    /// keep their own order.
    static void toXMLFileSorted(const datamodel::DataDefinition& model,
                                const std::string& file_path, bool sort_order);

    /// The document as text, as a file written by `toXMLFile` holds it.
    static std::string toXMLString(const datamodel::DataDefinition& model);

    /// Replaces `dom` by the document of the model.
    static void toDOM(const datamodel::DataDefinition& model, tessil::xml::DOM& dom);

    /// Saves the document; true on success, throws `ddl::dd::Error` otherwise,
    /// whose problems are the error itself and (item name: the file path)
    /// the system's reason.
    static bool writeToFile(tessil::xml::DOM& dom, const std::string& file_path);

    /// Appends the sections of the model below the root element.
    static void writeDataDefinition(tessil::xml::DOMElement root,
                                    const datamodel::DataDefinition& model);

    // Item writers: each appends one element for one item to `parent`.
    static void writeHeader(tessil::xml::DOMElement parent, const datamodel::Header& header);
    static void writeBaseUnit(tessil::xml::DOMElement parent, const datamodel::BaseUnit& base_unit);
    static void writeUnitPrefix(tessil::xml::DOMElement parent,
                                const datamodel::UnitPrefix& unit_prefix);
    static void writeUnit(tessil::xml::DOMElement parent, const datamodel::Unit& unit);
    static void writeDataType(tessil::xml::DOMElement parent, const datamodel::DataType& data_type,
                              const Version& version);
    static void writeEnumType(tessil::xml::DOMElement parent, const datamodel::EnumType& enum_type);
    static void writeStructType(tessil::xml::DOMElement parent,
                                const datamodel::StructType& struct_type, const Version& version);
    static void writeStructElement(tessil::xml::DOMElement parent,
                                   const datamodel::StructType::Element& element,
                                   const Version& version);
    static void writeStreamMetaType(tessil::xml::DOMElement parent,
                                    const datamodel::StreamMetaType& stream_meta_type);
    static void writeStream(tessil::xml::DOMElement parent, const datamodel::Stream& stream);

    /// Appends a child element `name` holding `text` (also when it is empty).
    static void setElementData(tessil::xml::DOMElement parent, const std::string& name,
                               const std::string& text);
    /// Sets the attribute only when `text` is not empty; returns whether it did.
    static bool setAttributeIfNotEmpty(tessil::xml::DOMElement element, const std::string& name,
                                       const std::string& text);
    /// Sets the attribute in decimal only when `value` is set; returns whether it did.
    static bool setAttributeIfSet(tessil::xml::DOMElement element, const std::string& name,
                                  const OptionalSize& value);
};

} // namespace dd
} // namespace ddl

#endif // DDL_DD_DD_TO_XML_FACTORY_H
