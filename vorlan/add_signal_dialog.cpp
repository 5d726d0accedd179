#include "add_signal_dialog.h"

cDialogAddSignal::cDialogAddSignal(QStringList lstTypes, QWidget* pParent) : QDialog(pParent)
{
    m_oUi.setupUi(this);
    setWindowTitle("Add Signal");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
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
