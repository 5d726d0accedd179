#include "application.h"

#include "assignment_state.h"
#include "ddl_model.h"
#include "detailed_target_model.h"
#include "signal_tree_model.h"
#include "transformation_list_model.h"
#include "trigger_model.h"

#include <ddl/dd/dd_error.h>
#include <ddl/dd/dd_to_xml_factory.h>
#include <ddl/mapping/map_signal_name.h>
#include <ddl/mapping/map_transformation.h>

#include <tessil/filesystem/filesystem.h>
#include <tessil/filesystem/safe_save.h>
#include <tessil/strings/strings.h>
#include <tessil/xml/dom.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QVector>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace vorlan {
namespace oo {
namespace {
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_ARG)
TESSIL_RESULT_DECLARE_ERROR(ERR_NOT_FOUND)
TESSIL_RESULT_DECLARE_ERROR(ERR_FILE_NOT_FOUND)
TESSIL_RESULT_DECLARE_ERROR(ERR_FAILED)
// Codes of mapping loads that did not take the file over; the invalid file
// also reports a mapping file that cannot be saved.
TESSIL_RESULT_DEFINE_ERROR(ERR_LOAD_FAILED, -38)
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_FILE)
TESSIL_RESULT_DEFINE_ERROR(ERR_INVALID_FLAGS, -9)
} // namespace
} // namespace oo
} // namespace vorlan

using tessil::result::Result;

namespace {

const char* const g_strPlaceholderType = "No DDL loaded";
const char* const g_strNoErrorText = "No error specified.";
const std::string g_strCannotRead = "The file cannot be read: ";

std::string ToStd(const QString& strText)
{
    return strText.toStdString();
}

QStringList ToQt(const std::vector<std::string>& vecTexts)
{
    QStringList lstTexts;
    lstTexts.reserve(static_cast<int>(vecTexts.size()));
    for (const std::string& strText : vecTexts) {
        lstTexts.append(QString::fromStdString(strText));
    }
    return lstTexts;
}

/// The mapping document holds the file's content unless the file could not
/// be read or checked at all.
bool IsLoaded(const Result& oResult)
{
    return oResult != vorlan::oo::ERR_LOAD_FAILED && oResult != vorlan::oo::ERR_INVALID_FILE &&
           oResult != vorlan::oo::ERR_INVALID_FLAGS;
}

/// A file the user may not write, or whose owner may not: saving replaces
/// a file by renaming a new one over it, which the file's own permissions
/// would not stop.
bool IsReadOnly(const QString& strPath)
{
    const QByteArray aPath = QFile::encodeName(strPath);
    struct stat oStat {};
    if (::stat(aPath.constData(), &oStat) != 0) {
        return false;  // a new file
    }
    return (oStat.st_mode & S_IWUSR) == 0 || ::access(aPath.constData(), W_OK) != 0;
}

/// The path as the system reaches it now, absolute and without "." or ".."
/// elements: a later save then does not depend on a folder named on the way.
QString CleanPath(const QString& strPath)
{
    if (strPath.isEmpty()) {
        return strPath;
    }
    return QString::fromStdString(
        tessil::filesystem::getResolvedPath(tessil::filesystem::Path(ToStd(strPath))).toString());
}

/// Where the mapping file really is: the companion description belongs
/// there, also when the mapping was opened or saved through a link.
QString RealMappingPath(const QString& strMappingPath)
{
    const QString strReal = QFileInfo(strMappingPath).canonicalFilePath();
    return strReal.isEmpty() ? strMappingPath : strReal;
}

/// The companions a load looks for, in this order: the one that saving
/// writes ("<mapping path>.description"), which holds the description the
/// mapping was saved with, then "<base>.description" next to the mapping,
/// the base name ending at the first point.
QStringList CompanionsToLoad(const QString& strMappingPath)
{
    const QFileInfo oInfo(RealMappingPath(strMappingPath));
    return {oInfo.absoluteFilePath() + ".description",
            QDir(oInfo.absolutePath()).filePath(oInfo.baseName() + ".description")};
}

} // namespace

cApplication::cApplication(QObject* parent) : QObject(parent)
{
    GiveDescriptionToDocument();
    m_pDDLModel = new cDDLModel(this, this);
    m_pSourceModel = new cSourceModel(this);
    m_pTargetModel = new cTargetModel(this);
    m_pAssignmentModel = new cAssignmentModel(this, m_pSourceModel, m_pTargetModel);
    m_pTransformationModel = new cTransformationModel(this, this);
    m_pTriggerModel = new cTriggerModel(this, this);
    m_pDetailedTargetModel = new cDetailedTargetModel(this, this);
}

cApplication::~cApplication()
{
    delete m_pAssignmentModel;
}

// ---------------------------------------------------------------------------
// Accessors

cDDLModel* cApplication::GetDDLModel() const
{
    return m_pDDLModel;
}

cTransformationModel* cApplication::GetTransformationModel() const
{
    return m_pTransformationModel;
}

cSourceModel* cApplication::GetSourceModel() const
{
    return m_pSourceModel;
}

cTargetModel* cApplication::GetTargetModel() const
{
    return m_pTargetModel;
}

cTriggerModel* cApplication::GetTriggerModel() const
{
    return m_pTriggerModel;
}

cDetailedTargetModel* cApplication::GetDetailedTargetModel() const
{
    return m_pDetailedTargetModel;
}

cAssignmentModel* cApplication::GetAssignmentModel() const
{
    return m_pAssignmentModel;
}

ddl::mapping::MapConfiguration& cApplication::GetMappingConfiguration()
{
    return m_oMapping;
}

const ddl::mapping::MapHeader& cApplication::GetHeader() const
{
    return m_oMapping.getHeader();
}

const ddl::dd::DataDefinition& cApplication::GetDataDefinition() const
{
    return m_oDDLManager.GetDataDefinition();
}

const cDDLManager& cApplication::GetDDLManager() const
{
    return m_oDDLManager;
}

const QStringList& cApplication::GetImportErrors() const
{
    return m_lstImportErrors;
}

QString cApplication::ImportFailureReason(const QString& strError)
{
    // A failure text is the library's message, " - " and its problems; a
    // file that is not XML has the message itself as its one problem.
    const QString strSeparator = " - ";
    const int nHalf = (strError.size() - strSeparator.size()) / 2;
    if (nHalf > 0 && strError.size() == 2 * nHalf + strSeparator.size() &&
        strError.midRef(nHalf, strSeparator.size()) == strSeparator &&
        strError.leftRef(nHalf) == strError.rightRef(nHalf)) {
        return strError.left(nHalf);
    }
    return strError;
}

bool cApplication::IsModified() const
{
    return m_bModified;
}

const QString& cApplication::GetCurrentFile() const
{
    return m_strCurrentFile;
}

void cApplication::SetCurrentFile(const QString& strPath)
{
    m_strCurrentFile = QDir::toNativeSeparators(CleanPath(strPath));
}

bool cApplication::CountsAsLoaded(const Result& oResult)
{
    return IsLoaded(oResult);
}

cApplication::tKeepModified::tKeepModified(cApplication* pApplication) : m_pApplication(pApplication)
{
    ++m_pApplication->m_nKeepModified;
}

cApplication::tKeepModified::~tKeepModified()
{
    --m_pApplication->m_nKeepModified;
}

// ---------------------------------------------------------------------------
// Queries

QStringList cApplication::GetStructTypeNames() const
{
    QStringList lstNames;
    for (const auto& oEntry : GetDataDefinition().getStructTypes()) {
        lstNames.append(QString::fromStdString(oEntry.first));
    }
    return lstNames;
}

QStringList cApplication::GetTransformationNames() const
{
    QStringList lstNames;
    for (const ddl::mapping::MapTransformationBase* pTransformation :
         m_oMapping.getTransformationList()) {
        lstNames.append(QString::fromStdString(pTransformation->getName()));
    }
    return lstNames;
}

ddl::mapping::MapTransformationBase* cApplication::GetTransformation(const QString& strName)
{
    return m_oMapping.getTransformation(ToStd(strName));
}

QStringList cApplication::GetSourceNames() const
{
    QStringList lstNames;
    lstNames.reserve(static_cast<int>(m_oMapping.getSourceList().size()));
    for (const ddl::mapping::MapSource& oSource : m_oMapping.getSourceList()) {
        lstNames.append(QString::fromStdString(oSource.getName()));
    }
    return lstNames;
}

QStringList cApplication::GetTargetNames() const
{
    QStringList lstNames;
    lstNames.reserve(static_cast<int>(m_oMapping.getTargetList().size()));
    for (const ddl::mapping::MapTarget& oTarget : m_oMapping.getTargetList()) {
        lstNames.append(QString::fromStdString(oTarget.getName()));
    }
    return lstNames;
}

cApplication::EnumTypes cApplication::GetEnums() const
{
    return GetDataDefinition().getEnumTypes();
}

cApplication::StructTypes cApplication::GetStructs() const
{
    return GetDataDefinition().getStructTypes();
}

std::shared_ptr<const ddl::dd::datamodel::StructType> cApplication::GetStruct(
    const QString& strType) const
{
    return GetDataDefinition().getStructTypes().get(ToStd(strType));
}

QString cApplication::GetSignalType(const QString& strName) const
{
    const std::string strSignal = ToStd(strName);
    if (const ddl::mapping::MapSource* pSource = m_oMapping.getSource(strSignal)) {
        return QString::fromStdString(pSource->getType());
    }
    if (const ddl::mapping::MapTarget* pTarget = m_oMapping.getTarget(strSignal)) {
        return QString::fromStdString(pTarget->getType());
    }
    return QString();
}

bool cApplication::IsSignalValid(const QString& strName) const
{
    const std::string strSignal = ToStd(strName);
    if (const ddl::mapping::MapSource* pSource = m_oMapping.getSource(strSignal)) {
        return pSource->isValid();
    }
    if (const ddl::mapping::MapTarget* pTarget = m_oMapping.getTarget(strSignal)) {
        return pTarget->isValid();
    }
    return false;
}

QStringList cApplication::GetErrors() const
{
    return ToQt(m_oMapping.getErrorList());
}

// ---------------------------------------------------------------------------
// Document operations

Result cApplication::LoadMapping(const QString& strPath)
{
    // The file is read, and its references checked, on a scratch document
    // first. A file that does not get that far changes nothing: neither the
    // open document nor its triggers, the description files (its companion
    // is not merged), the current file or the modified mark. Only its
    // reasons are reported, as the document's error list.
    tessil::xml::DOM oDom;
    if (!oDom.load(ToStd(strPath))) {
        m_oMapping.appendError(oDom.getLastError());
        ReportErrors();
        return vorlan::oo::ERR_INVALID_FILE;
    }
    ddl::mapping::MapConfiguration oLoaded(m_oMapping.getDescription());
    const Result oRead =
        oLoaded.loadFromDOMWithoutDDLCheck(oDom, ddl::mapping::MapConfiguration::load_replace);
    if (!oRead) {
        TakeErrorList(oLoaded);
        ReportErrors();
        return oRead;
    }

    // The document takes the file over from here on, also when it does not
    // fit the description: the companion description is merged, and the
    // description check runs over the merged description.
    // One that is there but cannot be read is said by the list, and the
    // next is tried.
    for (const QString& strCompanion : CompanionsToLoad(strPath)) {
        if (QFileInfo::exists(strCompanion)) {
            m_pDDLModel->AddFile(strCompanion);
            if (m_pDDLModel->stringList().contains(QDir::toNativeSeparators(strCompanion))) {
                break;
            }
        }
    }
    oLoaded.setDescriptionUnchecked(m_oDDLManager.GetDataDefinition());
    const Result oResult = oLoaded.checkDDLConsistency();
    ClearTriggers();
    m_oMapping.swap(oLoaded);
    ReportErrors();
    // The reload ends in the trigger list's refresh; nothing between it and
    // the other models' refresh changes a trigger, so it is not run twice.
    ReloadTriggers();
    SetCurrentFile(strPath);
    m_pSourceModel->Update(this);
    m_pTargetModel->Update(this);
    m_pTransformationModel->Update();
    RefreshAssignments();
    SetModified(false);
    return oResult;
}

Result cApplication::SaveMapping(const QString& strGivenPath)
{
    const QString strPath = CleanPath(strGivenPath);
    const QString strCompanion = RealMappingPath(strPath) + ".description";
    for (const QString& strTarget : {strPath, strCompanion}) {
        if (IsReadOnly(strTarget)) {
            return TESSIL_RESULT_ERROR(vorlan::oo::ERR_INVALID_FILE, "'%s' is read-only.",
                                       ToStd(strTarget).c_str());
        }
    }
    tessil::xml::DOM oDom;
    const Result oResult = m_oMapping.writeToDOM(oDom);
    if (!oResult) {
        return oResult;
    }
    std::string strError;
    if (!tessil::filesystem::detail::saveFileSafely(ToStd(strPath), oDom.toString(), strError)) {
        return TESSIL_RESULT_ERROR(vorlan::oo::ERR_INVALID_FILE, "'%s' could not be saved: %s",
                                   ToStd(strPath).c_str(), strError.c_str());
    }
    std::string strDescription;
    try {
        strDescription = ddl::dd::DDToXMLFactory::toXMLString(*m_oMapping.getDescription());
    }
    catch (const ddl::dd::Error& oError) {
        strError = oError.what();
    }
    if (!strError.empty() ||
        !tessil::filesystem::detail::saveFileSafely(ToStd(strCompanion), strDescription, strError)) {
        // The mapping is on disk, its description is not: still unsaved.
        return TESSIL_RESULT_ERROR(vorlan::oo::ERR_FAILED,
                                   "The mapping was saved, but its description file '%s' could not be "
                                   "saved: %s",
                                   ToStd(strCompanion).c_str(), strError.c_str());
    }
    // Only a save that wrote both files makes its path current: after a
    // failed Save As the document still belongs to the file that was open.
    SetCurrentFile(strPath);
    SetModified(false);
    return oResult;
}

Result cApplication::ResetMapping()
{
    m_oMapping.reset();
    m_strCurrentFile.clear();
    // A new document works with the loaded descriptions at once.
    GiveDescriptionToDocument();
    ClearTriggers();
    onMappingChanged(false);
    return {};
}

bool cApplication::CanAddSignal(const QString& strName, const QString& strType)
{
    // Refused before the document sees them, so its error list stays as it
    // was; the user is told as for the document's own refusals.
    if (strName.isEmpty()) {
        emit addRefused(QString::fromStdString(ddl::mapping::invalidSignalNameMessage(std::string())));
        return false;
    }
    if (strType == g_strPlaceholderType) {
        emit addRefused(g_strPlaceholderType);
        return false;
    }
    return true;
}

void cApplication::RefuseAdd()
{
    // Nothing was added: the trees and the modified mark stay as they were.
    // The document's reason is listed by the error report, as after every
    // call, and said at once.
    ReportErrors();
    emit addRefused(GetErrors().join("\n"));
}

Result cApplication::AddSource(const QString& strName, const QString& strType)
{
    if (!CanAddSignal(strName, strType)) {
        return vorlan::oo::ERR_INVALID_ARG;
    }
    if (!m_oMapping.addSource(ToStd(strName), ToStd(strType))) {
        RefuseAdd();
        return {};
    }
    m_pSourceModel->Update(this);
    RefreshAssignments();
    SetModified(true);
    ReportErrors();
    return {};
}

Result cApplication::AddTarget(const QString& strName, const QString& strType)
{
    if (!CanAddSignal(strName, strType)) {
        return vorlan::oo::ERR_INVALID_ARG;
    }
    if (!m_oMapping.addTarget(ToStd(strName), ToStd(strType))) {
        RefuseAdd();
        return {};
    }
    m_pTargetModel->Update(this);
    ReloadTriggers();
    RefreshAssignments();
    SetModified(true);
    ReportErrors();
    return {};
}

Result cApplication::RemoveSource(const QString& strName)
{
    if (!m_oMapping.removeSource(ToStd(strName))) {
        return vorlan::oo::ERR_FAILED;
    }
    m_pSourceModel->Update(this);
    RefreshAssignments();
    RefreshTriggers();
    SetModified(true);
    ReportErrors();
    return {};
}

Result cApplication::RemoveTarget(const QString& strName)
{
    if (!m_oMapping.removeTarget(ToStd(strName))) {
        return vorlan::oo::ERR_FAILED;
    }
    // The removed target deleted its trigger objects: rebuild the entries
    // before anything reads them.
    ReloadTriggers();
    m_pTargetModel->Update(this);
    RefreshAssignments();
    RefreshTriggers();
    SetModified(true);
    ReportErrors();
    return {};
}

Result cApplication::AddTransformation(const QString& strName, const QString& strType)
{
    if (!m_oMapping.addTransformation(ToStd(strName), ToStd(strType))) {
        return vorlan::oo::ERR_FAILED;
    }
    RefreshAssignments();
    return {};
}

Result cApplication::RemoveTransformation(const QString& strName)
{
    if (!m_oMapping.removeTransformation(ToStd(strName))) {
        return vorlan::oo::ERR_FAILED;
    }
    RefreshAssignments();
    return {};
}

Result cApplication::RenameSignal(const QString& strOldName, const QString& strNewName)
{
    Result oResult = vorlan::oo::ERR_INVALID_ARG;
    const std::string strOld = ToStd(strOldName);
    const std::string strNew = ToStd(strNewName);
    // The document's reasons, when it kept the old name.
    QStringList lstRefusal;
    if (ddl::mapping::MapSource* pSource = m_oMapping.getSource(strOld)) {
        oResult = pSource->setName(strNew);
        if (pSource->getName() == strNew) {
            // The reload ends in the refresh of the trigger list.
            ReloadTriggers();
        } else {
            lstRefusal = GetErrors();
        }
    }
    if (ddl::mapping::MapTarget* pTarget = m_oMapping.getTarget(strOld)) {
        oResult = pTarget->setName(strNew);
        if (pTarget->getName() != strNew) {
            lstRefusal = GetErrors();
        }
    }
    ReportErrors();
    if (!lstRefusal.isEmpty()) {
        emit renameRefused(lstRefusal.join("\n"));
    }
    return oResult;
}

Result cApplication::SetHeaderDescription(const QString& strDescription)
{
    const std::string strText = ToStd(strDescription);
    if (strText == m_oMapping.getHeader().getDescription()) {
        return {};
    }
    const Result oResult = m_oMapping.setHeaderDescription(strText);
    SetModified(true);
    return oResult;
}

Result cApplication::SetSignalType(const QString& strName, const QString& strType)
{
    Result oResult = vorlan::oo::ERR_INVALID_ARG;
    const std::string strSignal = ToStd(strName);
    if (ddl::mapping::MapSource* pSource = m_oMapping.getSource(strSignal)) {
        oResult = pSource->setType(ToStd(strType));
    }
    if (ddl::mapping::MapTarget* pTarget = m_oMapping.getTarget(strSignal)) {
        oResult = pTarget->setType(ToStd(strType));
    }
    RefreshAssignments();
    ReportErrors();
    return oResult;
}

void cApplication::onSignalRenamed(const QString& strOldName, const QString& strNewName)
{
    // A tree that does not know the old name is rebuilt, as for any change.
    const bool bSource = m_pSourceModel->RenameSignal(strOldName, strNewName);
    if (!bSource && !m_pTargetModel->RenameSignal(strOldName, strNewName)) {
        onMappingChanged(true);
        return;
    }
    // The targets' trigger cells name the sources their triggers use; the
    // assignment table names a target's elements by path.
    if (bSource) {
        m_pTargetModel->RefreshTriggerTexts(strNewName);
    }
    else {
        m_pDetailedTargetModel->RenameSignal(strOldName, strNewName);
    }
    // RenameSignal has reloaded the triggers after a source's rename; a
    // target's name is in no trigger.
    RefreshAfterChange(true, false);
}

void cApplication::onMappingChanged(bool bModified)
{
    m_pSourceModel->Update(this);
    m_pTargetModel->Update(this);
    RefreshAfterChange(bModified, true);
}

void cApplication::RefreshAfterChange(bool bModified, bool bTriggers)
{
    m_pTransformationModel->Update();
    if (bTriggers) {
        RefreshTriggers();
    }
    RefreshAssignments();
    ReportErrors();
    SetModified(bModified);
}

// ---------------------------------------------------------------------------
// Assignment operations

cElementItem* cApplication::FindTargetElement(const QString& strPath) const
{
    return dynamic_cast<cElementItem*>(m_pTargetModel->GetItem(strPath));
}

Result cApplication::AssignTo(const QString& strTargetPath,
                              const std::function<Result(ddl::mapping::MapAssignment&)>& fnFill)
{
    Result oResult = vorlan::oo::ERR_NOT_FOUND;
    if (cElementItem* pItem = FindTargetElement(strTargetPath)) {
        ddl::mapping::MapAssignment oAssignment(ToStd(pItem->GetPathInSignal()));
        oResult = fnFill(oAssignment);
        if (oResult) {
            oResult = AssignWithOverride(pItem, oAssignment);
        }
    }
    ReportErrors();
    return oResult;
}

Result cApplication::Connect(const QString& strTargetPath,
                             const QString& strSourcePath,
                             const QString& strTransformation)
{
    if (dynamic_cast<cElementItem*>(m_pSourceModel->GetItem(strSourcePath)) == nullptr) {
        ReportErrors();
        return vorlan::oo::ERR_NOT_FOUND;
    }
    return AssignTo(strTargetPath, [&](ddl::mapping::MapAssignment& oAssignment) {
        Result oResult = oAssignment.connect(ToStd(strSourcePath));
        if (oResult && !strTransformation.isEmpty()) {
            oResult = oAssignment.setTransformation(ToStd(strTransformation));
        }
        return oResult;
    });
}

Result cApplication::SetConstant(const QString& strTargetPath, const QString& strValue)
{
    return AssignTo(strTargetPath, [&](ddl::mapping::MapAssignment& oAssignment) {
        return oAssignment.setConstant(ToStd(strValue));
    });
}

namespace {

/// What the document takes as a trigger counter's modulo: a positive whole
/// number, or nothing.
bool IsModulo(const QString& strModulo)
{
    std::string strText = ToStd(strModulo);
    tessil::strings::trim(strText);
    return strText.empty() || (tessil::strings::isInt64(strText) && strText.find_first_of("+-") == std::string::npos
                               && tessil::strings::toUInt64(strText) != 0);
}

} // namespace

Result cApplication::SetTriggerCounter(const QString& strTargetPath, const QString& strModulo)
{
    // Refused before the question whether the element's assignment is to
    // be replaced: the document would refuse the modulo only after it.
    if (FindTargetElement(strTargetPath) != nullptr && !IsModulo(strModulo)) {
        emit assignmentRefused(QString("Modulo: '%1' is not a positive whole number").arg(strModulo));
        ReportErrors();
        return vorlan::oo::ERR_INVALID_ARG;
    }
    return AssignTo(strTargetPath, [&](ddl::mapping::MapAssignment& oAssignment) {
        return oAssignment.setTriggerCounterFunction(ToStd(strModulo));
    });
}

Result cApplication::SetSimulationTime(const QString& strTargetPath)
{
    return AssignTo(strTargetPath, [](ddl::mapping::MapAssignment& oAssignment) {
        return oAssignment.setSimulationTimeFunction();
    });
}

Result cApplication::SetReceived(const QString& strTargetPath, const QString& strSignal)
{
    if (strSignal.isEmpty()) {
        ReportErrors();
        return vorlan::oo::ERR_NOT_FOUND;
    }
    return AssignTo(strTargetPath, [&](ddl::mapping::MapAssignment& oAssignment) {
        return oAssignment.setReceivedFunction(ToStd(strSignal));
    });
}

Result cApplication::AssignWithOverride(cElementItem* pItem,
                                        const ddl::mapping::MapAssignment& oAssignment)
{
    ddl::mapping::MapTarget* pTarget = m_oMapping.getTarget(ToStd(pItem->GetSignalName()));
    if (pTarget == nullptr) {
        return vorlan::oo::ERR_NOT_FOUND;
    }
    Result oResult = pTarget->addAssignment(oAssignment);
    const ddl::mapping::MapAssignment* pOld = FindAssignment(*pTarget, oAssignment.getTo());
    // Only an element that has an assignment is worth the question.
    if (oResult == vorlan::oo::ERR_INVALID_ARG && pOld != nullptr && emit askForOverride()) {
        const ddl::mapping::MapAssignment oOld = *pOld;
        pTarget->removeAssignment(oOld.getTo());
        oResult = pTarget->addAssignment(oAssignment);
        if (!oResult) {
            // The replacement was refused: the user keeps the old one.
            pTarget->addAssignmentNoTypeCheck(oOld);
        }
    }
    if (oResult) {
        RefreshAssignments();
        SetModified(true);
    }
    return oResult;
}

const ddl::mapping::MapAssignment* cApplication::FindAssignment(const ddl::mapping::MapTarget& oTarget,
                                                                const std::string& strTo)
{
    for (const ddl::mapping::MapAssignment& oAssignment : oTarget.getAssignmentList()) {
        if (oAssignment.getTo() == strTo) {
            return &oAssignment;
        }
    }
    return nullptr;
}

Result cApplication::RemoveOne(const QString& strTargetPath, bool& bNeedsFullRefresh, bool& bAttempted)
{
    cElementItem* pItem = FindTargetElement(strTargetPath);
    const ddl::mapping::MapAssignment* pAssignment =
        pItem == nullptr ? nullptr : m_pAssignmentModel->GetAssignment(pItem);
    ddl::mapping::MapTarget* pTarget =
        pItem == nullptr ? nullptr : m_oMapping.getTarget(ToStd(pItem->GetSignalName()));
    bAttempted = pAssignment != nullptr && pTarget != nullptr;
    if (!bAttempted) {
        return vorlan::oo::ERR_NOT_FOUND;
    }
    const bool bValid = pAssignment->isValid();
    const Result oResult = pTarget->removeAssignment(pAssignment->getTo());
    if (oResult) {
        bNeedsFullRefresh = bNeedsFullRefresh || !bValid || !pItem->IsDefined();
    }
    return oResult;
}

void cApplication::RefreshAfterRemoval(bool bRemoved, bool bNeedsFullRefresh)
{
    if (bNeedsFullRefresh) {
        onMappingChanged(true);
    }
    else if (bRemoved) {
        RefreshAssignments();
        SetModified(true);
    }
}

Result cApplication::RemoveAssignment(const QString& strTargetPath)
{
    bool bNeedsFullRefresh = false;
    bool bAttempted = false;
    const Result oResult = RemoveOne(strTargetPath, bNeedsFullRefresh, bAttempted);
    RefreshAfterRemoval(static_cast<bool>(oResult), bNeedsFullRefresh);
    ReportErrors();
    return oResult;
}

Result cApplication::Disconnect(const QStringList& lstTargetPaths)
{
    Result oResult = vorlan::oo::ERR_NOT_FOUND;
    bool bRemoved = false;
    bool bNeedsFullRefresh = false;
    for (const QString& strPath : lstTargetPaths) {
        // A path without an assignment is no removal attempt: it does not
        // replace the result of an earlier one.
        bool bAttempted = false;
        const Result oRemoved = RemoveOne(strPath, bNeedsFullRefresh, bAttempted);
        if (bAttempted) {
            oResult = oRemoved;
            bRemoved = bRemoved || static_cast<bool>(oRemoved);
        }
    }
    RefreshAfterRemoval(bRemoved, bNeedsFullRefresh);
    ReportErrors();
    return oResult;
}

void cApplication::ClearAssignments()
{
    for (const ddl::mapping::MapTarget& oListed : m_oMapping.getTargetList()) {
        ddl::mapping::MapTarget* pTarget = m_oMapping.getTarget(oListed.getName());
        const QString strName = QString::fromStdString(oListed.getName());
        QStandardItem* pSignal = m_pTargetModel->GetItem(strName);
        // An assignment goes when its element is one the target tree lists
        // for the signal, looked up directly rather than by listing all of
        // them; all go in one pass over the target's list.
        pTarget->removeAssignments([&](const ddl::mapping::MapAssignment& oAssignment) {
            auto* pElement = AsElementItem(m_pTargetModel->GetItem(
                pSignal, strName, QString::fromStdString(oAssignment.getTo())));
            return pElement != nullptr && pElement->GetSignalName() == strName;
        });
    }
    RefreshAssignments();
    SetModified(true);
    ReportErrors();
}

QVector<QPair<cElementItem*, QString>> cApplication::FindAutoConnections() const
{
    // Every visible source element under each suffix of its path that starts
    // at a point; a target element matches the sources listed under "." and
    // its path in the signal. The suffixes are views into the paths the
    // trees' indexes hold, so the search copies no text.
    QHash<QStringView, QStringView> mapSuffixes;
    QSet<QStringView> setAmbiguous;
    m_pSourceModel->ForEachItem([&](const QString& strItemPath, QStandardItem* pItem) {
        auto* pSource = dynamic_cast<cElementItem*>(pItem);
        if (pSource == nullptr || !pSource->IsVisible()) {
            return;
        }
        const QStringView strPath(strItemPath);
        for (int nDot = strPath.indexOf('.'); nDot >= 0; nDot = strPath.indexOf('.', nDot + 1)) {
            const QStringView strSuffix = strPath.mid(nDot);
            if (mapSuffixes.contains(strSuffix)) {
                setAmbiguous.insert(strSuffix);
            }
            else {
                mapSuffixes.insert(strSuffix, strPath);
            }
        }
    });
    QVector<QPair<cElementItem*, QString>> vecConnections;
    m_pTargetModel->ForEachItem([&](const QString&, QStandardItem* pItem) {
        auto* pTarget = dynamic_cast<cElementItem*>(pItem);
        if (pTarget == nullptr || !pTarget->IsVisible() || !pTarget->IsLeaf()) {
            return;
        }
        // "." and the path in the signal.
        const QString& strPath = pTarget->GetPath();
        const int nDot = strPath.indexOf('.');
        const QStringView strSearch =
            nDot < 0 ? QStringView() : QStringView(strPath).mid(nDot);
        const auto itSource = mapSuffixes.constFind(strSearch);
        if (nDot >= 0 && itSource != mapSuffixes.constEnd() && !setAmbiguous.contains(strSearch)) {
            vecConnections.append({pTarget, itSource.value().toString()});
        }
    });
    // In ascending order of the target path, so that a run always writes
    // the assignments in the same order.
    std::sort(vecConnections.begin(), vecConnections.end(),
              [](const QPair<cElementItem*, QString>& oLeft, const QPair<cElementItem*, QString>& oRight) {
                  return oLeft.first->GetPath() < oRight.first->GetPath();
              });
    return vecConnections;
}

Result cApplication::AutoConnect()
{
    Result oResult;
    for (const auto& oConnection : FindAutoConnections()) {
        if (m_pSourceModel->GetItem(oConnection.second) == nullptr) {
            continue;
        }
        const Result oConnected = AutoConnectOne(oConnection.first, oConnection.second);
        if (!oConnected) {
            oResult = oConnected;
        }
    }
    RefreshAssignments();
    SetModified(true);
    ReportErrors();
    return oResult;
}

Result cApplication::AutoConnectOne(cElementItem* pItem, const QString& strSource)
{
    ddl::mapping::MapTarget* pTarget = m_oMapping.getTarget(ToStd(pItem->GetSignalName()));
    if (pTarget == nullptr) {
        return vorlan::oo::ERR_NOT_FOUND;
    }
    ddl::mapping::MapAssignment oAssignment(ToStd(pItem->GetPathInSignal()));
    Result oResult = oAssignment.connect(ToStd(strSource));
    if (!oResult) {
        return oResult;
    }
    // An existing assignment is replaced without asking, but comes back when
    // the new one is refused. The assignment state knows it without a walk
    // over the target's list: each element gets at most one connection here.
    const ddl::mapping::MapAssignment* pOld = m_pAssignmentModel->GetAssignment(pItem);
    std::unique_ptr<ddl::mapping::MapAssignment> pKept;
    if (pOld != nullptr) {
        pKept = std::make_unique<ddl::mapping::MapAssignment>(*pOld);
        pTarget->removeAssignment(pKept->getTo());
    }
    oResult = pTarget->addAssignment(oAssignment);
    if (!oResult && pKept) {
        pTarget->addAssignmentNoTypeCheck(*pKept);
    }
    return oResult;
}

// ---------------------------------------------------------------------------
// Description operations

Result cApplication::ResetDDL()
{
    return m_oDDLManager.Reset();
}

Result cApplication::AddDDL(const QString& strPath)
{
    std::string strText;
    std::string strReadError;
    Result oResult = vorlan::oo::ERR_FILE_NOT_FOUND;
    if (tessil::filesystem::readTextFile(tessil::filesystem::Path(ToStd(strPath)), strText, strReadError) == 0) {
        oResult = m_oDDLManager.MergeDDL(strText);
    }
    if (oResult) {
        m_lstImportErrors.clear();
        return oResult;
    }
    QString strError;
    if (oResult != vorlan::oo::ERR_FILE_NOT_FOUND) {
        strError = QString::fromStdString(m_oDDLManager.GetLastError());
    } else {
        // The system's reason: no permission, or gone since it was listed.
        strError = QString::fromStdString(g_strCannotRead + strReadError);
    }
    m_lstImportErrors.append(strError.isEmpty() ? QString(g_strNoErrorText) : strError);
    return oResult;
}

Result cApplication::ApplyDDL()
{
    const Result oResult = m_oMapping.modifyDescription(m_oDDLManager.GetDataDefinition());
    // Saving writes the merged description next to the mapping: a changed
    // description is a change of the document.
    onMappingChanged(m_nKeepModified > 0 ? m_bModified : true);
    return oResult;
}

// ---------------------------------------------------------------------------
// Helpers

void cApplication::GiveDescriptionToDocument()
{
    m_oMapping.setDescription(m_oDDLManager.GetDataDefinition());
}

void cApplication::TakeErrorList(ddl::mapping::MapConfiguration& oFailed)
{
    // The move leaves the failed document its error list and takes the
    // open content over; the swap brings that content back, with the list.
    // The signals, targets and triggers stay the same objects throughout.
    oFailed = std::move(m_oMapping);
    m_oMapping.swap(oFailed);
}

void cApplication::ReportErrors()
{
    emit mappingChanged(GetErrors());
}

void cApplication::SetModified(bool bModified)
{
    m_bModified = bModified;
    emit modifiedChanged(bModified);
}

void cApplication::RefreshAssignments()
{
    m_pAssignmentModel->Update();
}

void cApplication::ClearTriggers()
{
    m_pTriggerModel->Clear();
}

void cApplication::ReloadTriggers()
{
    m_pTriggerModel->LoadFromMapping(m_oMapping);
}

void cApplication::RefreshTriggers()
{
    m_pTriggerModel->Update();
}
