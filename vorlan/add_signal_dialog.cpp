#include "add_signal_dialog.h"

#include "text_field.h"
#include "wheel_guard.h"

#include <utility>

cDialogAddSignal::cDialogAddSignal(QStringList lstTypes, QWidget* pParent) : QDialog(pParent)
{
    m_oUi.setupUi(this);
    setWindowTitle("Add Signal");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    cWheelGuard::InstallInside(this);
    vorlan::text_field::TakeAnyLengthInside(this);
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

void cDialogAddSignal::SetTake(std::function<bool()> fnTake)
{
    m_oTake.Set(std::move(fnTake));
}

bool cDialogAddSignal::Take()
{
    return m_oTake.Take();
}

void cDialogAddSignal::accept()
{
    if (m_oTake.Take()) {
        QDialog::accept();
    }
}
