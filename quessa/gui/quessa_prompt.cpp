/*
 * Carries out the prompt with Qt's modal dialogs. Each method of cQuessaDialogPrompt passes its
 * arguments on to a static QMessageBox or QFileDialog function, except ButtonQuestion, which
 * builds its own box. The base class supplies only its destructor and a QuestionWithDefault
 * fallback that ignores the default button.
 */
#include "quessa_prompt.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QPushButton>

cQuessaPrompt::~cQuessaPrompt() = default;

int cQuessaPrompt::QuestionWithDefault(QWidget* pParent, const QString& strTitle, const QString& strText,
                                       QMessageBox::StandardButtons eButtons, QMessageBox::StandardButton)
{
    return Question(pParent, strTitle, strText, eButtons);
}

int cQuessaDialogPrompt::Question(QWidget* pParent, const QString& strTitle, const QString& strText,
                                  QMessageBox::StandardButtons eButtons)
{
    // NoButton as the default leaves QMessageBox to choose which button Return presses.
    return QMessageBox::question(pParent, strTitle, strText, eButtons, QMessageBox::NoButton);
}

int cQuessaDialogPrompt::QuestionWithDefault(QWidget* pParent, const QString& strTitle, const QString& strText,
                                             QMessageBox::StandardButtons eButtons,
                                             QMessageBox::StandardButton eDefaultButton)
{
    return QMessageBox::question(pParent, strTitle, strText, eButtons, eDefaultButton);
}

void cQuessaDialogPrompt::Critical(QWidget* pParent, const QString& strTitle, const QString& strText)
{
    QMessageBox::critical(pParent, strTitle, strText, QMessageBox::Ok, QMessageBox::NoButton);
}

void cQuessaDialogPrompt::Warning(QWidget* pParent, const QString& strTitle, const QString& strText)
{
    QMessageBox::warning(pParent, strTitle, strText, QMessageBox::Ok, QMessageBox::NoButton);
}

QString cQuessaDialogPrompt::ButtonQuestion(QWidget* pParent, const QString& strTitle, const QString& strText,
                                            const QStringList& lstButtons)
{
    // The box starts without standard buttons, so its only buttons are the texts added below. Each
    // text gets AcceptRole, so a button can be told apart only by its position in lstAdded.
    QMessageBox oBox(QMessageBox::Question, strTitle, strText, QMessageBox::NoButton, pParent);
    QList<QAbstractButton*> lstAdded;
    for (const QString& strButton : lstButtons)
    {
        lstAdded.append(oBox.addButton(strButton, QMessageBox::AcceptRole));
    }
    if (!lstAdded.isEmpty())
    {
        // addButton with a text creates a QPushButton, so the cast yields the first added button,
        // which Return then presses.
        oBox.setDefaultButton(qobject_cast<QPushButton*>(lstAdded.first()));
    }
    oBox.exec();
    // lstAdded and lstButtons grow in step, so the clicked button's index picks its text.
    // Duplicate texts still map back correctly. A button not in the list gives -1, so the answer
    // is an empty string.
    const int nIndex = lstAdded.indexOf(oBox.clickedButton());
    return nIndex < 0 ? QString() : lstButtons.at(nIndex);
}

QStringList cQuessaDialogPrompt::GetOpenFileNames(QWidget* pParent, const QString& strCaption,
                                                  const QString& strDir, const QString& strFilter)
{
    return QFileDialog::getOpenFileNames(pParent, strCaption, strDir, strFilter);
}

QString cQuessaDialogPrompt::GetOpenFileName(QWidget* pParent, const QString& strCaption,
                                             const QString& strDir, const QString& strFilter)
{
    return QFileDialog::getOpenFileName(pParent, strCaption, strDir, strFilter);
}

QString cQuessaDialogPrompt::GetSaveFileName(QWidget* pParent, const QString& strCaption,
                                             const QString& strDir, const QString& strFilter)
{
    return QFileDialog::getSaveFileName(pParent, strCaption, strDir, strFilter);
}

QString cQuessaDialogPrompt::GetExistingDirectory(QWidget* pParent, const QString& strCaption,
                                                  const QString& strDir)
{
    // ShowDirsOnly keeps files out of the listing, so only a folder can be picked.
    return QFileDialog::getExistingDirectory(pParent, strCaption, strDir, QFileDialog::ShowDirsOnly);
}
