#ifndef TESTS_VORLAN_WINDOW_USER_WORK_TEST_H
#define TESTS_VORLAN_WINDOW_USER_WORK_TEST_H

#include <QObject>

/// What the user typed or had open is kept: a failed save leaves the window
/// with the file that was open, a dialog confirmed unchanged changes
/// nothing, and a cell edit in progress reaches the document before an
/// action saves, opens, creates or quits. No file is replaced without a
/// question, the files are found and written where they really are, and a
/// description that cannot be read is said.
class cUserWorkTest : public QObject {
    Q_OBJECT

private slots:
    void FailedSaveAsKeepsTheOpenFile_data();
    void FailedSaveAsKeepsTheOpenFile();
    void FailedFirstSaveKeepsTheMappingUnnamed();
    void UnchangedHeaderKeepsItsDescription_data();
    void UnchangedHeaderKeepsItsDescription();
    void UnfinishedCellEditIsCommitted_data();
    void UnfinishedCellEditIsCommitted();
    void SaveIsOfferedForACellEdit_data();
    void SaveIsOfferedForACellEdit();
    void CompletedNameIsReplacedOnlyAfterAsking_data();
    void CompletedNameIsReplacedOnlyAfterAsking();
    void SaveAsKeepsAPathWithoutDots();
    void MappingOpenedThroughALinkFindsItsDescription();
    void DescriptionWithoutPermissionIsSaidOnOpening();
    void DescriptionGoneIsSaidWhenTheListIsReadAgain();
    void DescriptionOnTheCommandLineSaysWhyItCannotBeRead_data();
    void DescriptionOnTheCommandLineSaysWhyItCannotBeRead();
};

#endif
