#ifndef VORLAN_WHEEL_GUARD_H
#define VORLAN_WHEEL_GUARD_H

#include <QObject>

class QWidget;

/// Keeps a widget in a scrolled list (a combo box in a row of choices) from
/// taking the mouse wheel while it has no focus: the wheel scrolls the list
/// instead of changing the value under the pointer, and scrolling gives the
/// widget no focus.
class cWheelGuard : public QObject {
    Q_OBJECT

public:
    /// Guards the widget; the guard is the widget's child.
    static void Install(QWidget* pWidget);

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

private:
    explicit cWheelGuard(QWidget* pWidget);
};

#endif // VORLAN_WHEEL_GUARD_H
