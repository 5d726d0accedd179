/*
 * Routes each of the editor's modal interactions through cPrompt's virtual methods, whose base
 * versions show the Qt dialogs directly. Default() hands out one shared cDialogPrompt, which
 * differs from the base only in showing a question with its default button. A test prompt derives
 * from cPrompt and overrides the methods it answers. GetText builds its input box through
 * MakeTextDialog and runs it itself, so the typed text is read before the dialog is destroyed.
 */
#include "prompt.h"

#include "text_field.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>

namespace {

/// The real dialogs, with the default button a question is given.
class cDialogPrompt : public cPrompt {
public:
    QMessageBox::StandardButton QuestionWithDefault(QWidget* pParent,
                                                    const QString& strTitle,
                                                    const QString& strText,
                                                    QMessageBox::StandardButtons oButtons,
                                                    QMessageBox::StandardButton eDefaultButton) override
    {
        // Unlike the base version, this one passes the default button to the box, so Return picks
        // it.
        return QMessageBox::question(pParent, strTitle, strText, oButtons, eDefaultButton);
    }
};

} // namespace

cPrompt::~cPrompt() = default;

QMessageBox::StandardButton cPrompt::Question(QWidget* pParent,
                                              const QString& strTitle,
                                              const QString& strText,
                                              QMessageBox::StandardButtons oButtons)
{
    // With no default button given, Qt picks one of the given buttons itself.
    return QMessageBox::question(pParent, strTitle, strText, oButtons);
}

QMessageBox::StandardButton cPrompt::QuestionWithDefault(QWidget* pParent,
                                                         const QString& strTitle,
                                                         const QString& strText,
                                                         QMessageBox::StandardButtons oButtons,
                                                         QMessageBox::StandardButton)
{
    // The default button is dropped here, so an override of Question alone decides the answer.
    return Question(pParent, strTitle, strText, oButtons);
}

void cPrompt::Critical(QWidget* pParent, const QString& strTitle, const QString& strText)
{
    // Ok is the only button, so the box has no answer worth returning.
    QMessageBox::critical(pParent, strTitle, strText, QMessageBox::Ok);
}

void cPrompt::Information(QWidget* pParent, const QString& strTitle, const QString& strText)
{
    QMessageBox::information(pParent, strTitle, strText, QMessageBox::Ok);
}

void cPrompt::InformationWithDetails(QWidget* pParent,
                                     const QString& strTitle,
                                     const QString& strText,
                                     const QString& strDetails)
{
    // Built on the stack rather than through the static helpers, since those take no detail text.
    QMessageBox oBox(QMessageBox::Information, strTitle, strText, QMessageBox::Ok, pParent);
    oBox.setDetailedText(strDetails);
    // The details open at once: they are what the user asked for.
    for (QAbstractButton* pButton : oBox.buttons()) {
        // With only Ok given, the ActionRole button is the one Qt adds to show and hide the
        // details. Clicking it before exec makes the box open with the details shown.
        if (oBox.buttonRole(pButton) == QMessageBox::ActionRole) {
            pButton->click();
        }
    }
    oBox.exec();
}

QString cPrompt::GetOpenFileName(QWidget* pParent,
                                 const QString& strCaption,
                                 const QString& strDir,
                                 const QString& strFilter)
{
    // An empty string means the dialog was cancelled, for this dialog and the two below alike.
    return QFileDialog::getOpenFileName(pParent, strCaption, strDir, strFilter);
}

QStringList cPrompt::GetOpenFileNames(QWidget* pParent,
                                      const QString& strCaption,
                                      const QString& strDir,
                                      const QString& strFilter)
{
    return QFileDialog::getOpenFileNames(pParent, strCaption, strDir, strFilter);
}

QString cPrompt::GetSaveFileName(QWidget* pParent,
                                 const QString& strCaption,
                                 const QString& strDir,
                                 const QString& strFilter)
{
    return QFileDialog::getSaveFileName(pParent, strCaption, strDir, strFilter);
}

QString cPrompt::GetText(QWidget* pParent,
                         const QString& strTitle,
                         const QString& strLabel,
                         QLineEdit::EchoMode eMode,
                         const QString& strText,
                         bool* pOk)
{
    // The dialog stays alive through exec, so textValue can still be read after it closes; the
    // unique_ptr deletes it on return.
    const std::unique_ptr<QInputDialog> pDialog = MakeTextDialog(pParent, strTitle, strLabel, eMode, strText);
    const bool bOk = pDialog->exec() == QDialog::Accepted;
    if (pOk != nullptr) {
        *pOk = bOk;
    }
    // A cancelled box answers an empty text even when the user had typed something.
    return bOk ? pDialog->textValue() : QString();
}

std::unique_ptr<QInputDialog> cPrompt::MakeTextDialog(QWidget* pParent,
                                                      const QString& strTitle,
                                                      const QString& strLabel,
                                                      QLineEdit::EchoMode eMode,
                                                      const QString& strText)
{
    // The parent is given for placement and modality, yet the returned pointer owns the dialog;
    // deleting a QObject removes it from its parent's children.
    auto pDialog = std::make_unique<QInputDialog>(pParent);
    pDialog->setWindowTitle(strTitle);
    pDialog->setLabelText(strLabel);
    // Makes the line edit, which must take any length before it is filled.
    pDialog->setTextEchoMode(eMode);
    // The dialog's line edit is reached through findChildren, and each one found is changed.
    for (QLineEdit* pEdit : pDialog->findChildren<QLineEdit*>()) {
        vorlan::text_field::TakeAnyLength(pEdit);
    }
    pDialog->setTextValue(strText);
    return pDialog;
}

int cPrompt::Exec(QDialog* pDialog)
{
    // Virtual, so a test prompt can return a result without entering the dialog's event loop.
    return pDialog->exec();
}

cPrompt* cPrompt::Default()
{
    // A function-local static: built on the first call and shared by every caller. It holds no
    // state, so sharing it changes no answer.
    static cDialogPrompt oDefault;
    return &oDefault;
}
