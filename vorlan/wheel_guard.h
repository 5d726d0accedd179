#ifndef VORLAN_WHEEL_GUARD_H
#define VORLAN_WHEEL_GUARD_H

#include <QObject>

class QWidget;

/// Keeps a value widget (combo box, spin box, slider) from taking the mouse
/// wheel until the user gave it the keyboard focus: a user who scrolls past
/// it, or rests the pointer on it, changes nothing. The wheel goes to what
/// holds the widget instead (the list or table it sits in scrolls), and
/// scrolling gives the widget no focus. Once the user clicked or tabbed
/// into it, it takes the wheel as usual.
///
/// The focus a window hands to its first field when it opens is not the
/// user's choice, and the field shows it barely: it does not count.
class cWheelGuard : public QObject {
    Q_OBJECT

public:
    /// Guards the widget; the guard is the widget's child. A widget is
    /// guarded once however often this is called.
    static void Install(QWidget* pWidget);
    /// Guards every combo box, spin box and slider inside the widget; scroll
    /// bars are left alone, they are there for the wheel.
    static void InstallInside(QWidget* pRoot);

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

private:
    explicit cWheelGuard(QWidget* pWidget);
    /// Hands the wheel to the scrolled list around the widget, or to its
    /// parents.
    static bool PassOn(QWidget* pWidget, QEvent* pEvent);

    /// The widget has the focus because the user gave it (and has not moved
    /// it elsewhere since); a window that was left and entered again keeps
    /// this as it was.
    bool m_bChosen = false;
};

#endif // VORLAN_WHEEL_GUARD_H
