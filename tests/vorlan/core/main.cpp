/*
 * Runs every registered test class in turn and exits 1 if any of them reported a failure.
 */
#include "test_support.h"

#include <QApplication>
#include <QtTest>

#include <clocale>
#include <memory>

std::vector<tTestFactory>& TestRegistry()
{
    // A function-local static, so registrations made during static initialisation in other files
    // find the vector already built.
    static std::vector<tTestFactory> vecTests;
    return vecTests;
}

int main(int argc, char** argv)
{
    QApplication oApplication(argc, argv);
    // The C locale fixes number and date formatting for all tests.
    std::setlocale(LC_NUMERIC, "C");
    std::setlocale(LC_TIME, "C");
    int nFailed = 0;
    for (const tTestFactory& fnCreate : TestRegistry()) {
        std::unique_ptr<QObject> pTest(fnCreate());
        nFailed += QTest::qExec(pTest.get(), argc, argv);
    }
    return nFailed == 0 ? 0 : 1;
}
