// A text that its row takes but the description refuses when the item writes
// it (a name that is taken, a reference the unit holds already, a text with
// which the saved file would not open again): however the edit ends (Enter, Tab, leaving the cell, a click elsewhere, a command that
// commits first), the refusal is said once, the cell stays open with what the
// user typed, and the description, the file on disk and the modified mark
// stay as they were. Escape drops the text.

#include "test_window.h"

#include <quessa/gui/quessa_application.h>
#include <quessa/gui/quessa_attr_table_model.h>
#include <quessa/gui/quessa_attribute.h>
#include <quessa/gui/quessa_file_treeitem.h>
#include <quessa/gui/quessa_main_widget.h>
#include <quessa/gui/quessa_tree_model.h>
#include <quessa/gui/quessa_treeitem.h>

#include <ddl/dd/dd_file.h>

#include <QtTest>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTreeView>

namespace
{

const char* const s_strFixture = WINDOW_DATA_DIR "/model_refusals.description";

const QString s_strSeparator = "\n" + QString(81, '-');

const char* const s_strWouldNotOpen = "the saved file would not open again: ";

/// The rows whose empty text the file could not hold, and how the refusal
/// begins after "Can not modify '<row>': ".
struct EmptyCase
{
    const char* name;
    QStringList path;
    const char* row;
    const char* why = s_strWouldNotOpen;
};
const EmptyCase s_aEmptyCases[] = {
    {"base unit name", {"units", "baseunits", "Metre"}, "Name"},
    {"prefix name", {"units", "prefixes", "kilo"}, "Name"},
    {"prefix symbol", {"units", "prefixes", "kilo"}, "Symbol"},
    {"unit name", {"units", "units", "span"}, "Name"},
    {"data type name", {"data_types", "tUInt16"}, "Name"},
    {"enumeration name", {"enum_types", "tGear"}, "Name"},
    {"enumeration element name", {"enum_types", "tGear", "drive"}, "Name"},
    {"struct name", {"struct_types", "tFirst"}, "Name"},
    {"element name", {"struct_types", "tFirst", "b"}, "Name"},
    {"stream meta type name", {"stream_meta_types", "camera"}, "Name"},
    {"property name", {"stream_meta_types", "camera", "rate"}, "Name"},
    // The reader names a stream without a name after its type: here the name
    // of the other stream, with which the file would not open.
    {"stream name", {"streams", "bus"}, "Name",
     "a name can not be empty: the saved file would name the stream after its type, 'camera'"},
    {"stream struct name", {"streams", "bus", "first"}, "Name",
     "a name can not be empty: the saved file would hold the struct of type 'tFirst' without one"},
};

/// The text the editor shows: a line edit's, or a combo box's current text.
QString EditorText(QWidget* pEditor)
{
    if (auto* pComboBox = qobject_cast<QComboBox*>(pEditor))
    {
        return pComboBox->currentText();
    }
    auto* pLineEdit = qobject_cast<QLineEdit*>(pEditor);
    return pLineEdit != nullptr ? pLineEdit->text() : QString();
}

} // namespace

class cModelRefusalsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void refusedWriteKeepsTheCell_data();
    void refusedWriteKeepsTheCell();
    void correctedTextIsTaken();
    void tableLearnsOfTheFileNodesRefusal();
    void emptyNameLeavesAFileThatOpens_data();
    void emptyNameLeavesAFileThatOpens();
    void countedArraysStayCounted_data();
    void countedArraysStayCounted();

private:
    /// What the file's description holds, as the writer would write it.
    std::string ModelText() const;
    /// Saves the file under another name and opens that in a new
    /// application; pFile is its file node, null when it did not open.
    void SaveAndReopen(cApplication& oReopened, cQuessaFileTreeItem*& pFile) const;

    cTestWindow m_oWindow;
};

void cModelRefusalsTest::initTestCase()
{
    Q_INIT_RESOURCE(quessa);
}

void cModelRefusalsTest::init()
{
    m_oWindow.Open();
}

void cModelRefusalsTest::cleanup()
{
    m_oWindow.Close();
}

std::string cModelRefusalsTest::ModelText() const
{
    return ddl::dd::DDString::toXMLString(m_oWindow.FileItem()->GetDataDefinition());
}

void cModelRefusalsTest::SaveAndReopen(cApplication& oReopened, cQuessaFileTreeItem*& pFile) const
{
    const QString strSaved = m_oWindow.Path("saved.description");
    QVERIFY(tessil::result::isOk(m_oWindow->GetApplication()->SaveFileAs(
        m_oWindow.File().toStdString(), tessil::filesystem::Path(strSaved.toStdString()))));
    QVERIFY(tessil::result::isOk(oReopened.LoadFile(strSaved.toStdString())));
    pFile = oReopened.GetTreeModel()->GetFileItemByPath(strSaved.toStdString());
}

// ---------------------------------------------------------------------------

void cModelRefusalsTest::refusedWriteKeepsTheCell_data()
{
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("commit");

    struct Case
    {
        const char* name;
        QStringList path;
        const char* row;
        const char* text;
    };
    // Each is a text the row itself takes; the description refuses it.
    const Case aCases[] = {
        {"struct onto struct", {"struct_types", "tFirst"}, "Name", "tSecond"},
        {"enumeration onto data type", {"enum_types", "tGear"}, "Name", "tUInt16"},
        {"data type onto data type", {"data_types", "tUInt16"}, "Name", "tUInt8"},
        {"element onto sibling", {"struct_types", "tFirst", "b"}, "Name", "a"},
        {"reference onto the unit's other", {"units", "units", "span", "kilo-Metre"}, "Referenced Prefix", "milli"},
    };
    // "leave": the focus goes to the tree; "click cell": a click into another
    // row of the table; "click tree": a click on the file's node; the rest
    // are commands that commit first, through their keys or the window's
    // close button.
    for (const Case& oCase : aCases)
    {
        for (const char* strCommit : {"Enter", "Tab", "leave", "click cell", "click tree", "actionQuit",
                                      "close button", "actionSave", "actionClose"})
        {
            QTest::addRow("%s, %s", oCase.name, strCommit) << oCase.path << oCase.row << oCase.text << strCommit;
        }
    }
    // The file would not open again with an empty name or prefix symbol.
    for (const EmptyCase& oCase : s_aEmptyCases)
    {
        for (const char* strCommit : {"Enter", "leave", "actionSave"})
        {
            QTest::addRow("empty %s, %s", oCase.name, strCommit) << oCase.path << oCase.row << QString() << strCommit;
        }
    }
}

void cModelRefusalsTest::refusedWriteKeepsTheCell()
{
    QFETCH(QStringList, path);
    QFETCH(QString, row);
    QFETCH(QString, text);
    QFETCH(QString, commit);
    m_oWindow.OpenFixture(s_strFixture);
    const QByteArray strFileBefore = ReadFile(m_oWindow.File());
    const std::string strModelBefore = ModelText();
    const cQuessaAttribute* pRow = m_oWindow.Row(path, row);
    QVERIFY(pRow != nullptr);
    const QString strShown = pRow->GetValue(0).toString();
    const QString strNodeName = m_oWindow.Node(path)->Data(0).toString();

    QWidget* pEditor = m_oWindow.EnterIntoRow(path, row, text);
    QVERIFY(pEditor != nullptr);
    QCOMPARE(EditorText(pEditor), text);
    const QModelIndex oIndex = m_oWindow.Table()->model()->index(pRow->Row(), 0);

    if (commit == "Enter" || commit == "Tab")
    {
        QTest::keyClick(pEditor, commit == "Tab" ? Qt::Key_Tab : Qt::Key_Return);
    }
    else if (commit == "leave")
    {
        m_oWindow.Tree()->setFocus();
    }
    else if (commit == "click cell")
    {
        const QModelIndex oOther = m_oWindow.Table()->model()->index(pRow->Row() == 0 ? 1 : 0, 0);
        QTest::mouseClick(m_oWindow.Table()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          m_oWindow.Table()->visualRect(oOther).center());
    }
    else if (commit == "click tree")
    {
        const QModelIndex oFile = m_oWindow.Model()->IndexOfItem(m_oWindow.FileItem());
        QTest::mouseClick(m_oWindow.Tree()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          m_oWindow.Tree()->visualRect(oFile).center());
    }
    else if (commit == "close button")
    {
        QVERIFY(!m_oWindow->close());
    }
    else
    {
        QAction* pAction = m_oWindow.Action(commit);
        QVERIFY(pAction != nullptr);
        QVERIFY(!pAction->shortcut().isEmpty());
        QVERIFY(pAction->isEnabled());
        QTest::keySequence(QApplication::focusWidget(), pAction->shortcut());
    }
    // Tab and Enter are not queued on: a refused text does not go on later.
    QCoreApplication::processEvents();

    // Said once, by the item, for the file in which it was typed.
    const QString strConsole = m_oWindow.ConsoleText();
    QVERIFY2(strConsole.startsWith(s_strSeparator + "\n" + m_oWindow.File() + ":\nError: Can not modify '" +
                                   row + "': "),
             qPrintable(strConsole));
    QCOMPARE(strConsole.count("Can not modify"), 1);
    QCOMPARE(strConsole.count(s_strSeparator), 1);

    // The cell keeps what the user typed, open and with the focus.
    QCOMPARE(m_oWindow.OpenEditor(), pEditor);
    QCOMPARE(m_oWindow.Table()->indexWidget(oIndex), pEditor);
    QCOMPARE(EditorText(pEditor), text);
    QVERIFY(pEditor->hasFocus() || pEditor->isAncestorOf(QApplication::focusWidget()) || commit == "leave");
    QCOMPARE(m_oWindow.Table()->model(), m_oWindow.Node(path)->GetAttributeModel());

    // Nothing else changed: the description, the row, the node, the file on
    // disk, the modified mark; nothing was asked, nothing closed.
    QCOMPARE(ModelText(), strModelBefore);
    QCOMPARE(pRow->GetValue(0).toString(), strShown);
    QCOMPARE(m_oWindow.Node(path)->Data(0).toString(), strNodeName);
    QCOMPARE(ReadFile(m_oWindow.File()), strFileBefore);
    QVERIFY(!m_oWindow.FileItem()->IsModified());
    QVERIFY(!m_oWindow->isWindowModified());
    QVERIFY(m_oWindow->isVisible());
    QCOMPARE(m_oWindow.Model()->GetRootItem()->ChildCount(), 1);
    QCOMPARE(m_oWindow.Prompt()->lstCalls.size(), 0);

    // Escape drops the text: the row shows what it held, nothing more is
    // said, and the file, still unmodified, closes without a question.
    pEditor->setFocus();
    QTest::keyClick(pEditor, Qt::Key_Escape);
    QTRY_VERIFY(m_oWindow.OpenEditor() == nullptr);
    QCOMPARE(m_oWindow.Table()->model()->data(oIndex).toString(), strShown);
    QCOMPARE(ModelText(), strModelBefore);
    QCOMPARE(m_oWindow.ConsoleText(), strConsole);
    QVERIFY(!m_oWindow.FileItem()->IsModified());
    m_oWindow.Action("actionQuit")->trigger();
    QVERIFY(!m_oWindow->isVisible());
    QCOMPARE(m_oWindow.Prompt()->lstCalls.size(), 0);
    QCOMPARE(ReadFile(m_oWindow.File()), strFileBefore);
}

void cModelRefusalsTest::correctedTextIsTaken()
{
    // After a refusal the user corrects the name: the same cell takes it,
    // the file is marked modified and Save writes it.
    m_oWindow.OpenFixture(s_strFixture);
    QWidget* pEditor = m_oWindow.EnterIntoRow({"struct_types", "tFirst"}, "Name", "tSecond");
    QVERIFY(pEditor != nullptr);
    QTest::keyClick(pEditor, Qt::Key_Return);
    QCOMPARE(m_oWindow.OpenEditor(), pEditor);
    QVERIFY(!m_oWindow.FileItem()->IsModified());

    auto* pLineEdit = qobject_cast<QLineEdit*>(pEditor);
    QVERIFY(pLineEdit != nullptr);
    QTest::keyClicks(pLineEdit, "b");
    QTest::keyClick(pEditor, Qt::Key_Return);
    QTRY_VERIFY(m_oWindow.OpenEditor() == nullptr);
    QCOMPARE(m_oWindow.ConsoleText().count("Can not modify"), 1);
    QVERIFY(m_oWindow.FileItem()->GetStructType("tSecondb") != nullptr);
    QVERIFY(m_oWindow.Node({"struct_types", "tSecondb"}) != nullptr);
    QVERIFY(m_oWindow.FileItem()->IsModified());
    QVERIFY(m_oWindow->isWindowModified());
    m_oWindow.Action("actionSave")->trigger();
    QVERIFY(ReadFile(m_oWindow.File()).contains("<struct name=\"tSecondb\""));
}

void cModelRefusalsTest::tableLearnsOfTheFileNodesRefusal()
{
    // The file node writes its header rows itself; a version it cannot read
    // is refused as the entries' rows are: the table learns of it and the
    // file keeps its mark.
    m_oWindow.OpenFixture(s_strFixture);
    cQuessaAttrTableModel* pTable = m_oWindow.FileItem()->GetAttributeModel();
    const cQuessaAttribute* pVersion = pTable->GetRootAttribute()->FindChild("Language version");
    QVERIFY(pVersion != nullptr);
    const QModelIndex oVersion = pTable->index(pVersion->Row(), 0);
    pTable->setData(oVersion, QString("x.y"), Qt::EditRole);
    QVERIFY(pTable->IsWriteRefused());
    QCOMPARE(pVersion->GetValue(0).toString(), QString("4.01"));
    QCOMPARE(m_oWindow.ConsoleText().count("Can not modify 'Language version': "), 1);
    QVERIFY(!m_oWindow.FileItem()->IsModified());
    QVERIFY(!m_oWindow->isWindowModified());

    // The next write that is taken is no refusal.
    pTable->setData(oVersion, QString("4.00"), Qt::EditRole);
    QVERIFY(!pTable->IsWriteRefused());
    QVERIFY(m_oWindow.FileItem()->IsModified());
}

void cModelRefusalsTest::emptyNameLeavesAFileThatOpens_data()
{
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("why");
    for (const EmptyCase& oCase : s_aEmptyCases)
    {
        QTest::newRow(oCase.name) << oCase.path << oCase.row << oCase.why;
    }
}

void cModelRefusalsTest::emptyNameLeavesAFileThatOpens()
{
    // The row is emptied and Enter pressed: the refusal says why, and the
    // file saved afterwards opens again with the entry as it was.
    QFETCH(QStringList, path);
    QFETCH(QString, row);
    QFETCH(QString, why);
    m_oWindow.OpenFixture(s_strFixture);
    const cQuessaAttribute* pRow = m_oWindow.Row(path, row);
    QVERIFY(pRow != nullptr);
    const QString strShown = pRow->GetValue(0).toString();
    QWidget* pEditor = m_oWindow.EnterIntoRow(path, row, QString());
    QVERIFY(pEditor != nullptr);
    QCOMPARE(EditorText(pEditor), QString());
    QTest::keyClick(pEditor, Qt::Key_Return);
    QCOMPARE(m_oWindow.ConsoleText().count("Error: Can not modify '" + row + "': " + why), 1);
    QCOMPARE(m_oWindow.OpenEditor(), pEditor);
    QCOMPARE(pRow->GetValue(0).toString(), strShown);
    QVERIFY(!m_oWindow.FileItem()->IsModified());
    QTest::keyClick(pEditor, Qt::Key_Escape);
    QTRY_VERIFY(m_oWindow.OpenEditor() == nullptr);

    cApplication oReopened;
    cQuessaFileTreeItem* pFile = nullptr;
    SaveAndReopen(oReopened, pFile);
    QVERIFY(pFile != nullptr);
    cQuessaTreeItem* pNode = NodeByPath(pFile, path);
    QVERIFY(pNode != nullptr);
    QCOMPARE(pNode->GetAttributeModel()->GetRootAttribute()->FindChild(row)->GetValue(0).toString(), strShown);
}

void cModelRefusalsTest::countedArraysStayCounted_data()
{
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("text");        // typed, or chosen from the row's list
    QTest::addColumn<QString>("why");         // what the refusal says after the row's name; empty: taken
    QTest::addColumn<QStringList>("counted"); // the element whose array an element counts
    QTest::addColumn<QString>("arraySize");   // its "Array size" row in the file saved and opened again

    const QStringList lstCount{"struct_types", "tDoors", "count"};
    const QStringList lstState{"struct_types", "tDoors", "state"};
    const QStringList lstCountsData{"struct_types", "tCounts", "data"};
    const QStringList lstList{"struct_types", "tCounts", "list"};
    const QStringList lstOnlyData{"struct_types", "tOnly", "data"};
    // The file writes the counting element's name where it writes a fixed
    // size; the reader decides what reads as a number.
    const QString strFixed =
        "the saved file would not open again as made: '%1' would be read as an array of the fixed size %2";
    QTest::newRow("counting element renamed to 5")
        << lstCount << "Name" << "5" << strFixed.arg("state", "5") << lstState << "count";
    QTest::newRow("counting element renamed to 007")
        << lstCount << "Name" << "007" << strFixed.arg("state", "7") << lstState << "count";
    QTest::newRow("counting element renamed to 1e1") << lstCount << "Name" << "1e1" << "" << lstState << "1e1";
    QTest::newRow("counting element renamed to doors")
        << lstCount << "Name" << "doors" << "" << lstState << "doors";
    QTest::newRow("array counted by 5, chosen")
        << lstList << "Array size" << "5" << strFixed.arg("list", "5") << lstList << "n";
    QTest::newRow("array counted by another element, chosen") << lstList << "Array size" << "data" << "" << lstList
                                                              << "data";
    QTest::newRow("made dynamic: the first element that keeps its name counts it")
        << lstCountsData << "Dynamic array size" << "true" << "" << lstCountsData << "n";
    QTest::newRow("made dynamic: every other element reads as a number")
        << lstOnlyData << "Dynamic array size" << "true" << strFixed.arg("data", "5") << lstOnlyData << "2";
}

/// An array counted by an element stays counted in the file saved and opened
/// again: an edit that would make the file read it as a fixed size is
/// refused where it was made, and every other one is taken.
void cModelRefusalsTest::countedArraysStayCounted()
{
    QFETCH(QStringList, path);
    QFETCH(QString, row);
    QFETCH(QString, text);
    QFETCH(QString, why);
    QFETCH(QStringList, counted);
    QFETCH(QString, arraySize);
    m_oWindow.OpenFixture(s_strFixture);
    const std::string strModelBefore = ModelText();
    const cQuessaAttribute* pRow = m_oWindow.Row(path, row);
    QVERIFY(pRow != nullptr);
    const QString strShown = pRow->GetValue(0).toString();

    QWidget* pEditor = m_oWindow.EnterIntoRow(path, row, text);
    QVERIFY(pEditor != nullptr);
    QTest::keyClick(pEditor, Qt::Key_Return);
    if (why.isEmpty())
    {
        QVERIFY2(!m_oWindow.ConsoleText().contains("Can not modify"), qPrintable(m_oWindow.ConsoleText()));
        QVERIFY(m_oWindow.FileItem()->IsModified());
    }
    else
    {
        QCOMPARE(m_oWindow.ConsoleText(), s_strSeparator + "\n" + m_oWindow.File() + ":\nError: Can not modify '" +
                                              row + "': " + why);
        QCOMPARE(pRow->GetValue(0).toString(), strShown);
        QCOMPARE(ModelText(), strModelBefore);
        QVERIFY(!m_oWindow.FileItem()->IsModified());
        QTest::keyClick(pEditor, Qt::Key_Escape);
        QTRY_VERIFY(m_oWindow.OpenEditor() == nullptr);
    }

    cApplication oReopened;
    cQuessaFileTreeItem* pFile = nullptr;
    SaveAndReopen(oReopened, pFile);
    QVERIFY(pFile != nullptr);
    QVERIFY(!pFile->IsModified());
    cQuessaTreeItem* pCounted = NodeByPath(pFile, counted);
    QVERIFY(pCounted != nullptr);
    const cQuessaAttribute* pRoot = pCounted->GetAttributeModel()->GetRootAttribute();
    QCOMPARE(pRoot->FindChild("Array size")->GetValue(0).toString(), arraySize);
    bool bFixed = false;
    arraySize.toUInt(&bFixed);
    QCOMPARE(pRoot->FindChild("Dynamic array size")->GetValue(0).toString(), QString(bFixed ? "false" : "true"));
}

QTEST_MAIN(cModelRefusalsTest)
#include "model_refusals_test.moc"
