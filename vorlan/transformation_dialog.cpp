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
    if (m_pPrompt->Exec(&oDialog) != QDialog::Accepted) {
        return;
    }
    const QString strName = oDialog.GetName();
    if (!m_pApplication->AddTransformation(strName, oDialog.GetType())) {
        return;
    }
    oDialog.Apply(m_pApplication->GetTransformation(strName));
    emit transformationChanged();
}

void cDialogTransformation::onRemoveClicked()
{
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
    if (m_pPrompt->Exec(&oDialog) != QDialog::Accepted) {
        return;
    }
    oDialog.Apply();
    emit transformationChanged();
}
