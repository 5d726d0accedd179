#ifndef DDL_DD_DD_FROM_XML_FACTORY_H
#define DDL_DD_DD_FROM_XML_FACTORY_H

#include <ddl/dd/datamodel/data_definition.h>
#include <ddl/dd/problem.h>
#include <ddl/dd/utility/optional.h>
#include <ddl/dd/version.h>
#include <tessil/xml/dom.h>

#include <string>
#include <vector>

namespace ddl {
namespace dd {

/// True when the whole text is an optional "-" followed by one or more
/// decimal digits ("12", "-3"); " 12", "12abc" and "" are no integers.
bool isInteger(const std::string& text);

/// Reads a description document into a plain data definition.
///
/// Two ways: the collecting reader (`createNewWithProblems`) reads every item
/// it can and reports one problem per failed item; the throwing reader
/// (`createNew`, `readFromFile`, `readFromXMLString`) stops at the first
/// failure with a `ddl::dd::Error`.
///
/// With `strict` off the reader accepts older and newer forms side by side;
/// with it on, the document's language version decides what is read. A
/// `version` of 0.0 (`Version::version_not_set`) means "take it from the
/// document".
class DDFromXMLFactory {
public:
    DDFromXMLFactory() = delete;

    /// Reads the document below `root` into a new model. True: `model` has been
    /// replaced by the new model. False: `model` is untouched and at least one
    /// problem was appended to `problems` (which is never cleared).
    static bool createNewWithProblems(datamodel::DataDefinition& model,
                                      const tessil::xml::DOMElement& root,
                                      std::vector<Problem>& problems,
                                      const Version& version = Version::version_not_set,
                                      bool strict = false);

    /// Reads the document below `root`; the first failure propagates.
    static datamodel::DataDefinition createNew(const tessil::xml::DOMElement& root,
                                               const Version& version = Version::version_not_set,
                                               bool strict = false);

    /// Loads the file and reads it with `createNew` (version 0.0). A file that
    /// cannot be loaded throws with context "readFromFile" and the path.
    static datamodel::DataDefinition readFromFile(const std::string& file_path,
                                                  bool strict = false);

    /// Parses the text and reads it with `createNew`. A text that does not
    /// parse throws with context "readFromXMLString".
    static datamodel::DataDefinition readFromXMLString(const std::string& xml_string,
                                                       const Version& version = Version::version_not_set,
                                                       bool strict = false);

    // Element readers: one model item from one XML element.
    static datamodel::Header createHeader(const tessil::xml::DOMElement& element);
    static datamodel::KeyValuePair createExtDeclaration(const tessil::xml::DOMElement& element);
    static datamodel::BaseUnit createBaseUnit(const tessil::xml::DOMElement& element);
    static datamodel::UnitPrefix createUnitPrefix(const tessil::xml::DOMElement& element);
    static datamodel::Unit createUnit(const tessil::xml::DOMElement& element);
    static datamodel::Unit::RefUnit createRefUnit(const tessil::xml::DOMElement& element);
    static datamodel::DataType createDataType(const tessil::xml::DOMElement& element,
                                              const Version& version, bool strict);
    static datamodel::EnumType createEnumType(const tessil::xml::DOMElement& element);
    static datamodel::KeyValuePair createEnumElement(const tessil::xml::DOMElement& element);
    static datamodel::StructType createStructType(const tessil::xml::DOMElement& element,
                                                  const Version& version, bool strict);
    static datamodel::StructType::Element createStructElement(
        const tessil::xml::DOMElement& element, const Version& version, bool strict);
    static datamodel::StreamMetaType createStreamMetaType(const tessil::xml::DOMElement& element);
    static datamodel::KeyValuePair createStreamMetaTypeProperty(
        const tessil::xml::DOMElement& element);
    static datamodel::Stream createStream(const tessil::xml::DOMElement& element);
    static datamodel::Stream::Struct createStreamStruct(const tessil::xml::DOMElement& element);

    /// The attribute's value converted to T (std::string, int or size_t).
    /// A missing or empty attribute gives `default_value`, or throws when
    /// `mandatory` is set. A text that does not convert gives `default_value`
    /// and never throws.
    template <typename T>
    static utility::Optional<T> getAttribute(const tessil::xml::DOMElement& element,
                                             const std::string& name,
                                             const utility::Optional<T>& default_value,
                                             bool mandatory,
                                             const std::string& message);

    /// The text of the first child element named `child_name`, with the same
    /// rules as `getAttribute`.
    static utility::Optional<std::string> getData(const tessil::xml::DOMElement& element,
                                                  const std::string& child_name,
                                                  const utility::Optional<std::string>& default_value,
                                                  bool mandatory,
                                                  const std::string& message);
};

} // namespace dd
} // namespace ddl

#endif // DDL_DD_DD_FROM_XML_FACTORY_H
