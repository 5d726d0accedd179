// A file of an older language version is written without what that version
// does not hold. An edit of such content is refused where it was made; what
// the file holds beyond its version all the same (read from the file,
// dropped in, or kept over a switch of the version) is said on opening, on
// the switch, on every save and by the check. A cell takes a text of any
// length.

#include "test_window.h"

#include <quessa/gui/quessa_application.h>
#include <quessa/gui/quessa_attribute.h>
#include <quessa/gui/quessa_file_treeitem.h>
#include <quessa/gui/quessa_main_widget.h>
#include <quessa/gui/quessa_tree_model.h>
#include <quessa/gui/quessa_treeitem.h>

#include <ddl/dd/dd_file.h>

#include <QtTest>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTableView>

namespace
{

const char* const s_strFixture = WINDOW_DATA_DIR "/older_version.description";
const char* const s_strSample = QUESSA_SAMPLES_DIR "/vehicle.description";

const QString s_strSeparator = "\n" + QString(81, '-');

/// The refusal after "Can not modify '<row>': ".
QString NotHeld(const char* strVersion, const char* strContent, const char* strFrom)
{
    return QString("language version %1 does not hold %2 (from %3 on): the saved file would leave it out")
        .arg(strVersion, strContent, strFrom);
}

/// The fixture's text with another language version in its header.
QByteArray WithVersion(const QByteArray& baText, const QString& strVersion)
{
    QByteArray baCopy = baText;
    return baCopy.replace("<language_version>2.00<", "<language_version>" + strVersion.toUtf8() + "<");
}

} // namespace

class cLanguageVersionsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void editsTheVersionDoesNotHoldAreRefused_data();
    void editsTheVersionDoesNotHoldAreRefused();
    void streamMetaTypesAreNotAddedToAnOlderFile();
    void whatASaveLeavesOutIsSaidOnOpening_data();
    void whatASaveLeavesOutIsSaidOnOpening();
    void switchingTheVersionSaysWhatASaveLeavesOut();
    void checkSaysWhatASaveLeavesOut();
    void droppedContentIsSaidAtTheSave();
    void cellTakesATextOfAnyLength();

private:
    /// Opens a copy of the text, written under that name (the fixture's by
    /// default) in a folder of its own.
    void OpenText(const QByteArray& baText, const QString& strName = "older_version.description");
    /// What the file's description holds, as the writer would write it.
    std::string ModelText() const;
    /// The console entry that warns of what a save leaves out.
    QString Warning(const QString& strText) const;

    cTestWindow m_oWindow;
};

void cLanguageVersionsTest::initTestCase()
{
    Q_INIT_RESOURCE(quessa);
}

void cLanguageVersionsTest::init()
{
    m_oWindow.Open();
}

void cLanguageVersionsTest::cleanup()
{
    m_oWindow.Close();
}

void cLanguageVersionsTest::OpenText(const QByteArray& baText, const QString& strName)
{
    const QString strSource = m_oWindow.Path("source/" + strName);
    QVERIFY(QDir().mkpath(m_oWindow.Path("source")));
    QFile oFile(strSource);
    QVERIFY(oFile.open(QIODevice::WriteOnly));
    oFile.write(baText);
    oFile.close();
    m_oWindow.OpenFixture(strSource);
}

std::string cLanguageVersionsTest::ModelText() const
{
    return ddl::dd::DDString::toXMLString(m_oWindow.FileItem()->GetDataDefinition());
}

QString cLanguageVersionsTest::Warning(const QString& strText) const
{
    return s_strSeparator + "\n" + m_oWindow.File() + ":\nWarning: " + strText;
}

// ---------------------------------------------------------------------------
// Edits

void cLanguageVersionsTest::editsTheVersionDoesNotHoldAreRefused_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("text"); // typed, or chosen from the row's list
    QTest::addColumn<QString>("why");  // after "Can not modify '<row>': "; empty: taken, and saved

    const QStringList lstSpeed{"struct_types", "tMotion", "speed"};
    const QStringList lstWord{"data_types", "tUInt16"};
    const QStringList lstState{"struct_types", "tDoors", "state"};
    const QStringList lstData{"struct_types", "tList", "data"};
    const QStringList lstFrames{"stream_meta_types", "tCanFrames"};
    const QStringList lstRate{"stream_meta_types", "tCanFrames", "rate"};
    const QString strLimits = NotHeld("2.00", "element limits", "3.00");
    QTest::newRow("element minimum, 2.00") << "2.00" << lstSpeed << "Minimum" << "1" << strLimits;
    QTest::newRow("element maximum, 2.00") << "2.00" << lstSpeed << "Maximum" << "7" << strLimits;
    QTest::newRow("element default value, 2.00")
        << "2.00" << lstSpeed << "Default value" << "3" << NotHeld("2.00", "element default values", "3.00");
    QTest::newRow("element scale, 2.00")
        << "2.00" << lstSpeed << "Scale" << "0.5" << NotHeld("2.00", "element scale and offset", "3.00");
    QTest::newRow("element offset, 1.0+")
        << "1.0+" << lstSpeed << "Offset" << "2" << NotHeld("1.0+", "element scale and offset", "3.00");
    QTest::newRow("data type minimum, 2.00")
        << "2.00" << lstWord << "Minimum" << "1" << NotHeld("2.00", "data type limits", "3.00");
    QTest::newRow("data type maximum, 2.00")
        << "2.00" << lstWord << "Maximum" << "1000" << NotHeld("2.00", "data type limits", "3.00");
    QTest::newRow("made dynamic, 1.00")
        << "1.00" << lstState << "Dynamic array size" << "true" << NotHeld("1.00", "dynamic arrays", "2.00");
    QTest::newRow("counted by another element, 1.00")
        << "1.00" << lstData << "Array size" << "m" << NotHeld("1.00", "dynamic arrays", "2.00");
    const QString strMeta = NotHeld("3.00", "stream meta types", "4.00");
    QTest::newRow("stream meta type name, 3.00") << "3.00" << lstFrames << "Name" << "tFrames" << strMeta;
    QTest::newRow("property type, 3.00") << "3.00" << lstRate << "Type" << "tInt64" << strMeta;
    // The same edits where the version holds them.
    QTest::newRow("element minimum, 3.00") << "3.00" << lstSpeed << "Minimum" << "1" << "";
    QTest::newRow("element scale, 4.01") << "4.01" << lstSpeed << "Scale" << "0.5" << "";
    QTest::newRow("data type maximum, 3.00") << "3.00" << lstWord << "Maximum" << "1000" << "";
    QTest::newRow("made dynamic, 2.00") << "2.00" << lstState << "Dynamic array size" << "true" << "";
    QTest::newRow("counted by another element, 2.00") << "2.00" << lstData << "Array size" << "m" << "";
    QTest::newRow("property type, 4.00") << "4.00" << lstRate << "Type" << "tInt64" << "";
    // Switching a dynamic array off is written in every version.
    QTest::newRow("made fixed, 1.00") << "1.00" << lstData << "Dynamic array size" << "false" << "";
}

/// An edit that a save of the file's version would drop is refused where it
/// was made, as any refused edit is; where the version holds it, the same
/// edit is taken and the saved file opens with it.
void cLanguageVersionsTest::editsTheVersionDoesNotHoldAreRefused()
{
    QFETCH(QString, version);
    QFETCH(QStringList, path);
    QFETCH(QString, row);
    QFETCH(QString, text);
    QFETCH(QString, why);
    OpenText(WithVersion(ReadFile(s_strFixture), version));
    const QByteArray baFileBefore = ReadFile(m_oWindow.File());
    const std::string strModelBefore = ModelText();
    const cQuessaAttribute* pRow = m_oWindow.Row(path, row);
    QVERIFY(pRow != nullptr);
    const QString strShown = pRow->GetValue(0).toString();

    QWidget* pEditor = m_oWindow.EnterIntoRow(path, row, text);
    QVERIFY(pEditor != nullptr);
    QTest::keyClick(pEditor, Qt::Key_Return);
    if (!why.isEmpty())
    {
        QCOMPARE(m_oWindow.ConsoleText(),
                 s_strSeparator + "\n" + m_oWindow.File() + ":\nError: Can not modify '" + row + "': " + why);
        QCOMPARE(m_oWindow.OpenEditor(), pEditor);
        QCOMPARE(pRow->GetValue(0).toString(), strShown);
        QCOMPARE(ModelText(), strModelBefore);
        QVERIFY(!m_oWindow.FileItem()->IsModified());
        // Save commits the cell first, and stops at the refusal.
        QTest::keySequence(QApplication::focusWidget(), m_oWindow.Action("actionSave")->shortcut());
        QCOMPARE(ReadFile(m_oWindow.File()), baFileBefore);
        QCOMPARE(m_oWindow.OpenEditor(), pEditor);
        return;
    }
    QVERIFY2(!m_oWindow.ConsoleText().contains("Can not modify"), qPrintable(m_oWindow.ConsoleText()));
    QVERIFY(m_oWindow.FileItem()->IsModified());
    m_oWindow.Action("actionSave")->trigger();
    QVERIFY(!m_oWindow.FileItem()->IsModified());

    cApplication oReopened;
    QVERIFY(tessil::result::isOk(oReopened.LoadFile(m_oWindow.File().toStdString())));
    cQuessaFileTreeItem* pFile = oReopened.GetTreeModel()->GetFileItemByPath(m_oWindow.File().toStdString());
    QVERIFY(pFile != nullptr);
    cQuessaTreeItem* pNode = NodeByPath(pFile, path);
    QVERIFY(pNode != nullptr);
    QCOMPARE(pNode->GetAttributeModel()->GetRootAttribute()->FindChild(row)->GetValue(0).toString(), text);
}

void cLanguageVersionsTest::streamMetaTypesAreNotAddedToAnOlderFile()
{
    // Edit > Add and a drop are refused in a 3.00 file, and taken in a 4.00
    // one.
    const QByteArray baFixture = ReadFile(s_strFixture);
    OpenText(WithVersion(baFixture, "3.00"));
    const std::string strModelBefore = ModelText();
    const QString strWhy = NotHeld("3.00", "stream meta types", "4.00");

    m_oWindow.Select(m_oWindow.Node({"stream_meta_types"}));
    m_oWindow.Action("actionAdd")->trigger();
    QCOMPARE(m_oWindow.ConsoleText(), s_strSeparator + "\n" + m_oWindow.File() +
                                          ":\nError: Can not add a stream meta type: " + strWhy);
    m_oWindow.Action("actionClear_console")->trigger();
    m_oWindow.Select(m_oWindow.Node({"stream_meta_types", "tCanFrames"}));
    m_oWindow.Action("actionAdd")->trigger();
    QCOMPARE(m_oWindow.ConsoleText(), s_strSeparator + "\n" + m_oWindow.File() +
                                          ":\nError: Can not add a property of a stream meta type: " + strWhy);
    m_oWindow.Action("actionClear_console")->trigger();

    // A stream meta type of another file dropped on the category.
    QVERIFY(tessil::result::isOk(m_oWindow->GetApplication()->LoadFile(std::string(s_strSample))));
    cQuessaFileTreeItem* pSample = m_oWindow.FileItem(1);
    QVERIFY(pSample != nullptr);
    cQuessaTreeItem* pSource = NodeByPath(pSample, {"stream_meta_types", "tCanFrames"});
    QVERIFY(pSource != nullptr);
    QVERIFY(!m_oWindow.Model()->CopyNode(pSource, m_oWindow.Node({"stream_meta_types"})));
    QVERIFY2(m_oWindow.ConsoleText().endsWith("Error: Copy of tCanFrames failed: " + strWhy),
             qPrintable(m_oWindow.ConsoleText()));
    cQuessaTreeItem* pProperty = NodeByPath(pSample, {"stream_meta_types", "tCanFrames", "bus"});
    QVERIFY(!m_oWindow.Model()->CopyNode(pProperty, m_oWindow.Node({"stream_meta_types", "tCanFrames"})));
    QCOMPARE(ModelText(), strModelBefore);
    QCOMPARE(m_oWindow.Node({"stream_meta_types"})->ChildCount(), 1);
    QVERIFY(!m_oWindow.FileItem()->IsModified());
    m_oWindow.Action("actionClose_All")->trigger();

    OpenText(WithVersion(baFixture, "4.00"), "newer_version.description");
    m_oWindow.Select(m_oWindow.Node({"stream_meta_types"}));
    m_oWindow.Action("actionAdd")->trigger();
    QCOMPARE(m_oWindow.Node({"stream_meta_types"})->ChildCount(), 2);
    QVERIFY(!m_oWindow.ConsoleText().contains("Error"));
}

// ---------------------------------------------------------------------------
// What a save leaves out

void cLanguageVersionsTest::whatASaveLeavesOutIsSaidOnOpening_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("warning"); // empty: none

    const QString strMeta = "a save leaves out stream meta types (from 4.00 on): tCanFrames\n"
                            "the saved file does not define the type of the streams frames";
    QTest::newRow("1.00") << "1.00"
                          << "language version 1.00 does not hold all that this file holds:\n"
                             "a save leaves out dynamic arrays (from 2.00 on): tList.data\n" +
                                 strMeta;
    QTest::newRow("3.00") << "3.00" << "language version 3.00 does not hold all that this file holds:\n" + strMeta;
    QTest::newRow("4.00") << "4.00" << "";
}

/// The reader takes newer content from an older file; what the next save
/// will leave out of it is said when the file opens.
void cLanguageVersionsTest::whatASaveLeavesOutIsSaidOnOpening()
{
    QFETCH(QString, version);
    QFETCH(QString, warning);
    const QString strFile = m_oWindow.Path("opened.description");
    QFile oFile(strFile);
    QVERIFY(oFile.open(QIODevice::WriteOnly));
    oFile.write(WithVersion(ReadFile(s_strFixture), version));
    oFile.close();
    bool bHelp = true;
    QVERIFY(m_oWindow->ParseCommandLine({"quessa", "-d", strFile}, bHelp));
    const QString strConsole = m_oWindow.ConsoleText();
    const QString strEntry = s_strSeparator + "\n" + strFile + ":\nWarning: ";
    // The list of the file's problems says it too, as the check does.
    QCOMPARE(strConsole.endsWith("\nNo warnings or errors detected."), warning.isEmpty());
    if (warning.isEmpty())
    {
        QVERIFY2(!strConsole.contains("Warning: "), qPrintable(strConsole));
        return;
    }
    QCOMPARE(strConsole.count("Warning: "), 1);
    QVERIFY2(strConsole.contains(strEntry + warning + s_strSeparator), qPrintable(strConsole));
}

void cLanguageVersionsTest::switchingTheVersionSaysWhatASaveLeavesOut()
{
    // The sample switched to 1.00 and saved: both say what the file loses.
    // Switched back before another save, the file keeps everything.
    m_oWindow.OpenFixture(s_strSample);
    const QString strLeftOut =
        "language version 1.00 does not hold all that this file holds:\n"
        "a save leaves out element limits (from 3.00 on): tMotion.speed\n"
        "a save leaves out element default values (from 3.00 on): tMotion.gear\n"
        "a save leaves out element scale and offset (from 3.00 on): tMotion.speed\n"
        "a save leaves out data type limits (from 3.00 on): tBool, tUInt8, tUInt16, tUInt32, tFloat32 and 1 more\n"
        "a save leaves out stream meta types (from 4.00 on): tCanFrames\n"
        "the saved file does not define the type of the streams vehicle_bus";
    const QStringList lstFile;
    QWidget* pEditor = m_oWindow.EnterIntoRow(lstFile, "Language version", "1.00");
    QVERIFY(pEditor != nullptr);
    QTest::keyClick(pEditor, Qt::Key_Return);
    QCOMPARE(m_oWindow.ConsoleText(), Warning(strLeftOut));
    QVERIFY(m_oWindow.FileItem()->IsModified());

    m_oWindow.Action("actionClear_console")->trigger();
    m_oWindow.Action("actionSave")->trigger();
    QVERIFY2(m_oWindow.ConsoleText().endsWith(Warning(strLeftOut)), qPrintable(m_oWindow.ConsoleText()));
    QVERIFY(!ReadFile(m_oWindow.File()).contains("<streammetatype "));

    // Back to the sample's version: nothing more to say, and the save writes
    // what the file held.
    m_oWindow.Action("actionClear_console")->trigger();
    pEditor = m_oWindow.EnterIntoRow(lstFile, "Language version", "4.01");
    QVERIFY(pEditor != nullptr);
    QTest::keyClick(pEditor, Qt::Key_Return);
    QCOMPARE(m_oWindow.ConsoleText(), QString());
    m_oWindow.Action("actionSave")->trigger();
    QVERIFY2(!m_oWindow.ConsoleText().contains("Warning: "), qPrintable(m_oWindow.ConsoleText()));
    const QByteArray baSaved = ReadFile(m_oWindow.File());
    for (const char* strKept :
         {"<streammetatype name=\"tCanFrames\" version=\"1\">", "min=\"0\" max=\"30000\"", "scale=\"0.01\"",
          "default=\"park\"", "<datatype name=\"tUInt16\" size=\"16\" min=\"0\" max=\"65535\" />"})
    {
        QVERIFY2(baSaved.contains(strKept), strKept);
    }
}

void cLanguageVersionsTest::checkSaysWhatASaveLeavesOut()
{
    // The sample declared 1.00 does not pass the check: the saved file
    // would not define its stream's type.
    QByteArray baSample = ReadFile(s_strSample);
    baSample.replace("<language_version>4.01<", "<language_version>1.00<");
    OpenText(baSample, "declared.description");
    m_oWindow.Action("actionCheck")->trigger();
    const QString strConsole = m_oWindow.ConsoleText();
    QVERIFY2(!strConsole.contains("No warnings or errors detected."), qPrintable(strConsole));
    QVERIFY2(strConsole.contains("\nError for language version 1.00 : a save leaves out stream meta types (from "
                                 "4.00 on): tCanFrames\n"
                                 "Error for language version 1.00 : the saved file does not define the type of "
                                 "the streams vehicle_bus"),
             qPrintable(strConsole));

    // The same sample at its own version passes.
    m_oWindow.Action("actionClose_All")->trigger();
    m_oWindow.OpenFixture(s_strSample);
    m_oWindow.Action("actionCheck")->trigger();
    QVERIFY2(m_oWindow.ConsoleText().endsWith("\nNo warnings or errors detected."), qPrintable(m_oWindow.ConsoleText()));
}

void cLanguageVersionsTest::droppedContentIsSaidAtTheSave()
{
    // A struct with limits dropped from the sample into a 2.00 file shows
    // its limits; the save says that it leaves them out.
    OpenText(ReadFile(s_strFixture));
    QVERIFY(tessil::result::isOk(m_oWindow->GetApplication()->LoadFile(std::string(s_strSample))));
    cQuessaTreeItem* pSource = NodeByPath(m_oWindow.FileItem(1), {"struct_types", "tMotion"});
    QVERIFY(pSource != nullptr);
    QVERIFY(tessil::result::isOk(m_oWindow.Model()->CopyNode(pSource, m_oWindow.Node({"struct_types"}))));
    QCOMPARE(m_oWindow.Row({"struct_types", "tMotion_1", "speed"}, "Maximum")->GetValue(0).toString(),
             QString("30000"));
    m_oWindow.Select(m_oWindow.FileItem());
    m_oWindow.Action("actionClear_console")->trigger();
    m_oWindow.Action("actionSave")->trigger();
    const QString strConsole = m_oWindow.ConsoleText();
    QVERIFY2(strConsole.contains("a save leaves out element limits (from 3.00 on): tMotion_1.speed\n"),
             qPrintable(strConsole));
    QVERIFY2(strConsole.contains("a save leaves out element default values (from 3.00 on): tMotion_1.gear\n"),
             qPrintable(strConsole));
}

// ---------------------------------------------------------------------------
// Long texts

void cLanguageVersionsTest::cellTakesATextOfAnyLength()
{
    // A description longer than a line edit keeps by default: confirmed
    // unchanged it changes nothing; pasted whole, it is saved whole.
    const QByteArray baLong(40000, 'd');
    QByteArray baText = ReadFile(s_strFixture);
    baText.replace("<description>A description in the form of an older language version</description>",
                   "<description>" + baLong + "</description>");
    OpenText(baText);
    const QStringList lstFile;
    QWidget* pEditor = m_oWindow.EditRow(lstFile, "Description");
    auto* pLineEdit = qobject_cast<QLineEdit*>(pEditor);
    QVERIFY(pLineEdit != nullptr);
    QCOMPARE(pLineEdit->text().size(), baLong.size());
    QTest::keyClick(pEditor, Qt::Key_Return);
    QTRY_VERIFY(m_oWindow.OpenEditor() == nullptr);
    QVERIFY(!m_oWindow.FileItem()->IsModified());

    const QString strPasted = QString(40000, 'p');
    pEditor = m_oWindow.EditRow(lstFile, "Description");
    pLineEdit = qobject_cast<QLineEdit*>(pEditor);
    QVERIFY(pLineEdit != nullptr);
    pLineEdit->selectAll();
    QApplication::clipboard()->setText(strPasted);
    QTest::keySequence(pLineEdit, QKeySequence::Paste);
    QTest::keyClick(pEditor, Qt::Key_Return);
    QTRY_VERIFY(m_oWindow.OpenEditor() == nullptr);
    QVERIFY(m_oWindow.FileItem()->IsModified());
    m_oWindow.Action("actionSave")->trigger();
    QVERIFY(ReadFile(m_oWindow.File()).contains("<description>" + strPasted.toUtf8() + "</description>"));
}

QTEST_MAIN(cLanguageVersionsTest)
#include "language_versions_test.moc"
