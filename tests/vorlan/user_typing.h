#ifndef TESTS_VORLAN_USER_TYPING_H
#define TESTS_VORLAN_USER_TYPING_H

// A dialog used as a user uses it: shown as the active window (as running it
// modally would), keys typed into a field one by one, and its buttons
// clicked with the mouse, which takes the focus from the field first. So the
// field sees every keystroke and loses the focus before OK acts, as it does
// for a user; nothing spins a modal event loop.

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace user_typing {

/// False when the window did not become active.
inline bool ShowActive(QWidget* pWindow)
{
    pWindow->show();
    pWindow->activateWindow();
    QApplication::setActiveWindow(pWindow);
    return QTest::qWaitForWindowActive(pWindow);
}

/// Types the text key by key into the widget with the focus. Unlike
/// QTest::keyClicks, which sends only Latin-1, every character arrives as
/// the text of its key: a locale's own digits or minus sign too. A control
/// character, which no key types, arrives as a paste brings it.
inline void Keys(QWidget* pWidget, const QString& strText)
{
    for (const QChar cKey : strText) {
        if (cKey.unicode() < 0x20) {
            QApplication::clipboard()->setText(QString(cKey));
            QTest::keySequence(pWidget, QKeySequence::Paste);
        } else if (cKey.unicode() < 0x80) {
            QTest::keyClick(pWidget, cKey.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Click, pWidget, Qt::Key_unknown, QString(cKey), Qt::NoModifier);
        }
    }
}

/// Clicks into the field, selects what it holds and types the text key by
/// key, as a user replaces a field's text.
inline void TypeInto(QLineEdit* pEdit, const QString& strText)
{
    QTest::mouseClick(pEdit, Qt::LeftButton);
    pEdit->selectAll();
    Keys(pEdit, strText);
}

/// A button of the dialog's button box, clicked with the mouse.
inline void Click(QDialog* pDialog, QDialogButtonBox::StandardButton eButton)
{
    QDialogButtonBox* pBox = pDialog->findChild<QDialogButtonBox*>();
    QPushButton* pButton = pBox != nullptr ? pBox->button(eButton) : nullptr;
    if (pButton == nullptr) {
        qFatal("no such button");
    }
    QTest::mouseClick(pButton, Qt::LeftButton);
}

/// The dialog still stands where the user left it: shown, not closed.
inline bool IsOpen(const QDialog* pDialog)
{
    return pDialog->isVisible() && pDialog->result() != QDialog::Accepted;
}

} // namespace user_typing

#endif // TESTS_VORLAN_USER_TYPING_H
