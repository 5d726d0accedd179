// A text that its row takes but the description refuses when the item writes
// it (a name that is taken, a reference the unit holds already): however the
// edit ends (Enter, Tab, leaving the cell, a click elsewhere, a command that
// commits first), the refusal is said once, the cell stays open with what the
// user typed, and the description, the file on disk and the modified mark
// stay as they were. Escape drops the text.

#include "scripted_prompt.h"
#include "window_folder.h"
#include "../tree_path.h"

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
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeView>

#include <memory>

namespace
{

const QString s_strSeparator = "\n" + QString(81, '-');

QByteArray ReadFile(const QString& strPath)
{
    QFile oFile(strPath);
    return oFile.open(QIODevice::ReadOnly) ? oFile.readAll() : QByteArray();
}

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

private:
    void OpenFixture();
    cQuessaFileTreeItem* FileItem() const;
    cQuessaTreeItem* Node(const QStringList& lstPath) const;
    cQuessaAttribute* Row(const QStringList& lstPath, const QString& strRow) const;
    QTableView* Table() const;
    QTreeView* Tree() const;
    QString ConsoleText() const;
    /// What the file's description holds, as the writer would write it.
    std::string ModelText() const;
    /// The editor open in the attribute table, or null.
    QWidget* OpenEditor() const;
    /// Selects the node, opens the editor of its row with the focus and puts
    /// the text in it as a user does: typed over what it shows, or chosen
    /// from a list. The editor, or null.
    QWidget* EnterIntoRow(const QStringList& lstPath, const QString& strRow, const QString& strText);

    std::unique_ptr<QTemporaryDir> m_pDir;
    QString m_strOldWorkingDir;
    std::unique_ptr<cQuessaMainWidget> m_pWindow;
    cScriptedPrompt* m_pPrompt = nullptr;
    QString m_strFile;
};

void cModelRefusalsTest::initTestCase()
{
    Q_INIT_RESOURCE(quessa);
}

void cModelRefusalsTest::init()
{
    OpenWindowInFolder(m_pDir, m_strOldWorkingDir, m_pWindow, m_pPrompt);
}

void cModelRefusalsTest::cleanup()
{
    CloseWindowInFolder(m_pDir, m_strOldWorkingDir, m_pWindow, m_pPrompt);
}

void cModelRefusalsTest::OpenFixture()
{
    m_strFile = m_pDir->filePath("model_refusals.description");
    QVERIFY(QFile::copy(WINDOW_DATA_DIR "/model_refusals.description", m_strFile));
    QFile::setPermissions(m_strFile, QFile::ReadOwner | QFile::WriteOwner);
    bool bHelp = true;
    QVERIFY(m_pWindow->ParseCommandLine({"quessa", "-d", m_strFile}, bHelp));
    m_pWindow->show();
    m_pWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_pWindow.get()));
    QVERIFY(FileItem() != nullptr);
    QVERIFY(!FileItem()->IsModified());
    m_pWindow->findChild<QAction*>("actionClear_console")->trigger();
}

cQuessaFileTreeItem* cModelRefusalsTest::FileItem() const
{
    cQuessaTreeItem* pRoot = m_pWindow->GetApplication()->GetTreeModel()->GetRootItem();
    return pRoot->ChildCount() > 0 ? qobject_cast<cQuessaFileTreeItem*>(pRoot->Child(0)) : nullptr;
}

cQuessaTreeItem* cModelRefusalsTest::Node(const QStringList& lstPath) const
{
    return NodeByPath(FileItem(), lstPath);
}

cQuessaAttribute* cModelRefusalsTest::Row(const QStringList& lstPath, const QString& strRow) const
{
    cQuessaTreeItem* pItem = Node(lstPath);
    return pItem != nullptr ? pItem->GetAttributeModel()->GetRootAttribute()->FindChild(strRow) : nullptr;
}

QTableView* cModelRefusalsTest::Table() const
{
    return m_pWindow->findChild<QTableView*>("attributeTableView");
}

QTreeView* cModelRefusalsTest::Tree() const
{
    return m_pWindow->findChild<QTreeView*>("treeView");
}

QString cModelRefusalsTest::ConsoleText() const
{
    return m_pWindow->findChild<QTextEdit*>("m_pTextEditConsole")->toPlainText();
}

std::string cModelRefusalsTest::ModelText() const
{
    return ddl::dd::DDString::toXMLString(FileItem()->GetDataDefinition());
}

QWidget* cModelRefusalsTest::OpenEditor() const
{
    const QAbstractItemModel* pModel = Table()->model();
    for (int nRow = 0; pModel != nullptr && nRow < pModel->rowCount(); ++nRow)
    {
        if (QWidget* pEditor = Table()->indexWidget(pModel->index(nRow, 0)))
        {
            return pEditor;
        }
    }
    return nullptr;
}

QWidget* cModelRefusalsTest::EnterIntoRow(const QStringList& lstPath, const QString& strRow, const QString& strText)
{
    cQuessaTreeItem* pItem = Node(lstPath);
    const cQuessaAttribute* pRow = Row(lstPath, strRow);
    if (pItem == nullptr || pRow == nullptr)
    {
        return nullptr;
    }
    QItemSelectionModel* pSelection = Tree()->selectionModel();
    pSelection->clear();
    pSelection->select(m_pWindow->GetApplication()->GetTreeModel()->IndexOfItem(pItem),
                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (Table()->model() != pItem->GetAttributeModel())
    {
        return nullptr;
    }
    const QModelIndex oIndex = Table()->model()->index(pRow->Row(), 0);
    Table()->setFocus();
    Table()->setCurrentIndex(oIndex);
    Table()->edit(oIndex);
    QWidget* pEditor = Table()->indexWidget(oIndex);
    if (pEditor == nullptr)
    {
        return nullptr;
    }
    pEditor->setFocus();
    if (auto* pComboBox = qobject_cast<QComboBox*>(pEditor))
    {
        const int nChoice = pComboBox->findText(strText);
        if (nChoice < 0)
        {
            return nullptr;
        }
        pComboBox->setCurrentIndex(nChoice);
        return pEditor;
    }
    auto* pLineEdit = qobject_cast<QLineEdit*>(pEditor);
    if (pLineEdit == nullptr)
    {
        return nullptr;
    }
    pLineEdit->selectAll();
    QTest::keyClicks(pLineEdit, strText);
    return pEditor;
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
}

void cModelRefusalsTest::refusedWriteKeepsTheCell()
{
    QFETCH(QStringList, path);
    QFETCH(QString, row);
    QFETCH(QString, text);
    QFETCH(QString, commit);
    OpenFixture();
    const QByteArray strFileBefore = ReadFile(m_strFile);
    const std::string strModelBefore = ModelText();
    const cQuessaAttribute* pRow = Row(path, row);
    QVERIFY(pRow != nullptr);
    const QString strShown = pRow->GetValue(0).toString();
    const QString strNodeName = Node(path)->Data(0).toString();

    QWidget* pEditor = EnterIntoRow(path, row, text);
    QVERIFY(pEditor != nullptr);
    QCOMPARE(EditorText(pEditor), text);
    const QModelIndex oIndex = Table()->model()->index(pRow->Row(), 0);

    if (commit == "Enter" || commit == "Tab")
    {
        QTest::keyClick(pEditor, commit == "Tab" ? Qt::Key_Tab : Qt::Key_Return);
    }
    else if (commit == "leave")
    {
        Tree()->setFocus();
    }
    else if (commit == "click cell")
    {
        const QModelIndex oOther = Table()->model()->index(pRow->Row() == 0 ? 1 : 0, 0);
        QTest::mouseClick(Table()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          Table()->visualRect(oOther).center());
    }
    else if (commit == "click tree")
    {
        const QModelIndex oFile = m_pWindow->GetApplication()->GetTreeModel()->IndexOfItem(FileItem());
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, Qt::NoModifier, Tree()->visualRect(oFile).center());
    }
    else if (commit == "close button")
    {
        QVERIFY(!m_pWindow->close());
    }
    else
    {
        QAction* pAction = m_pWindow->findChild<QAction*>(commit);
        QVERIFY(pAction != nullptr);
        QVERIFY(!pAction->shortcut().isEmpty());
        QVERIFY(pAction->isEnabled());
        QTest::keySequence(QApplication::focusWidget(), pAction->shortcut());
    }
    // Tab and Enter are not queued on: a refused text does not go on later.
    QCoreApplication::processEvents();

    // Said once, by the item, for the file in which it was typed.
    const QString strConsole = ConsoleText();
    QVERIFY2(strConsole.startsWith(s_strSeparator + "\n" + m_strFile + ":\nError: Can not modify '" + row + "': "),
             qPrintable(strConsole));
    QCOMPARE(strConsole.count("Can not modify"), 1);
    QCOMPARE(strConsole.count(s_strSeparator), 1);

    // The cell keeps what the user typed, open and with the focus.
    QCOMPARE(OpenEditor(), pEditor);
    QCOMPARE(Table()->indexWidget(oIndex), pEditor);
    QCOMPARE(EditorText(pEditor), text);
    QVERIFY(pEditor->hasFocus() || pEditor->isAncestorOf(QApplication::focusWidget()) || commit == "leave");
    QCOMPARE(Table()->model(), Node(path)->GetAttributeModel());

    // Nothing else changed: the description, the row, the node, the file on
    // disk, the modified mark; nothing was asked, nothing closed.
    QCOMPARE(ModelText(), strModelBefore);
    QCOMPARE(pRow->GetValue(0).toString(), strShown);
    QCOMPARE(Node(path)->Data(0).toString(), strNodeName);
    QCOMPARE(ReadFile(m_strFile), strFileBefore);
    QVERIFY(!FileItem()->IsModified());
    QVERIFY(!m_pWindow->isWindowModified());
    QVERIFY(m_pWindow->isVisible());
    QCOMPARE(m_pWindow->GetApplication()->GetTreeModel()->GetRootItem()->ChildCount(), 1);
    QCOMPARE(m_pPrompt->lstCalls.size(), 0);

    // Escape drops the text: the row shows what it held, nothing more is
    // said, and the file, still unmodified, closes without a question.
    pEditor->setFocus();
    QTest::keyClick(pEditor, Qt::Key_Escape);
    QTRY_VERIFY(OpenEditor() == nullptr);
    QCOMPARE(Table()->model()->data(oIndex).toString(), strShown);
    QCOMPARE(ModelText(), strModelBefore);
    QCOMPARE(ConsoleText(), strConsole);
    QVERIFY(!FileItem()->IsModified());
    m_pWindow->findChild<QAction*>("actionQuit")->trigger();
    QVERIFY(!m_pWindow->isVisible());
    QCOMPARE(m_pPrompt->lstCalls.size(), 0);
    QCOMPARE(ReadFile(m_strFile), strFileBefore);
}

void cModelRefusalsTest::correctedTextIsTaken()
{
    // After a refusal the user corrects the name: the same cell takes it,
    // the file is marked modified and Save writes it.
    OpenFixture();
    QWidget* pEditor = EnterIntoRow({"struct_types", "tFirst"}, "Name", "tSecond");
    QVERIFY(pEditor != nullptr);
    QTest::keyClick(pEditor, Qt::Key_Return);
    QCOMPARE(OpenEditor(), pEditor);
    QVERIFY(!FileItem()->IsModified());

    auto* pLineEdit = qobject_cast<QLineEdit*>(pEditor);
    QVERIFY(pLineEdit != nullptr);
    QTest::keyClicks(pLineEdit, "b");
    QTest::keyClick(pEditor, Qt::Key_Return);
    QTRY_VERIFY(OpenEditor() == nullptr);
    QCOMPARE(ConsoleText().count("Can not modify"), 1);
    QVERIFY(FileItem()->GetStructType("tSecondb") != nullptr);
    QVERIFY(Node({"struct_types", "tSecondb"}) != nullptr);
    QVERIFY(FileItem()->IsModified());
    QVERIFY(m_pWindow->isWindowModified());
    m_pWindow->findChild<QAction*>("actionSave")->trigger();
    QVERIFY(ReadFile(m_strFile).contains("<struct name=\"tSecondb\""));
}

void cModelRefusalsTest::tableLearnsOfTheFileNodesRefusal()
{
    // The file node writes its header rows itself; a version it cannot read
    // is refused as the entries' rows are: the table learns of it and the
    // file keeps its mark.
    OpenFixture();
    cQuessaAttrTableModel* pTable = FileItem()->GetAttributeModel();
    const cQuessaAttribute* pVersion = pTable->GetRootAttribute()->FindChild("Language version");
    QVERIFY(pVersion != nullptr);
    const QModelIndex oVersion = pTable->index(pVersion->Row(), 0);
    pTable->setData(oVersion, QString("x.y"), Qt::EditRole);
    QVERIFY(pTable->IsWriteRefused());
    QCOMPARE(pVersion->GetValue(0).toString(), QString("4.01"));
    QCOMPARE(ConsoleText().count("Can not modify 'Language version': "), 1);
    QVERIFY(!FileItem()->IsModified());
    QVERIFY(!m_pWindow->isWindowModified());

    // The next write that is taken is no refusal.
    pTable->setData(oVersion, QString("4.00"), Qt::EditRole);
    QVERIFY(!pTable->IsWriteRefused());
    QVERIFY(FileItem()->IsModified());
}

QTEST_MAIN(cModelRefusalsTest)
#include "model_refusals_test.moc"
