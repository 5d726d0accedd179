/*
 * Lists the mapping's transformations through the application's transformation model and lets the
 * user add, remove or edit them. Adding and editing both run a cDialogModifyTransformation through
 * the prompt and give it a take callback; on acceptance the callback checks the coefficients,
 * writes the entries into the document and, if the document refuses, shows its messages in a box
 * and returns false. Every change that is taken emits transformationChanged, which the constructor
 * routes to the application's onMappingChanged.
 */
#include "transformation_dialog.h"

#include "application.h"
#include "prompt.h"
#include "transformation_dialog_modify.h"
#include "transformation_list_model.h"

cDialogTransformation::cDialogTransformation(cApplication* pApplication, QWidget* pParent)
    : QDialog(pParent), m_pApplication(pApplication), m_pPrompt(cPrompt::Default())
{
    m_oUi.setupUi(this);
    setWindowTitle("Transformations Overview");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    connect(m_oUi.btnAdd, &QPushButton::released, this, &cDialogTransformation::onAddClicked);
    connect(m_oUi.btnRemove, &QPushButton::released, this, &cDialogTransformation::onRemoveClicked);
    connect(m_oUi.btnClose, &QPushButton::released, this, &cDialogTransformation::onCloseClicked);
    connect(m_oUi.listView, &QListView::doubleClicked, this, &cDialogTransformation::OnDoubleClick);
    m_oUi.listView->setModel(m_pApplication->GetTransformationModel());
    // The application is the context object, so Qt drops this connection once the application is
    // destroyed.
    connect(this, &cDialogTransformation::transformationChanged, m_pApplication,
            [this]() { m_pApplication->onMappingChanged(); });
}

void cDialogTransformation::SetPrompt(cPrompt* pPrompt)
{
    m_pPrompt = pPrompt;
}

void cDialogTransformation::onAddClicked()
{
    cDialogModifyTransformation oDialog(nullptr, m_pApplication->GetEnums(), this);
    // The lambda holds oDialog by reference, which stays valid because the dialog lives until this
    // method returns and Take runs before that.
    oDialog.SetTake([this, &oDialog] { return TakeNewTransformation(oDialog); });
    if (m_pPrompt->Exec(&oDialog) == QDialog::Accepted) {
        oDialog.Take();
    }
}

bool cDialogTransformation::TakeNewTransformation(cDialogModifyTransformation& oDialog)
{
    const QString strTitle = "Add Transformation";
    // Checked before the document is touched: a coefficient that cannot be read is refused with
    // the field's own text, and nothing is added.
    const QString strNumberRefusal = oDialog.NumberRefusal();
    if (!strNumberRefusal.isEmpty()) {
        m_pPrompt->Critical(&oDialog, strTitle, strNumberRefusal);
        return false;
    }
    const QString strName = oDialog.GetName();
    // The error list as it stood before the call, so Refuse can pick out the messages this add
    // produced.
    QStringList lstBefore = m_pApplication->GetErrors();
    if (!m_pApplication->AddTransformation(strName, oDialog.GetType())) {
        Refuse(&oDialog, strTitle, lstBefore, m_pApplication->GetErrors());
        return false;
    }
    // Taken again because AddTransformation may itself have added messages, which belong to
    // neither refusal.
    lstBefore = m_pApplication->GetErrors();
    if (!oDialog.Apply(m_pApplication->GetTransformation(strName))) {
        // A transformation without the values the user chose is not the one
        // asked for: the add is refused as a whole.
        const QStringList lstAfter = m_pApplication->GetErrors();
        // The transformation that was just added is removed again, so a refused add leaves no
        // half-made entry in the mapping.
        m_pApplication->RemoveTransformation(strName);
        Refuse(&oDialog, strTitle, lstBefore, lstAfter);
        return false;
    }
    emit transformationChanged();
    return true;
}

void cDialogTransformation::onRemoveClicked()
{
    // The transformation is named by the text of the current list row.
    const QString strName = m_oUi.listView->currentIndex().data(Qt::DisplayRole).toString();
    m_pApplication->RemoveTransformation(strName);
    emit transformationChanged();
}

void cDialogTransformation::onCloseClicked()
{
    close();
}

void cDialogTransformation::OnDoubleClick(const QModelIndex& oIndex)
{
    const QString strName = oIndex.data(Qt::DisplayRole).toString();
    cDialogModifyTransformation oDialog(m_pApplication->GetTransformation(strName), m_pApplication->GetEnums(),
                                        this);
    oDialog.SetTake([this, &oDialog] { return TakeModifiedTransformation(oDialog); });
    if (m_pPrompt->Exec(&oDialog) == QDialog::Accepted) {
        oDialog.Take();
    }
}

bool cDialogTransformation::TakeModifiedTransformation(cDialogModifyTransformation& oDialog)
{
    const QString strTitle = "Modify Transformation";
    const QString strNumberRefusal = oDialog.NumberRefusal();
    if (!strNumberRefusal.isEmpty()) {
        m_pPrompt->Critical(&oDialog, strTitle, strNumberRefusal);
        return false;
    }
    const QStringList lstBefore = m_pApplication->GetErrors();
    bool bChanged = false;
    // ApplyChanges reports through bChanged whether the mapping was actually altered, which
    // decides whether the change is announced.
    if (!oDialog.ApplyChanges(bChanged)) {
        Refuse(&oDialog, strTitle, lstBefore, m_pApplication->GetErrors());
        return false;
    }
    // Confirmed as it was shown: the mapping and its modified mark stay.
    if (bChanged) {
        emit transformationChanged();
    }
    return true;
}

void cDialogTransformation::Refuse(QWidget* pParent,
                                   const QString& strTitle,
                                   const QStringList& lstBefore,
                                   const QStringList& lstAfter)
{
    // The document's messages of this refusal: those it added, or all it
    // holds when it emptied its list first.
    QStringList lstReasons = lstAfter;
    // For example, with lstBefore [a] and lstAfter [a, b] only [b] is shown. With lstAfter [c] the
    // prefix does not match, so [c] is shown whole.
    if (lstAfter.mid(0, lstBefore.size()) == lstBefore) {
        lstReasons = lstAfter.mid(lstBefore.size());
    }
    // A refusal that left no message of its own still gets a reason.
    if (lstReasons.isEmpty()) {
        lstReasons.append("The mapping does not take these values");
    }
    m_pPrompt->Critical(pParent, strTitle, lstReasons.join("\n"));
}
