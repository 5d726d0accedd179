#ifndef TESTS_VORLAN_WINDOW_DIALOGS_TEST_H
#define TESTS_VORLAN_WINDOW_DIALOGS_TEST_H

#include <QObject>

/// The small dialogs, built and read without running them modally.
class cDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void HeaderDialogShowsTheHeader();
    void AddSignalDialog_data();
    void AddSignalDialog();
    void AddSignalTypeNeedsTheFocusForTheWheel();
    void IconsAtTheirResourcePaths();
    void LongTextsComeBackWhole();
};

#endif
