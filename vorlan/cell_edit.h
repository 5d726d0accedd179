#ifndef VORLAN_CELL_EDIT_H
#define VORLAN_CELL_EDIT_H

#include <functional>
#include <optional>

class QAbstractItemDelegate;
class QEvent;
class QLineEdit;
class QWidget;

/// The cell edit in progress: what the user typed into a cell of a tree or
/// table and has not confirmed yet. Its text reaches the model only when
/// the editor closes, so an action that saves, opens, creates or quits ends
/// it first; then the unsaved-changes state and the save see it.
class cCellEdit {
public:
    /// Ends the edit exactly as leaving the cell does: the focus moves from
    /// the editor to its view, and the view's delegate commits the text and
    /// closes the editor. Nothing happens without an edit in progress.
    ///
    /// False when the cell refused the text: its editor stays open with the
    /// text and has the focus again, the user is told why, and the caller
    /// stops what it was about to do. True without an edit in progress or
    /// once the edit has ended.
    ///
    /// Without the focus in a cell editor (the window is not active), an
    /// editor still open in a view of pWindow holds a text that was refused
    /// when the user left the window: it is committed as Enter does, which
    /// says the refusal again.
    ///
    /// A commit may rebuild models: callers hold no model index across it.
    static bool Commit(QWidget* pWindow);
    /// Whether a cell editor of a view inside the window has the keyboard
    /// focus: the user is typing there.
    static bool InProgress(const QWidget* pWindow);

    /// The end of an edit in a line-edit cell whose text may be refused,
    /// for the event filter of the cell's delegate. Enter, Tab and Backtab
    /// in the editor, and the focus leaving it, try fnCommit, which commits
    /// the editor's text and answers false when the cell refused it. A
    /// taken text closes the editor as the key or the focus change asks; a
    /// refused one keeps it open with the text and the focus, and a click
    /// that took the focus away does nothing else.
    ///
    /// fnCommit says why it refused when bAsk is set (or leaves that to its
    /// model). bAsk is clear when the focus left with the window (for
    /// another window, or a box): a refused text then waits silently for
    /// the window to come back, and one refused before is not tried again.
    ///
    /// The answer is what the delegate's eventFilter returns; none for the
    /// events the delegate handles as usual (typing, Escape).
    static std::optional<bool> EndEdit(QAbstractItemDelegate& oDelegate,
                                       QLineEdit& oEditor,
                                       QEvent& oEvent,
                                       const std::function<bool(bool bAsk)>& fnCommit);
};

#endif // VORLAN_CELL_EDIT_H
