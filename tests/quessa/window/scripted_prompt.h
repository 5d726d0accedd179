#ifndef TESTS_QUESSA_WINDOW_SCRIPTED_PROMPT_H
#define TESTS_QUESSA_WINDOW_SCRIPTED_PROMPT_H

#include <quessa/gui/quessa_prompt.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

/// Answers every dialog from a script and records what was asked. A dialog
/// without a scripted answer is cancelled (a question gets Cancel) and
/// counted, so a test can tell an unexpected dialog.
class cScriptedPrompt : public cQuessaPrompt
{
public:
    struct Call
    {
        QString strKind;     ///< "question", "buttons", "critical", "warning", "open", "openMany", "save", "folder"
        QString strTitle;    ///< title or caption
        QString strText;     ///< message text, or the dialog's start
        QString strFilter;   ///< file filter, or the button texts joined by "|"
        int nDefault = QMessageBox::NoButton;  ///< the button Return chooses, when the question named one
    };

    QList<Call> lstCalls;
    /// int for a question, QString for a file or folder, QStringList for many.
    QList<QVariant> lstAnswers;
    int nUnanswered = 0;

    int Question(QWidget*, const QString& strTitle, const QString& strText,
                 QMessageBox::StandardButtons) override
    {
        lstCalls.append({"question", strTitle, strText, QString()});
        return Next(QMessageBox::Cancel).toInt();
    }
    /// Asked through Question, as every prompt that answers only that one.
    int QuestionWithDefault(QWidget* pParent, const QString& strTitle, const QString& strText,
                            QMessageBox::StandardButtons eButtons, QMessageBox::StandardButton eDefault) override
    {
        const int nAnswer = cQuessaPrompt::QuestionWithDefault(pParent, strTitle, strText, eButtons, eDefault);
        lstCalls.last().nDefault = eDefault;
        return nAnswer;
    }
    void Critical(QWidget*, const QString& strTitle, const QString& strText) override
    {
        lstCalls.append({"critical", strTitle, strText, QString()});
    }
    void Warning(QWidget*, const QString& strTitle, const QString& strText) override
    {
        lstCalls.append({"warning", strTitle, strText, QString()});
    }
    QString ButtonQuestion(QWidget*, const QString& strTitle, const QString& strText,
                           const QStringList& lstButtons) override
    {
        lstCalls.append({"buttons", strTitle, strText, lstButtons.join("|")});
        return Next(QString()).toString();
    }
    QStringList GetOpenFileNames(QWidget*, const QString& strCaption, const QString& strDir,
                                 const QString& strFilter) override
    {
        lstCalls.append({"openMany", strCaption, strDir, strFilter});
        return Next(QStringList()).toStringList();
    }
    QString GetOpenFileName(QWidget*, const QString& strCaption, const QString& strDir,
                            const QString& strFilter) override
    {
        lstCalls.append({"open", strCaption, strDir, strFilter});
        return Next(QString()).toString();
    }
    QString GetSaveFileName(QWidget*, const QString& strCaption, const QString& strDir,
                            const QString& strFilter) override
    {
        lstCalls.append({"save", strCaption, strDir, strFilter});
        return Next(QString()).toString();
    }
    QString GetExistingDirectory(QWidget*, const QString& strCaption, const QString& strDir) override
    {
        lstCalls.append({"folder", strCaption, strDir, QString()});
        return Next(QString()).toString();
    }

private:
    QVariant Next(const QVariant& vCancel)
    {
        if (lstAnswers.isEmpty())
        {
            ++nUnanswered;
            return vCancel;
        }
        return lstAnswers.takeFirst();
    }
};

#endif // TESTS_QUESSA_WINDOW_SCRIPTED_PROMPT_H
