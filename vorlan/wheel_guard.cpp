#include "wheel_guard.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

void cWheelGuard::Install(QWidget* pWidget)
{
    // Wheel focus would let the first turn of the wheel take the focus.
    pWidget->setFocusPolicy(Qt::StrongFocus);
    pWidget->installEventFilter(new cWheelGuard(pWidget));
}

cWheelGuard::cWheelGuard(QWidget* pWidget) : QObject(pWidget)
{
}

bool cWheelGuard::eventFilter(QObject* pObject, QEvent* pEvent)
{
    auto* pWidget = qobject_cast<QWidget*>(pObject);
    if (pEvent->type() != QEvent::Wheel || pWidget == nullptr || pWidget->hasFocus()) {
        return QObject::eventFilter(pObject, pEvent);
    }
    for (QWidget* pParent = pWidget->parentWidget(); pParent != nullptr; pParent = pParent->parentWidget()) {
        if (auto* pArea = qobject_cast<QAbstractScrollArea*>(pParent)) {
            // The list's viewport scrolls it as if the pointer were over an
            // empty spot.
            QCoreApplication::sendEvent(pArea->viewport(), pEvent);
            return true;
        }
    }
    // No list around it: the parents may use the wheel.
    pEvent->ignore();
    return true;
}
