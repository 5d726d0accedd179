// After a rename, every row that shows the old name shows the new one: the
// rows of entries that name the renamed one (an element's type or unit, an
// enumeration's or data type's, a stream struct's type, a stream meta type's
// parent), whether their table was shown before the rename or is shown
// again after it.

#include "test_window.h"

#include <quessa/gui/quessa_application.h>
#include <quessa/gui/quessa_attr_table_model.h>
#include <quessa/gui/quessa_attribute.h>
#include <quessa/gui/quessa_file_treeitem.h>
#include <quessa/gui/quessa_main_widget.h>
#include <quessa/gui/quessa_tree_model.h>

#include <QtTest>

#include <QFile>
#include <QTableView>
#include <QTreeView>

namespace
{

/// A row of a node, by the node's path below the file and the row's name.
struct RowAt
{
    QStringList lstNode;
    QString strRow;
};

QString Describe(const RowAt& oRow)
{
    return oRow.lstNode.join("/") + " '" + oRow.strRow + "'";
}

} // namespace

Q_DECLARE_METATYPE(QList<RowAt>)

class cRenamedRowsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rowsShowTheNewName_data();
    void rowsShowTheNewName();

private:
    /// The text the attribute view shows for the row, after selecting its node.
    QString Shown(const RowAt& oRow);
    /// The row's value, without selecting anything.
    QString Held(const RowAt& oRow) const;

    cTestWindow m_oWindow;
};

void cRenamedRowsTest::init()
{
    m_oWindow.Open();
}

void cRenamedRowsTest::cleanup()
{
    m_oWindow.Close();
}

QString cRenamedRowsTest::Shown(const RowAt& oRow)
{
    cQuessaTreeItem* pNode = m_oWindow.Node(oRow.lstNode);
    if (pNode == nullptr)
    {
        return "no node " + oRow.lstNode.join("/");
    }
    m_oWindow.Select(pNode);
    const QAbstractItemModel* pTable = m_oWindow.Table()->model();
    for (int nRow = 0; pTable != nullptr && nRow < pTable->rowCount(); ++nRow)
    {
        if (pTable->headerData(nRow, Qt::Vertical).toString() == oRow.strRow)
        {
            return pTable->data(pTable->index(nRow, 0)).toString();
        }
    }
    return "no row " + oRow.strRow;
}

QString cRenamedRowsTest::Held(const RowAt& oRow) const
{
    const cQuessaAttribute* pRow = m_oWindow.Row(oRow.lstNode, oRow.strRow);
    return pRow != nullptr ? pRow->GetValue(0).toString() : "no row " + Describe(oRow);
}

void cRenamedRowsTest::rowsShowTheNewName_data()
{
    QTest::addColumn<QStringList>("renamed");
    QTest::addColumn<QString>("oldName");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QList<RowAt>>("rows");

    const QStringList lstOuter{"struct_types", "tOuter"};
    QTest::newRow("data type")
        << QStringList{"data_types", "tUInt16"} << "tUInt16" << "tUInt16x"
        << QList<RowAt>{{{"enum_types", "tCode"}, "Type"},
                        {lstOuter + QStringList{"speed"}, "Type"},
                        {{"struct_types", "tInner", "speed"}, "Type"}};
    QTest::newRow("enumeration")
        << QStringList{"enum_types", "tGear"} << "tGear" << "tGearbox"
        << QList<RowAt>{{lstOuter + QStringList{"gear"}, "Type"}};
    QTest::newRow("struct")
        << QStringList{"struct_types", "tInner"} << "tInner" << "tInnerPart"
        << QList<RowAt>{{lstOuter + QStringList{"inner"}, "Type"}, {{"streams", "bus", "inner"}, "Type"}};
    QTest::newRow("unit")
        << QStringList{"units", "units", "kmh"} << "kmh" << "km_per_h"
        << QList<RowAt>{{{"data_types", "tUInt16"}, "Unit"},
                        {lstOuter + QStringList{"speed"}, "Unit"},
                        {{"struct_types", "tInner", "speed"}, "Unit"}};
    QTest::newRow("base unit")
        << QStringList{"units", "baseunits", "Metre"} << "Metre" << "Meter"
        << QList<RowAt>{{{"data_types", "tUInt8"}, "Unit"}, {lstOuter + QStringList{"distance"}, "Unit"}};
    QTest::newRow("stream meta type")
        << QStringList{"stream_meta_types", "tBus"} << "tBus" << "tFieldBus"
        << QList<RowAt>{{{"stream_meta_types", "tCanBus"}, "Parent"}, {{"streams", "bus"}, "Type"}};
}

void cRenamedRowsTest::rowsShowTheNewName()
{
    QFETCH(QStringList, renamed);
    QFETCH(QString, oldName);
    QFETCH(QString, newName);
    QFETCH(QList<RowAt>, rows);

    const QString strFile = m_oWindow.Path("renames.description");
    QVERIFY(QFile::copy(WINDOW_DATA_DIR "/renames.description", strFile));
    QFile::setPermissions(strFile, QFile::ReadOwner | QFile::WriteOwner);
    bool bHelp = true;
    QVERIFY(m_oWindow->ParseCommandLine({"quessa", "-d", strFile}, bHelp));

    // Every row has been shown before the rename.
    for (const RowAt& oRow : rows)
    {
        QCOMPARE(Shown(oRow), oldName);
    }

    // The rename, committed in the entry's Name row as its editor does.
    cQuessaTreeItem* pRenamed = m_oWindow.Node(renamed);
    QVERIFY(pRenamed != nullptr);
    m_oWindow.Select(pRenamed);
    cQuessaAttrTableModel* pTable = pRenamed->GetAttributeModel();
    const cQuessaAttribute* pName = pTable->GetRootAttribute()->FindChild("Name");
    QVERIFY(pName != nullptr);
    QVERIFY(pTable->setData(pTable->index(pName->Row(), 0), newName));
    QCOMPARE(pRenamed->Data(0).toString(), newName);

    for (const RowAt& oRow : rows)
    {
        QVERIFY2(Held(oRow) == newName, qPrintable(Describe(oRow) + " holds " + Held(oRow)));
        QVERIFY2(Shown(oRow) == newName, qPrintable(Describe(oRow) + " shows " + Shown(oRow)));
    }

    // What the rows show is what Save writes.
    m_oWindow.Action("actionSave")->trigger();
    QFile oSaved(strFile);
    QVERIFY(oSaved.open(QIODevice::ReadOnly));
    const QByteArray strSaved = oSaved.readAll();
    QVERIFY(!strSaved.contains(("\"" + oldName + "\"").toUtf8()));
    QVERIFY(strSaved.contains(("\"" + newName + "\"").toUtf8()));
}

QTEST_MAIN(cRenamedRowsTest)
#include "renamed_rows_test.moc"
