#include "wheel_guard.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QScrollBar>
#include <QWidget>

void cWheelGuard::Install(QWidget* pWidget)
{
    if (pWidget->findChild<cWheelGuard*>(QString(), Qt::FindDirectChildrenOnly) != nullptr) {
        return;
    }
    // Wheel focus would let the first turn of the wheel take the focus.
    pWidget->setFocusPolicy(Qt::StrongFocus);
    pWidget->installEventFilter(new cWheelGuard(pWidget));
}

void cWheelGuard::InstallInside(QWidget* pRoot)
{
    for (QWidget* pWidget : pRoot->findChildren<QWidget*>()) {
        const bool bSlider = qobject_cast<QAbstractSlider*>(pWidget) != nullptr
                             && qobject_cast<QScrollBar*>(pWidget) == nullptr;
        if (bSlider || qobject_cast<QComboBox*>(pWidget) != nullptr
            || qobject_cast<QAbstractSpinBox*>(pWidget) != nullptr) {
            Install(pWidget);
        }
    }
}

cWheelGuard::cWheelGuard(QWidget* pWidget) : QObject(pWidget)
{
}

bool cWheelGuard::eventFilter(QObject* pObject, QEvent* pEvent)
{
    auto* pWidget = qobject_cast<QWidget*>(pObject);
    if (pWidget == nullptr) {
        return QObject::eventFilter(pObject, pEvent);
    }
    switch (pEvent->type()) {
    case QEvent::FocusIn:
        // A click, a Tab or a shortcut chose the widget; the window only
        // hands the focus back (or to its first field) when it is entered.
        if (static_cast<QFocusEvent*>(pEvent)->reason() != Qt::ActiveWindowFocusReason) {
            m_bChosen = true;
        }
        break;
    case QEvent::FocusOut: {
        // Leaving the window or opening the widget's own list keeps it chosen.
        const Qt::FocusReason eReason = static_cast<QFocusEvent*>(pEvent)->reason();
        if (eReason != Qt::ActiveWindowFocusReason && eReason != Qt::PopupFocusReason) {
            m_bChosen = false;
        }
        break;
    }
    case QEvent::Wheel:
        if (!m_bChosen || !pWidget->hasFocus()) {
            return PassOn(pWidget, pEvent);
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(pObject, pEvent);
}

bool cWheelGuard::PassOn(QWidget* pWidget, QEvent* pEvent)
{
    for (QWidget* pParent = pWidget->parentWidget(); pParent != nullptr; pParent = pParent->parentWidget()) {
        if (auto* pArea = qobject_cast<QAbstractScrollArea*>(pParent)) {
            // The list's viewport scrolls it as if the pointer were over an
            // empty spot.
            QCoreApplication::sendEvent(pArea->viewport(), pEvent);
            return true;
        }
        // A dialog opened over a tree does not scroll the tree.
        if (pParent->isWindow()) {
            break;
        }
    }
    // No list around it: the parents may use the wheel.
    pEvent->ignore();
    return true;
}
