#ifndef TESTS_VORLAN_WINDOW_FAILED_OPEN_TEST_H
#define TESTS_VORLAN_WINDOW_FAILED_OPEN_TEST_H

#include <QObject>

/// A mapping that cannot be loaded, opened through File > Open or named on
/// the command line: the box says so, and the window stays as it was (title,
/// modified mark, description files, triggers); closing asks only what it
/// asked before.
class cFailedOpenWindowTest : public QObject {
    Q_OBJECT

private slots:
    void OpenOverASavedMapping_data();
    void OpenOverASavedMapping();
    void OpenAtStartUp_data();
    void OpenAtStartUp();
};

#endif
