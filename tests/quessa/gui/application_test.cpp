#include <QTest>

class ApplicationTest : public QObject {
    Q_OBJECT
};

QTEST_MAIN(ApplicationTest)
#include "application_test.moc"
