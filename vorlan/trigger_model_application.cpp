// The trigger model of the application object: the application's mapping
// document, element paths from its source tree.

#include "trigger_model.h"

#include "application.h"
#include "signal_tree_model.h"

cTriggerModel::cTriggerModel(cApplication* pApplication, QObject* pParent)
    : cTriggerModel(&pApplication->GetMappingConfiguration(),
                    [pApplication](const QString& strSignal) {
                        cSourceModel* pSources = pApplication->GetSourceModel();
                        return pSources != nullptr ? pSources->GetElementPaths(strSignal)
                                                   : QStringList();
                    },
                    pParent)
{
    m_pApplication = pApplication;
}
