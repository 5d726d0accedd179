#ifndef TESTS_VORLAN_TRIGGERS_TRIGGER_SCRIPT_H
#define TESTS_VORLAN_TRIGGERS_TRIGGER_SCRIPT_H

// Driving the trigger dialogs without a modal event loop: a prompt that runs
// each nested dialog by a scripted action and answers questions in turn.

#include "prompt.h"
#include "trigger_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTreeView>

#include <deque>
#include <functional>

namespace trigger_script {

/// What the modify dialog is given before it is accepted.
struct ModifyValues {
    QString strType;
    QString strFirst;   // period, or signal
    QString strSecond;  // unit, or element
    QString strComparator;
    QString strValue;
};

template <typename T>
T* Child(QObject* pParent, const char* strName)
{
    T* pChild = pParent->findChild<T*>(strName);
    if (pChild == nullptr) {
        qFatal("no child %s", strName);
    }
    return pChild;
}

/// The check box of a row of the trigger dialog in selection mode.
inline QCheckBox* CheckBox(QDialog* pDialog, int nRow)
{
    auto* pView = Child<QTreeView>(pDialog, "treeView");
    return qobject_cast<QCheckBox*>(pView->indexWidget(pView->model()->index(nRow, 0)));
}

inline void Choose(QComboBox* pCombo, const QString& strText)
{
    const int nIndex = pCombo->findText(strText);
    if (nIndex < 0) {
        qFatal("no choice %s", qPrintable(strText));
    }
    pCombo->setCurrentIndex(nIndex);
}

inline void Fill(QDialog* pDialog, const ModifyValues& oValues)
{
    auto* pType = Child<QComboBox>(pDialog, "comboType");
    if (pType->isEnabled()) {
        Choose(pType, oValues.strType);
    }
    if (oValues.strType == "Periodic") {
        Child<QLineEdit>(pDialog, "editPeriod")->setText(oValues.strFirst);
        Choose(Child<QComboBox>(pDialog, "comboUnit"), oValues.strSecond);
    } else if (oValues.strType == "Signal") {
        Choose(Child<QComboBox>(pDialog, "comboSignal"), oValues.strFirst);
    } else {
        Choose(Child<QComboBox>(pDialog, "comboDataSignal"), oValues.strFirst);
        Choose(Child<QComboBox>(pDialog, "comboElement"), oValues.strSecond);
        Choose(Child<QComboBox>(pDialog, "comboCompare"), oValues.strComparator);
        Child<QLineEdit>(pDialog, "editValue")->setText(oValues.strValue);
    }
}

/// Answers nested dialogs and questions from a script and records them.
class ScriptedPrompt : public cPrompt {
public:
    std::deque<std::function<int(QDialog*)>> lstRuns;
    std::deque<QMessageBox::StandardButton> lstAnswers;
    QStringList lstAsked;
    QList<QMessageBox::StandardButtons> lstButtons;

    int Exec(QDialog* pDialog) override
    {
        if (lstRuns.empty()) {
            qFatal("unexpected dialog %s", qPrintable(pDialog->windowTitle()));
        }
        auto fnRun = lstRuns.front();
        lstRuns.pop_front();
        return fnRun(pDialog);
    }
    QMessageBox::StandardButton Question(QWidget*,
                                         const QString& strTitle,
                                         const QString& strText,
                                         QMessageBox::StandardButtons oButtons) override
    {
        lstAsked << strTitle + "|" + strText;
        lstButtons << oButtons;
        if (lstAnswers.empty()) {
            qFatal("unexpected question %s", qPrintable(strText));
        }
        const auto eAnswer = lstAnswers.front();
        lstAnswers.pop_front();
        return eAnswer;
    }
    void Critical(QWidget*, const QString& strTitle, const QString& strText) override
    {
        lstAsked << strTitle + "|" + strText;
    }
    void Accept(const ModifyValues& oValues)
    {
        lstRuns.push_back([oValues](QDialog* pDialog) {
            Fill(pDialog, oValues);
            return int(QDialog::Accepted);
        });
    }
    void Reject()
    {
        lstRuns.push_back([](QDialog*) { return int(QDialog::Rejected); });
    }
    /// A trigger dialog in selection mode: exactly the rows of these
    /// descriptions checked, then OK, answered with the given button.
    void Check(const QStringList& lstDescriptions, QMessageBox::StandardButton eAnswer)
    {
        lstAnswers.push_back(eAnswer);
        lstRuns.push_back([lstDescriptions](QDialog* pDialog) {
            auto* pTriggers = qobject_cast<cDialogTrigger*>(pDialog);
            if (pTriggers == nullptr) {
                qFatal("not the trigger dialog");
            }
            const QAbstractItemModel* pModel = Child<QTreeView>(pDialog, "treeView")->model();
            for (int nRow = 0; nRow < pModel->rowCount(); ++nRow) {
                const QString strDescription = pModel->index(nRow, 2).data().toString();
                CheckBox(pDialog, nRow)->setChecked(lstDescriptions.contains(strDescription));
            }
            pTriggers->onCloseClicked();
            return pDialog->result();
        });
    }
};

} // namespace trigger_script

#endif // TESTS_VORLAN_TRIGGERS_TRIGGER_SCRIPT_H
