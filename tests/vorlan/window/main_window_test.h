/*
 * Declares the main-window test cases as private slots of a QObject, so that Qt Test can find them
 * through the meta-object system and run them in declaration order. A slot whose name ends in
 * _data fills the data table for the slot with the same name minus the suffix, and that slot then
 * runs once per row. The include guard stops the class from being declared twice.
 */
#ifndef TESTS_VORLAN_WINDOW_MAIN_WINDOW_TEST_H
#define TESTS_VORLAN_WINDOW_MAIN_WINDOW_TEST_H

#include <QObject>

/// The main window with a scripted prompt: no modal loop runs.
class cMainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs private slots that take no arguments as test functions, so each slot must stay
    // in this section and keep an empty parameter list.
    void FormMenusToolbarAndCombos();
    void AnchorDisablesTheTargetSearch();
    void TitleAndSaveFollowTheModifiedState();
    void StatusLinkShowsTheErrorCount();
    void QueuedLoadsRunInCommandLineOrder();
    // The _data slot is paired with its test by name alone, so renaming one of the two without the
    // other leaves the test without its data rows.
    void LastFilesText_data();
    void LastFilesText();
    void SearchHidesRowsThatDoNotMatch();
    void FiltersShowRowsByStatus();
    void ContextMenusPerSpot();
    void UnsavedChangesStopNewOpenAndClose_data();
    void UnsavedChangesStopNewOpenAndClose();
    void EditedHeaderDescriptionMarksModified_data();
    void EditedHeaderDescriptionMarksModified();
    void SaveAppendsTheExtension();
    void OverrideQuestionAnswersTheApplication();
    void AddSignalDialogRunsThroughThePrompt();
    void AssignmentTableFollowsTheTargetSelection();
    void ClearRemovesEverySelectedRow();
    void TableFollowsARenamedOrRemovedTarget_data();
    void TableFollowsARenamedOrRemovedTarget();
    void TableEditorsFollowTheRow_data();
    void TableEditorsFollowTheRow();
    void TableEditorsNeedTheFocusForTheWheel();
    void FilterCombosNeedTheFocusForTheWheel();
    void ChosenSourceIsAppliedAtOnce();
    void TypedConstantMeansWhatTheLocaleMeans_data();
    void TypedConstantMeansWhatTheLocaleMeans();
    void ConstantLeftAsShownStaysAsWritten();
    void ConstantKeepsEveryDigitThroughSaveAndOpen();
    void RenameRefusesNamesThatCannotBeReadBack();
    void RefusedRenameAsksAgainWithTheTypedText_data();
    void RefusedRenameAsksAgainWithTheTypedText();
    void RefusedRenameSaysWhyAtOnce_data();
    void RefusedRenameSaysWhyAtOnce();
    void RefusedAddSaysWhyAtOnce_data();
    void RefusedAddSaysWhyAtOnce();
    void RefusedAddKeepsTheModifiedMark();
    void TriggersOfCloseValuesAreEditedApart();
    void TakenOverLoadBecomesTheSaveTarget();
    void RefusedLoadKeepsTheFileAndItsChanges();
    void EveryChangeMarksTheOneModifiedState();
    void DescriptionChangesMarkAndFailedImportsDoNot();
    void SaveFailuresNameTheirCause_data();
    void SaveFailuresNameTheirCause();
    void LongErrorListGoesToTheDetails();
    void RebuildKeepsExpansionSelectionAndScrolling();
};

#endif
