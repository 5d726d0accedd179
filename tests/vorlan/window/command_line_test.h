/*
 * Declares the Qt Test object for the command-line checks; each _data slot feeds the slot of the
 * same name.
 */
#ifndef TESTS_VORLAN_WINDOW_COMMAND_LINE_TEST_H
#define TESTS_VORLAN_WINDOW_COMMAND_LINE_TEST_H

#include <QObject>

class cCommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void ParseOptions_data();
    void ParseOptions();
    void ReadArgumentsBeforeQt_data();
    void ReadArgumentsBeforeQt();
    void Usage();
    void JsonResult_data();
    void JsonResult();
};

#endif
