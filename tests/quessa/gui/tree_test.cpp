#include <QTest>

class TreeTest : public QObject {
    Q_OBJECT
};

QTEST_MAIN(TreeTest)
#include "tree_test.moc"
