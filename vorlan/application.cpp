#include "application.h"

#include <ddl/mapping/map_transformation.h>


namespace vorlan {
namespace oo {
namespace {
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_ARG)
TESSIL_RESULT_DECLARE_ERROR(ERR_NOT_FOUND)
TESSIL_RESULT_DECLARE_ERROR(ERR_FILE_NOT_FOUND)
TESSIL_RESULT_DECLARE_ERROR(ERR_FAILED)
} // namespace
} // namespace oo
} // namespace vorlan

using tessil::result::Result;

cApplication::cApplication(QObject* parent) : QObject(parent)
{
    GiveDescriptionToDocument();
}

cApplication::~cApplication() = default;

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

void cApplication::onMappingChanged(bool bModified)
{
    ReportErrors();
    emit modifiedChanged(bModified);
}

void cApplication::GiveDescriptionToDocument()
{
    m_oMapping.setDescription(m_oDDLManager.GetDataDefinition());
}

void cApplication::ReportErrors()
{
    emit mappingChanged(GetErrors());
}

QStringList cApplication::GetErrors() const
{
    QStringList lstErrors;
    for (const std::string& strError : m_oMapping.getErrorList()) {
        lstErrors.append(QString::fromStdString(strError));
    }
    return lstErrors;
}
