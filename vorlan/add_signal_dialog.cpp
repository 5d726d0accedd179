/*
 * A dialog with a signal name field and a type choice filled from the caller's struct type names.
 * The getters read the fields when called.
 */
#include "add_signal_dialog.h"

#include "text_field.h"
#include "wheel_guard.h"

cDialogAddSignal::cDialogAddSignal(QStringList lstTypes, QWidget* pParent) : cTakingDialog(pParent)
{
    m_oUi.setupUi(this);
    setWindowTitle("Add Signal");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    cWheelGuard::InstallInside(this);
    vorlan::text_field::TakeAnyLengthInside(this);
    // An empty list keeps the form's own entries.
    if (!lstTypes.isEmpty()) {
        m_oUi.comboType->clear();
        m_oUi.comboType->addItems(lstTypes);
    }
}

QString cDialogAddSignal::GetSignalName() const
{
    return m_oUi.editSignal->text();
}

QString cDialogAddSignal::GetSignalType() const
{
    return m_oUi.comboType->currentText();
}
