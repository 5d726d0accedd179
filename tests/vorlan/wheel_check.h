#ifndef TESTS_VORLAN_WHEEL_CHECK_H
#define TESTS_VORLAN_WHEEL_CHECK_H

// The mouse wheel over a value widget of the editor: without the keyboard
// focus it must change nothing, with the focus it works as usual.

#include <QApplication>
#include <QComboBox>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest>

namespace wheel_check {

/// One notch over the middle of the widget, as the window system delivers
/// it: down (towards the later choices) or up.
inline void Turn(QWidget* pWidget, bool bDown = true)
{
    const QPoint oCenter = pWidget->rect().center();
    QWheelEvent oEvent(oCenter, pWidget->mapToGlobal(oCenter), QPoint(), QPoint(0, bDown ? -120 : 120),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(pWidget, &oEvent);
}

/// With the focus on pElsewhere a notch over the combo box, either way,
/// keeps its choice and gives it no focus; once the combo box has the focus
/// a notch moves the choice to its neighbour. The combo box must be shown
/// in an active window and hold two choices at least. Failures are
/// recorded with the name given.
inline void CheckCombo(QComboBox* pCombo, QWidget* pElsewhere, const QString& strName)
{
    const QByteArray aName = strName.toUtf8();
    QApplication::setActiveWindow(pCombo->window());
    QVERIFY2(pCombo->isVisible() && pCombo->isEnabled(), aName.constData());
    QVERIFY2(pCombo->count() >= 2 && pCombo->currentIndex() >= 0, aName.constData());
    pElsewhere->setFocus();
    QVERIFY2(pElsewhere->hasFocus() && !pCombo->hasFocus(), aName.constData());
    const int nBefore = pCombo->currentIndex();
    const QString strBefore = pCombo->currentText();
    for (const bool bDown : {true, false}) {
        Turn(pCombo, bDown);
        QVERIFY2(pCombo->currentIndex() == nBefore && pCombo->currentText() == strBefore,
                 (aName + ": changed by the wheel without the focus").constData());
        QVERIFY2(!pCombo->hasFocus(), (aName + ": took the focus from the wheel").constData());
    }

    pCombo->setFocus();
    QVERIFY2(pCombo->hasFocus(), aName.constData());
    const bool bDown = nBefore + 1 < pCombo->count();
    Turn(pCombo, bDown);
    QVERIFY2(pCombo->currentIndex() == nBefore + (bDown ? 1 : -1),
             (aName + ": not changed by the wheel with the focus").constData());
}

} // namespace wheel_check

#endif // TESTS_VORLAN_WHEEL_CHECK_H
