#ifndef TESTS_VORLAN_WINDOW_DOCUMENT_TEST_H
#define TESTS_VORLAN_WINDOW_DOCUMENT_TEST_H

#include <QObject>

/// The application object as the one keeper of the document: what a load,
/// an edit and a save do to the files, the current file and the unsaved
/// state.
class cDocumentTest : public QObject {
    Q_OBJECT

private slots:
    void DisconnectReturnsTheLastRemovalAttempted();
    void SavedMappingReopensWithItsDescription();
};

#endif
