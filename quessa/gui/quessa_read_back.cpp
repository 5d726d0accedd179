#include "quessa_read_back.h"

#include <ddl/dd/dd_error.h>
#include <ddl/dd/dd_from_xml_factory.h>
#include <ddl/dd/dd_to_xml_factory.h>
#include <tessil/xml/dom.h>

#include <string>
#include <vector>

namespace {

using namespace ddl::dd;
using tessil::xml::DOMElement;

const char* const s_strWouldNotOpen = "the saved file would not open again";
const char* const s_strNotAsMade = "the saved file would not open again as made";
const char* const s_strLeftOut = "the saved file would leave it out";

/// Writes the entry below a scratch root with fnWrite and reads the element
/// written with fnRead; the reader's refusal becomes the error that says the
/// file would not open again, with the reader's reason.
template <typename Entry, typename Write, typename Read>
void ReadBack(const Entry& oEntry, Write&& fnWrite, Read&& fnRead)
{
    tessil::xml::DOM oDocument;
    oDocument.fromString("<ddl/>");
    fnWrite(oDocument.getRoot(), oEntry);
    try {
        fnRead(oDocument.getRoot().getChildren().front());
    } catch (const Error& oError) {
        const std::vector<Problem>& vecProblems = oError.problems();
        throw Error(s_strWouldNotOpen, vecProblems.empty() ? std::string(oError.what()) : vecProblems.front().message);
    }
}

} // namespace

// The document core opens a file with the lenient reader at the file's own
// language version; the checks read the same way.

void CheckReadsBack(const datamodel::BaseUnit& oBaseUnit)
{
    ReadBack(oBaseUnit, &DDToXMLFactory::writeBaseUnit, &DDFromXMLFactory::createBaseUnit);
}

void CheckReadsBack(const datamodel::UnitPrefix& oPrefix)
{
    ReadBack(oPrefix, &DDToXMLFactory::writeUnitPrefix, &DDFromXMLFactory::createUnitPrefix);
}

void CheckReadsBack(const datamodel::Unit& oUnit)
{
    ReadBack(oUnit, &DDToXMLFactory::writeUnit, &DDFromXMLFactory::createUnit);
}

void CheckReadsBack(const datamodel::EnumType& oEnumType)
{
    ReadBack(oEnumType, &DDToXMLFactory::writeEnumType, &DDFromXMLFactory::createEnumType);
}

void CheckReadsBack(const datamodel::StreamMetaType& oStreamMetaType)
{
    ReadBack(oStreamMetaType, &DDToXMLFactory::writeStreamMetaType, &DDFromXMLFactory::createStreamMetaType);
}

void CheckReadsBack(const datamodel::DataType& oDataType, const Version& oVersion)
{
    ReadBack(
        oDataType,
        [&](DOMElement oRoot, const auto& oEntry) { DDToXMLFactory::writeDataType(oRoot, oEntry, oVersion); },
        [&](const DOMElement& oElement) { return DDFromXMLFactory::createDataType(oElement, oVersion, false); });
}

void CheckReadsBack(const datamodel::StructType& oStructType, const Version& oVersion)
{
    ReadBack(
        oStructType,
        [&](DOMElement oRoot, const auto& oEntry) { DDToXMLFactory::writeStructType(oRoot, oEntry, oVersion); },
        [&](const DOMElement& oElement) { return DDFromXMLFactory::createStructType(oElement, oVersion, false); });
}

void CheckReadsBack(const datamodel::StructType::Element& oElement, const Version& oVersion)
{
    ReadBack(
        oElement,
        [&](DOMElement oRoot, const auto& oEntry) { DDToXMLFactory::writeStructElement(oRoot, oEntry, oVersion); },
        [&](const DOMElement& oWritten) { return DDFromXMLFactory::createStructElement(oWritten, oVersion, false); });
}

void CheckArraySizeReadsBack(const datamodel::StructType::Element& oElement)
{
    // Every language version that writes a counted array writes it in this
    // form; the latest stands for them all.
    const Version& oVersion = Version::getLatestVersion();
    tessil::xml::DOM oDocument;
    oDocument.fromString("<ddl/>");
    DDToXMLFactory::writeStructElement(oDocument.getRoot(), oElement, oVersion);
    const datamodel::StructType::Element oRead =
        DDFromXMLFactory::createStructElement(oDocument.getRoot().getChildren().front(), oVersion, false);
    if (!oRead.getArraySize().isDynamic()) {
        throw Error(s_strNotAsMade, "'" + oElement.getName() + "' would be read as an array of the fixed size " +
                                        std::to_string(oRead.getArraySize().getArraySizeValue()));
    }
}

void CheckVersionHolds(const Version& oVersion, VersionedContent eContent)
{
    if (!isHeldBy(oVersion, eContent)) {
        throw Error(getNotHeldText(oVersion, eContent), s_strLeftOut);
    }
}

// Values and properties are written only inside their owner: the owner is
// a stand-in whose own texts the reader takes.

void CheckEnumElementReadsBack(const datamodel::KeyValuePair& oElement)
{
    CheckReadsBack(datamodel::EnumType("enum", "tUInt8", {oElement}));
}

void CheckPropertyReadsBack(const datamodel::KeyValuePair& oProperty)
{
    CheckReadsBack(datamodel::StreamMetaType("meta", "1", {}, {oProperty}));
}
