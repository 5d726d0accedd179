/*
 * cApplication sits between the window and a QuessaCore that holds the open documents. Each file
 * action goes to the core first, and the tree model changes only after the core succeeds: a node
 * is added once a document is opened, created or imported, and removed once the core has closed
 * it. Failures go out through the ErrorDetected signal as a problem list for one path, while notes
 * and refusals go through MessageForConsole with the path of the open document they concern.
 * Loading, creating and importing also catch exceptions from the core and answer ERR_INVALID_FILE.
 */
#include "quessa_application.h"

#include "quessa_file_treeitem.h"
#include "quessa_tree_model.h"

#include <quessa/library/brantor/settings.h>
#include <quessa/library/quessa_core.h>
#include <tessil/strings/string_functions.h>

#include <exception>

namespace lorrat {
namespace oo {
namespace {
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_FILE)
TESSIL_RESULT_DECLARE_ERROR(ERR_FAILED)
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_STATE)
} // namespace
} // namespace oo
} // namespace lorrat

using lorrat::oo::ERR_FAILED;
using lorrat::oo::ERR_INVALID_FILE;
using lorrat::oo::ERR_INVALID_STATE;

namespace {

// These head the problem list; only the save message is followed by the core's reason, through
// ReportFailure, while the create and remove messages stand alone.
const char* const strCreateFailed = "File cannot be created, validity checks give the following messages:";
const char* const strRemoveFailed = "File cannot be removed, validity checks give the following messages:";
const char* const strSaveFailed = "File cannot be saved, validity checks give the following messages:";
const char* const strImportFailed = "Header file(s) cannot be read, or ddl cannot be written.\n";
const char* const strNoStructImported =
    "No structure could be imported from header, default description was created";

const char* const strImportWarnings = "Warnings of the header import:\n";

/// "File 'o.description' is already open."
std::string AlreadyOpen(const tessil::filesystem::Path& strFile)
{
    return "File '" + strFile.toString() + "' is already open.";
}

/// "Imported 3 structs and 1 enumeration into '<file>'."
std::string ImportSummary(size_t nStructs, size_t nEnums, const tessil::filesystem::Path& strFile)
{
    // The noun follows the count: 1 gives the singular, and any other count, 0 included, the
    // plural, as in "Imported 0 structs and 1 enumeration".
    return "Imported " + std::to_string(nStructs) + (nStructs == 1 ? " struct and " : " structs and ") +
           std::to_string(nEnums) + (nEnums == 1 ? " enumeration" : " enumerations") + " into '" +
           strFile.toString() + "'.";
}

std::string JoinPaths(const std::vector<std::string>& vecPaths)
{
    // Headers are joined with ", ", so a failed import of a.h and b.h is reported under the path
    // "a.h, b.h".
    std::string strJoined;
    for (const std::string& strPath : vecPaths) {
        if (!strJoined.empty()) {
            strJoined += ", ";
        }
        strJoined += strPath;
    }
    return strJoined;
}

} // namespace

cApplication::cApplication(QObject* pParent)
    : QObject(pParent), m_pCore(new QuessaCore()), m_pTreeModel(nullptr)
{
    m_pTreeModel = new cQuessaTreeModel(this);
}

cApplication::~cApplication()
{
    delete m_pCore;
    m_pCore = nullptr;
    // The model also has this as its Qt parent; Qt takes a deleted child out of its parent's list,
    // so it is not deleted a second time.
    delete m_pTreeModel;
    m_pTreeModel = nullptr;
}

void cApplication::ReportError(const char* strMessage, const tessil::filesystem::Path& strFilePath)
{
    // One problem, with an empty first field and the message as its text.
    emit ErrorDetected(strFilePath, {ddl::dd::Problem{std::string(), strMessage}});
}

void cApplication::ReportFailure(const char* strMessage, const tessil::filesystem::Path& strFilePath,
                                 const tessil::result::Result& oResult)
{
    // The fixed headline comes first; the core's description follows only when it has one, so an
    // empty reason adds no blank entry.
    std::vector<ddl::dd::Problem> vecProblems{ddl::dd::Problem{std::string(), strMessage}};
    const std::string strReason = oResult.getDescription();
    if (!strReason.empty()) {
        vecProblems.push_back(ddl::dd::Problem{std::string(), strReason});
    }
    emit ErrorDetected(strFilePath, vecProblems);
}

tessil::result::Result cApplication::LoadFile(const tessil::filesystem::Path& strFilePath)
{
    try {
        // Opened again, a file would become a second document whose save
        // undoes the first one's edits; merged into its document, it would
        // change what the user is editing. It is left as it is.
        const std::string strOpenPath = m_pCore->getOpenPath(strFilePath);
        // A non-empty path means a document already holds this file: the note names that document,
        // and success is returned because the file is available.
        if (!strOpenPath.empty()) {
            emit MessageForConsole(AlreadyOpen(strFilePath), false, tessil::filesystem::Path(strOpenPath));
            return tessil::result::SUCCESS;
        }
        std::vector<ddl::dd::Problem> vecProblems;
        // On failure the core's own problem list is sent as it is, and no tree node is added.
        if (tessil::result::isFailed(m_pCore->mergeWithDDFile(strFilePath, vecProblems))) {
            emit ErrorDetected(strFilePath, vecProblems);
            return ERR_INVALID_FILE;
        }
        m_pTreeModel->AddFile(strFilePath, false);
        return tessil::result::SUCCESS;
    } catch (const std::exception& oError) {
        ReportError(oError.what(), strFilePath);
        return ERR_INVALID_FILE;
    }
}

tessil::result::Result cApplication::NewFile(const tessil::filesystem::Path& strFilePath)
{
    try {
        // The refusal check runs before anything is created, and RefuseOpenTarget has already told
        // the user; a failed createNewFile returns ERR_FAILED with no message here.
        if (RefuseOpenTarget(strFilePath) || tessil::result::isFailed(m_pCore->createNewFile(strFilePath))) {
            return ERR_FAILED;
        }
        if (tessil::result::isFailed(m_pCore->saveFile(strFilePath))) {
            // A document that was never written and has no tree node would
            // only block the path for a later attempt.
            m_pCore->closeFile(strFilePath);
            ReportError(strCreateFailed, strFilePath);
            return ERR_INVALID_FILE;
        }
        // Only a document that was both created and written gets a node.
        m_pTreeModel->AddFile(strFilePath, true);
        return tessil::result::SUCCESS;
    } catch (const std::exception& oError) {
        ReportError(oError.what(), strFilePath);
        return ERR_INVALID_FILE;
    }
}

bool cApplication::RefuseOpenTarget(const tessil::filesystem::Path& strTarget,
                                    const tessil::filesystem::Path& strOwnFile)
{
    // An empty refusal means the target may be written; otherwise the message goes out with the
    // flag set and the path of the document already open there.
    const std::string strRefusal = m_pCore->writeRefusal(strTarget, strOwnFile);
    if (strRefusal.empty()) {
        return false;
    }
    emit MessageForConsole(strRefusal, true, tessil::filesystem::Path(m_pCore->getOpenPath(strTarget)));
    return true;
}

bool cApplication::IsSameFile(const tessil::filesystem::Path& strFirst, const tessil::filesystem::Path& strSecond)
{
    // Equal paths match at once, so two empty paths count as the same; otherwise the core's file
    // identities decide, and an empty first path is never looked up and counts as different.
    return strFirst == strSecond ||
           (!strFirst.isEmpty() && QuessaCore::getFileIdentity(strFirst) == QuessaCore::getFileIdentity(strSecond));
}

tessil::result::Result cApplication::NewFileFromHeaders(const std::vector<std::string>& vecHeaderFiles,
                                                        const tessil::filesystem::Path& strDescriptionFile,
                                                        const brantor::Settings& oSettings,
                                                        const std::vector<std::string>& vecIncludeDirs)
{
    try {
        // The core refuses a description that is open, so a successful
        // import always opened a new document.
        std::string strToolMessages;
        const tessil::result::Result oResult = m_pCore->generateDescriptionFile(
            vecHeaderFiles, strDescriptionFile, oSettings, vecIncludeDirs, std::string(), &strToolMessages);
        if (tessil::result::isFailed(oResult)) {
            const std::string strMessage = std::string(strImportFailed) + FailureReason(oResult);
            ReportError(strMessage.c_str(), tessil::filesystem::Path(JoinPaths(vecHeaderFiles)));
            return ERR_INVALID_FILE;
        }
        // The node is added before the struct count is checked, so an import that yields no struct
        // still leaves its document open and shown, yet returns ERR_INVALID_FILE.
        m_pTreeModel->AddFile(strDescriptionFile, true);
        // What the tools could not carry over (a skipped member, a layout
        // that differs) is said, never dropped.
        tessil::strings::trim(strToolMessages);
        if (!strToolMessages.empty()) {
            emit MessageForConsole(strImportWarnings + strToolMessages, false, strDescriptionFile);
        }
        // The open document counts, as the tree shows it: reading the file
        // again would merge it into the document it was opened into.
        const auto pModel = m_pCore->getDataDefinition(strDescriptionFile);
        if (pModel) {
            // The summary is sent even for zero structs, just before that case is reported as an
            // error.
            emit MessageForConsole(ImportSummary(pModel->getStructTypes().getSize(), pModel->getEnumTypes().getSize(),
                                                 strDescriptionFile),
                                   false, strDescriptionFile);
        }
        if (!pModel || pModel->getStructTypes().getSize() == 0) {
            ReportError(strNoStructImported, strDescriptionFile);
            return ERR_INVALID_FILE;
        }
        return tessil::result::SUCCESS;
    } catch (const std::exception& oError) {
        ReportError(oError.what(), strDescriptionFile);
        return ERR_INVALID_FILE;
    }
}

tessil::result::Result cApplication::CanImportInto(const tessil::filesystem::Path& strDescriptionFile)
{
    // Same rule as a write refusal: empty allows the import, but here the text is reported as an
    // error against the description.
    const std::string strRefusal = m_pCore->importRefusal(strDescriptionFile);
    if (!strRefusal.empty()) {
        ReportError(strRefusal.c_str(), strDescriptionFile);
        return ERR_INVALID_FILE;
    }
    return tessil::result::SUCCESS;
}

std::string cApplication::FailureReason(const tessil::result::Result& oResult)
{
    // trim works on the copy, so a description of only whitespace becomes empty.
    std::string strReason = oResult.getDescription();
    return tessil::strings::trim(strReason);
}

tessil::result::Result cApplication::RemoveFile(const tessil::filesystem::Path& strFilePath)
{
    // If the core cannot close the document, its tree node stays as well, so the tree and the core
    // keep matching.
    if (tessil::result::isFailed(m_pCore->closeFile(strFilePath))) {
        ReportError(strRemoveFailed, strFilePath);
        return ERR_INVALID_FILE;
    }
    m_pTreeModel->RemoveFile(strFilePath);
    return tessil::result::SUCCESS;
}

tessil::result::Result cApplication::SaveFile(const tessil::filesystem::Path& strFilePath)
{
    const tessil::result::Result oSaved = m_pCore->saveFile(strFilePath);
    if (tessil::result::isFailed(oSaved)) {
        ReportFailure(strSaveFailed, strFilePath, oSaved);
        return ERR_INVALID_FILE;
    }
    // A saved path without a tree node is written, but the model does not change; with one, its
    // change date is refreshed and onFileModified(false) is sent to the model.
    if (cQuessaFileTreeItem* pFileItem = m_pTreeModel->GetFileItemByPath(strFilePath)) {
        pFileItem->UpdateChangeDate();
        m_pTreeModel->onFileModified(false);
    }
    return tessil::result::SUCCESS;
}

tessil::result::Result cApplication::SaveFileAs(const tessil::filesystem::Path& strFilePath,
                                                const tessil::filesystem::Path& strNewFilePath)
{
    const tessil::result::Result oSaved = m_pCore->saveFile(strFilePath, strNewFilePath);
    // A failed save is never silent: the user is told why.
    if (oSaved.getErrorCode() == ERR_INVALID_STATE.getCode()) {
        // The new path is another open file: nothing was written.
        emit MessageForConsole(FailureReason(oSaved), true,
                               tessil::filesystem::Path(m_pCore->getOpenPath(strNewFilePath)));
    } else if (tessil::result::isFailed(oSaved)) {
        // Any other failure is reported against the new path, followed by the core's reason.
        ReportFailure(strSaveFailed, strNewFilePath, oSaved);
    }
    // The core's result goes back unchanged, not mapped to ERR_INVALID_FILE, and the tree is not
    // touched either way.
    return oSaved;
}

tessil::result::Result cApplication::SaveAsHeader(tessil::filesystem::Path strDescriptionFile,
                                                  tessil::filesystem::Path strHeaderFile,
                                                  std::string* strWarnings)
{
    // Passed straight through: nothing is reported here, and the core fills the warnings.
    return m_pCore->generateHeaderFile(strDescriptionFile, strHeaderFile, std::string(), strWarnings);
}

cQuessaTreeModel* cApplication::GetTreeModel() const
{
    return m_pTreeModel;
}

std::shared_ptr<ddl::dd::datamodel::DataDefinition> cApplication::GetFileData(
    const tessil::filesystem::Path& strFilePath) const
{
    // The import above checks this pointer before using it.
    return m_pCore->getDataDefinition(strFilePath);
}
