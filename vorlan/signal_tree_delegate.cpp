#include "signal_tree_delegate.h"

#include "application.h"
#include "cell_edit.h"
#include "prompt.h"
#include "signal_tree_items.h"
#include "signal_tree_model.h"
#include "text_field.h"
#include "trigger_dialog.h"
#include "trigger_model.h"
#include "wheel_guard.h"

#include <QAbstractProxyModel>
#include <QComboBox>
#include <QLineEdit>

#include <memory>

cSignalDelegate::cSignalDelegate(cApplication* pApplication, QObject* pParent)
    : QItemDelegate(pParent), m_pApplication(pApplication), m_pPrompt(cPrompt::Default())
{
}

void cSignalDelegate::SetPrompt(cPrompt* pPrompt)
{
    m_pPrompt = pPrompt != nullptr ? pPrompt : cPrompt::Default();
}

QWidget* cSignalDelegate::createEditor(QWidget* pParent,
                                       const QStyleOptionViewItem& /*oOption*/,
                                       const QModelIndex& oIndex) const
{
    if (!oIndex.isValid()) {
        return nullptr;
    }
    switch (oIndex.column()) {
    case 0: {
        // Replaced by setEditorData before the user sees it.
        auto* pLine = new QLineEdit("test", pParent);
        // A long name kept whole: Enter without an edit renames nothing.
        vorlan::text_field::TakeAnyLength(pLine);
        return pLine;
    }
    case 1: {
        auto* pCombo = new QComboBox(pParent);
        // Scrolling the tree past an open type cell must not retype it.
        cWheelGuard::Install(pCombo);
        pCombo->setEditable(false);
        pCombo->addItems(m_pApplication->GetStructTypeNames());
        return pCombo;
    }
    case 2:
        if (cTargetTriggerItem* pItem = TriggerItemAt(oIndex)) {
            SelectTriggers(pParent, pItem);
        }
        return nullptr;
    default:
        return nullptr;
    }
}

cTargetTriggerItem* cSignalDelegate::TriggerItemAt(const QModelIndex& oIndex) const
{
    QModelIndex oSourceIndex = oIndex;
    // A view that filters the tree shows it through a proxy.
    while (auto* pProxy = qobject_cast<const QAbstractProxyModel*>(oSourceIndex.model())) {
        oSourceIndex = pProxy->mapToSource(oSourceIndex);
    }
    cTargetModel* pTargets = m_pApplication->GetTargetModel();
    if (pTargets == nullptr || oSourceIndex.model() != pTargets) {
        return nullptr;
    }
    return dynamic_cast<cTargetTriggerItem*>(pTargets->itemFromIndex(oSourceIndex));
}

void cSignalDelegate::SelectTriggers(QWidget* pParent, cTargetTriggerItem* pItem) const
{
    // Add, Edit and Remove in the dialog rebuild the target tree, which
    // deletes the item: only the target's name is used afterwards.
    const QString strTarget = pItem->GetTargetName();
    const auto pDialog = std::make_unique<cDialogTrigger>(m_pApplication, pParent, pItem);
    pDialog->SetPrompt(m_pPrompt);
    if (m_pPrompt->Exec(pDialog.get()) != QDialog::Accepted) {
        return;
    }
    cTriggerModel* pTriggers = m_pApplication->GetTriggerModel();
    const QStringList lstSelected = pDialog->GetSelectedTriggers();
    // Confirmed as it was: the target, the models and the modified mark
    // stay.
    if (pTriggers == nullptr || pTriggers->TargetHasTriggers(strTarget, lstSelected)) {
        return;
    }
    QStringList lstReasons;
    if (!pTriggers->SetTargetTriggers(strTarget, lstSelected, &lstReasons)) {
        // The target kept what it had; the user hears why at once.
        if (!lstReasons.isEmpty()) {
            m_pPrompt->Critical(pParent, "Save trigger selection", lstReasons.join("\n"));
        }
        return;
    }
    // What writing the cell's text back would do: every model is rebuilt
    // and the mapping is marked modified.
    m_pApplication->onMappingChanged(true);
}

void cSignalDelegate::setEditorData(QWidget* pEditor, const QModelIndex& oIndex) const
{
    const QString strValue = oIndex.data(Qt::EditRole).toString();
    if (oIndex.column() == 0) {
        if (auto* pLine = qobject_cast<QLineEdit*>(pEditor)) {
            pLine->setText(strValue);
        }
    } else if (auto* pCombo = qobject_cast<QComboBox*>(pEditor)) {
        pCombo->setCurrentIndex(
            pCombo->findText(strValue, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
}

void cSignalDelegate::setModelData(QWidget* pEditor,
                                   QAbstractItemModel* pModel,
                                   const QModelIndex& oIndex) const
{
    // The item may rebuild the whole tree in setData: nothing of it is
    // touched after it.
    if (oIndex.column() == 0) {
        if (auto* pLine = qobject_cast<QLineEdit*>(pEditor)) {
            const QString strOld = oIndex.data(Qt::EditRole).toString();
            const QString strNew = pLine->text();
            pModel->setData(oIndex, strNew, Qt::EditRole);
            // Names are unique among sources and targets: a signal that
            // still has the old name kept it.
            m_bRefused = strNew != strOld && (m_pApplication->GetSourceNames().contains(strOld) ||
                                              m_pApplication->GetTargetNames().contains(strOld));
        }
    } else if (auto* pCombo = qobject_cast<QComboBox*>(pEditor)) {
        pModel->setData(oIndex, pCombo->currentText(), Qt::EditRole);
    }
}

bool cSignalDelegate::eventFilter(QObject* pObject, QEvent* pEvent)
{
    if (auto* pLine = qobject_cast<QLineEdit*>(pObject)) {
        // The application says why a name is refused, whatever bAsk.
        const std::optional<bool> bFiltered = cCellEdit::EndEdit(*this, *pLine, *pEvent, [this, pLine](bool) {
            m_bRefused = false;
            emit commitData(pLine);
            return !m_bRefused;
        });
        if (bFiltered.has_value()) {
            return *bFiltered;
        }
    }
    return QItemDelegate::eventFilter(pObject, pEvent);
}

void cSignalDelegate::updateEditorGeometry(QWidget* pEditor,
                                           const QStyleOptionViewItem& oOption,
                                           const QModelIndex& /*oIndex*/) const
{
    pEditor->setGeometry(oOption.rect);
}
