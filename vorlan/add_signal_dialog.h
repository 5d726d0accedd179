#ifndef VORLAN_ADD_SIGNAL_DIALOG_H
#define VORLAN_ADD_SIGNAL_DIALOG_H

#include "dialog_take.h"
#include "ui_add_signal_dialog.h"

#include <QDialog>
#include <QStringList>

/// Asks for the name and struct type of a new source or target signal. It
/// checks nothing itself: what its OK does (SetTake) refuses what the
/// application object cannot add.
class cDialogAddSignal : public cTakingDialog {
public:
    /// Without type names the type choice keeps its one entry "No DDL loaded".
    cDialogAddSignal(QStringList lstTypes, QWidget* pParent);

    QString GetSignalName() const;
    QString GetSignalType() const;

    const Ui_AddSignalDialog& Form() const { return m_oUi; }

private:
    Ui_AddSignalDialog m_oUi;
};

#endif // VORLAN_ADD_SIGNAL_DIALOG_H
