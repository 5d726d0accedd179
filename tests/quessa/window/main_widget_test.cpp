/*
 * Drives the application's main window the way a user would: through its actions, its command
 * line, key presses and the attribute table's cell editors. It then checks the window title, which
 * actions are enabled, the console text and the files on disk. Each test function gets a fresh
 * window, prompt and temporary folder from init and hands them back in cleanup. The helpers copy
 * fixtures into that folder, open them with ParseCommandLine, select tree rows and open or type
 * into table editors. Dialog answers are queued on m_pPrompt before an action triggers, and its
 * recorded calls are checked afterwards, so the queued answers must follow the order in which the
 * window asks.
 */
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

#include <QtTest>

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QFile>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

#include <memory>

#include <csignal>

#include <sys/resource.h>

namespace
{

// Every console block the tests expect starts with this separator: a newline and then 81 dashes.
// It is followed by "\n", the path of the file the block is about and a colon, except when the
// message has no file (see consoleForms).
const QString s_strSeparator = "\n" + QString(81, '-');

QByteArray ReadFile(const QString& strPath)
{
    // Works for disk paths and for Qt resource paths such as ":/resources/...", which
    // formMenusAndResources reads.
    QFile oFile(strPath);
    // A file that cannot be opened reads as an empty array. A missing file and an empty file
    // therefore compare equal in the before-and-after checks.
    return oFile.open(QIODevice::ReadOnly) ? oFile.readAll() : QByteArray();
}

/// The texts of a widget's actions; a separator reads "-".
QStringList ActionTexts(const QWidget* pWidget)
{
    // With separators written as "-", a whole menu's layout compares as one list, for example
    // {"&Add", "&Remove", "-", "Set Byte Positions"} for the Edit menu.
    QStringList lstTexts;
    for (const QAction* pAction : pWidget->actions())
    {
        lstTexts << (pAction->isSeparator() ? QString("-") : pAction->text());
    }
    return lstTexts;
}

} // namespace

// moc turns each private slot into a test function. QTEST_MAIN runs initTestCase once, then init,
// the slot (once per row of its _data slot) and cleanup for each test, so no open file or queued
// answer carries over from one test or row to the next.
class cMainWidgetTest : public QObject
{
    Q_OBJECT

private slots:
    // These three slots own the fixture: initTestCase prepares what all tests share, and init and
    // cleanup open and close one window per test or data row.
    void initTestCase();
    void init();
    void cleanup();

    // A slot named X_data fills the table of rows that X reads with QFETCH. X runs once per row,
    // and each row gets its own init and cleanup.
    void form_data();
    void form();
    void formMenusAndResources();
    void initialState();
    void newOnCommandLineCreatesBeforeShowing();
    void loadFailureIsReported();
    void samplesOpenWithoutProblems();
    void selectionRules();
    void modifiedTitle();
    void consoleForms();
    void problemListProcessesNoEvents();
    void newThroughTheMenu();
    void openCancelledChangesNothing();
    void openRefusesOtherRoots_data();
    void openRefusesOtherRoots();
    void addAndRemoveFollowTheSelection();
    void checkAndCorrectRecalculatesPositions();
    void addAndRemoveKeysActInTheTreeOnly();
    void dropAsksThroughThePrompt();
    void closeQuestions_data();
    void closeQuestions();
    void closeAllStopsAtCancel();
    void quitWithFailingSaveStaysOpen();
    void quitListsTheOpenFiles();
    void closeButtonAsksOnce();
    void saveAndSaveAll();
    void saveAllHeadsEachLineWithItsFile();
    void openSaysMovedPositionsAndMarksTheFile();
    void limitsOfPredefinedTypesAreWritten_data();
    void limitsOfPredefinedTypesAreWritten();
    void saveFailureNamesTheReason_data();
    void saveFailureNamesTheReason();
    void saveAsFailureNamesTheReason();
    void saveAsAppendsExtension();
    void saveAsShowsTheNewFileAtOnce();
    void saveAsOntoReadOnlyFile_data();
    void saveAsOntoReadOnlyFile();
    void saveAsOntoAnotherOpenFileIsRefused();
    void completedNameIsReplacedOnlyAfterAsking_data();
    void completedNameIsReplacedOnlyAfterAsking();
    void pathThroughDotsIsKeptWithoutThem_data();
    void pathThroughDotsIsKeptWithoutThem();
    void folderOrOpenFileIsRefusedBeforeAnyQuestion_data();
    void folderOrOpenFileIsRefusedBeforeAnyQuestion();
    void newFromHeaderCancelled();
    void newFromHeaderAsksForTools();
    void newFromHeaderImports();
    void saveAsHeader();
    void readOnlyHeaderAsksForAnotherHeader_data();
    void readOnlyHeaderAsksForAnotherHeader();
    void newFromHeaderAsksBeforeReplacingAReadOnlyDescription_data();
    void newFromHeaderAsksBeforeReplacingAReadOnlyDescription();
    void editInProgressIsCommittedFirst_data();
    void editInProgressIsCommittedFirst();
    void ctrlSSavesTheEditInProgress();
    void ctrlQAsksForTheEditInProgress();
    void typedValuesReachTheFile();
    void leavingWithARefusedTextSaysSo();
    void saveIsOfferedWhileACellIsEdited();
    void leavingAListWithoutAChoiceKeepsTheValue();
    void openingAndLeavingACellChangesNothing();

private:
    // Copies a fixture from the test data's description folder under a new name. The target is the
    // given folder, or the test folder when none is given. Returns the target's path.
    QString CopyFixture(const QString& strFixture, const QString& strName, const QString& strFolder = QString());
    /// A writable copy of a fixture of this folder's data in the test folder.
    QString CopyWindowFixture(const QString& strFixture);
    // Opens the files as if they were named on the command line with "-d", in the order given.
    void Open(const QStringList& lstFiles);
    // The first row, in breadth-first order, whose item has the given type. Returns an invalid
    // index when no row has it.
    QModelIndex FindRow(int nType) const;
    // Makes the index the tree's only selected row. An invalid index leaves nothing selected.
    void Select(const QModelIndex& oIndex);
    // The window's action with that object name. Null if there is none, and the tests call it
    // without a check.
    QAction* Action(const char* strName) const;
    // The application's tree model. Its root's children are the open files, in the order they were
    // opened.
    cQuessaTreeModel* Model() const;
    // The top-level item at that row, as a file item. qobject_cast gives null when the child is
    // not one.
    cQuessaFileTreeItem* FileItem(int nRow) const;
    // The plain text of the console widget, found by its object name.
    QString ConsoleText() const;
    /// Opens a writable copy of the vehicle sample in the shown, active window.
    QString OpenSample();
    /// The node of the first file reached by the column-0 texts below it.
    cQuessaTreeItem* Node(const QStringList& lstPath) const;
    /// Selects the node and opens the editor of its row in the attribute
    /// table, with the focus. The editor, or null.
    QWidget* OpenRow(cQuessaTreeItem* pItem, const QString& strRow);
    /// Opens the row's editor as OpenRow and types the text over what the
    /// editor shows. The editor, or null.
    QWidget* TypeIntoRow(cQuessaTreeItem* pItem, const QString& strRow, const QString& strText);
    /// Moves the focus to the tree, which closes an open cell editor as a
    /// click elsewhere does.
    void LeaveCell();
    /// A header of one struct in the test folder; its path.
    QString WriteHeader(const QString& strName, const QByteArray& baText);

    // The temporary test folder. It is set and released through OpenWindowInFolder and
    // CloseWindowInFolder, which take all four members by reference.
    std::unique_ptr<QTemporaryDir> m_pDir;
    // The working directory from before init, handed back to CloseWindowInFolder.
    QString m_strOldWorkingDir;
    // The window under test. It is a fresh instance for every test function and data row.
    std::unique_ptr<cQuessaMainWidget> m_pWindow;
    // The scripted prompt. Tests append to lstAnswers the answers the window will get, in the
    // order it asks, and read lstCalls for the kind, title, text, filter and default of each
    // question it asked.
    cScriptedPrompt* m_pPrompt = nullptr;
};

void cMainWidgetTest::initTestCase()
{
    // Registers the quessa resource collection in this test binary. The ":/icon/..." and
    // ":/resources/..." paths that formMenusAndResources reads resolve only after this.
    Q_INIT_RESOURCE(quessa);
}

void cMainWidgetTest::init()
{
    // Runs before every test function and data row, so each starts with no open file and an empty
    // answer queue.
    OpenWindowInFolder(m_pDir, m_strOldWorkingDir, m_pWindow, m_pPrompt);
}

void cMainWidgetTest::cleanup()
{
    // Runs after every test function and data row, including ones that failed part-way, and
    // releases the window, prompt and folder that init made.
    CloseWindowInFolder(m_pDir, m_strOldWorkingDir, m_pWindow, m_pPrompt);
}

QString cMainWidgetTest::CopyFixture(const QString& strFixture, const QString& strName, const QString& strFolder)
{
    // An empty folder argument means the test folder itself.
    const QString strDir = strFolder.isEmpty() ? m_pDir->path() : strFolder;
    // Creates the target folder, with its parents, so fixtures can go into subfolders such as
    // "files" or "orig". That lets a test later remove or rename the folder to make a save fail or
    // to prove a path no longer goes through it.
    QDir().mkpath(strDir);
    const QString strTarget = strDir + "/" + strName;
    QFile::copy(QString(TEST_DATA_DIR) + "/description/" + strFixture, strTarget);
    // The copy keeps the source's permissions. Setting owner read and write makes every copy
    // writable until a test takes that away on purpose.
    QFile::setPermissions(strTarget, QFile::ReadOwner | QFile::WriteOwner);
    return strTarget;
}

QString cMainWidgetTest::CopyWindowFixture(const QString& strFixture)
{
    // Always goes into the root of the test folder under the fixture's own name. For example,
    // "point.description" becomes <test folder>/point.description.
    const QString strTarget = m_pDir->filePath(strFixture);
    // WINDOW_DATA_DIR and "/" are joined as string literals by the preprocessor, and adding the
    // QString yields the full source path.
    QFile::copy(WINDOW_DATA_DIR "/" + strFixture, strTarget);
    QFile::setPermissions(strTarget, QFile::ReadOwner | QFile::WriteOwner);
    return strTarget;
}

void cMainWidgetTest::Open(const QStringList& lstFiles)
{
    // The first argument stands for the program name, as argv[0] would.
    QStringList lstArguments{"quessa"};
    for (const QString& strFile : lstFiles)
    {
        // Each file gets its own "-d", so {a, b} becomes: quessa -d a -d b.
        lstArguments << "-d" << strFile;
    }
    // Starting with true lets the check below prove that ParseCommandLine cleared the flag,
    // meaning no help was requested.
    bool bHelp = true;
    QVERIFY(m_pWindow->ParseCommandLine(lstArguments, bHelp));
    QVERIFY(!bHelp);
}

QModelIndex cMainWidgetTest::FindRow(int nType) const
{
    // The queue starts with the invalid root index, so all top-level rows (the files) are checked
    // before any row below them. A search for ItemFile therefore finds the first file before any
    // of its groups.
    QList<QModelIndex> lstQueue{QModelIndex()};
    while (!lstQueue.isEmpty())
    {
        const QModelIndex oParent = lstQueue.takeFirst();
        // Children are checked in row order, and each is queued only after its own type check, so
        // shallower rows always win over deeper ones.
        for (int nRow = 0; nRow < Model()->rowCount(oParent); ++nRow)
        {
            const QModelIndex oIndex = Model()->index(nRow, 0, oParent);
            if (Model()->GetItem(oIndex)->GetType() == nType)
            {
                return oIndex;
            }
            lstQueue.append(oIndex);
        }
    }
    return QModelIndex();
}

void cMainWidgetTest::Select(const QModelIndex& oIndex)
{
    // The tree is found by its object name. Changing its selection model is what makes the window
    // update its title, actions and attribute table.
    QItemSelectionModel* pSelection = m_pWindow->findChild<QTreeView*>("treeView")->selectionModel();
    // Clearing first keeps the selection to exactly one row, whatever was selected before.
    pSelection->clear();
    // Rows selects every column of the row, matching how the tree selects when clicked.
    pSelection->select(oIndex, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

QAction* cMainWidgetTest::Action(const char* strName) const
{
    return m_pWindow->findChild<QAction*>(strName);
}

cQuessaTreeModel* cMainWidgetTest::Model() const
{
    // The model comes from the application, not the window, so it is the same model the window's
    // actions change.
    return m_pWindow->GetApplication()->GetTreeModel();
}

cQuessaFileTreeItem* cMainWidgetTest::FileItem(int nRow) const
{
    // Child is asked on the model's root item, so the row counts only open files.
    return qobject_cast<cQuessaFileTreeItem*>(Model()->GetRootItem()->Child(nRow));
}

QString cMainWidgetTest::ConsoleText() const
{
    return m_pWindow->findChild<QTextEdit*>("m_pTextEditConsole")->toPlainText();
}

QString cMainWidgetTest::OpenSample()
{
    const QString strFile = m_pDir->filePath("vehicle.description");
    // The sample is copied rather than opened in place, so edits and saves during the test never
    // touch the shared sample.
    QFile::copy(QUESSA_SAMPLES_DIR "/vehicle.description", strFile);
    // The copy is made writable so Save can replace it.
    QFile::setPermissions(strFile, QFile::ReadOwner | QFile::WriteOwner);
    Open({strFile});
    // Editors and key clicks need a shown, active window, because focus and keyboard shortcuts
    // only work there.
    m_pWindow->show();
    m_pWindow->activateWindow();
    // QVERIFY returns from the function it is in, which does not compile in a function returning
    // QString. The void lambda records the failure and returns from the lambda only, so the path
    // is still returned.
    [this] { QVERIFY(QTest::qWaitForWindowActive(m_pWindow.get())); }();
    return strFile;
}

cQuessaTreeItem* cMainWidgetTest::Node(const QStringList& lstPath) const
{
    // Always searches the file at row 0, so with several files open only the first one is reached.
    return NodeByPath(FileItem(0), lstPath);
}

QWidget* cMainWidgetTest::OpenRow(cQuessaTreeItem* pItem, const QString& strRow)
{
    // A null item gives a null editor, so the callers' checks of the editor also catch a path that
    // found no node.
    if (pItem == nullptr)
    {
        return nullptr;
    }
    // Selecting the node is what puts its attribute model into the table. The model check below
    // fails when the selection did not lead there.
    Select(Model()->IndexOfItem(pItem));
    QTableView* pTable = m_pWindow->findChild<QTableView*>("attributeTableView");
    // Looks up the row by the text its attribute shows, such as "Description". Row() then gives
    // the model row to edit.
    const cQuessaAttribute* pRow = pItem->GetAttributeModel()->GetRootAttribute()->FindChild(strRow);
    // Returns null when the row does not exist, or when the table shows some other node's
    // attributes.
    if (pRow == nullptr || pTable->model() != pItem->GetAttributeModel())
    {
        return nullptr;
    }
    // The tests edit column 0 of a row's index, and limitsOfPredefinedTypesAreWritten sets data
    // there too.
    const QModelIndex oIndex = pTable->model()->index(pRow->Row(), 0);
    // The table takes the focus first so the edit starts as it would after a click. The current
    // index is also what later tests use to find the open editor.
    pTable->setFocus();
    pTable->setCurrentIndex(oIndex);
    pTable->edit(oIndex);
    // indexWidget also returns a delegate's open editor. Null means no edit started, for example
    // on a row that cannot be edited.
    QWidget* pEditor = pTable->indexWidget(oIndex);
    if (pEditor != nullptr)
    {
        // The editor needs the focus so that later key clicks, including Ctrl+S and Ctrl+Q, start
        // from inside it.
        pEditor->setFocus();
    }
    return pEditor;
}

QString cMainWidgetTest::WriteHeader(const QString& strName, const QByteArray& baText)
{
    // The header is written into the test folder under the given name.
    const QString strPath = m_pDir->filePath(strName);
    QFile oHeader(strPath);
    // The lambda serves the same purpose as in OpenSample: a failed open is recorded without
    // returning from a function that has a value to return.
    [&] { QVERIFY(oHeader.open(QIODevice::WriteOnly)); }();
    oHeader.write(baText);
    // The QFile closes when the function returns, so the text is on disk before the caller hands
    // the path to the window.
    return strPath;
}

void cMainWidgetTest::LeaveCell()
{
    // Taking the focus away from the editor is what makes the delegate commit or reject the text,
    // as a click elsewhere would.
    m_pWindow->findChild<QTreeView*>("treeView")->setFocus();
}

QWidget* cMainWidgetTest::TypeIntoRow(cQuessaTreeItem* pItem, const QString& strRow, const QString& strText)
{
    // The editor is a line edit for text rows and a combo box for list rows.
    QWidget* pEditor = OpenRow(pItem, strRow);
    QLineEdit* pField = qobject_cast<QLineEdit*>(pEditor);
    // A combo box's own text field is used instead. A combo box that cannot be edited has no line
    // edit, so null is returned for it.
    if (auto* pComboBox = qobject_cast<QComboBox*>(pEditor))
    {
        pField = pComboBox->lineEdit();
    }
    if (pField == nullptr)
    {
        return nullptr;
    }
    // Selecting all first makes the typed text replace what the editor showed, instead of being
    // inserted into it.
    pField->selectAll();
    QTest::keyClicks(pField, strText);
    // An editable combo box completes a typed start inline; keep what was typed.
    pField->setText(strText);
    return pEditor;
}

// ---------------------------------------------------------------------------
// The form

void cMainWidgetTest::form_data()
{
    // Each row describes one action of the designer form: its object name, menu text, icon text,
    // shortcut and whether it starts enabled.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("iconText");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("enabled");

    const struct
    {
        const char* name;
        const char* text;
        const char* iconText;
        const char* shortcut;
        bool enabled;
    } rows[] = {
        {"actionLoad", "&Open", "Open", "Ctrl+O", true},
        {"actionNew", "&New", "New", "Ctrl+N", true},
        {"actionSave", "&Save", "Save", "Ctrl+S", true},
        {"actionSave_As", "Save &As", "Save As", "", true},
        {"actionSave_All", "Save A&ll", "Save All", "Ctrl+Shift+S", true},
        {"actionClose", "&Close", "Close", "Ctrl+W", true},
        {"actionClose_All", "Close All", "Close All", "Ctrl+Shift+W", true},
        {"actionSettings", "Settings", "Settings", "", true},
        {"actionCheck", "&Check File", "Check File", "", true},
        {"actionSet_byte_positions", "Set Byte Positions", "Set &Byte Positions", "", true},
        {"actionCheck_All", "Check All Files", "Check All Files", "", true},
        {"actionNew_from_Header", "New from &Header", "New from Header", "", true},
        {"actionQuit", "&Quit", "Quit", "Ctrl+Q", true},
        {"actionCheck_and_correct", "Check and Correct File", "Check and Correct File", "", true},
        {"actionAdd", "&Add", "Add", "+", false},
        {"actionClear_console", "Clear console", "Clear console", "", true},
        {"actionRemove", "&Remove", "Remove", "Del", false},
        {"actionSave_As_Header", "Save As &Header", "Save As Header", "", true},
    };
    // The action's object name doubles as the row's name, so a failure report names the action.
    for (const auto& row : rows)
    {
        QTest::newRow(row.name) << row.name << row.text << row.iconText << row.shortcut << row.enabled;
    }
}

void cMainWidgetTest::form()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, iconText);
    QFETCH(QString, shortcut);
    QFETCH(bool, enabled);

    // A plain QMainWindow with the generated form, without the main widget. The values checked are
    // therefore the form's own, before any window code changes them; for example, Add and Remove
    // start disabled here.
    QMainWindow oWindow;
    Ui_MainWindow oUi;
    oUi.setupUi(&oWindow);
    const QAction* pAction = oWindow.findChild<QAction*>(name);
    QVERIFY(pAction);
    QCOMPARE(pAction->text(), text);
    QCOMPARE(pAction->iconText(), iconText);
    // An empty shortcut string becomes an empty QKeySequence, so actions without a shortcut
    // compare equal to it.
    QCOMPARE(pAction->shortcut(), QKeySequence(shortcut));
    QCOMPARE(pAction->isEnabled(), enabled);
    // No action of the form carries an icon of its own, and none is checkable.
    QVERIFY(pAction->icon().isNull());
    QVERIFY(!pAction->isCheckable());
}

void cMainWidgetTest::formMenusAndResources()
{
    QMainWindow oWindow;
    Ui_MainWindow oUi;
    oUi.setupUi(&oWindow);
    // The form's size and title are checked as set in the form, with no window code run on them.
    QCOMPARE(oWindow.size(), QSize(989, 840));
    QCOMPARE(oWindow.windowTitle(), QString("Quessa"));
    // The menu bar's actions are its menus, so their titles list the menus in order.
    QCOMPARE(ActionTexts(oUi.menubar), (QStringList{"&File", "&Edit", "&Validation"}));
    // The separators' positions in the File menu are part of the expected layout.
    QCOMPARE(ActionTexts(oUi.menuFile),
             (QStringList{"&Open", "&New", "New from &Header", "-", "&Save", "Save &As", "Save A&ll",
                          "Save As &Header", "-", "&Close", "Close All", "-", "Clear console", "&Quit"}));
    QCOMPARE(ActionTexts(oUi.menuEdit), (QStringList{"&Add", "&Remove", "-", "Set Byte Positions"}));
    QCOMPARE(ActionTexts(oUi.menuValidation),
             (QStringList{"&Check File", "Check All Files", "Check and Correct File"}));
    // The tool buttons show "+" and "-" as text, and the console table's two header columns are
    // Item and Message.
    QCOMPARE(oUi.addButton->text(), QString("+"));
    QCOMPARE(oUi.removeButton->text(), QString("-"));
    QCOMPARE(oUi.label_2->text(), QString("Console"));
    QCOMPARE(oUi.TableConsole->horizontalHeaderItem(0)->text(), QString("Item"));
    QCOMPARE(oUi.TableConsole->horizontalHeaderItem(1)->text(), QString("Message"));
    QVERIFY(oUi.m_pTextEditConsole->isReadOnly());
    // The tree allows a single selection and both dragging and dropping.
    QCOMPARE(oUi.treeView->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(oUi.treeView->dragDropMode(), QAbstractItemView::DragDrop);

    // QIcon of a missing file is not null: look at the resource itself.
    QVERIFY(QFile::exists(":/icon/doc/icons/quessa.ico"));
    // The .ico file holds several images. At least the 16x16 and 256x256 sizes must be there.
    const QList<QSize> lstSizes = QIcon(":/icon/doc/icons/quessa.ico").availableSizes();
    QVERIFY2(lstSizes.contains(QSize(16, 16)) && lstSizes.contains(QSize(256, 256)),
             "the window icon holds small and large images");
    // The form sets the window icon, so a window made only from the form already has one.
    QVERIFY(!oWindow.windowIcon().isNull());

    // The English text table compiled into the resources.
    const QByteArray strTable = ReadFile(":/resources/quessa_lang_english.txt");
    // The table starts with a line opened by '#'.
    QVERIFY(strTable.startsWith("#"));
    // Entries are written as KEY="text" and end in CR LF. The application title entry is checked
    // as an example.
    QVERIFY(strTable.contains("QUESSA_IDS_APP_TITLE=\"Quessa\"\r\n"));
    // No quote may be followed by a bare LF, so every quoted value ends in CR LF.
    QVERIFY(!strTable.contains("\"\n"));
}

void cMainWidgetTest::initialState()
{
    // With nothing open, the title is just the application name.
    QCOMPARE(m_pWindow->windowTitle(), QString("Quessa"));
    // Every action that needs an open file or a selected node starts disabled.
    for (const char* strName : {"actionAdd", "actionRemove", "actionClose", "actionSave", "actionSave_As",
                                "actionSave_As_Header", "actionCheck", "actionSet_byte_positions"})
    {
        QVERIFY2(!Action(strName)->isEnabled(), strName);
    }
    QVERIFY(!m_pWindow->findChild<QToolButton*>("addButton")->isEnabled());
    QVERIFY(!m_pWindow->findChild<QToolButton*>("removeButton")->isEnabled());
    // The tree's context menu lists only the actions that need no selection, followed by a
    // separator. Selecting a file or node appends more after it (see selectionRules).
    QCOMPARE(ActionTexts(m_pWindow->findChild<QTreeView*>("treeView")),
             (QStringList{"&Open", "Save A&ll", "Close All", "Check All Files", "-"}));
    QCOMPARE(ActionTexts(m_pWindow->findChild<QTextEdit*>("m_pTextEditConsole")), QStringList{"Clear console"});
    // The console table stays hidden; messages go to the text console.
    QVERIFY(m_pWindow->findChild<QWidget*>("TableConsole")->isHidden());
    // No list of open files has been built yet.
    QCOMPARE(m_pWindow->GetLastFilesMessage(), std::string());
}

// ---------------------------------------------------------------------------
// Start-up

void cMainWidgetTest::newOnCommandLineCreatesBeforeShowing()
{
    // The new file is named with "-n" and does not exist yet. The existing file is a copy of a
    // fixture.
    const QString strNew = m_pDir->filePath("new.description");
    const QString strExisting = CopyFixture("sorted_4_1.description", "existing.description");
    const QByteArray strBefore = ReadFile(strExisting);

    bool bHelp = true;
    // "-n" applies to the first "-d" file. The test expects the new file to be written while the
    // window is still hidden, and the existing one only to be loaded.
    QVERIFY(m_pWindow->ParseCommandLine({"quessa", "-n", "-d", strNew, "-d", strExisting}, bHelp));
    QVERIFY(!bHelp);
    QVERIFY(!m_pWindow->isVisible());
    QVERIFY(ReadFile(strNew).contains("ddl:ddl"));
    QCOMPARE(ReadFile(strExisting), strBefore); // an existing file is only loaded
    QCOMPARE(Model()->GetRootItem()->ChildCount(), 2);
    // The newly created file counts as modified even though it was just written.
    QVERIFY(FileItem(0)->IsModified());
    // the last file is selected and its problems are listed
    QCOMPARE(m_pWindow->windowTitle(), "Quessa - " + strExisting + "[*]");
    // Loading the last file lists its problems on the console under its own path.
    QVERIFY(ConsoleText().contains(strExisting + ":"));
}

void cMainWidgetTest::loadFailureIsReported()
{
    const QString strMissing = m_pDir->filePath("missing.description");
    // Opening a missing file adds no file row.
    Open({strMissing});
    QCOMPARE(Model()->GetRootItem()->ChildCount(), 0);
    // Headed with the file it is about.
    QVERIFY(ConsoleText().endsWith(s_strSeparator + "\n" + strMissing + ":\nError: File '" + strMissing +
                                   "' cannot be loaded"));

    // A new file in a folder that does not exist cannot be created. ParseCommandLine still
    // succeeds, and the failure is reported on the console under that path.
    const QString strUnwritable = m_pDir->filePath("no/such/folder/new.description");
    bool bHelp = false;
    QVERIFY(m_pWindow->ParseCommandLine({"quessa", "--new", strUnwritable}, bHelp));
    QVERIFY(ConsoleText().endsWith(strUnwritable + ":\nError: File '" + strUnwritable + "' cannot be created"));
}

void cMainWidgetTest::samplesOpenWithoutProblems()
{
    // The sample files that the README offers open, and their check is clean.
    const QStringList lstSamples = QDir(QUESSA_SAMPLES_DIR).entryList({"*.description"}, QDir::Files, QDir::Name);
    // The test fails instead of passing vacuously when no sample is found.
    QVERIFY(!lstSamples.isEmpty());
    QStringList lstFiles;
    for (const QString& strSample : lstSamples)
    {
        lstFiles << QDir(QUESSA_SAMPLES_DIR).filePath(strSample);
    }
    Open(lstFiles);
    QCOMPARE(Model()->GetRootItem()->ChildCount(), lstFiles.size());
    // Clearing first leaves only the check's output on the console.
    Action("actionClear_console")->trigger();
    Action("actionCheck_All")->trigger();
    QString strExpected;
    for (const QString& strFile : lstFiles)
    {
        // Each sample gets its own block, headed with its path and saying it has no problems.
        strExpected += s_strSeparator + "\n" + strFile + ":\nNo warnings or errors detected.";
    }
    QCOMPARE(ConsoleText(), strExpected);
}

// ---------------------------------------------------------------------------
// Selection, title and console

void cMainWidgetTest::selectionRules()
{
    const QString strFile = CopyFixture("sorted_4_1.description", "a.description");
    Open({strFile});
    QTreeView* pTree = m_pWindow->findChild<QTreeView*>("treeView");

    // With the file row selected, the title shows its path. Close and Check are enabled; Add,
    // Remove and Set Byte Positions are not. Save stays disabled because the file has not been
    // modified.
    Select(FindRow(cQuessaTreeItem::ItemFile));
    QCOMPARE(m_pWindow->windowTitle(), "Quessa - " + strFile + "[*]");
    QVERIFY(!Action("actionAdd")->isEnabled());
    QVERIFY(!Action("actionRemove")->isEnabled());
    QVERIFY(!Action("actionSet_byte_positions")->isEnabled());
    QVERIFY(Action("actionClose")->isEnabled());
    QVERIFY(Action("actionCheck")->isEnabled());
    QVERIFY(!Action("actionSave")->isEnabled());
    // For a selected file, the file commands are appended to the tree's context menu after the
    // separator, ending with Add and Remove.
    QCOMPARE(ActionTexts(pTree),
             (QStringList{"&Open", "Save A&ll", "Close All", "Check All Files", "-", "&Save", "Save &As",
                          "Save As &Header", "&Close", "&Check File", "Check and Correct File", "&Add",
                          "&Remove"}));

    // A units group can take no Add, and the Add tool button follows the action's state.
    Select(FindRow(cQuessaTreeItem::ItemUnitsGroup));
    QVERIFY(!Action("actionAdd")->isEnabled());
    QVERIFY(!m_pWindow->findChild<QToolButton*>("addButton")->isEnabled());

    // A struct type takes Add, Remove and Set Byte Positions, and the last of these becomes the
    // last entry of the tree's context menu.
    Select(FindRow(cQuessaTreeItem::ItemStructType));
    QVERIFY(Action("actionAdd")->isEnabled());
    QVERIFY(Action("actionRemove")->isEnabled());
    QVERIFY(m_pWindow->findChild<QToolButton*>("removeButton")->isEnabled());
    QVERIFY(Action("actionSet_byte_positions")->isEnabled());
    QCOMPARE(pTree->actions().last(), Action("actionSet_byte_positions"));

    // a leaf kind can be removed; byte positions belong to struct types only
    Select(FindRow(cQuessaTreeItem::ItemStructElement));
    QVERIFY(Action("actionRemove")->isEnabled());
    QVERIFY(Action("actionAdd")->isEnabled());
    QVERIFY(!Action("actionSet_byte_positions")->isEnabled());
    QVERIFY(!pTree->actions().contains(Action("actionSet_byte_positions")));

    // An invalid index clears the selection. The title then falls back to the application name and
    // the context menu to its starting entries.
    Select(QModelIndex());
    QCOMPARE(m_pWindow->windowTitle(), QString("Quessa"));
    QVERIFY(!Action("actionClose")->isEnabled());
    QCOMPARE(ActionTexts(pTree), (QStringList{"&Open", "Save A&ll", "Close All", "Check All Files", "-"}));
}

void cMainWidgetTest::modifiedTitle()
{
    // The file is opened fresh, so it starts unmodified and so does the window.
    const QString strFile = CopyFixture("sorted_4_1.description", "a.description");
    Open({strFile});
    QVERIFY(!m_pWindow->isWindowModified());

    // Marking the file item as modified is enough to update the window's modified flag and to
    // enable Save.
    FileItem(0)->SetModified(true);
    QVERIFY(m_pWindow->isWindowModified());
    QCOMPARE(m_pWindow->windowTitle(), "Quessa - " + strFile + "[*]");
    QVERIFY(Action("actionSave")->isEnabled());

    // Clearing the flag disables Save again.
    FileItem(0)->SetModified(false);
    QVERIFY(!m_pWindow->isWindowModified());
    QVERIFY(!Action("actionSave")->isEnabled());
}

void cMainWidgetTest::consoleForms()
{
    // without a selection a message has no path line
    emit Model()->SetMessageToConsole("first", false);
    QCOMPARE(ConsoleText(), s_strSeparator + "\nInfo: first");

    const QString strFile = CopyFixture("empty_4_1.description", "a.description");
    Open({strFile});
    // Opening a file writes its check result to the console, so the console is cleared before the
    // next comparison.
    Action("actionClear_console")->trigger();
    QCOMPARE(ConsoleText(), QString());

    // With a file selected, the block is headed with that file's path, and the true flag makes the
    // line start with "Error:".
    emit Model()->SetMessageToConsole("second", true);
    QCOMPARE(ConsoleText(), s_strSeparator + "\n" + strFile + ":\nError: second");

    // ErrorDetected heads its block with the path it carries, not with the selected file. Each
    // problem becomes a line of the form "Error for <item> : <message>", in the order given.
    emit m_pWindow->GetApplication()->ErrorDetected(tessil::filesystem::Path("/x/b.description"),
                                                    {{"a", "one"}, {"b", "two"}});
    QCOMPARE(ConsoleText(), s_strSeparator + "\n" + strFile + ":\nError: second" + s_strSeparator +
                                "\n/x/b.description:\nError for a : one\nError for b : two");

    Action("actionClear_console")->trigger();
    // Check on a file without problems writes a single line under the file's path.
    Action("actionCheck")->trigger();
    QCOMPARE(ConsoleText(), s_strSeparator + "\n" + strFile + ":\nNo warnings or errors detected.");

    Action("actionClear_console")->trigger();
    // An empty path gives a block with no path line, just as a message without a selection does.
    emit m_pWindow->GetApplication()->ErrorDetected(tessil::filesystem::Path(), {{"c", "three"}});
    QCOMPARE(ConsoleText(), s_strSeparator + "\nError for c : three");
}

void cMainWidgetTest::problemListProcessesNoEvents()
{
    // While a list is written no other command can run: nothing that is
    // queued is delivered meanwhile.
    struct cProbe : QObject
    {
        int nEvents = 0;
        bool event(QEvent* pEvent) override
        {
            if (pEvent->type() == QEvent::User)
            {
                ++nEvents;
            }
            return QObject::event(pEvent);
        }
    } oProbe;
    std::vector<ddl::dd::Problem> lstProblems;
    // 2000 problems make a long list, which gives event processing plenty of chances to happen
    // while it is written.
    for (int nIndex = 0; nIndex < 2000; ++nIndex)
    {
        lstProblems.push_back({"item" + std::to_string(nIndex), "message"});
    }

    // The event is only queued here. If writing the list processed events, it would be delivered
    // during the emit below, and the count would already be 1.
    QCoreApplication::postEvent(&oProbe, new QEvent(QEvent::User));
    emit m_pWindow->GetApplication()->ErrorDetected(tessil::filesystem::Path("/x.description"), lstProblems);
    QCOMPARE(oProbe.nEvents, 0);
    QVERIFY(ConsoleText().endsWith("\nError for item1999 : message"));
    // Every problem has its own line; the last one is checked by its text.
    QCOMPARE(ConsoleText().count("Error for"), 2000);
    // Delivering the queue now gives exactly one event, which proves the event was held back and
    // not lost.
    QCoreApplication::sendPostedEvents(&oProbe);
    QCOMPARE(oProbe.nEvents, 1);
}

void cMainWidgetTest::newThroughTheMenu()
{
    const QString strFile = CopyFixture("sorted_4_1.description", "a.description");
    Open({strFile});

    // A name without extension gets one; the new file is written at once,
    // shows as modified and is selected.
    const QString strNew = m_pDir->filePath("created");
    // The answer has no extension. The created file is expected at that path with ".description"
    // appended.
    m_pPrompt->lstAnswers << strNew;
    Action("actionNew")->trigger();
    // New asks exactly once, through a save dialog filtered to description files.
    QCOMPARE(m_pPrompt->lstCalls.size(), 1);
    QCOMPARE(m_pPrompt->lstCalls[0].strKind, QString("save"));
    QCOMPARE(m_pPrompt->lstCalls[0].strTitle, QString("Save"));
    QCOMPARE(m_pPrompt->lstCalls[0].strFilter, QString("DDL File (*.description);;All Files (*.*)"));
    QVERIFY(ReadFile(strNew + ".description").contains("ddl:ddl"));
    QCOMPARE(Model()->GetRootItem()->ChildCount(), 2);
    QCOMPARE(FileItem(1)->GetFilePath().toString(), (strNew + ".description").toStdString());
    QVERIFY(FileItem(1)->IsModified());
    QCOMPARE(m_pWindow->windowTitle(), "Quessa - " + strNew + ".description[*]");
    QVERIFY(m_pWindow->isWindowModified());

    // Cancelled: nothing is created, the last file is selected.
    Select(Model()->IndexOfItem(FileItem(0)));
    Action("actionNew")->trigger();
    QCOMPARE(Model()->GetRootItem()->ChildCount(), 2);
    QCOMPARE(m_pWindow->windowTitle(), "Quessa - " + strNew + ".description[*]");

    // A file that is open already is not created again.
    m_pPrompt->lstAnswers << strFile;
    Action("actionNew")->trigger();
    QCOMPARE(Model()->GetRootItem()->ChildCount(), 2);
}

void cMainWidgetTest::openCancelledChangesNothing()
{
    // No answer is queued, so the open dialog is cancelled. It must still be the multi-file open
    // dialog with the description filter.
    Action("actionLoad")->trigger();
    QCOMPARE(m_pPrompt->lstCalls.size(), 1);
    QCOMPARE(m_pPrompt->lstCalls[0].strKind, QString("openMany"));
    QCOMPARE(m_pPrompt->lstCalls[0].strTitle, QString("Open DDL File"));
    QCOMPARE(m_pPrompt->lstCalls[0].strFilter, QString("DDL File (*.description);;All Files (*.*)"));
    // A cancelled open writes nothing to the console and opens nothing.
    QCOMPARE(ConsoleText(), QString());
    QCOMPARE(Model()->GetRootItem()->ChildCount(), 0);
    QCOMPARE(m_pWindow->windowTitle(), QString("Quessa"));
}

void cMainWidgetTest::openRefusesOtherRoots_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // "from" and "to" rewrite the fixture's root tag. When "to" is empty no rewrite is done, and
    // "root" is the element name the refusal is expected to report.
    QTest::addColumn<QString>("root"); // empty: the file opens

    const QString strDescription = QString(TEST_DATA_DIR) + "/description/sorted_4_1.description";
    QTest::newRow("as written") << strDescription << QString() << QString() << QString();
    QTest::newRow("without prefix") << strDescription << "ddl:ddl xmlns:ddl=\"ddl\"" << "ddl" << QString();
    QTest::newRow("another prefix") << strDescription << "ddl:ddl xmlns:ddl=\"ddl\"" << "d:ddl xmlns:d=\"ddl\""
                                    << QString();
    // A mapping file and a description whose root is a struct are refused with their root's name.
    QTest::newRow("mapping") << QString(TEST_DATA_DIR) + "/mapping/rich.map" << QString() << QString() << "mapping";
    QTest::newRow("one struct") << QString(TEST_DATA_DIR) + "/description/root_struct.description" << QString()
                                << QString() << "struct";
    // "ddlx" begins like the accepted name but is still refused, so the root name must match as a
    // whole and not just by prefix.
    QTest::newRow("longer name") << strDescription << "ddl:ddl xmlns:ddl=\"ddl\"" << "ddlx" << "ddlx";
}

void cMainWidgetTest::openRefusesOtherRoots()
{
    QFETCH(QString, fixture);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, root);

    // The fixture is read as bytes so the tag rewrite below works on the raw file.
    QByteArray strContent = ReadFile(fixture);
    QVERIFY(!strContent.isEmpty());
    if (!from.isEmpty())
    {
        // the start tag and, without its attributes, the end tag
        strContent.replace(from.toUtf8(), to.toUtf8());
        // The end tag is built from the first word of each side. For example, "ddl:ddl
        // xmlns:ddl=\"ddl\"" becomes "</ddl:ddl>", which is replaced by "</ddl>" in the "without
        // prefix" row.
        strContent.replace(("</" + from.section(' ', 0, 0) + ">").toUtf8(),
                           ("</" + to.section(' ', 0, 0) + ">").toUtf8());
    }
    // The copy keeps the fixture's suffix, so rich.map is written as opened.map and a description
    // as opened.description.
    const QString strFile = m_pDir->filePath("opened" + QFileInfo(fixture).suffix().prepend('.'));
    {
        QFile oFile(strFile);
        QVERIFY(oFile.open(QIODevice::WriteOnly));
        oFile.write(strContent);
    }

    // The open dialog takes several files, so its answer is a string list wrapped in a QVariant.
    m_pPrompt->lstAnswers << QVariant(QStringList{strFile});
    Action("actionLoad")->trigger();

    if (root.isEmpty())
    {
        // Accepted roots open as one file, with at least one struct type in its tree.
        QCOMPARE(Model()->GetRootItem()->ChildCount(), 1);
        QVERIFY(Model()->GetItem(FindRow(cQuessaTreeItem::ItemStructType)) != nullptr);
        return;
    }
    QCOMPARE(Model()->GetRootItem()->ChildCount(), 0);
    // The console names the file and the root element it found. The full text is printed on
    // failure.
    QVERIFY2(ConsoleText().contains("'" + strFile + "' is not a description file (root element '" + root + "')"),
             qPrintable(ConsoleText()));
    QVERIFY(ConsoleText().endsWith("Error: File '" + strFile + "' cannot be loaded"));
    // A refused file stays on disk exactly as it was written.
    QCOMPARE(ReadFile(strFile), strContent);
    // with nothing open there is nothing that Save could write
    QVERIFY(!Action("actionSave")->isEnabled());
}

void cMainWidgetTest::addAndRemoveFollowTheSelection()
{
    const QString strFile = CopyFixture("sorted_4_1.description", "a.description");
    Open({strFile});
    QTreeView* pTree = m_pWindow->findChild<QTreeView*>("treeView");
    // The first struct type's index and item. Its elements are its children.
    const QModelIndex oStruct = FindRow(cQuessaTreeItem::ItemStructType);
    cQuessaTreeItem* pStruct = Model()->GetItem(oStruct);
    const int nElements = pStruct->ChildCount();
    QVERIFY(nElements > 0);

    // Add on an element (a leaf) adds to its struct and selects the new one.
    Select(Model()->index(0, 0, oStruct));
    Action("actionAdd")->trigger();
    QCOMPARE(pStruct->ChildCount(), nElements + 1);
    QModelIndexList lstSelected = pTree->selectionModel()->selectedRows();
    QCOMPARE(lstSelected.size(), 1);
    // The new element is appended after the existing ones, at row nElements, and becomes the only
    // selected row.
    QCOMPARE(Model()->GetItem(lstSelected.first()), pStruct->Child(nElements));
    QVERIFY(m_pWindow->isWindowModified());

    // Remove takes the selected entry away; the window follows the selection.
    Action("actionRemove")->trigger();
    QCOMPARE(pStruct->ChildCount(), nElements);
    // After the removal nothing is selected, so the title falls back to the application name and
    // Remove is disabled.
    QVERIFY(pTree->selectionModel()->selectedRows().isEmpty());
    QCOMPARE(m_pWindow->windowTitle(), QString("Quessa"));
    QVERIFY(!Action("actionRemove")->isEnabled());
}

void cMainWidgetTest::addAndRemoveKeysActInTheTreeOnly()
{
    const QString strFile = CopyFixture("sorted_4_1.description", "a.description");
    Open({strFile});
    // The window is shown and activated so that key clicks go to the widget with the focus.
    m_pWindow->show();
    m_pWindow->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_pWindow.get()));
    QTreeView* pTree = m_pWindow->findChild<QTreeView*>("treeView");
    QTableView* pTable = m_pWindow->findChild<QTableView*>("attributeTableView");
    QTextEdit* pConsole = m_pWindow->findChild<QTextEdit*>("m_pTextEditConsole");
    // The parent of the first struct type is the group that holds all struct types. The test
    // counts its rows to see a struct being removed.
    const QModelIndex oStructs = Model()->parent(FindRow(cQuessaTreeItem::ItemStructType));
    const int nStructs = Model()->rowCount(oStructs);
    cQuessaTreeItem* pStruct = Model()->GetItem(Model()->index(0, 0, oStructs));
    const int nElements = pStruct->ChildCount();
    // With a struct selected, both Add and Remove are enabled, so any key that reached them would
    // show up in the counts.
    Select(Model()->IndexOfItem(pStruct));
    QVERIFY(Action("actionRemove")->isEnabled());

    // In the attribute table and the console the keys are theirs (a "+"
    // may start an edit of the current cell): no entry comes or goes.
    for (QWidget* pWidget : {static_cast<QWidget*>(pTable), static_cast<QWidget*>(pConsole)})
    {
        pWidget->setFocus();
        // The focus is set asynchronously, so the check waits until the widget really has it.
        QTRY_VERIFY(pWidget->hasFocus());
        QTest::keyClick(pWidget, Qt::Key_Delete);
        QTest::keyClick(pWidget, Qt::Key_Plus);
        // Neither Delete nor Plus changed the tree while the table or the console had the focus.
        QCOMPARE(Model()->rowCount(oStructs), nStructs);
        QCOMPARE(pStruct->ChildCount(), nElements);
    }

    // In the tree they add and remove.
    pTree->setFocus();
    QTRY_VERIFY(pTree->hasFocus());
    // Plus in the tree adds an element to the selected struct.
    QTest::keyClick(pTree, Qt::Key_Plus);
    QCOMPARE(pStruct->ChildCount(), nElements + 1);
    // Adding moved the selection to the new element, so the struct is selected again. Delete then
    // removes the whole struct, and the struct count drops by one.
    Select(Model()->IndexOfItem(pStruct));
    QTest::keyClick(pTree, Qt::Key_Delete);
    QCOMPARE(Model()->rowCount(oStructs), nStructs - 1);
}

void cMainWidgetTest::checkAndCorrectRecalculatesPositions()
{
    const QString strFile = CopyWindowFixture("point.description");
    Open({strFile});
    // The fixture's struct type "tPoint", taken from the file item.
    auto pStruct = FileItem(0)->GetStructType("tPoint");
    QVERIFY(pStruct);
    // A position set in the model behind the items' back (the refresh of
    // the open has laid the struct out already) stands until the check.
    pStruct->getElements().access("y")->setBytePos(ddl::dd::OptionalSize(9));
    QCOMPARE(pStruct->getElements().get("y")->getBytePos().getValue(), size_t(9));
    QVERIFY(!FileItem(0)->IsModified());
    Action("actionClear_console")->trigger();

    Action("actionCheck_and_correct")->trigger();
    // Check and Correct lays the struct out again and sets "y" back to 4. It marks the file and
    // the window as modified, and reports no problems.
    QCOMPARE(pStruct->getElements().get("y")->getBytePos().getValue(), size_t(4));
    QVERIFY(FileItem(0)->IsModified());
    QVERIFY(m_pWindow->isWindowModified());
    QCOMPARE(ConsoleText(), s_strSeparator + "\n" + strFile + ":\nNo warnings or errors detected.");

    // Saving writes the corrected position to the file.
    Action("actionSave")->trigger();
    QVERIFY(ReadFile(strFile).contains("<serialized bytepos=\"4\""));
}

void cMainWidgetTest::dropAsksThroughThePrompt()
{
    const QString strFile = CopyFixture("sorted_4_1.description", "a.description");
    Open({strFile});
    const QModelIndex oStruct = FindRow(cQuessaTreeItem::ItemStructType);
    cQuessaTreeItem* pStruct = Model()->GetItem(oStruct);
    const int nElements = pStruct->ChildCount();
    // At least two elements are needed for a drop among siblings.
    QVERIFY(nElements > 1);

    // an element dropped among its siblings: copy or move?
    m_pPrompt->lstAnswers << QString("Cancel");
    // The model creates the MIME data for the first element. The unique_ptr owns and deletes it
    // after the drop.
    std::unique_ptr<QMimeData> pData(Model()->mimeData({Model()->index(0, 0, oStruct)}));
    // The element is dropped at row nElements of its own struct, after the last element, as if
    // dragged there with a copy.
    Model()->dropMimeData(pData.get(), Qt::CopyAction, nElements, 0, oStruct);
    QCOMPARE(m_pPrompt->lstCalls.size(), 1);
    QCOMPARE(m_pPrompt->lstCalls[0].strKind, QString("buttons"));
    QCOMPARE(m_pPrompt->lstCalls[0].strTitle, QString("Copy or Move?"));
    QCOMPARE(pStruct->ChildCount(), nElements);
}

// ---------------------------------------------------------------------------
// Closing

void cMainWidgetTest::closeQuestions_data()
{
    // Each row gives the answer to the save question, whether the save is made to fail, and the
    // outcome expected: whether the file is closed and whether it was rewritten.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("failingSave");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("written");

    // No closes without writing. Cancel keeps the file open. Yes writes and closes. Yes with a
    // failing save keeps the file open and modified.
    QTest::newRow("no") << int(QMessageBox::No) << false << true << false;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << false << false;
    QTest::newRow("yes") << int(QMessageBox::Yes) << false << true << true;
    QTest::newRow("yes, save fails") << int(QMessageBox::Yes) << true << false << false;
}

void cMainWidgetTest::closeQuestions()
{
    QFETCH(int, answer);
    QFETCH(bool, failingSave);
    QFETCH(bool, closed);
    QFETCH(bool, written);

    // The file goes into a subfolder, so removing that folder makes the save fail.
    const QString strFolder = m_pDir->filePath("files");
    const QString strFile = CopyFixture("sorted_4_1.description", "a.description", strFolder);
    const QByteArray strBefore = ReadFile(strFile);
    Open({strFile});
    // Only a modified file makes Close ask whether to save.
    FileItem(0)->SetModified(true);
    if (failingSave)
    {
        // Removing the folder takes the file with it, so the save cannot write.
        QVERIFY(QDir(strFolder).removeRecursively());
    }

    m_pPrompt->lstAnswers << answer;
    Action("actionClose")->trigger();
    QCOMPARE(m_pPrompt->lstCalls.size(), 1);
    QCOMPARE(m_pPrompt->lstCalls[0].strTitle, QString("Quessa"));
    QCOMPARE(m_pPrompt->lstCalls[0].strText, QString("Do you want to save your changes?"));

    // A closed file leaves no rows. One left open keeps its modified mark and its title.
    QCOMPARE(Model()->GetRootItem()->ChildCount(), closed ? 0 : 1);
    if (!closed)
    {
        QVERIFY(FileItem(0)->IsModified());
        QCOMPARE(m_pWindow->windowTitle(), "Quessa - " + strFile + "[*]");
        QVERIFY(m_pWindow->isWindowModified());
    }
    // With the folder removed the file cannot be read at all, so the written check is skipped for
    // that row.
    if (!failingSave)
    {
        QCOMPARE(ReadFile(strFile) != strBefore, written);
    }
}

void cMainWidgetTest::closeAllStopsAtCancel()
{
    // Three unmodified copies; only the middle one is made modified below.
    const QString strA = CopyFixture("sorted_4_1.description", "a.description");
    const QString strB = CopyFixture("sorted_4_1.description", "b.description");
    const QString strC = CopyFixture("sorted_4_1.description", "c.description");
    Open({strA, strB, strC});
    FileItem(1)->SetModified(true);

    // Close All closes a without a question, then asks about b, and the Cancel stops it there. b
    // and c stay open, now at rows 0 and 1.
    m_pPrompt->lstAnswers << int(QMessageBox::Cancel);
    Action("actionClose_All")->trigger();
    QCOMPARE(m_pPrompt->lstCalls.size(), 1);
    QCOMPARE(Model()->GetRootItem()->ChildCount(), 2);
    QCOMPARE(FileItem(0)->GetFilePath().toString(), strB.toStdString());
    QCOMPARE(FileItem(1)->GetFilePath().toString(), strC.toStdString());
}

void cMainWidgetTest::quitWithFailingSaveStaysOpen()
{
    const QString strFolder = m_pDir->filePath("files");
    const QString strFile = CopyFixture("sorted_4_1.description", "a.description", strFolder);
    // The file is named without "-d". "--lastfilestostdout" asks for the list of open files to be
    // kept for when the window closes.
    bool bHelp = false;
    QVERIFY(m_pWindow->ParseCommandLine({"quessa", strFile, "--lastfilestostdout"}, bHelp));
    m_pWindow->show();
    FileItem(0)->SetModified(true);
    // Removing the folder makes the save that Yes asks for fail.
    QVERIFY(QDir(strFolder).removeRecursively());

    m_pPrompt->lstAnswers << int(QMessageBox::Yes);
    // Quit with a failing save keeps the window shown and the file open and modified, and says so
    // on the console.
    Action("actionQuit")->trigger();
    QVERIFY(m_pWindow->isVisible());
    QCOMPARE(Model()->GetRootItem()->ChildCount(), 1);
    QVERIFY(FileItem(0)->IsModified());
    QVERIFY(ConsoleText().contains("File cannot be saved"));
}

void cMainWidgetTest::quitListsTheOpenFiles()
{
    const QString strA = CopyFixture("sorted_4_1.description", "a.description");
    // The second name holds a double quote, so the test can check how the list of files escapes
    // it.
    const QString strB = CopyFixture("sorted_4_1.description", "q\"uote.description");
    bool bHelp = false;
    QVERIFY(m_pWindow->ParseCommandLine({"quessa", "-d", strA, "-d", strB, "--lastfilestostdout"}, bHelp));
    m_pWindow->show();
    // Only the first file is modified, so one question is asked. No closes it without saving.
    FileItem(0)->SetModified(true);

    m_pPrompt->lstAnswers << int(QMessageBox::No);
    Action("actionQuit")->trigger();
    // The window hides and every file is closed, with no second question from the close that Quit
    // causes.
    QCOMPARE(m_pPrompt->lstCalls.size(), 1); // the close that Quit causes asks nothing again
    QVERIFY(!m_pWindow->isVisible());
    QCOMPARE(Model()->GetRootItem()->ChildCount(), 0);

    QString strEscapedB = strB;
    // The quote in the name must appear escaped as \" in the message.
    strEscapedB.replace("\"", "\\\"");
    // The expected message lists the files in the order they were opened, keyed "1", "2" and so
    // on, between "json_result:" and ":end".
    const std::string strExpected = ("json_result:{ \"ddl_files\":{\n\"1\":\"" + strA + "\",\n\"2\":\"" +
                                     strEscapedB + "\"} \n}:end")
                                        .toStdString();
    QCOMPARE(m_pWindow->GetLastFilesMessage(), strExpected);
}

void cMainWidgetTest::closeButtonAsksOnce()
{
    const QString strA = CopyFixture("sorted_4_1.description", "a.description");
    bool bHelp = false;
    QVERIFY(m_pWindow->ParseCommandLine({"quessa", strA, "--lastfilestostdout"}, bHelp));
    m_pWindow->show();
    FileItem(0)->SetModified(true);

    // Cancel keeps the window; the next close goes through.
    m_pPrompt->lstAnswers << int(QMessageBox::Cancel) << int(QMessageBox::No);
    // close() returns false when the window refuses the close, which is what Cancel does.
    QVERIFY(!m_pWindow->close());
    QVERIFY(m_pWindow->isVisible());
    // The second close goes through, and the list of files is kept for printing.
    QVERIFY(m_pWindow->close());
    QCOMPARE(m_pPrompt->lstCalls.size(), 2);
    QCOMPARE(m_pWindow->GetLastFilesMessage(),
             ("json_result:{ \"ddl_files\":{\n\"1\":\"" + strA + "\"} \n}:end").toStdString());
}

// ---------------------------------------------------------------------------
// Save

void cMainWidgetTest::saveAndSaveAll()
{
    // a has problems (references to unknown prefixes), b has none
    const QString strA = CopyFixture("sorted_4_1.description", "a.description");
    // b is the window fixture, so a is opened first and b last, and b ends up selected.
    const QString strB = CopyWindowFixture("point.description");
    Open({strA, strB});
    // The date a save writes into the file, in the form day.month.year.
    const QString strToday = QDate::currentDate().toString("dd.MM.yyyy");

    // Save: the selected file only.
    FileItem(0)->SetModified(true);
    FileItem(1)->SetModified(true);
    QVERIFY(m_pWindow->isWindowModified());
    Action("actionClear_console")->trigger();
    // Save writes only the selected file, b. Its block is headed with its path and ends with a
    // newline. a stays modified, while b, the window and Save are no longer.
    Action("actionSave")->trigger();
    QCOMPARE(ConsoleText(), s_strSeparator + "\n" + strB + ":\nInfo: Description saved in file " + strB + "\n");
    QVERIFY(FileItem(0)->IsModified());
    QVERIFY(!FileItem(1)->IsModified());
    QVERIFY(!m_pWindow->isWindowModified());
    QVERIFY(!Action("actionSave")->isEnabled());
    // The saved file carries today's date as its change date.
    QVERIFY(ReadFile(strB).contains(("<date_change>" + strToday + "</date_change>").toUtf8()));

    // Save All: every file in tree order; a file with problems says so and
    // lists them. Each line is headed with the file it is about.
    FileItem(1)->SetModified(true);
    Action("actionClear_console")->trigger();
    // Save All writes both files in tree order. a's block reports that it was saved with problems,
    // and a second block headed with a lists them.
    Action("actionSave_All")->trigger();
    // The problems are worked out again to build the expected text. The comparison that follows
    // shows this adds nothing to the console.
    FileItem(0)->Validate();
    QString strProblems;
    for (const ddl::dd::Problem& oProblem : FileItem(0)->GetProblems())
    {
        strProblems += "\nError for " + QString::fromStdString(oProblem.item_name) + " : " +
                       QString::fromStdString(oProblem.message);
    }
    QVERIFY(!strProblems.isEmpty());
    QCOMPARE(ConsoleText(), s_strSeparator + "\n" + strA + ":\nError: Description saved in file " + strA +
                                " with problems!\n" + s_strSeparator + "\n" + strA + ":" + strProblems +
                                s_strSeparator + "\n" + strB + ":\nInfo: Description saved in file " + strB + "\n");
    // After Save All, no file and not the window is left modified.
    QVERIFY(!FileItem(0)->IsModified());
    QVERIFY(!FileItem(1)->IsModified());
    QVERIFY(!m_pWindow->isWindowModified());
    QVERIFY(ReadFile(strA).contains(("<date_change>" + strToday + "</date_change>").toUtf8()));
}

void cMainWidgetTest::saveAllHeadsEachLineWithItsFile()
{
    const QString strA = CopyWindowFixture("point.description");
    const QString strB = CopyFixture("empty_4_1.description", "b.description");
    const QString strC = CopyFixture("empty_4_1.description", "c.description");
    Open({strA, strB, strC});
    // The middle file is selected, so any line wrongly headed with the selected file would be
    // visible.
    Select(Model()->index(1, 0, QModelIndex()));

    Action("actionClear_console")->trigger();
    Action("actionSave_All")->trigger();
    QString strExpected;
    // Every file gets its own block headed with its own path, in tree order, whichever file is
    // selected.
    for (const QString& strFile : {strA, strB, strC})
    {
        strExpected += s_strSeparator + "\n" + strFile + ":\nInfo: Description saved in file " + strFile + "\n";
    }
    QCOMPARE(ConsoleText(), strExpected);
}

void cMainWidgetTest::openSaysMovedPositionsAndMarksTheFile()
{
    // The gap file is a stored fixture whose byte positions differ from those the layout computes.
    // The computed file matches them.
    const QString strStored = QString(GUI_DATA_DIR) + "/gap_positions.description";
    const QString strComputed = m_pDir->filePath("computed.description");
    const QString strGap = m_pDir->filePath("gap.description");
    QVERIFY(QFile::copy(QString(GUI_DATA_DIR) + "/computed_positions.description", strComputed));
    QVERIFY(QFile::copy(strStored, strGap));
    // The gap copy is made writable, so a save of it could replace it.
    QFile::setPermissions(strGap, QFile::ReadOwner | QFile::WriteOwner);
    const QString strChecked = "\nNo warnings or errors detected.";

    // Positions as the layout computes them: nothing to say, not modified.
    Open({strComputed});
    // A file whose positions match the layout gets only the check's line and stays unmodified.
    QCOMPARE(ConsoleText(), s_strSeparator + "\n" + strComputed + ":" + strChecked);
    QVERIFY(!FileItem(0)->IsModified());
    QVERIFY(!m_pWindow->isWindowModified());

    // Opened while another file is selected: the lines name the file they
    // are about, at once, and the file counts as modified.
    Action("actionClear_console")->trigger();
    // The gap file is opened through the open dialog while the computed file is selected.
    m_pPrompt->lstAnswers << QStringList{strGap};
    Action("actionLoad")->trigger();
    const QString strHead = s_strSeparator + "\n" + strGap + ":\nInfo: Struct ";
    // Each struct whose positions moved gets an info line listing "stored -> new" for each element
    // that moved, headed with the gap file's path. The check's block follows.
    QCOMPARE(ConsoleText(),
             strHead + "'tGap': the byte positions computed differ from those stored (stored -> new): "
                       "'b' 4 -> 1, 'c' 10 -> 5, 'd' 12 -> 6; a save writes the new positions" +
                 strHead + "'tDyn': the byte positions computed differ from those stored (stored -> new): "
                           "'after' 6 -> 0; a save writes the new positions" +
                 s_strSeparator + "\n" + strGap + ":" + strChecked);
    // The gap file, at row 1, counts as modified; the computed file does not. The title names the
    // gap file and Save is offered.
    QVERIFY(FileItem(1)->IsModified());
    QVERIFY(!FileItem(0)->IsModified());
    QCOMPARE(m_pWindow->windowTitle(), "Quessa - " + strGap + "[*]");
    QVERIFY(m_pWindow->isWindowModified());
    QVERIFY(Action("actionSave")->isEnabled());

    // Closing asks first; without a save the file keeps what it stored.
    m_pPrompt->lstCalls.clear();
    m_pPrompt->lstAnswers << int(QMessageBox::No);
    Action("actionClose")->trigger();
    QCOMPARE(m_pPrompt->lstCalls.size(), 1);
    QCOMPARE(m_pPrompt->lstCalls[0].strText, QString("Do you want to save your changes?"));
    // No closes the gap file and leaves it byte for byte equal to the stored fixture.
    QCOMPARE(Model()->GetRootItem()->ChildCount(), 1);
    QCOMPARE(ReadFile(strGap), ReadFile(strStored));
}

void cMainWidgetTest::limitsOfPredefinedTypesAreWritten_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("maximum");

    // Each row names a predefined type and the minimum and maximum that must be written for it.
    // The float rows use the 17-digit form of the single- and double-precision limits.
    QTest::newRow("tBool") << "tBool" << "false" << "true";
    QTest::newRow("tChar") << "tChar" << "-128" << "127";
    QTest::newRow("tInt8") << "tInt8" << "-128" << "127";
    QTest::newRow("tUInt8") << "tUInt8" << "0" << "255";
    QTest::newRow("tInt16") << "tInt16" << "-32768" << "32767";
    QTest::newRow("tUInt16") << "tUInt16" << "0" << "65535";
    QTest::newRow("tInt32") << "tInt32" << "-2147483648" << "2147483647";
    QTest::newRow("tUInt32") << "tUInt32" << "0" << "4294967295";
    QTest::newRow("tInt64") << "tInt64" << "-9223372036854775808" << "9223372036854775807";
    QTest::newRow("tUInt64") << "tUInt64" << "0" << "18446744073709551615";
    QTest::newRow("tFloat32") << "tFloat32" << "-3.4028234663852886e+38" << "3.4028234663852886e+38";
    QTest::newRow("tFloat64") << "tFloat64" << "-1.7976931348623157e+308" << "1.7976931348623157e+308";
}

void cMainWidgetTest::limitsOfPredefinedTypesAreWritten()
{
    QFETCH(QString, type);
    QFETCH(QString, minimum);
    QFETCH(QString, maximum);

    const QString strFile = CopyWindowFixture("predefined.description");
    Open({strFile});
    // The parent of the first data type row is the group holding every data type. Its children are
    // searched by name.
    cQuessaTreeItem* pDataTypes = Model()->GetItem(Model()->parent(FindRow(cQuessaTreeItem::ItemDataType)));
    cQuessaTreeItem* pType = nullptr;
    for (cQuessaTreeItem* pChild : pDataTypes->Children())
    {
        // The loop does not stop at a match, so with duplicate names the last one found would be
        // used.
        if (pChild->GetName() == type.toStdString())
        {
            pType = pChild;
        }
    }
    QVERIFY(pType != nullptr);
    Select(Model()->IndexOfItem(pType));

    // A limit that does not read as a value of the type becomes the type's
    // limit, in the model and so in the file.
    cQuessaAttrTableModel* pTable = pType->GetAttributeModel();
    for (const char* strRow : {"Minimum", "Maximum"})
    {
        cQuessaAttribute* pRow = pTable->GetRootAttribute()->FindChild(strRow);
        QVERIFY2(pRow != nullptr, strRow);
        // The model accepts text that is no number (setData returns true), and the row then holds
        // the type's own limit.
        QVERIFY(pTable->setData(pTable->index(pRow->Row(), 0), "no number", Qt::EditRole));
    }
    Action("actionSave")->trigger();
    // The start of the type's line in the saved file. The name is followed by its size attribute.
    const QByteArray strLine = ("<datatype name=\"" + type + "\" size=\"") .toUtf8();
    const QByteArray strWritten = ReadFile(strFile);
    const int nStart = strWritten.indexOf(strLine);
    QVERIFY(nStart >= 0);
    // Cuts the type's line out, from its start up to the next newline, so the limits must sit on
    // that same line.
    const QByteArray strElement = strWritten.mid(nStart, strWritten.indexOf('\n', nStart) - nStart);
    QVERIFY2(strElement.contains(("min=\"" + minimum + "\" max=\"" + maximum + "\"").toUtf8()), strElement.constData());
}

void cMainWidgetTest::saveFailureNamesTheReason_data()
{
    QTest::addColumn<QString>("cause");
    // The "limit" row expects only the tail of the system's message for a file that grew past the
    // size limit.
    QTest::addColumn<QString>("reason"); // %1: the file's path, %2: its folder

    QTest::newRow("read-only") << "read-only" << "cannot save %1: the file is read-only";
    QTest::newRow("folder missing") << "folder" << "cannot create a temporary file in %2: No such file or directory";
    QTest::newRow("no room for the file") << "limit" << ": File too large";
}

void cMainWidgetTest::saveFailureNamesTheReason()
{
    QFETCH(QString, cause);
    QFETCH(QString, reason);

    // The file sits in the subfolder "files", so the "folder" row can remove it.
    const QString strFolder = m_pDir->filePath("files");
    const QString strFile = CopyFixture("sorted_4_1.description", "a.description", strFolder);
    const QByteArray strBefore = ReadFile(strFile);
    Open({strFile});
    // The file is marked modified so that Save writes.
    FileItem(0)->SetModified(true);
    Action("actionClear_console")->trigger();

    // The current file size limit is saved so it can be put back after the save.
    rlimit oPrevious{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &oPrevious), 0);
    // SIGXFSZ is ignored. A write past the limit then fails with an error the save can report,
    // instead of ending the process.
    auto fnPreviousHandler = ::signal(SIGXFSZ, SIG_IGN);
    if (cause == "read-only")
    {
        // Read-only: only the owner's read right is left.
        QVERIFY(QFile::setPermissions(strFile, QFile::ReadOwner));
    }
    else if (cause == "folder")
    {
        QVERIFY(QDir(strFolder).removeRecursively());
    }
    else
    {
        // the write of the new content fails half-way, as on a full disk
        rlimit oSmall = oPrevious;
        // A soft limit of 64 bytes lets the save begin writing and then fail before the
        // description is complete.
        oSmall.rlim_cur = 64;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &oSmall), 0);
    }
    // The limit and the signal handler are restored right after the save, before any check that
    // could end the test early.
    Action("actionSave")->trigger();
    ::setrlimit(RLIMIT_FSIZE, &oPrevious);
    ::signal(SIGXFSZ, fnPreviousHandler);

    // The fixed line, then the system's reason.
    const QString strExpected = "\n" + strFile + ":\nError for  : File cannot be saved, validity checks give the "
                                "following messages:\nError for  : Error while saving file: ";
    QVERIFY2(ConsoleText().startsWith(s_strSeparator + strExpected), qPrintable(ConsoleText()));
    // The placeholders are filled in, for example "%2" with the test folder's "files" path for the
    // missing-folder row.
    const QString strReason = QString(reason).replace("%1", strFile).replace("%2", strFolder);
    QVERIFY2(ConsoleText().contains(strReason), qPrintable(ConsoleText()));
    QVERIFY(!ConsoleText().contains("Description saved"));
    // A failed save keeps the file and the window modified.
    QVERIFY(FileItem(0)->IsModified());
    QVERIFY(m_pWindow->isWindowModified());
    // Only when the folder still exists can the file be compared; it must be unchanged.
    if (cause != "folder")
    {
        QCOMPARE(ReadFile(strFile), strBefore);
    }
}

void cMainWidgetTest::saveAsFailureNamesTheReason()
{
    const QString strFile = CopyFixture("sorted_4_1.description", "a.description");
    Open({strFile});
    Action("actionClear_console")->trigger();
    // The target's folder does not exist, so Save As cannot create its temporary file there.
    const QString strTarget = m_pDir->filePath("missing/b.description");

    m_pPrompt->lstAnswers << strTarget;
    Action("actionSave_As")->trigger();
    // The failure is reported under the target's path, with the system's reason.
    QCOMPARE(ConsoleText(), s_strSeparator + "\n" + strTarget +
                                ":\nError for  : File cannot be saved, validity checks give the following messages:"
                                "\nError for  : Error while saving file: cannot create a temporary file in " +
                                m_pDir->filePath("missing") + ": No such file or directory");
    // After the failure the document keeps its old path, and no target file appears.
    QCOMPARE(FileItem(0)->GetFilePath().toString(), strFile.toStdString());
    QVERIFY(!QFile::exists(strTarget));
}

// ---------------------------------------------------------------------------
// Save As

void cMainWidgetTest::saveAsAppendsExtension()
{
    const QString strFile = CopyFixture("sorted_4_1.description", "a.description");
    Open({strFile});
    // The name is given without an extension.
    const QString strTarget = m_pDir->filePath("renamed");
    m_pPrompt->lstAnswers << strTarget;
    Action("actionSave_As")->trigger();

    QCOMPARE(m_pPrompt->lstCalls.size(), 1);
    QCOMPARE(m_pPrompt->lstCalls[0].strKind, QString("save"));
    QCOMPARE(m_pPrompt->lstCalls[0].strTitle, QString("Save"));
    // The save dialog starts at the document's current path.
    QCOMPARE(m_pPrompt->lstCalls[0].strText, strFile);
    // ".description" is appended, and the document, its row and the title follow the new path.
    QVERIFY(ReadFile(strTarget + ".description").contains("ddl:ddl"));
    QCOMPARE(FileItem(0)->GetFilePath().toString(), (strTarget + ".description").toStdString());
    QCOMPARE(m_pWindow->windowTitle(), "Quessa - " + strTarget + ".description[*]");
}

void cMainWidgetTest::saveAsShowsTheNewFileAtOnce()
{
    const QString strFile = CopyFixture("sorted_4_1.description", "a.description");
    Open({strFile});
    const QModelIndex oStruct = FindRow(cQuessaTreeItem::ItemStructType);
    Select(oStruct);
    FileItem(0)->SetModified(true);
    QVERIFY(m_pWindow->isWindowModified());
    // The spies catch either signal by which views could hear of the renamed row.
    QSignalSpy oLayout(Model(), &QAbstractItemModel::layoutChanged);
    QSignalSpy oData(Model(), &QAbstractItemModel::dataChanged);

    const QString strTarget = m_pDir->filePath("b.description");
    m_pPrompt->lstAnswers << strTarget;
    Action("actionSave_As")->trigger();

    // The views hear of the new name, the title shows the new path, and the
    // saved document is no longer modified; the selection stays.
    QVERIFY(oLayout.count() + oData.count() > 0);
    // The file row shows only the new file name.
    QCOMPARE(Model()->data(Model()->IndexOfItem(FileItem(0))).toString(), QString("b.description"));
    QCOMPARE(m_pWindow->windowTitle(), "Quessa - " + strTarget + "[*]");
    // The save clears the modified mark. The selected struct row stays selected, since its index
    // is unchanged.
    QVERIFY(!m_pWindow->isWindowModified());
    QVERIFY(!FileItem(0)->IsModified());
    QVERIFY(!Action("actionSave")->isEnabled());
    const QModelIndexList lstSelected =
        m_pWindow->findChild<QTreeView*>("treeView")->selectionModel()->selectedRows();
    QCOMPARE(lstSelected.size(), 1);
    QCOMPARE(lstSelected.first(), oStruct);

    // Save goes to the new file from now on.
    FileItem(0)->SetModified(true);
    Action("actionClear_console")->trigger();
    Action("actionSave")->trigger();
    QVERIFY2(ConsoleText().contains("Description saved in file " + strTarget), qPrintable(ConsoleText()));
}

void cMainWidgetTest::saveAsOntoReadOnlyFile_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("targetWritten");
    QTest::addColumn<bool>("otherWritten");

    // Yes makes the file writable and writes it. No asks for another name, which gets the file.
    // Cancel writes neither.
    QTest::newRow("yes clears the attribute") << int(QMessageBox::Yes) << true << false;
    QTest::newRow("no asks for another name") << int(QMessageBox::No) << false << true;
    QTest::newRow("cancel writes nothing") << int(QMessageBox::Cancel) << false << false;
}

void cMainWidgetTest::saveAsOntoReadOnlyFile()
{
    QFETCH(int, answer);
    QFETCH(bool, targetWritten);
    QFETCH(bool, otherWritten);

    const QString strFile = CopyFixture("sorted_4_1.description", "a.description");
    Open({strFile});
    const QString strTarget = m_pDir->filePath("locked.description");
    {
        QFile oLocked(strTarget);
        QVERIFY(oLocked.open(QIODevice::WriteOnly));
        // The target holds a known text, and the owner's write right is taken away below.
        oLocked.write("locked");
    }
    QVERIFY(QFile::setPermissions(strTarget, QFile::ReadOwner));
    const QString strOther = m_pDir->filePath("other.description");

    // The answers are taken in order: the locked target for the save dialog, the answer to the
    // read-only question, then another name for the case in which No asks again.
    m_pPrompt->lstAnswers << strTarget << answer << strOther;
    Action("actionSave_As")->trigger();

    // The read-only question is the second call, after the save dialog.
    QCOMPARE(m_pPrompt->lstCalls.size() >= 2, true);
    QCOMPARE(m_pPrompt->lstCalls[1].strKind, QString("question"));
    QCOMPARE(m_pPrompt->lstCalls[1].strTitle, QString("Quessa"));
    QCOMPARE(m_pPrompt->lstCalls[1].strText, QString("The file is read-only. Do you want to overwrite it?"));
    // The target counts as written when its text is no longer "locked".
    QCOMPARE(ReadFile(strTarget) != "locked", targetWritten);
    QCOMPARE(QFile::exists(strOther), otherWritten);
    if (targetWritten)
    {
        // Overwriting restores the owner's write right.
        QVERIFY(QFile::permissions(strTarget) & QFile::WriteOwner);
    }
}

void cMainWidgetTest::saveAsOntoAnotherOpenFileIsRefused()
{
    const QString strA = CopyFixture("sorted_4_1.description", "a.description");
    const QString strB = CopyFixture("empty_4_1.description", "b.description");
    const QByteArray strBefore = ReadFile(strB);
    Open({strA, strB});
    // The first file is selected, so Save As would give it the second file's path.
    Select(Model()->IndexOfItem(FileItem(0)));

    m_pPrompt->lstAnswers << strB;
    Action("actionSave_As")->trigger();

    // Said on the console, headed with the open file; no box to click away.
    QCOMPARE(m_pPrompt->lstCalls.size(), 1);
    QVERIFY2(ConsoleText().endsWith("\n" + strB + ":\nError: The file '" + strB +
                                    "' is open in the editor. Close it first or choose another file; nothing "
                                    "was written."),
             qPrintable(ConsoleText()));
    // The open file keeps its contents on disk, and the document keeps its old path.
    QCOMPARE(ReadFile(strB), strBefore);
    QCOMPARE(FileItem(0)->GetFilePath().toString(), strA.toStdString());
}

void cMainWidgetTest::completedNameIsReplacedOnlyAfterAsking_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("typed");  // in the folder "other", where keep.description is
    QTest::addColumn<int>("answer");     // 0: no question
    QTest::addColumn<bool>("written");

    // A name typed without a dot is completed with ".description" after the dialog closes, and the
    // window asks before replacing keep.description.
    QTest::newRow("Save As, completed, yes") << "actionSave_As" << "keep" << int(QMessageBox::Yes) << true;
    QTest::newRow("Save As, completed, no") << "actionSave_As" << "keep" << int(QMessageBox::No) << false;
    QTest::newRow("Save As, completed, cancel") << "actionSave_As" << "keep" << int(QMessageBox::Cancel) << false;
    // "fresh" completes to a name that does not exist yet, so no question is asked.
    QTest::newRow("Save As, completed, new file") << "actionSave_As" << "fresh" << 0 << true;
    // The file dialog asked itself.
    QTest::newRow("Save As, typed in full") << "actionSave_As" << "keep.description" << 0 << true;
    QTest::newRow("New, completed, yes") << "actionNew" << "keep" << int(QMessageBox::Yes) << true;
    QTest::newRow("New, completed, no") << "actionNew" << "keep" << int(QMessageBox::No) << false;
}

/// The save dialog asks before it gives the name of a file that is there;
/// a name completed with ".description" after it closed is asked about by
/// the window.
void cMainWidgetTest::completedNameIsReplacedOnlyAfterAsking()
{
    QFETCH(QString, action);
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(bool, written);

    const QString strFile = CopyFixture("sorted_4_1.description", "a.description");
    // The folder "other" holds the existing keep.description with the text "old".
    QVERIFY(QDir(m_pDir->path()).mkpath("other"));
    const QString strKeep = m_pDir->filePath("other/keep.description");
    {
        QFile oKeep(strKeep);
        QVERIFY(oKeep.open(QIODevice::WriteOnly));
        oKeep.write("old");
    }
    Open({strFile});
    // The title before the action, to prove that a refusal leaves it as it was.
    const QString strTitle = m_pWindow->windowTitle();
    m_pPrompt->lstAnswers << m_pDir->filePath("other/" + typed);
    // An answer is queued only for rows that expect the replace question.
    if (answer != 0)
    {
        m_pPrompt->lstAnswers << answer;
    }
    Action(qPrintable(action))->trigger();

    // The completed name: for example, "keep" becomes other/keep.description, while
    // "keep.description" stays as typed.
    const QString strTarget = m_pDir->filePath("other/" + typed + (typed.contains('.') ? "" : ".description"));
    // One call for the save dialog, plus one for the question when one is expected.
    QCOMPARE(m_pPrompt->lstCalls.size(), answer != 0 ? 2 : 1);
    if (answer != 0)
    {
        QCOMPARE(m_pPrompt->lstCalls[1].strKind, QString("question"));
        QCOMPARE(m_pPrompt->lstCalls[1].strTitle, QString("Quessa"));
        QCOMPARE(m_pPrompt->lstCalls[1].strText,
                 "The file '" + strTarget + "' already exists.\nDo you want to replace it?");
        // Return keeps the file, as it does in the file dialog's own question.
        QCOMPARE(m_pPrompt->lstCalls[1].nDefault, int(QMessageBox::No));
    }
    const bool bNew = action == "actionNew";
    if (written)
    {
        QVERIFY(ReadFile(strTarget).contains("ddl:ddl"));
        // New adds a second row for the created file, while Save As renames row 0.
        QCOMPARE(FileItem(bNew ? 1 : 0)->GetFilePath().toString(), strTarget.toStdString());
        return;
    }
    // A refusal leaves keep.description, the open file, its path and the title unchanged.
    QCOMPARE(ReadFile(strKeep), QByteArray("old"));
    QCOMPARE(Model()->GetRootItem()->ChildCount(), 1);
    QCOMPARE(FileItem(0)->GetFilePath().toString(), strFile.toStdString());
    QCOMPARE(m_pWindow->windowTitle(), strTitle);
}

void cMainWidgetTest::pathThroughDotsIsKeptWithoutThem_data()
{
    QTest::addColumn<QString>("action");  // or the option of a command line that names the file
    QTest::addColumn<QString>("typed");   // below the test folder
    QTest::addColumn<int>("row");         // of the document the path is given to
    // Each row gives a path that goes through "orig/.." below the test folder, and the row of the
    // document the path ends up with. Save As renames row 0, while the others add row 1.
    QTest::newRow("Save As") << "actionSave_As" << "orig/../other/a.description" << 0;
    QTest::newRow("New") << "actionNew" << "orig/../other/n1" << 1;
    QTest::newRow("New from Header") << "actionNew_from_Header" << "orig/../other/nh1" << 1;
    QTest::newRow("command line") << "-d" << "orig/../other/x.description" << 1;
    QTest::newRow("command line, new") << "--new" << "orig/../other/n2.description" << 1;
}

/// A path through "../other" from the folder "orig": the document keeps the
/// path without the folder named on the way, so a later Save does not need it.
void cMainWidgetTest::pathThroughDotsIsKeptWithoutThem()
{
    QFETCH(QString, action);
    QFETCH(QString, typed);
    QFETCH(int, row);
    // The open file lives in "orig", so "orig/.." exists when the path is given and is renamed
    // away later.
    const QString strFile = CopyFixture("sorted_4_1.description", "a.description", m_pDir->filePath("orig"));
    QVERIFY(QDir(m_pDir->path()).mkpath("other"));
    Open({strFile});

    // Rows whose action starts with "-" give the path as a command-line option instead of a dialog
    // answer.
    if (action.startsWith("-"))
    {
        if (action == "-d")
        {
            // "-d" opens an existing file, so one is put in "other" first. "--new" creates its
            // file.
            CopyFixture("sorted_4_1.description", "x.description", m_pDir->filePath("other"));
        }
        bool bHelp = true;
        QVERIFY(m_pWindow->ParseCommandLine({"quessa", action, m_pDir->filePath(typed)}, bHelp));
    }
    else
    {
        const bool bImport = action == "actionNew_from_Header";
        if (bImport)
        {
            // The header's path, then an empty answer that ends the list of headers.
            m_pPrompt->lstAnswers << WriteHeader("nh.h", "struct tNh { int a; };\n") << QString();
        }
        m_pPrompt->lstAnswers << m_pDir->filePath(typed);
        if (bImport)
        {
            // no include folder; the compiler (CastXML is found where it is installed)
            m_pPrompt->lstAnswers << QString() << "/usr/bin/g++";
        }
        Action(qPrintable(action))->trigger();
        // Every queued answer was used.
        QCOMPARE(m_pPrompt->nUnanswered, 0);
    }
    // The expected path has no "orig/..": it is the canonical test folder, then "/other/", then
    // the typed base name with ".description". For example, "orig/../other/n1" becomes
    // <folder>/other/n1.description.
    const QString strClean = QFileInfo(m_pDir->path()).canonicalFilePath() + "/other/" +
                             QFileInfo(typed).completeBaseName() + ".description";
    QVERIFY2(FileItem(row) != nullptr, qPrintable(ConsoleText()));
    QCOMPARE(FileItem(row)->GetFilePath().toString(), strClean.toStdString());
    QCOMPARE(m_pWindow->windowTitle(), "Quessa - " + strClean + "[*]");

    // After "orig" is renamed, a path that still went through it could not be saved, so the Save
    // below shows the stored path is the clean one.
    QVERIFY(QDir(m_pDir->path()).rename("orig", "renamed"));
    FileItem(row)->SetModified(true);
    Select(Model()->IndexOfItem(FileItem(row)));
    Action("actionClear_console")->trigger();
    Action("actionSave")->trigger();
    QVERIFY2(ConsoleText().contains("Description saved in file " + strClean), qPrintable(ConsoleText()));
    QVERIFY(!FileItem(row)->IsModified());
}

void cMainWidgetTest::folderOrOpenFileIsRefusedBeforeAnyQuestion_data()
{
    QTest::addColumn<QString>("action");
    // The typed names are relative to the test folder.
    QTest::addColumn<QString>("typed");    // in the test folder, where b.description is open and
                                           // sub.description and fold.h are folders
    QTest::addColumn<QString>("refusal");  // %1: the completed name
    // "%1" is replaced by the completed name.
    const QString strFolder = "'%1' is a folder, not a file. Choose another name; nothing was written.";
    const QString strOpen =
        "The file '%1' is open in the editor. Close it first or choose another file; nothing was written.";
    const QString strOpenImport =
        "The description file '%1' is open in the editor. Close it first or choose another file; nothing was "
        "imported.";
    QTest::newRow("New, folder") << "actionNew" << "sub" << strFolder;
    QTest::newRow("Save As, folder") << "actionSave_As" << "sub" << strFolder;
    QTest::newRow("Save As Header, folder") << "actionSave_As_Header" << "fold" << strFolder;
    QTest::newRow("New from Header, folder") << "actionNew_from_Header" << "sub" << strFolder;
    QTest::newRow("New, open file") << "actionNew" << "b" << strOpen;
    QTest::newRow("Save As, open file") << "actionSave_As" << "b" << strOpen;
    QTest::newRow("New from Header, open file") << "actionNew_from_Header" << "b" << strOpenImport;
}

/// A name that cannot be written is refused as soon as it is given, with
/// its reason, and before the question whether to replace what is there:
/// a folder, or a file open in the editor. Nothing more is asked or written.
void cMainWidgetTest::folderOrOpenFileIsRefusedBeforeAnyQuestion()
{
    QFETCH(QString, action);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    const QString strA = CopyWindowFixture("point.description");
    const QString strB = CopyFixture("empty_4_1.description", "b.description");
    // Folders named like files, so that completing "sub" or "fold" leads to a folder.
    QVERIFY(QDir(m_pDir->path()).mkpath("sub.description"));
    QVERIFY(QDir(m_pDir->path()).mkpath("fold.h"));
    const QString strHeader = WriteHeader("hdr.h", "struct tHdr { int a; };\n");
    Open({strA, strB});
    // The first file is selected, so a Save As would act on it.
    Select(Model()->IndexOfItem(FileItem(0)));
    const QByteArray baB = ReadFile(strB);
    // The folder's entries before the action. The comparison at the end proves nothing was created
    // or removed.
    const QStringList lstFiles = QDir(m_pDir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    Action("actionClear_console")->trigger();

    if (action == "actionNew_from_Header")
    {
        // The header and then the empty answer that ends the list of headers.
        m_pPrompt->lstAnswers << strHeader << QString();
    }
    m_pPrompt->lstAnswers << m_pDir->filePath(typed);
    Action(qPrintable(action))->trigger();

    QCOMPARE(m_pPrompt->nUnanswered, 0);
    // No call was a question, so the refusal came before any question about replacing.
    for (const cScriptedPrompt::Call& oCall : qAsConst(m_pPrompt->lstCalls))
    {
        QVERIFY2(oCall.strKind != "question", qPrintable(oCall.strText));
    }
    // The name completed the way the action completes it: ".h" for Save As Header, ".description"
    // otherwise. For example, "fold" becomes fold.h, which is a folder.
    const QString strCompleted = m_pDir->filePath(typed + (action == "actionSave_As_Header" ? ".h" : ".description"));
    QVERIFY2(ConsoleText().contains(refusal.arg(strCompleted)), qPrintable(ConsoleText()));
    // No message from the header writer appears. Its errors start with this word, as saveAsHeader
    // shows, so the writer never ran.
    QVERIFY2(!ConsoleText().contains("velkan"), qPrintable(ConsoleText()));
    QCOMPARE(ReadFile(strB), baB);
    // The open file b keeps its contents, the folder keeps its entries, both files stay open, and
    // a keeps its path.
    QCOMPARE(QDir(m_pDir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), lstFiles);
    QCOMPARE(Model()->GetRootItem()->ChildCount(), 2);
    QCOMPARE(FileItem(0)->GetFilePath().toString(), strA.toStdString());
}

// ---------------------------------------------------------------------------
// Header commands

void cMainWidgetTest::newFromHeaderCancelled()
{
    const QString strFile = CopyFixture("sorted_4_1.description", "a.description");
    Open({strFile});
    // Clearing and then selecting the file row makes the header dialog start in that file's
    // folder.
    Select(QModelIndex());
    Select(FindRow(cQuessaTreeItem::ItemFile));

    // two headers, then cancel; then the description dialog is cancelled
    m_pPrompt->lstAnswers << m_pDir->filePath("inc/first.h") << "/other/second.h" << QString() << QString();
    Action("actionNew_from_Header")->trigger();

    QCOMPARE(m_pPrompt->lstCalls.size(), 4);
    // Calls 0 to 2 are header dialogs, and call 3 is the description's save dialog.
    QCOMPARE(m_pPrompt->lstCalls[0].strTitle, QString("Open header file(s) (Cancel to quit)"));
    QCOMPARE(m_pPrompt->lstCalls[0].strText, m_pDir->path()); // the current file's folder
    QCOMPARE(m_pPrompt->lstCalls[0].strFilter, QString("Header (*.h)"));
    QCOMPARE(m_pPrompt->lstCalls[3].strKind, QString("save"));
    QCOMPARE(m_pPrompt->lstCalls[3].strTitle, QString("Save description file"));
    // The suggested description is named after the first header, with ".description".
    QCOMPARE(m_pPrompt->lstCalls[3].strText, m_pDir->filePath("inc/first.description"));
    QCOMPARE(Model()->GetRootItem()->ChildCount(), 1);
    // A cancelled import writes no settings file in the working directory.
    QVERIFY(!QFile::exists("quessa.settings"));
}

void cMainWidgetTest::newFromHeaderAsksForTools()
{
    const QString strHeader = m_pDir->filePath("point.h");
    {
        QFile oHeader(strHeader);
        QVERIFY(oHeader.open(QIODevice::WriteOnly));
        oHeader.write("struct tPoint { int x; int y; };\n");
    }

    {
        // a CastXML setting that names no file makes the dialog appear
        QFile oSettings("quessa.settings");
        QVERIFY(oSettings.open(QIODevice::WriteOnly));
        oSettings.write("{ \"castxml\": { \"executable\": \"/no/such/castxml\" } }\n");
    }

    // Without a CastXML location nothing is created.
    m_pPrompt->lstAnswers << strHeader << QString() << m_pDir->filePath("point") << QString() << QString();
    Action("actionNew_from_Header")->trigger();
    QCOMPARE(m_pPrompt->lstCalls.last().strTitle, QString("Executable of castxml"));
    // Headed with the description being imported.
    const QString strDescription = m_pDir->filePath("point.description");
    // The error is headed with the description path completed from the answer.
    QVERIFY(ConsoleText().endsWith(strDescription + ":\nError: No location for castxml specified"));
    // The settings file still holds the location it named before.
    QVERIFY(ReadFile("quessa.settings").contains("/no/such/castxml"));

    // A CastXML location is kept even when the compiler is not given.
    m_pPrompt->lstCalls.clear();
    // The same answers, but this time a CastXML location is given and no compiler.
    m_pPrompt->lstAnswers << strHeader << QString() << m_pDir->filePath("point") << QString()
                          << "/usr/bin/castxml" << QString();
    Action("actionNew_from_Header")->trigger();
    // The given location is saved in the settings even though the import stops for lack of a
    // compiler, and nothing is opened.
    QVERIFY(ReadFile("quessa.settings").contains("/usr/bin/castxml"));
    QVERIFY(ConsoleText().endsWith(strDescription + ":\nError: No location for the C++ compiler specified"));
    QCOMPARE(Model()->GetRootItem()->ChildCount(), 0);

    // With both, the compiler is asked for its settings and the import runs.
    m_pPrompt->lstCalls.clear();
    // CastXML is now in the settings, so the last answer goes to the compiler dialog.
    m_pPrompt->lstAnswers << strHeader << QString() << m_pDir->filePath("point") << QString()
                          << "/usr/bin/g++";
    Action("actionNew_from_Header")->trigger();
    QCOMPARE(m_pPrompt->nUnanswered, 0);
    // The console reports that the compiler's settings were asked for. The compiler is then saved
    // in the settings.
    QVERIFY(ConsoleText().contains("Info: Retrieve compiler information from /usr/bin/g++"));
    QVERIFY(ConsoleText().contains("Info: Choosen compiler is: \n"));
    QVERIFY(ReadFile("quessa.settings").contains("compiler"));
}

void cMainWidgetTest::newFromHeaderImports()
{
    const QString strHeader = m_pDir->filePath("point.h");
    {
        QFile oHeader(strHeader);
        QVERIFY(oHeader.open(QIODevice::WriteOnly));
        // The header includes a system header, so the import must find the compiler's include
        // paths.
        oHeader.write("#include <stdint.h>\nstruct tPoint { int32_t x; int32_t y; };\n");
    }

    // header, end of headers, description without extension, no include
    // folder, then the compiler (CastXML is found where it is installed)
    m_pPrompt->lstAnswers << strHeader << QString() << m_pDir->filePath("point") << QString() << "/usr/bin/g++";
    Action("actionNew_from_Header")->trigger();
    // Every answer was used, and none was left over.
    QCOMPARE(m_pPrompt->nUnanswered, 0);
    QCOMPARE(m_pPrompt->lstAnswers.size(), 0);

    const QString strDescription = m_pDir->filePath("point.description");
    // The import opens one description file. It is written at the completed path, selected and
    // modified, and holds the struct from the header.
    QVERIFY2(Model()->GetRootItem()->ChildCount() == 1, qPrintable(ConsoleText()));
    QCOMPARE(FileItem(0)->GetFilePath().toString(), strDescription.toStdString());
    QVERIFY(QFile::exists(strDescription));
    QCOMPARE(m_pWindow->windowTitle(), "Quessa - " + strDescription + "[*]");
    QVERIFY(m_pWindow->isWindowModified());
    QCOMPARE(Model()->GetItem(FindRow(cQuessaTreeItem::ItemStructType))->GetName(), std::string("tPoint"));
    // The compiler given is saved in the settings.
    QVERIFY(ReadFile("quessa.settings").contains("/usr/bin/g++"));

    // the settings are complete now: the next import asks for no tool
    m_pPrompt->lstCalls.clear();
    // With the tools saved in the settings, the import asks only for the header, the end of
    // headers, the description and the include folder: four calls.
    m_pPrompt->lstAnswers << strHeader << QString() << m_pDir->filePath("again.description") << QString();
    Action("actionNew_from_Header")->trigger();
    QCOMPARE(m_pPrompt->lstCalls.size(), 4);
    QCOMPARE(Model()->GetRootItem()->ChildCount(), 2);
}

void cMainWidgetTest::saveAsHeader()
{
    // the header writer takes valid descriptions only
    const QString strFile = m_pDir->filePath("a.description");
    // A plain copy of the window fixture. Its permissions are left as they are.
    QVERIFY(QFile::copy(WINDOW_DATA_DIR "/point.description", strFile));
    Open({strFile});

    // The answer has no extension. The header is expected as out.h.
    m_pPrompt->lstAnswers << m_pDir->filePath("out");
    Action("actionSave_As_Header")->trigger();
    QCOMPARE(m_pPrompt->lstCalls.size(), 1);
    QCOMPARE(m_pPrompt->lstCalls[0].strTitle, QString("Save"));
    // The dialog suggests the description's name with ".h" and filters for headers.
    QCOMPARE(m_pPrompt->lstCalls[0].strText, m_pDir->filePath("a.h"));
    QCOMPARE(m_pPrompt->lstCalls[0].strFilter, QString("Header (*.h)"));
    QVERIFY2(ConsoleText().endsWith("Info: Header file '" + m_pDir->filePath("out.h") + "' was successfully written."),
             qPrintable(ConsoleText()));
    QVERIFY(ReadFile(m_pDir->filePath("out.h")).contains("tPoint"));

    // A read-only header is overwritten once the question is answered Yes.
    const QString strLocked = m_pDir->filePath("locked.h");
    {
        QFile oLocked(strLocked);
        QVERIFY(oLocked.open(QIODevice::WriteOnly));
        oLocked.write("locked");
    }
    QVERIFY(QFile::setPermissions(strLocked, QFile::ReadOwner));
    m_pPrompt->lstCalls.clear();
    // The locked header's path, then Yes to the read-only question.
    m_pPrompt->lstAnswers << strLocked << int(QMessageBox::Yes);
    Action("actionSave_As_Header")->trigger();
    // The save dialog, then the read-only question. The locked file is overwritten with the
    // header.
    QCOMPARE(m_pPrompt->lstCalls.size(), 2);
    QCOMPARE(m_pPrompt->lstCalls[1].strText, QString("The file is read-only. Do you want to overwrite it?"));
    QVERIFY(ReadFile(strLocked).contains("tPoint"));

    // The header is made from the file on disk: without it, nothing is written.
    QVERIFY(QFile::remove(strFile));
    m_pPrompt->lstAnswers << m_pDir->filePath("gone.h");
    Action("actionSave_As_Header")->trigger();
    QVERIFY(ConsoleText().contains("Error: Header file '" + m_pDir->filePath("gone.h") + "' cannot be written.\n"
                                   "velkan: error: cannot read '" + strFile + "'"));
    QVERIFY(!QFile::exists(m_pDir->filePath("gone.h")));

    // A cancelled dialog writes nothing.
    const QString strBefore = ConsoleText();
    Action("actionSave_As_Header")->trigger();
    QCOMPARE(ConsoleText(), strBefore);
}

// QTEST_MAIN supplies main, which creates the application and runs the slots. The moc output is
// included because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(cMainWidgetTest)
#include "main_widget_test.moc"

// ---------------------------------------------------------------------------
// What the user typed

void cMainWidgetTest::readOnlyHeaderAsksForAnotherHeader_data()
{
    QTest::addColumn<QString>("other");    // typed into the second dialog
    QTest::addColumn<QString>("written");  // the header that is written then
    // "after_ro" is typed without an extension, and the header is written as after_ro.h.
    QTest::newRow("completed") << "after_ro" << "after_ro.h";
    // lib.description is there: a header never takes a description's name.
    QTest::newRow("name of a description") << "lib" << "lib.h";
}

/// No to the read-only question asks for another name as Save As Header
/// asked for the first one: its own dialog, filter and extension.
void cMainWidgetTest::readOnlyHeaderAsksForAnotherHeader()
{
    QFETCH(QString, other);
    QFETCH(QString, written);
    const QString strFile = CopyWindowFixture("point.description");
    Open({strFile});
    // The existing header is made read-only, and a description file named lib.description is
    // placed next to it.
    const QString strLocked = WriteHeader("ro.h", "locked");
    QVERIFY(QFile::setPermissions(strLocked, QFile::ReadOwner));
    const QString strLib = WriteHeader("lib.description", "the user's description");

    // "ro" is completed to ro.h, which is there: replace it, but not as it is read-only
    m_pPrompt->lstAnswers << m_pDir->filePath("ro") << int(QMessageBox::Yes) << int(QMessageBox::No)
                          << m_pDir->filePath(other);
    Action("actionSave_As_Header")->trigger();

    QCOMPARE(m_pPrompt->nUnanswered, 0);
    // Calls: save dialog, replace question, read-only question, then a second save dialog with the
    // header filter.
    QCOMPARE(m_pPrompt->lstCalls.size(), 4);
    QCOMPARE(m_pPrompt->lstCalls[2].strText, QString("The file is read-only. Do you want to overwrite it?"));
    QCOMPARE(m_pPrompt->lstCalls[3].strKind, QString("save"));
    QCOMPARE(m_pPrompt->lstCalls[3].strTitle, QString("Save"));
    QCOMPARE(m_pPrompt->lstCalls[3].strFilter, QString("Header (*.h)"));
    // The read-only header and the description keep their contents, and no description named after
    // the typed name is created.
    QCOMPARE(ReadFile(strLocked), QByteArray("locked"));
    QCOMPARE(ReadFile(strLib), QByteArray("the user's description"));
    QVERIFY(!QFile::exists(m_pDir->filePath("after_ro.description")));
    // The header is written under the completed ".h" name and reported on the console.
    QVERIFY(ReadFile(m_pDir->filePath(written)).contains("tPoint"));
    QVERIFY2(ConsoleText().endsWith("Header file '" + m_pDir->filePath(written) + "' was successfully written."),
             qPrintable(ConsoleText()));
}

void cMainWidgetTest::newFromHeaderAsksBeforeReplacingAReadOnlyDescription_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer");  // to the read-only question
    QTest::addColumn<bool>("imported");
    // "rod" is completed to rod.description, which exists, so the replace question comes first and
    // the read-only question second.
    QTest::newRow("completed, yes") << "rod" << int(QMessageBox::Yes) << true;
    QTest::newRow("completed, no") << "rod" << int(QMessageBox::No) << false;
    // A name typed in full gets no replace question from the window, so the read-only question is
    // the first one it asks.
    QTest::newRow("typed in full, cancel") << "rod.description" << int(QMessageBox::Cancel) << false;
}

/// A read-only description is replaced by an import only after the
/// read-only question, which comes after the question whether to replace
/// it; No or Cancel there writes nothing and asks nothing more.
void cMainWidgetTest::newFromHeaderAsksBeforeReplacingAReadOnlyDescription()
{
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(bool, imported);
    // The description to be replaced is made read-only below, and its bytes are kept to compare
    // later.
    const QString strDescription = CopyFixture("empty_4_1.description", "rod.description");
    const QByteArray baBefore = ReadFile(strDescription);
    QVERIFY(QFile::setPermissions(strDescription, QFile::ReadOwner));
    const bool bCompleted = !typed.contains('.');

    // Header, end of headers, then the description's name.
    m_pPrompt->lstAnswers << WriteHeader("rod.h", "struct tRod { int length; };\n") << QString()
                          << m_pDir->filePath(typed);
    if (bCompleted)
    {
        // Yes to replacing the existing file, for completed names only.
        m_pPrompt->lstAnswers << int(QMessageBox::Yes);  // replace it
    }
    m_pPrompt->lstAnswers << answer;
    // An import that goes ahead asks for the include folder (left empty) and the compiler.
    if (imported)
    {
        m_pPrompt->lstAnswers << QString() << "/usr/bin/g++";
    }
    Action("actionNew_from_Header")->trigger();

    QCOMPARE(m_pPrompt->nUnanswered, 0);
    // The call index of the read-only question: the header dialog (0), the end of headers (1) and
    // the save dialog (2) come first, plus the replace question (3) for a completed name.
    const int nReadOnly = bCompleted ? 4 : 3;
    QCOMPARE(m_pPrompt->lstCalls[nReadOnly].strKind, QString("question"));
    QCOMPARE(m_pPrompt->lstCalls[nReadOnly].strTitle, QString("Quessa"));
    QCOMPARE(m_pPrompt->lstCalls[nReadOnly].strText, QString("The file is read-only. Do you want to overwrite it?"));
    if (imported)
    {
        QVERIFY2(ReadFile(strDescription).contains("tRod"), qPrintable(ConsoleText()));
        QCOMPARE(Model()->GetRootItem()->ChildCount(), 1);
        return;
    }
    // After No or Cancel nothing more is asked.
    QCOMPARE(m_pPrompt->lstCalls.size(), nReadOnly + 1);
    QCOMPARE(ReadFile(strDescription), baBefore);
    // The file keeps its contents and stays without the owner's write right, and no file is
    // opened.
    QCOMPARE(QFile::permissions(strDescription) & QFile::WriteOwner, QFileDevice::Permissions());
    QCOMPARE(Model()->GetRootItem()->ChildCount(), 0);
}

void cMainWidgetTest::editInProgressIsCommittedFirst_data()
{
    QTest::addColumn<QString>("command");  // an action's name, or "close button"
    // Every file command and the window's close button, each of which must commit the open edit
    // first.
    for (const char* strCommand :
         {"actionSave", "actionSave_As", "actionSave_All", "actionSave_As_Header", "actionClose", "actionClose_All",
          "actionLoad", "actionNew", "actionNew_from_Header", "actionQuit", "close button"})
    {
        QTest::newRow(strCommand) << strCommand;
    }
}

void cMainWidgetTest::editInProgressIsCommittedFirst()
{
    QFETCH(QString, command);
    const QString strFile = OpenSample();
    FileItem(0)->SetModified(true);  // Save is enabled only for a modified file
    // Types "hello" into the Description of element "speed" of "tMotion" and leaves the editor
    // open.
    QVERIFY(TypeIntoRow(Node({"struct_types", "tMotion", "speed"}), "Description", "hello") != nullptr);

    // Every dialog is cancelled, every question answered with Cancel: the
    // file stays open, and the model holds what was typed.
    if (command == "close button")
    {
        // The close button has no answer queued, and close() returns false when the window stays.
        QVERIFY(!m_pWindow->close());
    }
    else
    {
        // The action's name as a C string, to find it by object name.
        Action(command.toUtf8().constData())->trigger();
    }
    QCOMPARE(Model()->GetRootItem()->ChildCount(), 1);
    const auto pElement = FileItem(0)->GetStructType("tMotion")->getElements().get("speed");
    // Whatever the command did, the model holds the typed text.
    QCOMPARE(pElement->getDescription(), std::string("hello"));
    if (command == "actionSave" || command == "actionSave_All")
    {
        // Save and Save All also write it to the file.
        QVERIFY(ReadFile(strFile).contains("description=\"hello\""));
    }
}

void cMainWidgetTest::ctrlSSavesTheEditInProgress()
{
    const QString strFile = OpenSample();
    FileItem(0)->SetModified(true);
    QWidget* pEditor = TypeIntoRow(Node({"struct_types", "tMotion", "speed"}), "Description", "hello");
    QVERIFY(pEditor != nullptr);
    // Ctrl+S pressed inside the open editor reaches the window's Save.
    QTest::keyClick(pEditor, Qt::Key_S, Qt::ControlModifier);
    // The typed text is committed and written, the file is no longer modified, and nothing is
    // asked.
    QVERIFY(ReadFile(strFile).contains("description=\"hello\""));
    QVERIFY(!FileItem(0)->IsModified());
    QVERIFY(!m_pWindow->isWindowModified());
    QCOMPARE(m_pPrompt->lstCalls.size(), 0);
}

void cMainWidgetTest::ctrlQAsksForTheEditInProgress()
{
    const QString strFile = OpenSample();
    const QByteArray strBefore = ReadFile(strFile);
    // The file is unmodified before typing, so only the committed edit can make Quit ask.
    QVERIFY(!FileItem(0)->IsModified());
    QWidget* pEditor = TypeIntoRow(Node({"struct_types", "tMotion", "speed"}), "Description", "hello");
    QVERIFY(pEditor != nullptr);

    m_pPrompt->lstAnswers << int(QMessageBox::Cancel);
    // Ctrl+Q in the editor commits the edit first. The file is then modified, so Quit asks whether
    // to save.
    QTest::keyClick(pEditor, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(m_pPrompt->lstCalls.size(), 1);
    QCOMPARE(m_pPrompt->lstCalls[0].strText, QString("Do you want to save your changes?"));
    // Cancel keeps the window, leaves the file and window modified, and writes nothing.
    QVERIFY(m_pWindow->isVisible());
    QVERIFY(FileItem(0)->IsModified());
    QVERIFY(m_pWindow->isWindowModified());
    QCOMPARE(ReadFile(strFile), strBefore);
}

void cMainWidgetTest::typedValuesReachTheFile()
{
    const QString strFile = OpenSample();
    struct Typed
    {
        QStringList path;
        const char* row;
        const char* text;
    };
    // Each entry gives a node's path, a row and the text typed into it. Limits, a default from a
    // list, a boolean default and a long scale are covered.
    const Typed aTyped[] = {
        {{"data_types", "tFloat64"}, "Maximum", "3.14159265358979"},
        {{"data_types", "tFloat32"}, "Minimum", "-0.1"},
        {{"struct_types", "tMotion", "timestamp"}, "Maximum", "4294967295"},
        {{"struct_types", "tMotion", "gear"}, "Default value", "reverse"},
        {{"struct_types", "tDoors", "child_lock"}, "Default value", "true"},
        {{"struct_types", "tMotion", "speed"}, "Scale", "0.000277777777777778"},
    };
    for (const Typed& oTyped : aTyped)
    {
        QWidget* pEditor = TypeIntoRow(Node(oTyped.path), oTyped.row, oTyped.text);
        QVERIFY2(pEditor != nullptr, oTyped.row);
        // Return commits the text.
        QTest::keyClick(pEditor, Qt::Key_Return);
        // The check waits until the table's current cell no longer has an editor, so the commit
        // has finished before the next row.
        QTRY_VERIFY(m_pWindow->findChild<QTableView*>("attributeTableView")->indexWidget(
                        m_pWindow->findChild<QTableView*>("attributeTableView")->currentIndex()) == nullptr);
    }
    // No refusal was reported for any of the typed texts.
    QCOMPARE(ConsoleText().count("Can not modify"), 0);
    Action("actionSave")->trigger();
    const QByteArray strSaved = ReadFile(strFile);
    // The line of the named entry holds the attribute as typed.
    const QList<QPair<QByteArray, QByteArray>> lstWritten = {
        {"datatype name=\"tFloat64\"", "max=\"3.14159265358979\""},
        {"datatype name=\"tFloat32\"", "min=\"-0.1\""},
        {"element name=\"timestamp\"", "max=\"4294967295\""},
        {"element name=\"gear\"", "default=\"reverse\""},
        {"element name=\"child_lock\"", "default=\"true\""},
        {"element name=\"speed\"", "scale=\"0.000277777777777778\""},
    };
    for (const auto& oWritten : lstWritten)
    {
        // Finds the line of the named entry and cuts it up to the next newline. The attribute must
        // appear on that line.
        const int nStart = strSaved.indexOf(oWritten.first);
        QVERIFY2(nStart >= 0, oWritten.first.constData());
        const QByteArray strLine = strSaved.mid(nStart, strSaved.indexOf('\n', nStart) - nStart);
        QVERIFY2(strLine.contains(oWritten.second), strLine.constData());
    }
}

void cMainWidgetTest::leavingWithARefusedTextSaysSo()
{
    const QString strFile = OpenSample();
    QTableView* pTable = m_pWindow->findChild<QTableView*>("attributeTableView");
    QTreeView* pTree = m_pWindow->findChild<QTreeView*>("treeView");
    Action("actionClear_console")->trigger();

    // A name the enumeration does not have: clicking elsewhere leaves the
    // editor open with the text, the default stays, and the console says
    // what was not taken.
    QWidget* pEditor = TypeIntoRow(Node({"struct_types", "tMotion", "gear"}), "Default value", "revers");
    QVERIFY(pEditor != nullptr);
    // The focus leaves for the tree, but the editor stays open with its text.
    pTree->setFocus();
    QCOMPARE(pTable->indexWidget(pTable->currentIndex()), pEditor);
    // The refusal names the row, the text and the values the list offers, under the file's path.
    QCOMPARE(ConsoleText(), s_strSeparator + "\n" + strFile +
                                ":\nError: Can not modify 'Default value': 'revers' is not one of park, reverse, "
                                "neutral, drive");
    const auto pElement = FileItem(0)->GetStructType("tMotion")->getElements().get("gear");
    // The element keeps its default, and the file stays unmodified.
    QCOMPARE(pElement->getDefault(), std::string("park"));
    QVERIFY(!FileItem(0)->IsModified());
}

void cMainWidgetTest::saveIsOfferedWhileACellIsEdited()
{
    const QString strFile = OpenSample();
    const QByteArray strBefore = ReadFile(strFile);
    QAction* pSave = Action("actionSave");
    QTableView* pTable = m_pWindow->findChild<QTableView*>("attributeTableView");
    cQuessaTreeItem* pSpeed = Node({"struct_types", "tMotion", "speed"});
    Select(Model()->IndexOfItem(pSpeed));
    // The file is unmodified, so Save starts disabled.
    QVERIFY(!pSave->isEnabled());

    // An editor with the focus offers Save; one closed without a change
    // gives Save back its state.
    QWidget* pEditor = OpenRow(pSpeed, "Description");
    QVERIFY(pEditor != nullptr);
    QVERIFY(pSave->isEnabled());
    // Escape closes the editor without a change, and Save goes back to disabled.
    QTest::keyClick(pEditor, Qt::Key_Escape);
    QTRY_VERIFY(pTable->indexWidget(pTable->currentIndex()) == nullptr);
    QVERIFY(!pSave->isEnabled());

    // Ctrl+S in an editor in which nothing was typed saves nothing.
    pEditor = OpenRow(pSpeed, "Comment");
    QVERIFY(pEditor != nullptr);
    Action("actionClear_console")->trigger();
    // Ctrl+S with nothing typed writes nothing, reports nothing, and leaves Save disabled.
    QTest::keyClick(pEditor, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(ReadFile(strFile), strBefore);
    QCOMPARE(ConsoleText(), QString());
    QVERIFY(!FileItem(0)->IsModified());
    QVERIFY(!pSave->isEnabled());

    // The File menu opened while typing keeps the edit open and Save offered.
    pEditor = TypeIntoRow(pSpeed, "Description", "hello");
    QVERIFY(pEditor != nullptr);
    QMenu* pFileMenu = m_pWindow->findChild<QMenu*>("menuFile");
    // The File menu pops up at the window's top-left corner. The check waits until it is shown.
    pFileMenu->popup(m_pWindow->mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(pFileMenu));
    QVERIFY(pSave->isEnabled());
    // The editor stays open while the menu is shown, and Save stays enabled.
    QCOMPARE(pTable->indexWidget(pTable->currentIndex()), pEditor);
    pFileMenu->hide();

    // Ctrl+S in an unmodified file saves what was typed.
    QTest::keyClick(pEditor, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(ReadFile(strFile).contains("description=\"hello\""));
    QVERIFY(!FileItem(0)->IsModified());
    QVERIFY(!m_pWindow->isWindowModified());
    QVERIFY(!pSave->isEnabled());
    QCOMPARE(m_pPrompt->lstCalls.size(), 0);
}

void cMainWidgetTest::leavingAListWithoutAChoiceKeepsTheValue()
{
    // Two copies of a file with values that the rows' lists do not offer:
    // the cells of the first are opened and left, the second is not touched.
    const QString strEdited = CopyWindowFixture("unlisted.description");
    const QString strUntouched = m_pDir->filePath("untouched.description");
    // The second copy is never touched, so its bytes show what an unchanged save must produce.
    QVERIFY(QFile::copy(strEdited, strUntouched));
    Open({strEdited, strUntouched});
    m_pWindow->show();
    m_pWindow->activateWindow();
    // The window must be active for the focus changes that close the editors.
    QVERIFY(QTest::qWaitForWindowActive(m_pWindow.get()));
    QVERIFY(!FileItem(0)->IsModified());

    const QList<QPair<QStringList, QString>> lstCells = {
        {{"struct_types", "tRecord", "ghost"}, "Type"},        // a type the file does not declare
        {{"struct_types", "tRecord", "ghost"}, "Unit"},        // a unit the file does not declare
        {{"struct_types", "tRecord", "odd"}, "Alignment"},     // no power of two
        {{"struct_types", "tRecord", "items"}, "Array size"},  // names no element
        {{"struct_types", "tRecord"}, "Alignment"},
        {{"data_types", "tSpeed"}, "Unit"},
    };
    for (const auto& oCell : lstCells)
    {
        const QString strCell = oCell.first.join('/') + " " + oCell.second;
        cQuessaTreeItem* pItem = Node(oCell.first);
        QVERIFY2(pItem != nullptr, qPrintable(strCell));
        const cQuessaAttribute* pRow = pItem->GetAttributeModel()->GetRootAttribute()->FindChild(oCell.second);
        // The text the row shows before its editor opens.
        const QString strShown = pRow->GetValue(0).toString();
        auto* pComboBox = qobject_cast<QComboBox*>(OpenRow(pItem, oCell.second));
        QVERIFY2(pComboBox != nullptr, qPrintable(strCell));
        // The combo box selects nothing, because the file's value is not among its entries.
        QCOMPARE(pComboBox->currentIndex(), -1);
        LeaveCell();
        // The editor closes once the focus has left, possibly asynchronously, so the check waits
        // for it.
        QTRY_VERIFY(m_pWindow->findChild<QTableView*>("attributeTableView")->indexWidget(
                        pItem->GetAttributeModel()->index(pRow->Row(), 0)) == nullptr);
        // Leaving without a choice keeps the shown value and leaves the file unmodified.
        QCOMPARE(pRow->GetValue(0).toString(), strShown);
        QVERIFY2(!FileItem(0)->IsModified(), qPrintable(strCell));
    }
    // A file action commits an open editor the same way.
    QVERIFY(OpenRow(Node({"struct_types", "tRecord", "ghost"}), "Type") != nullptr);
    // Save All commits the open editor and writes the file. It must come out byte for byte equal
    // to the untouched copy.
    Action("actionSave_All")->trigger();
    QCOMPARE(ReadFile(strEdited), ReadFile(strUntouched));

    // A real choice is still written.
    auto* pComboBox = qobject_cast<QComboBox*>(OpenRow(Node({"struct_types", "tRecord", "ghost"}), "Type"));
    QVERIFY(pComboBox != nullptr);
    // A real choice from the list is applied when the cell is left, possibly after the focus
    // change has been handled, hence the waiting check.
    pComboBox->setCurrentIndex(pComboBox->findText("tUInt8"));
    LeaveCell();
    QTRY_VERIFY(FileItem(0)->IsModified());
    QCOMPARE(FileItem(0)->GetStructType("tRecord")->getElements().get("ghost")->getTypeName(),
             std::string("tUInt8"));
}

void cMainWidgetTest::openingAndLeavingACellChangesNothing()
{
    const QString strFile = OpenSample();
    const QByteArray strBefore = ReadFile(strFile);
    QTableView* pTable = m_pWindow->findChild<QTableView*>("attributeTableView");

    // One cell of each kind of editor, and rows whose setter would change
    // the model when given the text they show.
    const QList<QPair<QStringList, QString>> lstCells = {
        {{}, "Author"},
        {{}, "Language version"},
        {{"data_types", "tFloat64"}, "Maximum"},
        {{"data_types", "tUInt32"}, "Size (in bits)"},
        {{"data_types", "tUInt32"}, "Unit"},
        {{"struct_types", "tMotion"}, "Alignment"},
        {{"struct_types", "tMotion", "speed"}, "Description"},
        {{"struct_types", "tMotion", "speed"}, "Type"},
        {{"struct_types", "tMotion", "speed"}, "Dynamic array size"},
        {{"struct_types", "tMotion", "speed"}, "Byte position"},
        {{"struct_types", "tMotion", "speed"}, "Bit position"},
        {{"struct_types", "tMotion", "speed"}, "Scale"},
        {{"struct_types", "tMotion", "gear"}, "Default value"},
    };
    for (const auto& oCell : lstCells)
    {
        const QString strCell = oCell.first.join('/') + " " + oCell.second;
        cQuessaTreeItem* pItem = Node(oCell.first);
        // Each cell's editor opens and is left at once.
        QVERIFY2(OpenRow(pItem, oCell.second) != nullptr, qPrintable(strCell));
        LeaveCell();
        // The check waits until the editor has closed, then requires that the file, the window and
        // Save all show no change.
        QTRY_VERIFY(pTable->indexWidget(pTable->currentIndex()) == nullptr);
        QVERIFY2(!FileItem(0)->IsModified(), qPrintable(strCell));
        QVERIFY2(!m_pWindow->isWindowModified(), qPrintable(strCell));
        QVERIFY2(!Action("actionSave")->isEnabled(), qPrintable(strCell));
    }

    // Quit with a cell merely opened asks nothing and leaves the file as it was.
    QWidget* pEditor = OpenRow(Node({"struct_types", "tMotion", "speed"}), "Byte position");
    QVERIFY(pEditor != nullptr);
    // Ctrl+Q with the editor merely opened asks nothing, hides the window and leaves the file as
    // it was.
    QTest::keyClick(pEditor, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(m_pPrompt->lstCalls.size(), 0);
    QVERIFY(!m_pWindow->isVisible());
    QCOMPARE(ReadFile(strFile), strBefore);
}
