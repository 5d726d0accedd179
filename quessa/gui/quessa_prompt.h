#ifndef QUESSA_GUI_QUESSA_PROMPT_H
#define QUESSA_GUI_QUESSA_PROMPT_H

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

/// Every question, message box and file dialog of the main window goes
/// through this interface, so that a test can answer from a script instead of
/// a modal dialog. The default implementation shows the real Qt dialogs.
class cQuessaPrompt
{
public:
    virtual ~cQuessaPrompt();

    /// QMessageBox::question; returns the standard button chosen.
    virtual int Question(QWidget* pParent, const QString& strTitle, const QString& strText,
                         QMessageBox::StandardButtons eButtons) = 0;
    /// The same question with the button that Return chooses. Here it is
    /// asked through Question, so a prompt that answers only that one still
    /// hears every question.
    virtual int QuestionWithDefault(QWidget* pParent, const QString& strTitle, const QString& strText,
                                    QMessageBox::StandardButtons eButtons,
                                    QMessageBox::StandardButton eDefaultButton);
    /// QMessageBox::critical with an Ok button.
    virtual void Critical(QWidget* pParent, const QString& strTitle, const QString& strText) = 0;
    /// QMessageBox::warning with an Ok button.
    virtual void Warning(QWidget* pParent, const QString& strTitle, const QString& strText) = 0;
    /// A question with buttons of the given texts, the first the default;
    /// returns the text of the button chosen, empty when none was.
    virtual QString ButtonQuestion(QWidget* pParent, const QString& strTitle, const QString& strText,
                                   const QStringList& lstButtons) = 0;

    /// The static file dialogs of QFileDialog; an empty answer means cancelled.
    virtual QStringList GetOpenFileNames(QWidget* pParent, const QString& strCaption,
                                         const QString& strDir, const QString& strFilter) = 0;
    virtual QString GetOpenFileName(QWidget* pParent, const QString& strCaption,
                                    const QString& strDir, const QString& strFilter) = 0;
    virtual QString GetSaveFileName(QWidget* pParent, const QString& strCaption,
                                    const QString& strDir, const QString& strFilter) = 0;
    /// Shows folders only.
    virtual QString GetExistingDirectory(QWidget* pParent, const QString& strCaption,
                                         const QString& strDir) = 0;
};

/// The prompt of a running program: the real, modal Qt dialogs.
class cQuessaDialogPrompt : public cQuessaPrompt
{
public:
    int Question(QWidget* pParent, const QString& strTitle, const QString& strText,
                 QMessageBox::StandardButtons eButtons) override;
    int QuestionWithDefault(QWidget* pParent, const QString& strTitle, const QString& strText,
                            QMessageBox::StandardButtons eButtons,
                            QMessageBox::StandardButton eDefaultButton) override;
    void Critical(QWidget* pParent, const QString& strTitle, const QString& strText) override;
    void Warning(QWidget* pParent, const QString& strTitle, const QString& strText) override;
    QString ButtonQuestion(QWidget* pParent, const QString& strTitle, const QString& strText,
                           const QStringList& lstButtons) override;
    QStringList GetOpenFileNames(QWidget* pParent, const QString& strCaption,
                                 const QString& strDir, const QString& strFilter) override;
    QString GetOpenFileName(QWidget* pParent, const QString& strCaption,
                            const QString& strDir, const QString& strFilter) override;
    QString GetSaveFileName(QWidget* pParent, const QString& strCaption,
                            const QString& strDir, const QString& strFilter) override;
    QString GetExistingDirectory(QWidget* pParent, const QString& strCaption,
                                 const QString& strDir) override;
};

#endif // QUESSA_GUI_QUESSA_PROMPT_H
