#ifndef TESTS_VORLAN_WINDOW_SCRIPTED_PROMPT_H
#define TESTS_VORLAN_WINDOW_SCRIPTED_PROMPT_H

#include <prompt.h>

#include <QDialog>
#include <QList>
#include <QQueue>
#include <QVariant>

#include <functional>

/// Answers every prompt from a queue and records what was asked. An empty
/// queue answers like a user who cancels: Cancel (or the box's escape
/// button), an empty file name, a rejected dialog.
class cScriptedPrompt : public cPrompt {
public:
    struct Asked {
        QString strKind;  // "question", "critical", "information", "open", "opens", "save", "text", "exec"
        QString strTitle;
        QString strText;
        QMessageBox::StandardButtons oButtons;
        /// The button Return chooses, when the question named one.
        QMessageBox::StandardButton eDefault = QMessageBox::NoButton;
    };

    /// Next answers, consumed in order by the matching kind of prompt.
    QQueue<QMessageBox::StandardButton> lstButtons;
    QQueue<QString> lstFiles;
    QQueue<QStringList> lstFileLists;
    QQueue<QString> lstTexts;
    /// Called with each modally run dialog; returns the dialog's result. The
    /// function may fill the dialog's fields first.
    QQueue<std::function<int(QDialog*)>> lstDialogs;

    QList<Asked> lstAsked;
    /// The detail areas of the information boxes that had one, in order.
    QStringList lstDetails;

    QMessageBox::StandardButton Question(QWidget*, const QString& strTitle, const QString& strText,
                                         QMessageBox::StandardButtons oButtons) override
    {
        lstAsked.append({"question", strTitle, strText, oButtons});
        if (!lstButtons.isEmpty()) {
            return lstButtons.dequeue();
        }
        return oButtons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::No;
    }
    /// Asked through Question, as every prompt that answers only that one.
    QMessageBox::StandardButton QuestionWithDefault(QWidget* pParent, const QString& strTitle, const QString& strText,
                                                    QMessageBox::StandardButtons oButtons,
                                                    QMessageBox::StandardButton eDefault) override
    {
        const QMessageBox::StandardButton eAnswer =
            cPrompt::QuestionWithDefault(pParent, strTitle, strText, oButtons, eDefault);
        lstAsked.last().eDefault = eDefault;
        return eAnswer;
    }
    void Critical(QWidget*, const QString& strTitle, const QString& strText) override
    {
        lstAsked.append({"critical", strTitle, strText, QMessageBox::Ok});
    }
    void Information(QWidget*, const QString& strTitle, const QString& strText) override
    {
        lstAsked.append({"information", strTitle, strText, QMessageBox::Ok});
    }
    void InformationWithDetails(QWidget*, const QString& strTitle, const QString& strText,
                                const QString& strDetails) override
    {
        lstAsked.append({"information", strTitle, strText, QMessageBox::Ok});
        lstDetails.append(strDetails);
    }
    QString GetOpenFileName(QWidget*, const QString& strCaption, const QString&,
                            const QString& strFilter) override
    {
        lstAsked.append({"open", strCaption, strFilter, {}});
        return lstFiles.isEmpty() ? QString() : lstFiles.dequeue();
    }
    QStringList GetOpenFileNames(QWidget*, const QString& strCaption, const QString&,
                                 const QString& strFilter) override
    {
        lstAsked.append({"opens", strCaption, strFilter, {}});
        return lstFileLists.isEmpty() ? QStringList() : lstFileLists.dequeue();
    }
    QString GetSaveFileName(QWidget*, const QString& strCaption, const QString& strDir,
                            const QString& strFilter) override
    {
        lstAsked.append({"save", strCaption, strDir + "|" + strFilter, {}});
        return lstFiles.isEmpty() ? QString() : lstFiles.dequeue();
    }
    QString GetText(QWidget*, const QString& strTitle, const QString& strLabel, QLineEdit::EchoMode,
                    const QString& strText, bool* pOk) override
    {
        lstAsked.append({"text", strTitle, strLabel + "|" + strText, {}});
        const bool bOk = !lstTexts.isEmpty();
        if (pOk != nullptr) {
            *pOk = bOk;
        }
        return bOk ? lstTexts.dequeue() : QString();
    }
    int Exec(QDialog* pDialog) override
    {
        lstAsked.append({"exec", pDialog->windowTitle(), pDialog->metaObject()->className(), {}});
        if (lstDialogs.isEmpty()) {
            return QDialog::Rejected;
        }
        return lstDialogs.dequeue()(pDialog);
    }

    /// The kinds asked so far, in order, for compact checks.
    QStringList Kinds() const
    {
        QStringList lstKinds;
        for (const Asked& oAsked : lstAsked) {
            lstKinds.append(oAsked.strKind);
        }
        return lstKinds;
    }
};

#endif // TESTS_VORLAN_WINDOW_SCRIPTED_PROMPT_H
