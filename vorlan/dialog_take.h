#ifndef VORLAN_DIALOG_TAKE_H
#define VORLAN_DIALOG_TAKE_H

#include <functional>
#include <utility>

/// What a dialog's OK does before the dialog closes. The function takes the
/// entries (into the mapping) and answers whether they were taken; a
/// function that refuses says why itself and changes nothing, and the
/// dialog stays open with everything the user typed, so that only the
/// refused field needs correcting. Cancel never runs it.
///
/// The dialog calls Take from its accept(); whoever ran the dialog calls it
/// again once the dialog ended Accepted, which takes nothing twice: it only
/// catches a dialog that was closed as accepted without its OK.
class cDialogTake {
public:
    void Set(std::function<bool()> fnTake)
    {
        m_fnTake = std::move(fnTake);
        m_bTaken = false;
    }

    /// True once the entries were taken; without a function there is
    /// nothing to refuse.
    bool Take()
    {
        if (!m_bTaken) {
            m_bTaken = !m_fnTake || m_fnTake();
        }
        return m_bTaken;
    }

    bool Taken() const { return m_bTaken; }

private:
    std::function<bool()> m_fnTake;
    bool m_bTaken = false;
};

#endif // VORLAN_DIALOG_TAKE_H
