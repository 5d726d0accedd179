#include "application.h"

#include "ddl_model.h"
#include "signal_tree_model.h"
#include "transformation_list_model.h"
#include "trigger_model.h"

#include <ddl/dd/dd_error.h>
#include <ddl/dd/dd_to_xml_factory.h>
#include <ddl/mapping/map_transformation.h>

#include <tessil/filesystem/filesystem.h>

#include <QDir>
#include <QFileInfo>

namespace vorlan {
namespace oo {
namespace {
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_ARG)
TESSIL_RESULT_DECLARE_ERROR(ERR_NOT_FOUND)
TESSIL_RESULT_DECLARE_ERROR(ERR_FILE_NOT_FOUND)
TESSIL_RESULT_DECLARE_ERROR(ERR_FAILED)
// Compared only: codes of mapping loads that did not take the file over.
TESSIL_RESULT_DEFINE_ERROR(ERR_LOAD_FAILED, -38)
TESSIL_RESULT_DEFINE_ERROR(ERR_INVALID_FILE, -11)
TESSIL_RESULT_DEFINE_ERROR(ERR_INVALID_FLAGS, -9)
} // namespace
} // namespace oo
} // namespace vorlan

using tessil::result::Result;

namespace {

const char* const g_strPlaceholderType = "No DDL loaded";
const char* const g_strNoErrorText = "No error specified.";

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

/// "<base>.description" next to the mapping, the base name ending at the
/// first point; when missing, the name that saving writes.
QString CompanionToLoad(const QString& strMappingPath)
{
    const QFileInfo oInfo(strMappingPath);
    const QString strBase =
        QDir(oInfo.absolutePath()).filePath(oInfo.baseName() + ".description");
    for (const QString& strCandidate : {strBase, oInfo.absoluteFilePath() + ".description"}) {
        const QFileInfo oCandidate(strCandidate);
        if (oCandidate.isFile() && oCandidate.isReadable()) {
            return strCandidate;
        }
    }
    return QString();
}

} // namespace

cApplication::cApplication(QObject* parent) : QObject(parent)
{
    GiveDescriptionToDocument();
    m_pDDLModel = new cDDLModel(this, this);
    m_pSourceModel = new cSourceModel(this);
    m_pTargetModel = new cTargetModel(this);
    m_pTransformationModel = new cTransformationModel(this, this);
    m_pTriggerModel = new cTriggerModel(
        &m_oMapping,
        [this](const QString& strSignal) { return m_pSourceModel->GetElementPaths(strSignal); },
        this);
}

cApplication::~cApplication() = default;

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

bool cApplication::IsModified() const
{
    return m_bModified;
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
    for (const ddl::mapping::MapSource& oSource : m_oMapping.getSourceList()) {
        lstNames.append(QString::fromStdString(oSource.getName()));
    }
    return lstNames;
}

QStringList cApplication::GetTargetNames() const
{
    QStringList lstNames;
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
    ClearTriggers();
    const QString strCompanion = CompanionToLoad(strPath);
    if (!strCompanion.isEmpty()) {
        m_pDDLModel->AddFile(strCompanion);
    }
    const Result oResult =
        m_oMapping.loadFromFile(ToStd(strPath), ddl::mapping::MapConfiguration::load_replace);
    ReportErrors();
    if (IsLoaded(oResult)) {
        ReloadTriggers();
        m_pSourceModel->Update(this);
        m_pTargetModel->Update(this);
        m_pTransformationModel->Update();
        RefreshTriggers();
        RefreshAssignments();
        SetModified(false);
    }
    return oResult;
}

Result cApplication::SaveMapping(const QString& strPath)
{
    const Result oResult = m_oMapping.writeToFile(ToStd(strPath));
    if (!oResult) {
        return oResult;
    }
    try {
        ddl::dd::DDToXMLFactory::toXMLFile(*m_oMapping.getDescription(),
                                           ToStd(strPath + ".description"));
    }
    catch (const ddl::dd::Error& oError) {
        return TESSIL_RESULT_ERROR(vorlan::oo::ERR_FAILED, "%s", oError.what());
    }
    SetModified(false);
    return oResult;
}

Result cApplication::ResetMapping()
{
    m_oMapping.reset();
    // A new document works with the loaded descriptions at once.
    GiveDescriptionToDocument();
    ClearTriggers();
    onMappingChanged(false);
    return {};
}

Result cApplication::AddSource(const QString& strName, const QString& strType)
{
    if (strName.isEmpty() || strType == g_strPlaceholderType) {
        return vorlan::oo::ERR_INVALID_ARG;
    }
    // A refusal reaches the user through the error list.
    m_oMapping.addSource(ToStd(strName), ToStd(strType));
    m_pSourceModel->Update(this);
    RefreshAssignments();
    SetModified(true);
    ReportErrors();
    return {};
}

Result cApplication::AddTarget(const QString& strName, const QString& strType)
{
    if (strName.isEmpty() || strType == g_strPlaceholderType) {
        return vorlan::oo::ERR_INVALID_ARG;
    }
    m_oMapping.addTarget(ToStd(strName), ToStd(strType));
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
    if (ddl::mapping::MapSource* pSource = m_oMapping.getSource(strOld)) {
        oResult = pSource->setName(ToStd(strNewName));
        ReloadTriggers();
        RefreshTriggers();
    }
    if (ddl::mapping::MapTarget* pTarget = m_oMapping.getTarget(strOld)) {
        oResult = pTarget->setName(ToStd(strNewName));
    }
    ReportErrors();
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

void cApplication::onMappingChanged(bool bModified)
{
    m_pSourceModel->Update(this);
    m_pTargetModel->Update(this);
    m_pTransformationModel->Update();
    RefreshTriggers();
    RefreshAssignments();
    ReportErrors();
    SetModified(bModified);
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
    Result oResult = vorlan::oo::ERR_FILE_NOT_FOUND;
    if (tessil::filesystem::readTextFile(tessil::filesystem::Path(ToStd(strPath)), strText) == 0) {
        oResult = m_oDDLManager.MergeDDL(strText);
    }
    if (oResult) {
        m_lstImportErrors.clear();
        return oResult;
    }
    QString strError;
    if (oResult != vorlan::oo::ERR_FILE_NOT_FOUND) {
        strError = QString::fromStdString(m_oDDLManager.GetLastError());
    }
    m_lstImportErrors.append(strError.isEmpty() ? QString(g_strNoErrorText) : strError);
    return oResult;
}

Result cApplication::ApplyDDL()
{
    const Result oResult = m_oMapping.modifyDescription(m_oDDLManager.GetDataDefinition());
    // A new description changes what the document means, not what it holds:
    // the unsaved-changes state stays as it was.
    onMappingChanged(m_bModified);
    return oResult;
}

// ---------------------------------------------------------------------------
// Helpers

void cApplication::GiveDescriptionToDocument()
{
    m_oMapping.setDescription(m_oDDLManager.GetDataDefinition());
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
