// Finding a node of the quessa tree by the texts of its first column, shared
// by the tree tests.
#pragma once

#include "quessa_treeitem.h"

#include <QStringList>

/// The node reached by the column-0 texts below pFrom; null when there is
/// none.
inline cQuessaTreeItem* NodeByPath(cQuessaTreeItem* pFrom, const QStringList& lstPath)
{
    cQuessaTreeItem* pNode = pFrom;
    for (const QString& strName : lstPath) {
        cQuessaTreeItem* pNext = nullptr;
        for (cQuessaTreeItem* pChild : pNode->Children()) {
            if (pChild->Data(0).toString() == strName) {
                pNext = pChild;
                break;
            }
        }
        if (pNext == nullptr) {
            return nullptr;
        }
        pNode = pNext;
    }
    return pNode;
}
