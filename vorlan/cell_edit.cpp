#include "cell_edit.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace {

/// The view whose cell editor has the keyboard focus, or null.
QAbstractItemView* EditingView()
{
    // A user typing into a cell has the keyboard focus there. An editor
    // that lost it to another widget has been closed by its delegate, or
    // has it back because its text was refused; one whose window lost it
    // waits for the window to come back.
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

/// Eats the mouse click whose press took the focus from a cell that
/// refused its text. The click must not go on to act where it landed: it
/// would choose another row (which closes the editor, or removes the row
/// with it) or press a button while the refused text waits. The second
/// press of a double-click belongs to the same click.
class cClickSwallow : public QObject {
public:
    /// Right after the refusal, while the press is on its way to the
    /// widget it hit.
    static void Start()
    {
        auto* pSwallow = new cClickSwallow();
        qApp->installEventFilter(pSwallow);
        // A focus change by the mouse without a press (the wheel): nothing
        // is eaten once the event that moved the focus is done.
        QMetaObject::invokeMethod(
            pSwallow,
            [pSwallow] {
                if (pSwallow->m_eState == eState::press_awaited) {
                    pSwallow->Stop();
                }
            },
            Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        // Widgets only: the window that passes the event on keeps track of
        // the buttons.
        if (!pObject->isWidgetType()) {
            return false;
        }
        switch (pEvent->type()) {
        case QEvent::MouseButtonPress:
            if (m_eState != eState::press_awaited) {
                // A new click.
                Stop();
                return false;
            }
            m_eState = eState::pressed;
            return true;
        case QEvent::MouseButtonDblClick:
            m_eState = eState::pressed;
            return true;
        case QEvent::MouseButtonRelease:
            if (m_eState != eState::pressed) {
                return false;
            }
            // Kept until the next press, which may be the second one of a
            // double-click.
            m_eState = eState::released;
            return true;
        default:
            return false;
        }
    }

private:
    enum class eState { press_awaited, pressed, released };

    cClickSwallow() : QObject(qApp) {}

    void Stop()
    {
        qApp->removeEventFilter(this);
        deleteLater();
    }

    eState m_eState = eState::press_awaited;
};

/// The line edit whose text is being committed: a box about it takes the
/// focus without ending the edit.
QPointer<QLineEdit> s_pCommitting;
/// The editor's property with the text it last refused.
const char* const refused_text = "vorlanRefusedText";

/// A cell editor left open inside the window while the window was not
/// active: its text was refused when the user left, or null.
QLineEdit* WaitingEditor(QWidget* pWindow)
{
    if (pWindow == nullptr) {
        return nullptr;
    }
    // A view puts its cell editors into its viewport.
    for (QAbstractItemView* pView : pWindow->findChildren<QAbstractItemView*>()) {
        for (QLineEdit* pEdit : pView->viewport()->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (pEdit->isVisible()) {
                return pEdit;
            }
        }
    }
    return nullptr;
}

} // namespace

bool cCellEdit::Commit(QWidget* pWindow)
{
    QAbstractItemView* pView = EditingView();
    if (pView == nullptr) {
        // The window's close button may be pressed while another window is
        // active: the text the cell refused when the user left waits in its
        // editor without the focus. It is offered again as Enter does, so
        // that the refusal is said and the caller stops.
        const QPointer<QLineEdit> pWaiting = WaitingEditor(pWindow);
        if (pWaiting.isNull()) {
            return true;
        }
        QKeyEvent oEnter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(pWaiting, &oEnter);
        return pWaiting.isNull() || !pWaiting->isVisible();
    }
    const QPointer<QWidget> pEditor = QApplication::focusWidget();
    pView->setFocus(Qt::OtherFocusReason);
    // A closed editor is hidden at once (and deleted later); a refused text
    // keeps its editor open.
    return pEditor.isNull() || !pEditor->isVisible();
}

bool cCellEdit::InProgress(const QWidget* pWindow)
{
    const QAbstractItemView* pView = EditingView();
    return pView != nullptr && pWindow != nullptr && pWindow->isAncestorOf(pView);
}

std::optional<bool> cCellEdit::EndEdit(QAbstractItemDelegate& oDelegate,
                                       QLineEdit& oEditor,
                                       QEvent& oEvent,
                                       const std::function<bool(bool bAsk)>& fnCommit)
{
    auto eHint = QAbstractItemDelegate::NoHint;
    bool bByMouse = false;
    bool bWindowLeft = false;
    switch (oEvent.type()) {
    case QEvent::KeyPress:
        switch (static_cast<QKeyEvent&>(oEvent).key()) {
        case Qt::Key_Enter:
        case Qt::Key_Return:
            eHint = QAbstractItemDelegate::SubmitModelCache;
            break;
        case Qt::Key_Tab:
            eHint = QAbstractItemDelegate::EditNextItem;
            break;
        case Qt::Key_Backtab:
            eHint = QAbstractItemDelegate::EditPreviousItem;
            break;
        default:
            return std::nullopt;
        }
        break;
    case QEvent::FocusOut: {
        QWidget* pFocus = QApplication::focusWidget();
        // The editor goes on: the focus stayed inside it or went to a
        // pop-up (a menu), the editor is being hidden with its window, or a
        // box about its own commit is asking. The line edit still sees the
        // event.
        if (pFocus == &oEditor || oEditor.isAncestorOf(pFocus) || !oEditor.isVisible() ||
            s_pCommitting == &oEditor) {
            return false;
        }
        bWindowLeft = !oEditor.isActiveWindow();
        // Once refused, a text is offered again only by the user: a box
        // that says why takes the window's focus, and must not ask anew.
        const QVariant oRefused = oEditor.property(refused_text);
        if (bWindowLeft && oRefused.isValid() && oRefused.toString() == oEditor.text()) {
            return false;
        }
        bByMouse = static_cast<QFocusEvent&>(oEvent).reason() == Qt::MouseFocusReason;
        break;
    }
    default:
        return std::nullopt;
    }

    const QPointer<QLineEdit> pEditor(&oEditor);
    s_pCommitting = pEditor;
    // The user left the window: a refusal is not asked about now.
    const bool bTaken = fnCommit(!bWindowLeft);
    s_pCommitting = nullptr;
    const bool bFocusOut = oEvent.type() == QEvent::FocusOut;
    // A commit that rebuilt the view has closed the editor already.
    if (pEditor.isNull() || !pEditor->isVisible()) {
        return !bFocusOut;
    }
    if (bTaken) {
        emit oDelegate.closeEditor(pEditor, eHint);
        // The view, not the closed editor, has the focus when the window
        // comes back.
        if (bWindowLeft && pEditor->parentWidget() != nullptr) {
            pEditor->parentWidget()->setFocus(Qt::OtherFocusReason);
        }
        return !bFocusOut;
    }
    pEditor->setProperty(refused_text, pEditor->text());
    if (bWindowLeft) {
        // The edit waits for the window to come back.
        return false;
    }
    pEditor->setFocus(Qt::OtherFocusReason);
    if (bByMouse) {
        cClickSwallow::Start();
    }
    return true;
}
