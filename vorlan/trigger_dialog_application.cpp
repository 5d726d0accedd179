// The trigger dialog of the application object: its trigger model, the
// trigger list of one target of the target tree, and the refresh of every
// model after each change.

#include "trigger_dialog.h"

#include "application.h"
#include "signal_tree_items.h"

cDialogTrigger::cDialogTrigger(cApplication* pApplication,
                               QWidget* pParent,
                               cTargetTriggerItem* pTarget)
    : cDialogTrigger(pApplication->GetTriggerModel(),
                     pParent,
                     pTarget != nullptr,
                     pTarget != nullptr ? pTarget->GetTriggers()
                                        : std::vector<ddl::mapping::MapTriggerBase*>())
{
    m_pApplication = pApplication;
    m_pTarget = pTarget;
    connect(this, &cDialogTrigger::triggerChanged, pApplication,
            [pApplication] { pApplication->onMappingChanged(true); });
}
