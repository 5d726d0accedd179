// Editing entries through the tree model: the add, remove and copy requests
// of the user interface, and drag and drop inside the tree.

#include "quessa_tree_model.h"

#include "quessa_application.h"
#include "quessa_file_treeitem.h"
#include "quessa_treeitem.h"

#include <ddl/dd/problem.h>
#include <tessil/strings/strings.h>

#include <QMessageBox>
#include <QPersistentModelIndex>
#include <QPushButton>

#include <vector>

namespace lorrat {
namespace oo {
namespace {
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_ARG)
} // namespace
} // namespace oo
} // namespace lorrat

using lorrat::oo::ERR_INVALID_ARG;

namespace {

const char* const s_strCopy = "Copy";
const char* const s_strMove = "Move";
const char* const s_strCancel = "Cancel";

cQuessaFileTreeItem* FileOf(const cQuessaTreeItem* pItem)
{
    return pItem != nullptr ? qobject_cast<cQuessaFileTreeItem*>(pItem->GetFileItem()) : nullptr;
}

/// The real question box: no parent window, the first button is the
/// default, and there is no escape button (closing the box answers nothing).
QString AskWithMessageBox(const QString& strTitle, const QString& strText, const QStringList& lstButtons)
{
    QMessageBox oBox(QMessageBox::Question, strTitle, strText);
    QList<QAbstractButton*> lstAdded;
    for (const QString& strButton : lstButtons) {
        lstAdded.append(oBox.addButton(strButton, QMessageBox::ActionRole));
    }
    if (!lstAdded.isEmpty()) {
        oBox.setDefaultButton(qobject_cast<QPushButton*>(lstAdded.first()));
    }
    oBox.exec();
    QAbstractButton* pClicked = oBox.clickedButton();
    return pClicked != nullptr ? pClicked->text() : QString();
}

} // namespace

tessil::result::Result cQuessaTreeModel::AddNewNode(cQuessaTreeItem* pItem)
{
    cQuessaFileTreeItem* pFile = FileOf(pItem);
    return pFile != nullptr ? pFile->AddNewNodeWithRef(pItem) : tessil::result::Result(ERR_INVALID_ARG);
}

tessil::result::Result cQuessaTreeModel::RemoveNode(cQuessaTreeItem* pItem)
{
    cQuessaFileTreeItem* pFile = FileOf(pItem);
    return pFile != nullptr ? pFile->RemoveNode(pItem) : tessil::result::Result(ERR_INVALID_ARG);
}

tessil::result::Result cQuessaTreeModel::CopyNode(cQuessaTreeItem* pSource, cQuessaTreeItem* pTarget)
{
    cQuessaFileTreeItem* pFile = FileOf(pTarget);
    return pFile != nullptr ? pFile->CopyNode(pSource, pTarget) : tessil::result::Result(ERR_INVALID_ARG);
}

void cQuessaTreeModel::SetCopyOrMoveQuestion(ButtonQuestion fnQuestion)
{
    m_fnCopyOrMoveQuestion = std::move(fnQuestion);
}

bool cQuessaTreeModel::dropMimeData(const QMimeData* pData,
                                    Qt::DropAction eAction,
                                    int nRow,
                                    int,
                                    const QModelIndex& oParent)
{
    cQuessaTreeItem* pParentItem = GetItem(oParent);
    if (pParentItem == nullptr || oParent.model() != this) {
        return false;
    }
    if (eAction == Qt::IgnoreAction) {
        return true;
    }
    // Between two rows the node just above the drop position is the target;
    // above the first child, the first child.
    cQuessaTreeItem* pTarget = pParentItem;
    if (nRow > 0) {
        pTarget = pParentItem->Child(nRow - 1);
    } else if (nRow == 0) {
        pTarget = pParentItem->Child(0);
    }
    const auto* pQuessaData = qobject_cast<const cQuessaMimeData*>(pData);
    if (pTarget == nullptr || pQuessaData == nullptr) {
        return false;
    }
    m_lstDropIndexes = pQuessaData->GetIndexes();

    // The drag data's indexes are persistent: one whose node was removed
    // since the drag began is invalid, and the whole drop is refused. Each
    // copy or move inserts and removes rows; the persistent indexes kept
    // here follow those changes and turn invalid for a node that is gone.
    QList<QPersistentModelIndex> lstSources;
    for (const QModelIndex& oIndex : m_lstDropIndexes) {
        if (!oIndex.isValid() || oIndex.model() != this) {
            m_lstDropIndexes.clear();
            return false;
        }
        if (oIndex.column() == 0) {
            lstSources.append(QPersistentModelIndex(oIndex));
        }
    }
    const QPersistentModelIndex oTargetIndex(IndexOfItem(pTarget));

    std::vector<ddl::dd::Problem> vecProblems;
    tessil::filesystem::Path strSourcePath;
    for (const QPersistentModelIndex& oSourceIndex : lstSources) {
        cQuessaTreeItem* pSource = GetItem(oSourceIndex);
        const std::string strName = data(oSourceIndex, Qt::DisplayRole).toString().toStdString();
        if (cQuessaFileTreeItem* pSourceFile = FileOf(pSource)) {
            strSourcePath = pSourceFile->GetFilePath();
        }
        // A move of the target onto itself makes its node anew.
        pTarget = GetItem(oTargetIndex);
        if (pSource == nullptr || pTarget == nullptr) {
            vecProblems.push_back({strName, tessil::strings::format("Copy %s failed.", strName.c_str())});
            continue;
        }
        QString strChoice = QString::fromLatin1(s_strCopy);
        if (pSource->GetType() == cQuessaTreeItem::ItemStructElement
            && pSource->GetParentItem() == pTarget->GetParentItem()) {
            const QString strTitle = QStringLiteral("Copy or Move?");
            const QString strText = QStringLiteral("Do you want to copy or move this element?");
            const QStringList lstButtons = {s_strCopy, s_strMove, s_strCancel};
            strChoice = m_fnCopyOrMoveQuestion ? m_fnCopyOrMoveQuestion(strTitle, strText, lstButtons)
                                               : AskWithMessageBox(strTitle, strText, lstButtons);
        }
        if (strChoice == QLatin1String(s_strCopy)) {
            if (!CopyNode(pSource, pTarget)) {
                vecProblems.push_back({strName, tessil::strings::format("Copy %s failed.", strName.c_str())});
            }
        } else if (strChoice == QLatin1String(s_strMove)) {
            cQuessaFileTreeItem* pTargetFile = FileOf(pTarget);
            if (pTargetFile == nullptr || !pTargetFile->MoveNode(pSource, pTarget)) {
                vecProblems.push_back({strName, tessil::strings::format("Move %s failed.", strName.c_str())});
            }
        }
        // Anything else (Cancel, or the box closed) leaves this node alone.
    }
    m_lstDropIndexes.clear();
    if (!vecProblems.empty() && m_pApplication != nullptr) {
        emit m_pApplication->ErrorDetected(strSourcePath, vecProblems);
    }
    return vecProblems.empty();
}
