#ifndef VORLAN_PROMPT_H
#define VORLAN_PROMPT_H

#include <QLineEdit>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <memory>

class QDialog;
class QInputDialog;
class QWidget;

/// Every modal question, message box, input box, file dialog and modally run
/// dialog of the editor goes through one object of this class. The default
/// shows the real Qt dialogs; tests install one that answers from a script,
/// so no test has to spin a modal event loop.
class cPrompt {
public:
    virtual ~cPrompt();

    /// The answer is the button pressed; a closed box answers the escape
    /// button Qt picks (Cancel or No), or NoButton.
    virtual QMessageBox::StandardButton Question(QWidget* pParent,
                                                 const QString& strTitle,
                                                 const QString& strText,
                                                 QMessageBox::StandardButtons oButtons);
    /// The same question with the button that Return chooses. Here it is
    /// asked through Question, so a prompt that answers only that one still
    /// hears every question; the prompt of Default() shows the box with it.
    virtual QMessageBox::StandardButton QuestionWithDefault(QWidget* pParent,
                                                            const QString& strTitle,
                                                            const QString& strText,
                                                            QMessageBox::StandardButtons oButtons,
                                                            QMessageBox::StandardButton eDefaultButton);
    virtual void Critical(QWidget* pParent, const QString& strTitle, const QString& strText);
    virtual void Information(QWidget* pParent, const QString& strTitle, const QString& strText);
    /// An information box with a short text and a long one in a scrollable
    /// detail area, so that its buttons stay on screen.
    virtual void InformationWithDetails(QWidget* pParent,
                                        const QString& strTitle,
                                        const QString& strText,
                                        const QString& strDetails);

    /// File dialogs: an empty answer means cancelled.
    virtual QString GetOpenFileName(QWidget* pParent,
                                    const QString& strCaption,
                                    const QString& strDir,
                                    const QString& strFilter);
    virtual QStringList GetOpenFileNames(QWidget* pParent,
                                         const QString& strCaption,
                                         const QString& strDir,
                                         const QString& strFilter);
    virtual QString GetSaveFileName(QWidget* pParent,
                                    const QString& strCaption,
                                    const QString& strDir,
                                    const QString& strFilter);

    /// A one-line input box; cancelled gives an empty text and bOk false.
    virtual QString GetText(QWidget* pParent,
                            const QString& strTitle,
                            const QString& strLabel,
                            QLineEdit::EchoMode eMode,
                            const QString& strText,
                            bool* pOk);

    /// The input box that GetText runs, filled with the text, which it
    /// shows whole however long it is.
    static std::unique_ptr<QInputDialog> MakeTextDialog(QWidget* pParent,
                                                        const QString& strTitle,
                                                        const QString& strLabel,
                                                        QLineEdit::EchoMode eMode,
                                                        const QString& strText);

    /// Runs a dialog modally and returns its result code (QDialog::Accepted
    /// or Rejected).
    virtual int Exec(QDialog* pDialog);

    /// A prompt that shows the real dialogs, for objects that were given none.
    static cPrompt* Default();
};

#endif // VORLAN_PROMPT_H
