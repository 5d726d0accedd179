#ifndef VORLAN_CELL_EDIT_H
#define VORLAN_CELL_EDIT_H

class QWidget;

/// The cell edit in progress: what the user typed into a cell of a tree or
/// table and has not confirmed yet. Its text reaches the model only when
/// the editor closes, so an action that saves, opens, creates or quits ends
/// it first; then the unsaved-changes state and the save see it.
class cCellEdit {
public:
    /// Ends the edit exactly as leaving the cell does: the focus moves from
    /// the editor to its view, and the view's delegate commits the text
    /// (or, as on leaving, refuses what its validator does not accept) and
    /// closes the editor. Nothing happens without an edit in progress.
    ///
    /// A commit may rebuild models: callers hold no model index across it.
    static void Commit();
    /// Whether a cell editor of a view inside the window has the keyboard
    /// focus: the user is typing there.
    static bool InProgress(const QWidget* pWindow);
};

#endif // VORLAN_CELL_EDIT_H
