#ifndef VORLAN_DIALOG_TAKE_H
#define VORLAN_DIALOG_TAKE_H

#include <QDialog>

#include <functional>
#include <utility>

/// A dialog whose OK takes its entries (into the mapping) before it closes.
/// The function set with SetTake answers whether they were taken; one that
/// refuses says why itself and changes nothing, and the dialog stays open
/// with everything the user typed, so that only the refused field needs
/// correcting. Cancel never runs it.
///
/// OK calls Take; whoever ran the dialog calls it again once the dialog
/// ended Accepted, which takes nothing twice: it only catches a dialog that
/// was closed as accepted without its OK.
class cTakingDialog : public QDialog {
public:
    using QDialog::QDialog;

    void SetTake(std::function<bool()> fnTake)
    {
        m_fnTake = std::move(fnTake);
        m_bTaken = false;
    }

    /// Takes the entries unless OK did already; true once they are taken.
    /// Without a function there is nothing to refuse.
    bool Take()
    {
        if (!m_bTaken) {
            m_bTaken = !m_fnTake || m_fnTake();
        }
        return m_bTaken;
    }

    /// OK: the dialog closes only once its entries are taken.
    void accept() override
    {
        if (Take()) {
            QDialog::accept();
        }
    }

private:
    std::function<bool()> m_fnTake;
    bool m_bTaken = false;
};

#endif // VORLAN_DIALOG_TAKE_H
