#include "cell_edit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QWidget>

namespace {

/// The view whose cell editor has the keyboard focus, or null.
QAbstractItemView* EditingView()
{
    // A user typing into a cell has the keyboard focus there: an editor that
    // loses it (its window was left, another widget was clicked) has been
    // committed and closed by its delegate already.
    QWidget* pFocus = QApplication::focusWidget();
    for (QWidget* pWidget = pFocus; pWidget != nullptr; pWidget = pWidget->parentWidget()) {
        auto* pView = qobject_cast<QAbstractItemView*>(pWidget);
        // Editors live in the view's viewport; the view itself may have the
        // focus without an edit.
        if (pView != nullptr && pView->viewport()->isAncestorOf(pFocus)) {
            return pView;
        }
    }
    return nullptr;
}

} // namespace

void cCellEdit::Commit()
{
    if (QAbstractItemView* pView = EditingView()) {
        pView->setFocus(Qt::OtherFocusReason);
    }
}

bool cCellEdit::InProgress(const QWidget* pWindow)
{
    const QAbstractItemView* pView = EditingView();
    return pView != nullptr && pWindow != nullptr && pWindow->isAncestorOf(pView);
}
