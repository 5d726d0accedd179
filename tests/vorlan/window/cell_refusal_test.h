#ifndef TESTS_VORLAN_WINDOW_CELL_REFUSAL_TEST_H
#define TESTS_VORLAN_WINDOW_CELL_REFUSAL_TEST_H

#include <QObject>

/// A cell that refuses what was typed into it says why at once and keeps
/// its editor open with the text, however the edit was to end: Enter, Tab,
/// a click elsewhere, or a file action or the window's closing that
/// commits it first (and then stops). Escape cancels the edit.
class cCellRefusalTest : public QObject {
    Q_OBJECT

private slots:
    void RefusedConstantKeepsItsEditor_data();
    void RefusedConstantKeepsItsEditor();
    void TakenConstantClosesItsEditor_data();
    void TakenConstantClosesItsEditor();
    void RefusedNameKeepsItsEditor_data();
    void RefusedNameKeepsItsEditor();
    void TakenNameClosesItsEditor_data();
    void TakenNameClosesItsEditor();
    void EmptiedConstantTakesTheAssignmentAway_data();
    void EmptiedConstantTakesTheAssignmentAway();
    void ClearTakesAConstantAway();
    void LeavingTheWindowKeepsARefusedText_data();
    void LeavingTheWindowKeepsARefusedText();
};

#endif
