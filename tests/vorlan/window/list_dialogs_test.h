#ifndef TESTS_VORLAN_WINDOW_LIST_DIALOGS_TEST_H
#define TESTS_VORLAN_WINDOW_LIST_DIALOGS_TEST_H

#include <QObject>

/// The description files dialog and the transformations overview, on a
/// real application object, with a scripted prompt.
class cListDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void FailedImportLeavesTheGoodFileAndShowsOneBox();
    void EachFailedImportNamesItsFileAndReasonOnce();
    void RemoveWithoutCurrentRowChangesNothing();
    void AddedTransformationGetsTheDialogsValues();
    void TypedCoefficientMeansWhatTheLocaleMeans_data();
    void TypedCoefficientMeansWhatTheLocaleMeans();
    void RefusedTransformationNameSaysWhy_data();
    void RefusedTransformationNameSaysWhy();
    void RefusedTableValuesSayWhy();
    void RemoveWithoutSelectionStillMarksModified();
    void UnchangedTransformationChangesNothing_data();
    void UnchangedTransformationChangesNothing();
};

#endif
