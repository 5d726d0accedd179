/*
 * Runs every window test class in one process under a single QApplication, which widget tests
 * need. Each class runs in its own block, so its object is destroyed before the next class starts.
 * The failure counts returned by QTest::qExec are summed into the process exit code.
 */
#include "cell_refusal_test.h"
#include "command_line_test.h"
#include "dialogs_test.h"
#include "document_test.h"
#include "failed_open_test.h"
#include "list_dialogs_test.h"
#include "main_window_test.h"
#include "number_entry_test.h"
#include "transformation_dialog_test.h"
#include "user_work_test.h"

#include <QApplication>
#include <QTest>

#include <clocale>

int main(int argc, char** argv)
{
    QApplication oApplication(argc, argv);
    // The resources sit in the static editor library; only the program links
    // it whole, so the tests register them by hand.
    Q_INIT_RESOURCE(vorlan);
    // C-library number formatting and parsing use the "C" locale, whatever the environment sets.
    std::setlocale(LC_NUMERIC, "C");
    int nFailed = 0;
    {
        cCellRefusalTest oTest;
        nFailed += QTest::qExec(&oTest, argc, argv);
    }
    {
        cCommandLineTest oTest;
        nFailed += QTest::qExec(&oTest, argc, argv);
    }
    {
        cDialogsTest oTest;
        nFailed += QTest::qExec(&oTest, argc, argv);
    }
    {
        cDocumentTest oTest;
        nFailed += QTest::qExec(&oTest, argc, argv);
    }
    {
        cFailedOpenWindowTest oTest;
        nFailed += QTest::qExec(&oTest, argc, argv);
    }
    {
        cListDialogsTest oTest;
        nFailed += QTest::qExec(&oTest, argc, argv);
    }
    {
        cMainWindowTest oTest;
        nFailed += QTest::qExec(&oTest, argc, argv);
    }
    {
        cTransformationDialogTest oTest;
        nFailed += QTest::qExec(&oTest, argc, argv);
    }
    {
        cUserWorkTest oTest;
        nFailed += QTest::qExec(&oTest, argc, argv);
    }
    {
        cNumberEntryTest oTest;
        nFailed += QTest::qExec(&oTest, argc, argv);
    }
    // Any failure in any class makes the exit code 1.
    return nFailed == 0 ? 0 : 1;
}
