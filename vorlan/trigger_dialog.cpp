/*
 * Shows the trigger model in a tree view with add, edit and remove buttons. In selection mode it
 * also gives each row a check box, and the caller reads the ticked rows back as trigger
 * descriptions. Rows are identified by the description text in column 2. Check states live in a
 * map from description to state, so they outlast the model rebuilding its rows, and the boxes are
 * created anew on every model change. Adding and editing run a modify dialog through the prompt
 * object; its take callback checks the values, applies them and reports refusals as critical
 * messages, and each change that goes through emits triggerChanged.
 */
#include "trigger_dialog.h"

#include "prompt.h"
#include "trigger_model.h"
#include "trigger_modify_dialog.h"
#include "ui_trigger_dialog.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QItemSelectionModel>

namespace vorlan {
namespace oo {
namespace {
/// A trigger that failed only its type check is kept.
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_TYPE)
} // namespace
} // namespace oo
} // namespace vorlan

cDialogTrigger::cDialogTrigger(cTriggerModel* pModel,
                               QWidget* pParent,
                               bool bSelectionMode,
                               const std::vector<ddl::mapping::MapTriggerBase*>& lstTargetTriggers)
    : QDialog(pParent),
      m_pTriggerModel(pModel),
      m_pUi(std::make_unique<Ui_SelectTriggerDialog>()),
      m_pPrompt(cPrompt::Default())
{
    // Set before Setup, which reads it to choose between the selection layout and the overview
    // layout.
    m_bSelectionMode = bSelectionMode;
    Setup(lstTargetTriggers);
}

cDialogTrigger::~cDialogTrigger() = default;

void cDialogTrigger::Setup(const std::vector<ddl::mapping::MapTriggerBase*>& lstTargetTriggers)
{
    m_pUi->setupUi(this);
    setWindowTitle("Triggers Overview");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    connect(m_pUi->btnAdd, &QPushButton::released, this, &cDialogTrigger::onAddClicked);
    connect(m_pUi->btnRemove, &QPushButton::released, this, &cDialogTrigger::onRemoveClicked);
    connect(m_pUi->btnClose, &QPushButton::released, this, &cDialogTrigger::onCloseClicked);
    connect(m_pUi->btnEdit, &QPushButton::released, this, &cDialogTrigger::onEditTrigger);
    connect(m_pUi->treeView, &QTreeView::doubleClicked, this, &cDialogTrigger::onEditTrigger);
    connect(m_pUi->treeView, &QTreeView::clicked, this, &cDialogTrigger::onClick);
    connect(m_pTriggerModel, &cTriggerModel::changed, this, &cDialogTrigger::onModelChanged);

    // Setting the model gives the view a new selection model, so the selection connection below
    // has to come after this line.
    m_pUi->treeView->setModel(m_pTriggerModel);
    // Any change of the selection, by click or key, and every rebuild of the
    // rows (which may drop the selection without a word) decides which
    // buttons have an entry to act on.
    connect(m_pUi->treeView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &cDialogTrigger::UpdateButtons);
    connect(m_pTriggerModel, &QAbstractItemModel::modelReset, this, &cDialogTrigger::UpdateButtons);
    connect(m_pTriggerModel, &QAbstractItemModel::rowsRemoved, this, &cDialogTrigger::UpdateButtons);
    UpdateButtons();
    auto* pHeader = new QHeaderView(Qt::Horizontal, m_pUi->treeView);
    m_pUi->treeView->setHeader(pHeader);
    // The style's minimum would widen the check-box column beyond 20 and
    // keep it visible in overview mode.
    pHeader->setMinimumSectionSize(0);
    pHeader->setSectionResizeMode(0, QHeaderView::Fixed);
    pHeader->setSectionResizeMode(1, QHeaderView::Stretch);
    pHeader->setSectionResizeMode(2, QHeaderView::Stretch);

    if (m_bSelectionMode) {
        // A width of 20 shows the check-box column. The boxes are then built, the target triggers
        // ticked, and the result recorded as the starting states, in that order.
        pHeader->resizeSection(0, 20);
        onModelChanged();
        CheckTargetTriggers(lstTargetTriggers);
        RecordCheckStates();
    } else {
        // The check-box column is hidden.
        pHeader->resizeSection(0, 0);
    }
}

void cDialogTrigger::CheckTargetTriggers(
    const std::vector<ddl::mapping::MapTriggerBase*>& lstTargetTriggers)
{
    QStringList lstDescriptions;
    for (const ddl::mapping::MapTriggerBase* pMapTrigger : lstTargetTriggers) {
        // The entry that lists the object names it, whatever text the
        // object alone would read as.
        const cTrigger* pEntry = m_pTriggerModel->FindTrigger(pMapTrigger);
        // A mapping trigger the model has no entry for falls back to its own description text.
        // That text ticks a row only if the row shows exactly the same text.
        lstDescriptions << (pEntry != nullptr ? pEntry->GetDescription()
                                              : cTrigger::DescriptionOf(*pMapTrigger));
    }
    for (int nRow = 0; nRow < m_lstCheckBoxes.size(); ++nRow) {
        // A box that has been deleted reads as null through its QPointer, and its row is skipped.
        if (m_lstCheckBoxes[nRow] && lstDescriptions.contains(RowDescription(nRow))) {
            m_lstCheckBoxes[nRow]->setChecked(true);
        }
    }
}

QString cDialogTrigger::RowDescription(int nRow) const
{
    const QModelIndex oIndex = m_pTriggerModel->index(nRow, 2);
    // A row outside the model, such as -1 when no row is current, gives an invalid index and so an
    // empty description.
    return oIndex.isValid() ? oIndex.data(Qt::DisplayRole).toString() : QString();
}

void cDialogTrigger::RecordCheckStates()
{
    // Clearing first drops the descriptions of rows that no longer exist. onSelectionChanged then
    // stores the state of every box now present.
    m_mapCheckStates.clear();
    onSelectionChanged(0);
}

QStringList cDialogTrigger::GetSelectedTriggers() const
{
    return m_lstSelected;
}

void cDialogTrigger::SetPrompt(cPrompt* pPrompt)
{
    m_pPrompt = pPrompt != nullptr ? pPrompt : cPrompt::Default();
}

void cDialogTrigger::onAddClicked()
{
    cDialogModifyTrigger oModify(QString(), m_pTriggerModel, this);
    // The callback holds oModify by reference. That is sound only because Exec and Take both run
    // inside this function, while oModify lives.
    oModify.SetTake([this, &oModify] { return TakeNewTrigger(oModify); });
    if (m_pPrompt->Exec(&oModify) == QDialog::Accepted) {
        oModify.Take();
    }
}

bool cDialogTrigger::TakeNewTrigger(cDialogModifyTrigger& oModify)
{
    const QString strTitle = "Add Trigger";
    QStringList lstReasons;
    if (!oModify.Check(lstReasons)) {
        m_pPrompt->Critical(&oModify, strTitle, lstReasons.join("\n"));
        return false;
    }
    cTrigger* pTrigger = m_pTriggerModel->CreateTrigger(oModify.GetType());
    const tessil::result::Result oResult = oModify.Apply(pTrigger);
    // Any other failed Apply discards the new trigger, which the model has not taken yet, so it is
    // deleted here.
    if (!oResult && oResult != vorlan::oo::ERR_INVALID_TYPE) {
        delete pTrigger;
        m_pPrompt->Critical(&oModify, strTitle, "The mapping does not take these values");
        return false;
    }
    if (!m_pTriggerModel->InsertTrigger(pTrigger)) {
        // An entry with that description stands for the same triggers:
        // nothing is added, so the mapping is not marked modified.
        m_pPrompt->Critical(&oModify, strTitle,
                            QString("A trigger '%1' already exists").arg(pTrigger->GetDescription()));
        // The trigger is deleted only after the message, because the message text reads its
        // description.
        delete pTrigger;
        return false;
    }
    emit triggerChanged();
    return true;
}

void cDialogTrigger::onRemoveClicked()
{
    const QModelIndexList lstSelected = m_pUi->treeView->selectionModel()->selectedRows(2);
    if (lstSelected.isEmpty()) {
        return;
    }
    m_pTriggerModel->RemoveTriggers(lstSelected);
    emit triggerChanged();
}

void cDialogTrigger::onCloseClicked()
{
    // Only Ok in selection mode collects the ticked rows and accepts; close() follows either way.
    if (m_bSelectionMode
        && m_pPrompt->Question(this, "Save trigger selection",
                              "Do you want to save the trigger selection?",
                              QMessageBox::Cancel | QMessageBox::Ok)
               == QMessageBox::Ok) {
        for (int nRow = 0; nRow < m_lstCheckBoxes.size(); ++nRow) {
            if (m_lstCheckBoxes[nRow] && m_lstCheckBoxes[nRow]->isChecked()) {
                m_lstSelected << RowDescription(nRow);
            }
        }
        accept();
    }
    close();
}

void cDialogTrigger::onEditTrigger()
{
    // With several rows (or none) selected, the current row is edited.
    const QModelIndexList lstSelected = m_pUi->treeView->selectionModel()->selectedRows(2);
    const QString strDescription = lstSelected.size() == 1
                                       ? lstSelected.first().data(Qt::DisplayRole).toString()
                                       : RowDescription(m_pUi->treeView->currentIndex().row());
    // An empty or unknown description, as when no row is current, stops here before any dialog
    // opens.
    if (m_pTriggerModel->GetTrigger(strDescription) == nullptr) {
        return;
    }
    cDialogModifyTrigger oModify(strDescription, m_pTriggerModel, this);
    oModify.SetTake([this, &oModify, strDescription] { return TakeEditedTrigger(oModify, strDescription); });
    if (m_pPrompt->Exec(&oModify) == QDialog::Accepted) {
        oModify.Take();
    }
}

bool cDialogTrigger::TakeEditedTrigger(cDialogModifyTrigger& oModify, const QString& strDescription)
{
    // Confirmed as it was shown: the mapping and its modified mark stay.
    if (!oModify.Changes()) {
        return true;
    }
    QStringList lstReasons;
    if (!oModify.Check(lstReasons)) {
        m_pPrompt->Critical(&oModify, "Edit Trigger", lstReasons.join("\n"));
        return false;
    }
    oModify.Apply();
    const QString strNewDescription = oModify.GetDescription();
    if (strNewDescription != strDescription) {
        // A renamed trigger carries its check state to the new description, so the boxes rebuilt
        // by onModelChanged find it. Take also removes the old key; when no state was stored, it
        // gives false, and false is stored under the new name.
        m_mapCheckStates.insert(strNewDescription, m_mapCheckStates.take(strDescription));
    }
    emit triggerChanged();
    return true;
}

void cDialogTrigger::onClick()
{
    UpdateButtons();
}

void cDialogTrigger::UpdateButtons()
{
    // selectedRows lists one index per fully selected row, so Edit needs exactly one such row and
    // Remove at least one.
    const int nSelected = m_pUi->treeView->selectionModel()->selectedRows(0).size();
    m_pUi->btnEdit->setEnabled(nSelected == 1);
    m_pUi->btnRemove->setEnabled(nSelected > 0);
}

void cDialogTrigger::onModelChanged()
{
    if (!m_bSelectionMode) {
        return;
    }
    // A refresh keeps the rows that still show their trigger, and with them
    // their boxes: the view lets go of each box before it is deleted, or it
    // would go on listing a deleted widget.
    for (int nRow = 0; nRow < m_pTriggerModel->rowCount(); ++nRow) {
        const QModelIndex oIndex = m_pTriggerModel->index(nRow, 0);
        if (m_pUi->treeView->indexWidget(oIndex) != nullptr) {
            m_pUi->treeView->setIndexWidget(oIndex, nullptr);
        }
    }
    for (const QPointer<QCheckBox>& pBox : m_lstCheckBoxes) {
        // The box is deleted through data(), so a box that is already gone yields null, and
        // deleting null does nothing.
        delete pBox.data();
    }
    m_lstCheckBoxes.clear();
    for (int nRow = 0; nRow < m_pTriggerModel->rowCount(); ++nRow) {
        auto* pBox = new QCheckBox(QString(), m_pUi->treeView);
        // A description with no stored state, such as that of a newly added trigger, leaves its
        // box unchecked.
        const auto it = m_mapCheckStates.constFind(RowDescription(nRow));
        if (it != m_mapCheckStates.constEnd()) {
            pBox->setChecked(it.value());
        }
        // The box is connected only after its state is set, so restoring the states does not call
        // onSelectionChanged once per box.
        connect(pBox, &QCheckBox::stateChanged, this, &cDialogTrigger::onSelectionChanged);
        m_pUi->treeView->setIndexWidget(m_pTriggerModel->index(nRow, 0), pBox);
        m_lstCheckBoxes.append(pBox);
    }
    // Descriptions of rows that are gone are forgotten.
    RecordCheckStates();
}

void cDialogTrigger::onSelectionChanged(int /*nState*/)
{
    if (!m_bSelectionMode) {
        return;
    }
    // Each toggle rereads every box, so the map mirrors all the boxes and not only the one that
    // changed.
    for (int nRow = 0; nRow < m_lstCheckBoxes.size(); ++nRow) {
        const QModelIndex oIndex = m_pTriggerModel->index(nRow, 2);
        if (oIndex.isValid() && m_lstCheckBoxes[nRow]) {
            m_mapCheckStates.insert(oIndex.data(Qt::DisplayRole).toString(),
                                    m_lstCheckBoxes[nRow]->isChecked());
        }
    }
}
