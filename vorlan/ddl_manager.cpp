/*
 * Holds one DDL data definition that starts with built-in alias structs and can then be extended
 * from text, replaced from a file, or queried for the XML of a single type. Reset rebuilds the
 * aliases and is run by the constructor. MergeDDL and LoadDDL catch DDL errors, record their text
 * in m_strLastError and turn it into an error result. ResolveType reports a failure only through
 * its result.
 */
#include "ddl_manager.h"

#include <ddl/dd/dd_error.h>
#include <ddl/dd/dd_file.h>
#include <ddl/dd/problem.h>

#include <tessil/strings/strings.h>

#include <utility>

namespace vorlan {
namespace oo {
namespace {
// The error code carried by every failure result built in this file.
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_ARG)
} // namespace
} // namespace oo
} // namespace vorlan

namespace {

// The placeholders take the alias name and then the element's type, giving a struct with alignment
// 1 whose single value element is serialized at byte 0, little-endian.
const char* const g_strAliasTemplate =
    "<struct name=\"%s\" alignment=\"1\" version=\"1\"><element name=\"value\" arraysize=\"1\" "
    "type=\"%s\" ><deserialized alignment=\"1\"/><serialized bytepos=\"0\" byteorder=\"LE\"/>"
    "</element></struct>";

struct tAlias {
    const char* strAlias;
    const char* strType;
};

// Each pair yields one alias struct in Reset, BOOL wrapping tBool and so on for all eleven
// entries.
const tAlias g_aAliases[] = {
    {"BOOL", "tBool"},     {"FLOAT32", "tFloat32"}, {"FLOAT64", "tFloat64"},
    {"INT16", "tInt16"},   {"INT32", "tInt32"},     {"INT64", "tInt64"},
    {"INT8", "tInt8"},     {"UINT16", "tUInt16"},   {"UINT32", "tUInt32"},
    {"UINT64", "tUInt64"}, {"UINT8", "tUInt8"},
};

// The exception's text, " - ", then its problems joined with ";".
std::string FailureText(const ddl::dd::Error& oError)
{
    return std::string(oError.what()) + " - " +
           tessil::strings::join(ddl::dd::transformProblemList(oError.problems()), ";");
}

tessil::result::Result FailureResult(const std::string& strText)
{
    return TESSIL_RESULT_ERROR(vorlan::oo::ERR_INVALID_ARG, "%s", strText.c_str());
}

} // namespace

cDDLManager::cDDLManager()
{
    Reset();
}

ddl::dd::DataDefinition& cDDLManager::GetDataDefinition()
{
    return m_oDefinition;
}

const ddl::dd::DataDefinition& cDDLManager::GetDataDefinition() const
{
    return m_oDefinition;
}

const std::string& cDDLManager::GetLastError() const
{
    return m_strLastError;
}

tessil::result::Result cDDLManager::Reset()
{
    // Dropping the old definition first means Reset also discards everything merged or loaded
    // before; errors from parsing the alias XML are not caught here.
    m_oDefinition = ddl::dd::DataDefinition();
    for (const tAlias& oAlias : g_aAliases) {
        const std::string strXml =
            tessil::strings::format(g_strAliasTemplate, oAlias.strAlias, oAlias.strType);
        m_oDefinition.add(ddl::dd::DDString::fromXMLString(strXml, ddl::dd::Version(0, 0), false));
    }
    return {};
}

tessil::result::Result cDDLManager::MergeDDL(const std::string& strDescription)
{
    try {
        // The text is parsed into a separate definition before it is added, so a parse error
        // leaves m_oDefinition unchanged.
        const ddl::dd::DataDefinition oRead =
            ddl::dd::DDString::fromXMLString(strDescription, ddl::dd::Version(0, 0), false);
        m_oDefinition.add(oRead);
    }
    catch (const ddl::dd::Error& oError) {
        // m_strLastError is written only on failure and never cleared, so it can still hold an old
        // error after a later success.
        m_strLastError = FailureText(oError);
        return FailureResult(m_strLastError);
    }
    return {};
}

tessil::result::Result cDDLManager::LoadDDL(const std::string& strPath)
{
    try {
        // Unlike MergeDDL, a successful load replaces the whole definition, including the aliases
        // from Reset; on failure the previous definition stays.
        m_oDefinition = ddl::dd::DDFile::fromXMLFile(strPath, false);
    }
    catch (const ddl::dd::Error& oError) {
        m_strLastError = FailureText(oError);
        return FailureResult(m_strLastError);
    }
    return {};
}

tessil::result::Result cDDLManager::ResolveType(const std::string& strType,
                                                std::string& strResult) const
{
    // An empty name returns a result built from false rather than the error code, and leaves
    // strResult untouched.
    if (strType.empty()) {
        return tessil::result::Result(false);
    }
    try {
        strResult = ddl::dd::DDString::toXMLString(strType, m_oDefinition);
    }
    catch (const ddl::dd::Error& oError) {
        // Being const, this method does not record the error in m_strLastError; the text travels
        // only in the result.
        return FailureResult(FailureText(oError));
    }
    return {};
}
