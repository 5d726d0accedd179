// After a rename, every row that shows the old name shows the new one: the
// rows of entries that name the renamed one (an element's type or unit, an
// enumeration's or data type's, a stream struct's type, a stream meta type's
// parent), whether their table was shown before the rename or is shown
// again after it.

#include "scripted_prompt.h"
#include "window_folder.h"
#include "../tree_path.h"

#include <quessa/gui/quessa_application.h>
#include <quessa/gui/quessa_attr_table_model.h>
#include <quessa/gui/quessa_attribute.h>
#include <quessa/gui/quessa_file_treeitem.h>
#include <quessa/gui/quessa_main_widget.h>
#include <quessa/gui/quessa_tree_model.h>

#include <QtTest>

#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>

#include <memory>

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
    cQuessaTreeModel* Model() const { return m_pWindow->GetApplication()->GetTreeModel(); }
    cQuessaFileTreeItem* File() const
    {
        return qobject_cast<cQuessaFileTreeItem*>(Model()->GetRootItem()->Child(0));
    }
    void Select(cQuessaTreeItem* pItem);
    /// The text the attribute view shows for the row, after selecting its node.
    QString Shown(const RowAt& oRow);
    /// The row's value, without selecting anything.
    QString Held(const RowAt& oRow) const;

    std::unique_ptr<QTemporaryDir> m_pDir;
    QString m_strOldWorkingDir;
    std::unique_ptr<cQuessaMainWidget> m_pWindow;
    cScriptedPrompt* m_pPrompt = nullptr;
};

void cRenamedRowsTest::init()
{
    OpenWindowInFolder(m_pDir, m_strOldWorkingDir, m_pWindow, m_pPrompt);
}

void cRenamedRowsTest::cleanup()
{
    CloseWindowInFolder(m_pDir, m_strOldWorkingDir, m_pWindow, m_pPrompt);
}

void cRenamedRowsTest::Select(cQuessaTreeItem* pItem)
{
    QItemSelectionModel* pSelection = m_pWindow->findChild<QTreeView*>("treeView")->selectionModel();
    pSelection->clear();
    pSelection->select(Model()->IndexOfItem(pItem), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

QString cRenamedRowsTest::Shown(const RowAt& oRow)
{
    cQuessaTreeItem* pNode = NodeByPath(File(), oRow.lstNode);
    if (pNode == nullptr)
    {
        return "no node " + oRow.lstNode.join("/");
    }
    Select(pNode);
    const QAbstractItemModel* pTable = m_pWindow->findChild<QTableView*>("attributeTableView")->model();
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
    cQuessaTreeItem* pNode = NodeByPath(File(), oRow.lstNode);
    const cQuessaAttribute* pRow =
        pNode != nullptr ? pNode->GetAttributeModel()->GetRootAttribute()->FindChild(oRow.strRow) : nullptr;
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

    const QString strFile = m_pDir->filePath("renames.description");
    QVERIFY(QFile::copy(WINDOW_DATA_DIR "/renames.description", strFile));
    QFile::setPermissions(strFile, QFile::ReadOwner | QFile::WriteOwner);
    bool bHelp = true;
    QVERIFY(m_pWindow->ParseCommandLine({"quessa", "-d", strFile}, bHelp));

    // Every row has been shown before the rename.
    for (const RowAt& oRow : rows)
    {
        QCOMPARE(Shown(oRow), oldName);
    }

    // The rename, committed in the entry's Name row as its editor does.
    cQuessaTreeItem* pRenamed = NodeByPath(File(), renamed);
    QVERIFY(pRenamed != nullptr);
    Select(pRenamed);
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
    m_pWindow->findChild<QAction*>("actionSave")->trigger();
    QFile oSaved(strFile);
    QVERIFY(oSaved.open(QIODevice::ReadOnly));
    const QByteArray strSaved = oSaved.readAll();
    QVERIFY(!strSaved.contains(("\"" + oldName + "\"").toUtf8()));
    QVERIFY(strSaved.contains(("\"" + newName + "\"").toUtf8()));
}

QTEST_MAIN(cRenamedRowsTest)
#include "renamed_rows_test.moc"
