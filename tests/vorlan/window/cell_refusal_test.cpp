#include "cell_refusal_test.h"

#include "scripted_prompt.h"
#include "../default_locale.h"

#include <application.h>
#include <assignment_widget.h>
#include <main_window.h>
#include <signal_tree_model.h>

#include <ddl/mapping/map_configuration.h>

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

const QString data_dir = TEST_DATA_DIR;
const QString rich_description = data_dir + "/mapping/rich.description";
const QString rich_mapping = data_dir + "/mapping/rich.map";

QByteArray ReadAll(const QString& strPath)
{
    QFile oFile(strPath);
    return oFile.open(QIODevice::ReadOnly) ? oFile.readAll() : QByteArray();
}

/// Notes with every box whether the window it was asked for was on screen.
class cWatchingPrompt : public cScriptedPrompt {
public:
    QList<bool> lstWindowShown;

    void Critical(QWidget* pParent, const QString& strTitle, const QString& strText) override
    {
        lstWindowShown.append(pParent != nullptr && pParent->window()->isVisible());
        cScriptedPrompt::Critical(pParent, strTitle, strText);
    }
};

/// The sample mapping opened from a folder of its own, in a shown and
/// active window whose every question is answered by the test.
struct Window {
    QTemporaryDir oDir;
    QString strPath;
    QByteArray aFile;
    cWatchingPrompt oPrompt;
    cMainWindow oWindow;

    Window() : strPath(oDir.filePath("rich.map"))
    {
        QFile::copy(rich_mapping, strPath);
        QFile::copy(rich_description, oDir.filePath("rich.description"));
        aFile = ReadAll(strPath);
        oWindow.SetPrompt(&oPrompt);
        oPrompt.lstFiles.enqueue(strPath);
        oWindow.Form().actionOpen->trigger();
        oPrompt.lstAsked.clear();
        oWindow.show();
        oWindow.activateWindow();
    }
    ~Window()
    {
        // Hidden while whole: an editor left open goes with its window.
        oWindow.hide();
        oWindow.SetPrompt(nullptr);
    }
    const Ui_MainWindow& Ui() const { return oWindow.Form(); }
    cApplication* App() const { return oWindow.GetApplication(); }
    QTreeView* Table() const { return oWindow.GetAssignmentWidget()->Form().listViewDetailedTarget; }

    /// The assignment table with the row of the element of Out (fixed: the
    /// constant 42; counter: trigger_counter(5)), and its Constant cell.
    QModelIndex ConstantCell(const QString& strElement = "fixed") const
    {
        const QString strPath = "Out." + strElement;
        Ui().treeViewTarget->selectionModel()->select(App()->GetTargetModel()->GetItem(strPath)->index(),
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
        const QAbstractItemModel* pTable = Table()->model();
        for (int nRow = 0; nRow < pTable->rowCount(); ++nRow) {
            if (pTable->index(nRow, 3).data().toString() == strPath) {
                return pTable->index(nRow, 2);
            }
        }
        return QModelIndex();
    }
    /// The constant of the element of Out in the mapping (of a trigger
    /// counter: its modulo), "<none>" without an assignment.
    QString Constant(const QString& strElement = "fixed") const
    {
        for (const auto& oAssignment : App()->GetMappingConfiguration().getTarget("Out")->getAssignmentList()) {
            if (QString::fromStdString(oAssignment.getTo()) == strElement) {
                return QString::fromStdString(oAssignment.getFunction() == "trigger_counter" ? oAssignment.getModulo()
                                                                                           : oAssignment.getConstant());
            }
        }
        return "<none>";
    }
    QModelIndex SourceRow(const QString& strName) const
    {
        return App()->GetSourceModel()->GetItem(strName)->index();
    }

    /// Opens the cell's editor as a double-click does and types the text
    /// in place of what it shows; null when no line edit took the focus.
    QLineEdit* Type(QAbstractItemView* pView, const QModelIndex& oCell, const QString& strText)
    {
        pView->scrollTo(oCell);
        pView->setFocus(Qt::MouseFocusReason);
        pView->setCurrentIndex(oCell);
        pView->edit(oCell);
        auto* pEditor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (pEditor == nullptr || !pView->viewport()->isAncestorOf(pEditor)) {
            return nullptr;
        }
        pEditor->selectAll();
        QTest::keyClick(pEditor, Qt::Key_Backspace);
        QTest::keyClicks(pEditor, strText);
        return pEditor;
    }

    /// Ends the edit as the row says: a key in the editor, a click on the
    /// source Aux, a file action, or the close event of the window's close
    /// button. False when a close event was accepted.
    bool End(const QString& strEnd, QLineEdit* pEditor)
    {
        if (strEnd == "enter") {
            QTest::keyClick(pEditor, Qt::Key_Return);
        } else if (strEnd == "tab") {
            QTest::keyClick(pEditor, Qt::Key_Tab);
        } else if (strEnd == "click") {
            QTreeView* pTree = Ui().treeViewSource;
            QTest::mouseClick(pTree->viewport(), Qt::LeftButton, Qt::NoModifier,
                              pTree->visualRect(SourceRow("Aux")).center());
        } else if (strEnd == "new") {
            Ui().actionNew->trigger();
        } else if (strEnd == "open") {
            Ui().actionOpen->trigger();
        } else if (strEnd == "save (menu)") {
            Ui().actionSave->trigger();
        } else if (strEnd == "save (toolbar)") {
            QTest::mouseClick(Ui().toolBar->widgetForAction(Ui().actionSave), Qt::LeftButton);
        } else if (strEnd == "save as") {
            oPrompt.lstFiles.enqueue(oDir.filePath("other.map"));
            Ui().actionSaveAs->trigger();
        } else if (strEnd == "exit") {
            Ui().actionExit->trigger();
        } else if (strEnd == "close") {
            QCloseEvent oClose;
            QApplication::sendEvent(&oWindow, &oClose);
            return !oClose.isAccepted();
        }
        return true;
    }

    /// Unsaved changes before the edit: a source Extra.
    void Change()
    {
        QVERIFY(App()->AddSource("Extra", "tVec"));
        QVERIFY(oWindow.IsModified());
    }
    /// Nothing reached the mapping or the disk, and the window stays.
    void CheckNothingChanged(const QString& strTitle, bool bChanged) const
    {
        QVERIFY(oWindow.isVisible());
        QCOMPARE(oWindow.IsModified(), bChanged);
        QCOMPARE(oWindow.windowTitle(), strTitle);
        QCOMPARE(oWindow.GetCurrentFile(), strPath);
        QCOMPARE(App()->GetSourceNames(),
                 bChanged ? (QStringList{"Car", "Aux", "Extra"}) : (QStringList{"Car", "Aux"}));
        QCOMPARE(App()->GetTargetNames(), (QStringList{"Out", "Pos"}));
        QCOMPARE(Constant(), QString("42"));
        QCOMPARE(ReadAll(strPath), aFile);
        QVERIFY(!QFile::exists(oDir.filePath("other.map")));
    }
};

const QStringList all_ends = {"enter",          "tab",     "click", "new",  "open", "save (menu)",
                              "save (toolbar)", "save as", "exit",  "close"};
/// The actions that would write the unsaved changes.
const QStringList save_ends = {"save (menu)", "save (toolbar)"};

} // namespace

void cCellRefusalTest::RefusedConstantKeepsItsEditor_data()
{
    QTest::addColumn<QString>("strLocale");
    QTest::addColumn<QString>("strText");
    QTest::addColumn<QString>("strEnd");
    QTest::addColumn<bool>("bChanged");  // with unsaved changes
    const struct {
        const char* strLocale;
        const char* strText;
    } aTexts[] = {
        {"C", "1e309"},     {"C", "1,0,0"},     {"C", "2,5"},
        {"en_US", "1e309"}, {"en_US", "12,34"}, {"en_US", "1,0,0"},
        {"de_DE", "1e309"}, {"de_DE", "1.5"},   {"de_DE", "1,0,0"},
    };
    for (const auto& oText : aTexts) {
        for (const char* strEnd : {"enter", "click"}) {
            QTest::newRow(qPrintable(QString("%1 '%2' %3").arg(oText.strLocale, oText.strText, strEnd)))
                << oText.strLocale << oText.strText << strEnd << false;
        }
    }
    // Every way an edit ends, with a number too large.
    for (const QString& strEnd : all_ends) {
        if (strEnd != "enter" && strEnd != "click") {
            QTest::newRow(qPrintable("en_US '1e309' " + strEnd)) << "en_US" << "1e309" << strEnd << false;
        }
    }
    for (const QString& strEnd : save_ends) {
        QTest::newRow(qPrintable("C '1e309' with changes " + strEnd)) << "C" << "1e309" << strEnd << true;
    }
}

/// The box names the field and the text while the window is on screen;
/// the editor stays open with the text and the focus; the mapping, its
/// modified mark and the file stay as they were, and the action that ended
/// the edit does nothing else. Escape then cancels the edit, and the next
/// click acts as usual.
void cCellRefusalTest::RefusedConstantKeepsItsEditor()
{
    QFETCH(QString, strLocale);
    QFETCH(QString, strText);
    QFETCH(QString, strEnd);
    QFETCH(bool, bChanged);
    const cDefaultLocale oLocale(strLocale);
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(&w.oWindow));
    if (bChanged) {
        w.Change();
    }
    const QString strTitle = w.oWindow.windowTitle();
    const QModelIndex oCell = w.ConstantCell();
    QVERIFY(oCell.isValid());
    QCOMPARE(oCell.data().toString(), QString("42"));
    const QPointer<QLineEdit> pEditor = w.Type(w.Table(), oCell, strText);
    QVERIFY(pEditor);
    QCOMPARE(pEditor->text(), strText);

    QVERIFY2(w.End(strEnd, pEditor), "the close event was accepted");
    QCoreApplication::sendPostedEvents();

    QCOMPARE(w.oPrompt.Kinds(), QStringList{"critical"});
    QCOMPARE(w.oPrompt.lstAsked[0].strTitle, QString("Assignment"));
    const QString strBox = w.oPrompt.lstAsked[0].strText;
    QVERIFY2(strBox.startsWith("Constant") && strBox.contains("'" + strText + "'"), qPrintable(strBox));
    QCOMPARE(w.oPrompt.lstWindowShown, QList<bool>{true});
    QVERIFY(pEditor && pEditor->isVisible());
    QCOMPARE(pEditor->text(), strText);
    QCOMPARE(QApplication::focusWidget(), pEditor.data());
    QCOMPARE(w.ConstantCell().data().toString(), QString("42"));
    w.CheckNothingChanged(strTitle, bChanged);
    // The click that met the refusal chose nothing.
    QVERIFY(!w.Ui().treeViewSource->selectionModel()->isSelected(w.SourceRow("Aux")));

    QTest::keyClick(pEditor, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents();
    QVERIFY(!pEditor || !pEditor->isVisible());
    QCOMPARE(w.ConstantCell().data().toString(), QString("42"));
    QCOMPARE(w.oPrompt.lstAsked.size(), 1);
    w.CheckNothingChanged(strTitle, bChanged);
    QTreeView* pTree = w.Ui().treeViewSource;
    QTest::mouseClick(pTree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      pTree->visualRect(w.SourceRow("Aux")).center());
    QVERIFY(pTree->selectionModel()->isSelected(w.SourceRow("Aux")));
}

void cCellRefusalTest::TakenConstantClosesItsEditor_data()
{
    QTest::addColumn<QString>("strLocale");
    QTest::addColumn<QString>("strText");
    QTest::addColumn<QString>("strEnd");
    QTest::addColumn<QString>("strConstant");  // in the mapping afterwards
    for (const char* strEnd : {"enter", "tab", "click"}) {
        QTest::newRow(qPrintable(QString("C '7' ") + strEnd)) << "C" << "7" << strEnd << "7";
        QTest::newRow(qPrintable(QString("de_DE '2,5' ") + strEnd)) << "de_DE" << "2,5" << strEnd << "2.5";
    }
}

/// A number ends the edit as the key or the click asks: the cell takes it
/// (after the question whether it replaces the old constant) and the
/// editor closes.
void cCellRefusalTest::TakenConstantClosesItsEditor()
{
    QFETCH(QString, strLocale);
    QFETCH(QString, strText);
    QFETCH(QString, strEnd);
    QFETCH(QString, strConstant);
    const cDefaultLocale oLocale(strLocale);
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(&w.oWindow));
    const QPointer<QLineEdit> pEditor = w.Type(w.Table(), w.ConstantCell(), strText);
    QVERIFY(pEditor);
    w.oPrompt.lstButtons.enqueue(QMessageBox::Yes);  // the new constant replaces the old one

    QVERIFY(w.End(strEnd, pEditor));
    QCoreApplication::sendPostedEvents();

    QCOMPARE(w.oPrompt.Kinds(), QStringList{"question"});
    QCOMPARE(w.oPrompt.lstAsked[0].strTitle, QString("Double Assignment"));
    QVERIFY(!pEditor || !pEditor->isVisible());
    QCOMPARE(w.Constant(), strConstant);
    QVERIFY(w.oWindow.IsModified());
}

void cCellRefusalTest::RefusedNameKeepsItsEditor_data()
{
    QTest::addColumn<bool>("bSource");
    QTest::addColumn<QString>("strSignal");
    QTest::addColumn<QString>("strText");
    QTest::addColumn<QString>("strEnd");
    QTest::addColumn<QString>("strReason");
    QTest::addColumn<bool>("bChanged");  // with unsaved changes
    const QString strEmpty = "'' is not a valid signal name";
    for (const QString& strEnd : all_ends) {
        QTest::newRow(qPrintable("source, emptied: " + strEnd)) << true << "Car" << "" << strEnd << strEmpty << false;
    }
    for (const QString& strEnd : save_ends) {
        QTest::newRow(qPrintable("source, emptied, with changes: " + strEnd))
            << true << "Car" << "" << strEnd << strEmpty << true;
    }
    QTest::newRow("target, emptied: close") << false << "Out" << "" << "close" << strEmpty << false;
    QTest::newRow("source, point: enter")
        << true << "Car" << "A.B" << "enter" << "'A.B' is not a valid signal name" << false;
    QTest::newRow("source, name taken: close")
        << true << "Car" << "Aux" << "close" << "A signal with the name 'Aux' already exists" << false;
}

/// The name's editor in the source or target tree: the reason is asked
/// while the window is on screen, the editor stays open with the text, the
/// close event is ignored and the action stops; Escape cancels.
void cCellRefusalTest::RefusedNameKeepsItsEditor()
{
    QFETCH(bool, bSource);
    QFETCH(QString, strSignal);
    QFETCH(QString, strText);
    QFETCH(QString, strEnd);
    QFETCH(QString, strReason);
    QFETCH(bool, bChanged);
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(&w.oWindow));
    if (bChanged) {
        w.Change();
    }
    const QString strTitle = w.oWindow.windowTitle();
    QTreeView* pTree = bSource ? w.Ui().treeViewSource : w.Ui().treeViewTarget;
    const QModelIndex oCell = bSource ? w.SourceRow(strSignal)
                                      : w.App()->GetTargetModel()->GetItem(strSignal)->index();
    const QPointer<QLineEdit> pEditor = w.Type(pTree, oCell, strText);
    QVERIFY(pEditor);
    QCOMPARE(pEditor->text(), strText);

    QVERIFY2(w.End(strEnd, pEditor), "the close event was accepted");
    // The reason follows once the action has ended.
    QCoreApplication::sendPostedEvents();

    QCOMPARE(w.oPrompt.Kinds(), QStringList{"critical"});
    QCOMPARE(w.oPrompt.lstAsked[0].strTitle, QString("Rename Signal"));
    QCOMPARE(w.oPrompt.lstAsked[0].strText, strReason);
    QCOMPARE(w.oPrompt.lstWindowShown, QList<bool>{true});
    QVERIFY(pEditor && pEditor->isVisible());
    QCOMPARE(pEditor->text(), strText);
    QCOMPARE(QApplication::focusWidget(), pEditor.data());
    w.CheckNothingChanged(strTitle, bChanged);
    if (bSource) {
        QVERIFY(!pTree->selectionModel()->isSelected(w.SourceRow("Aux")));
    }

    QTest::keyClick(pEditor, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents();
    QVERIFY(!pEditor || !pEditor->isVisible());
    QCOMPARE(w.oPrompt.lstAsked.size(), 1);
    w.CheckNothingChanged(strTitle, bChanged);
}

void cCellRefusalTest::TakenNameClosesItsEditor_data()
{
    QTest::addColumn<QString>("strEnd");
    QTest::newRow("enter") << "enter";
    QTest::newRow("tab") << "tab";
    QTest::newRow("click") << "click";
}

/// A name the mapping takes ends the edit as the key or the click asks.
void cCellRefusalTest::TakenNameClosesItsEditor()
{
    QFETCH(QString, strEnd);
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(&w.oWindow));
    const QPointer<QLineEdit> pEditor = w.Type(w.Ui().treeViewSource, w.SourceRow("Car"), "Vehicle");
    QVERIFY(pEditor);

    QVERIFY(w.End(strEnd, pEditor));
    QCoreApplication::sendPostedEvents();

    QVERIFY(w.oPrompt.lstAsked.isEmpty());
    QVERIFY(!pEditor || !pEditor->isVisible());
    QCOMPARE(w.App()->GetSourceNames(), (QStringList{"Vehicle", "Aux"}));
    QVERIFY(w.oWindow.IsModified());
}

void cCellRefusalTest::EmptiedConstantTakesTheAssignmentAway_data()
{
    QTest::addColumn<QString>("strElement");
    QTest::addColumn<QString>("strEnd");
    for (const char* strEnd : {"enter", "tab", "click", "save (menu)"}) {
        QTest::newRow(qPrintable(QString("constant, ") + strEnd)) << "fixed" << strEnd;
    }
    QTest::newRow("modulo, enter") << "counter" << "enter";
    QTest::newRow("modulo, click") << "counter" << "click";
}

/// Emptying the constant, the only cell of its row that holds anything,
/// takes the element's assignment away, as the row's "Clear" does: no box,
/// no question, the title marked, and a save writes the mapping without
/// it. A trigger counter's modulo is no constant: emptied, it is refused
/// and stays.
void cCellRefusalTest::EmptiedConstantTakesTheAssignmentAway()
{
    QFETCH(QString, strElement);
    QFETCH(QString, strEnd);
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(&w.oWindow));
    const QString strTitle = w.oWindow.windowTitle();
    const QPointer<QLineEdit> pEditor = w.Type(w.Table(), w.ConstantCell(strElement), QString());
    QVERIFY(pEditor);

    QVERIFY(w.End(strEnd, pEditor));
    QCoreApplication::sendPostedEvents();

    if (strElement == "counter") {
        QCOMPARE(w.oPrompt.Kinds(), QStringList{"critical"});
        QCOMPARE(w.oPrompt.lstAsked[0].strText, QString("Modulo: '' is not a positive whole number"));
        QVERIFY(pEditor && pEditor->isVisible());
        QCOMPARE(w.Constant("counter"), QString("5"));
        QVERIFY(!w.oWindow.IsModified());
        QCOMPARE(w.oWindow.windowTitle(), strTitle);
        return;
    }
    QCOMPARE(w.oPrompt.Kinds(), QStringList());
    QVERIFY(!pEditor || !pEditor->isVisible());
    QCOMPARE(w.Constant(), QString("<none>"));
    QCOMPARE(w.ConstantCell().data().toString(), QString());
    if (strEnd.startsWith("save")) {
        QVERIFY(!w.oWindow.IsModified());
        const QByteArray aSaved = ReadAll(w.strPath);
        QVERIFY2(!aSaved.contains("\"fixed\"") && aSaved.contains("\"counter\""), aSaved.constData());
        return;
    }
    QVERIFY(w.oWindow.IsModified());
    QVERIFY(w.oWindow.windowTitle() != strTitle);
}

/// The row's "Clear" takes a constant away.
void cCellRefusalTest::ClearTakesAConstantAway()
{
    Window w;
    const QModelIndex oCell = w.ConstantCell();
    w.Table()->selectionModel()->select(oCell, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    w.oWindow.GetAssignmentWidget()->onClear();

    QCOMPARE(w.Constant(), QString("<none>"));
    QCOMPARE(w.ConstantCell().data().toString(), QString());
    QVERIFY(w.oWindow.IsModified());
    QVERIFY(w.oPrompt.lstAsked.isEmpty());
}

void cCellRefusalTest::LeavingTheWindowKeepsARefusedText_data()
{
    QTest::addColumn<bool>("bConstant");   // the constant of Out.fixed, or the name of Car
    QTest::addColumn<QString>("strText");
    QTest::addColumn<QString>("strTaken");  // the constant or first source afterwards; empty: refused
    QTest::newRow("constant taken") << true << "7" << "7";
    QTest::newRow("constant refused") << true << "1e309" << "";
    QTest::newRow("name taken") << false << "Vehicle" << "Vehicle";
    QTest::newRow("name refused") << false << "" << "";
}

/// The user goes to another window while typing: a text the cell takes is
/// committed as before, a refused one waits with its editor for the window
/// to come back, and is not tried again each time the window is left (a
/// name's reason is given once).
void cCellRefusalTest::LeavingTheWindowKeepsARefusedText()
{
    QFETCH(bool, bConstant);
    QFETCH(QString, strText);
    QFETCH(QString, strTaken);
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(&w.oWindow));
    const QString strTitle = w.oWindow.windowTitle();
    const QPointer<QLineEdit> pEditor = bConstant ? w.Type(w.Table(), w.ConstantCell(), strText)
                                                  : w.Type(w.Ui().treeViewSource, w.SourceRow("Car"), strText);
    QVERIFY(pEditor);
    if (bConstant && !strTaken.isEmpty()) {
        w.oPrompt.lstButtons.enqueue(QMessageBox::Yes);  // the new constant replaces the old one
    }
    QWidget oOther;
    oOther.show();
    for (int nTime = 0; nTime < 2; ++nTime) {
        oOther.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&oOther));
        QCoreApplication::sendPostedEvents();
        if (!strTaken.isEmpty()) {
            break;
        }
        w.oWindow.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.oWindow));
        QCOMPARE(QApplication::focusWidget(), pEditor.data());
    }

    if (!strTaken.isEmpty()) {
        QVERIFY(!pEditor || !pEditor->isVisible());
        QCOMPARE(bConstant ? w.Constant() : w.App()->GetSourceNames().value(0), strTaken);
        QVERIFY(w.oWindow.IsModified());
        return;
    }
    QVERIFY(pEditor && pEditor->isVisible());
    QCOMPARE(pEditor->text(), strText);
    // The constant's refusal is said when the user ends the edit; the
    // name's, by the mapping, once.
    QCOMPARE(w.oPrompt.Kinds(), bConstant ? QStringList() : QStringList{"critical"});
    w.CheckNothingChanged(strTitle, false);

    // The window's close button pressed while the other window is active:
    // the refused text is offered again, its refusal said, and the window
    // stays with the text in its cell.
    oOther.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&oOther));
    QCoreApplication::sendPostedEvents();
    w.oPrompt.lstAsked.clear();
    QVERIFY2(w.End("close", pEditor), "the close event was accepted");
    QCoreApplication::sendPostedEvents();
    QCOMPARE(w.oPrompt.Kinds(), QStringList{"critical"});
    QVERIFY(pEditor && pEditor->isVisible());
    QCOMPARE(pEditor->text(), strText);
    w.CheckNothingChanged(strTitle, false);
}
