// What the user types into the attribute table of the main window: every
// keystroke shows in the cell; a text the row takes reaches the file in its
// file form; any other text is refused aloud, keeps its cell open and leaves
// the row as it was; and a command that would commit such a text stops.

#include "test_window.h"

#include <quessa/gui/quessa_application.h>
#include <quessa/gui/quessa_attr_table_model.h>
#include <quessa/gui/quessa_attribute.h>
#include <quessa/gui/quessa_file_treeitem.h>
#include <quessa/gui/quessa_main_widget.h>
#include <quessa/gui/quessa_tree_model.h>
#include <quessa/gui/quessa_treeitem.h>

#include <QtTest>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QItemDelegate>
#include <QLineEdit>
#include <QList>
#include <QLocale>
#include <QPair>
#include <QTableView>
#include <QTreeView>
#include <QValidator>
#include <QXmlStreamReader>

namespace
{

const char* const s_strFixture = WINDOW_DATA_DIR "/typed_rows.description";

const QString s_strSeparator = "\n" + QString(81, '-');

/// The line of the file text that holds the anchor, or empty.
QByteArray LineOf(const QByteArray& strText, const QByteArray& strAnchor)
{
    const int nStart = strText.indexOf(strAnchor);
    if (nStart < 0)
    {
        return QByteArray();
    }
    const int nEnd = strText.indexOf('\n', nStart);
    return strText.mid(nStart, nEnd < 0 ? -1 : nEnd - nStart);
}

/// The line edit the user types into: the editor or the line edit of an
/// editable combo box.
QLineEdit* FieldOf(QWidget* pEditor)
{
    if (auto* pComboBox = qobject_cast<QComboBox*>(pEditor))
    {
        return pComboBox->lineEdit();
    }
    return qobject_cast<QLineEdit*>(pEditor);
}

/// The texts the view paints into its cells, by row: what a user reads.
/// The attribute delegate paints as Qt's item delegate does, which this one
/// records; it stands in for it while the cells are painted.
QStringList PaintedTexts(QTableView* pView)
{
    class cRecorder : public QItemDelegate
    {
    public:
        void paint(QPainter* pPainter, const QStyleOptionViewItem& oOption, const QModelIndex& oIndex) const override
        {
            m_nRow = oIndex.row();
            QItemDelegate::paint(pPainter, oOption, oIndex);
        }
        mutable int m_nRow = -1;
        mutable QStringList m_lstTexts;

    protected:
        void drawDisplay(QPainter*, const QStyleOptionViewItem&, const QRect&, const QString& strText) const override
        {
            while (m_lstTexts.size() <= m_nRow)
            {
                m_lstTexts.append(QString());
            }
            m_lstTexts[m_nRow] = strText;
        }
    };
    cRecorder oRecorder;
    QAbstractItemDelegate* pDelegate = pView->itemDelegate();
    pView->setItemDelegate(&oRecorder);
    pView->viewport()->grab();
    pView->setItemDelegate(pDelegate);
    return oRecorder.m_lstTexts;
}

/// A test's rows for the user's locales: the C form, a point and a comma.
void AddLocaleRows()
{
    QTest::addColumn<QString>("locale");
    for (const char* strLocale : {"C", "en_US", "de_DE"})
    {
        QTest::newRow(strLocale) << strLocale;
    }
}

/// Puts the default locale back however the test ends.
struct cDefaultLocale
{
    explicit cDefaultLocale(const QLocale& oLocale) { QLocale::setDefault(oLocale); }
    ~cDefaultLocale() { QLocale::setDefault(oSaved); }
    QLocale oSaved;
};

} // namespace

class cTypedValuesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rowTexts_data();
    void rowTexts();
    void commaIsNoDecimalSeparatorInAnyLocale_data();
    void commaIsNoDecimalSeparatorInAnyLocale();
    void wholeNumbersKeepEveryDigitThroughSaveAndOpen_data();
    void wholeNumbersKeepEveryDigitThroughSaveAndOpen();
    void numberCellsShowTheTextTheirEditorsTake_data();
    void numberCellsShowTheTextTheirEditorsTake();
    void clicksThatWouldEndTheEditKeepTheRefusedText();
    void commandsStopAtARefusedCell_data();
    void commandsStopAtARefusedCell();
    void ctrlQInAnUnmodifiedFileStopsAtARefusedCell();
    void pastedControlCharactersAreRefused_data();
    void pastedControlCharactersAreRefused();

private:
    /// Selects the node, opens the editor of its row with the focus and types
    /// the text over what it shows, key by key. The editor, or null.
    QWidget* TypeIntoRow(const QStringList& lstPath, const QString& strRow, const QString& strText);
    /// The console after one refusal of the text typed into the row.
    QString RefusedConsole(const QString& strRow, const QString& strText, const QString& strWhy) const;

    cTestWindow m_oWindow;
};

void cTypedValuesTest::initTestCase()
{
    Q_INIT_RESOURCE(quessa);
}

void cTypedValuesTest::init()
{
    m_oWindow.Open();
}

void cTypedValuesTest::cleanup()
{
    m_oWindow.Close();
}

QWidget* cTypedValuesTest::TypeIntoRow(const QStringList& lstPath, const QString& strRow, const QString& strText)
{
    QWidget* pEditor = m_oWindow.EditRow(lstPath, strRow);
    QLineEdit* pField = FieldOf(pEditor);
    if (pField == nullptr)
    {
        return nullptr;
    }
    pField->selectAll();
    QTest::keyClicks(pField, strText);
    return pEditor;
}

QString cTypedValuesTest::RefusedConsole(const QString& strRow, const QString& strText, const QString& strWhy) const
{
    return s_strSeparator + "\n" + m_oWindow.File() + ":\nError: Can not modify '" + strRow + "': '" + strText + "' " +
           strWhy;
}

// ---------------------------------------------------------------------------
// Row texts

void cTypedValuesTest::rowTexts_data()
{
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("commit");   // "Enter", "Tab" or "leave" (the focus goes to the tree)
    QTest::addColumn<QString>("why");      // what the refusal says; empty when the row takes the text
    QTest::addColumn<QByteArray>("anchor");  // the line of the file that holds the row
    QTest::addColumn<QByteArray>("written");  // what that line holds after a save, for a text taken

    const QStringList lstUInt32{"data_types", "tUInt32"};
    const QStringList lstBig{"struct_types", "tSample", "big"};      // tInt64
    const QStringList lstCount{"struct_types", "tSample", "count"};  // tUInt32
    const QStringList lstRatio{"struct_types", "tSample", "ratio"};  // tFloat64
    const QStringList lstDrive{"enum_types", "tGear", "drive"};
    const QByteArray strUInt32Line = "datatype name=\"tUInt32\"";
    const QByteArray strBigLine = "element name=\"big\"";
    const QByteArray strRatioLine = "element name=\"ratio\"";
    const QByteArray strDriveLine = "element name=\"drive\"";
    const QString strUInt32Range = "is out of range for tUInt32 (0 to 4294967295)";
    const QString strInt64Range = "is out of range for tInt64 (-9223372036854775808 to 9223372036854775807)";
    const QString strDecimalComma = "is not a number (decimals are written with a point)";

    struct Case
    {
        const char* name;
        QStringList path;
        const char* row;
        const char* text;
        QString why;
        QByteArray anchor;
        QByteArray written;
    };
    // Each of these is committed with Enter, with Tab and by leaving the cell.
    const Case aEveryCommit[] = {
        {"uint32 max + 1", lstUInt32, "Maximum", "4294967296", strUInt32Range, strUInt32Line, ""},
        {"uint32 -1", lstUInt32, "Minimum", "-1", strUInt32Range, strUInt32Line, ""},
        {"int64 max + 1", lstBig, "Maximum", "9223372036854775808", strInt64Range, strBigLine, ""},
        {"hexadecimal", lstDrive, "Value", "0x10", "is not a whole number", strDriveLine, ""},
        {"decimal comma", lstRatio, "Default value", "1,5", strDecimalComma, strRatioLine, ""},
        {"uint32 max", lstUInt32, "Maximum", "4294967295", "", strUInt32Line, "max=\"4294967295\""},
        {"int64 min", lstBig, "Minimum", "-9223372036854775808", "", strBigLine, "min=\"-9223372036854775808\""},
        {"decimal point", lstRatio, "Default value", "2.5", "", strRatioLine, "default=\"2.5\""},
    };
    for (const Case& oCase : aEveryCommit)
    {
        for (const char* strCommit : {"Enter", "Tab", "leave"})
        {
            QTest::addRow("%s, %s", oCase.name, strCommit) << oCase.path << oCase.row << oCase.text << strCommit
                                                         << oCase.why << oCase.anchor << oCase.written;
        }
    }

    // Every other kind of number row, committed with Enter.
    const QStringList lstPrefix{"units", "prefixes", "kilo"};
    const QStringList lstUnit{"units", "units", "kilometre"};
    const Case aEnter[] = {
        {"bit size -1", lstUInt32, "Size (in bits)", "-1", "is out of range (0 to 4294967295)", strUInt32Line, ""},
        {"array size 1.5", lstUInt32, "Array size", "1.5", "is not a whole number", strUInt32Line, ""},
        {"float32 limit beyond", {"data_types", "tFloat32"}, "Maximum", "1e39",
         "is out of range for tFloat32 (-3.4028234663852886e+38 to 3.4028234663852886e+38)",
         "datatype name=\"tFloat32\"", ""},
        {"float32 limit", {"data_types", "tFloat32"}, "Maximum", "3.4028234663852886e+38", "",
         "datatype name=\"tFloat32\"", "max=\"3.4028234663852886e+38\""},
        {"float64 limit beyond", {"data_types", "tFloat64"}, "Minimum", "-1e400",
         "is out of range for tFloat64 (-1.7976931348623157e+308 to 1.7976931348623157e+308)",
         "datatype name=\"tFloat64\"", ""},
        {"float64 limit, comma", {"data_types", "tFloat64"}, "Maximum", "0,5", strDecimalComma,
         "datatype name=\"tFloat64\"", ""},
        {"float64 limit, 2^53 + 1", {"data_types", "tFloat64"}, "Maximum", "9007199254740993", "",
         "datatype name=\"tFloat64\"", "max=\"9007199254740993\""},
        {"enum value beyond 64 bits", lstDrive, "Value", "18446744073709551616",
         "is out of range (-9223372036854775808 to 18446744073709551615)", strDriveLine, ""},
        {"enum value int64 min", lstDrive, "Value", "-9223372036854775808", "", strDriveLine,
         "value=\"-9223372036854775808\""},
        {"enum value uint64 max", lstDrive, "Value", "18446744073709551615", "", strDriveLine,
         "value=\"18446744073709551615\""},
        {"enum value with zeros", lstDrive, "Value", "007", "", strDriveLine, "value=\"7\""},
        {"enum value with sign", lstDrive, "Value", "+5", "", strDriveLine, "value=\"5\""},
        {"uint32 element default -1", lstCount, "Default value", "-1", strUInt32Range, "element name=\"count\"",
         ""},
        {"uint32 element fraction", lstCount, "Maximum", "1.5", "is not a whole number", "element name=\"count\"",
         ""},
        {"element scale", lstRatio, "Scale", "abc", "is not a number", strRatioLine, ""},
        {"element offset", lstRatio, "Offset", " 1e3 ", "", strRatioLine, "offset=\"1000\""},
        {"element minimum unfinished", lstRatio, "Minimum", "1e", "is not a number", strRatioLine, ""},
        {"element byte position", lstRatio, "Byte position", "-1", "is out of range (0 to 4294967295)",
         strRatioLine, ""},
        {"element bit count", lstRatio, "Size (in bits)", "8x", "is not a whole number", strRatioLine, ""},
        {"struct version", {"struct_types", "tSample"}, "Version", "1.5", "is not a whole number",
         "struct name=\"tSample\"", ""},
        {"struct version, sign and blanks", {"struct_types", "tSample"}, "Version", " +2 ", "",
         "struct name=\"tSample\"", "version=\"2\""},
        {"prefix power fraction", lstPrefix, "Power", "3.5", "is not a whole number", "prefixes name=\"kilo\"", ""},
        {"prefix power", lstPrefix, "Power", "-2", "", "prefixes name=\"kilo\"", "power=\"-2\""},
        {"unit numerator comma", lstUnit, "Numerator", "1,5", strDecimalComma, "<numerator>", ""},
        {"unit denominator, every digit", lstUnit, "Denominator", "0.1000000000000000000001", "", "<denominator>",
         "<denominator>0.1000000000000000000001</denominator>"},
        {"unit offset", lstUnit, "Offset", "0.5", "", "<offset>", "<offset>0.5</offset>"},
        {"reference power beyond int", {"units", "units", "kilometre", "kilo-Metre"}, "Power", "99999999999",
         "is out of range (-2147483648 to 2147483647)", "refUnit name=\"Metre\"", ""},
    };
    for (const Case& oCase : aEnter)
    {
        QTest::newRow(oCase.name) << oCase.path << oCase.row << oCase.text << "Enter" << oCase.why << oCase.anchor
                                  << oCase.written;
    }
}

void cTypedValuesTest::rowTexts()
{
    QFETCH(QStringList, path);
    QFETCH(QString, row);
    QFETCH(QString, text);
    QFETCH(QString, commit);
    QFETCH(QString, why);
    QFETCH(QByteArray, anchor);
    QFETCH(QByteArray, written);
    m_oWindow.OpenFixture(s_strFixture);
    const QByteArray strLineBefore = LineOf(ReadFile(m_oWindow.File()), anchor);
    QVERIFY(!strLineBefore.isEmpty());
    const cQuessaAttribute* pRow = m_oWindow.Row(path, row);
    QVERIFY(pRow != nullptr);
    const QString strShown = pRow->GetValue(0).toString();

    // Every key shows; the editor calls no start of the text invalid.
    QWidget* pEditor = TypeIntoRow(path, row, text);
    QVERIFY(pEditor != nullptr);
    const QModelIndex oIndex = m_oWindow.Table()->model()->index(pRow->Row(), 0);
    QLineEdit* pField = FieldOf(pEditor);
    QCOMPARE(pField->text(), text);
    QVERIFY(pField->validator() != nullptr);
    for (int nLength = 1; nLength <= text.size(); ++nLength)
    {
        QString strStart = text.left(nLength);
        int nPos = nLength;
        QVERIFY(pField->validator()->validate(strStart, nPos) != QValidator::Invalid);
        QCOMPARE(strStart, text.left(nLength));
    }

    if (commit == "leave")
    {
        m_oWindow.Tree()->setFocus();
    }
    else
    {
        QTest::keyClick(pEditor, commit == "Tab" ? Qt::Key_Tab : Qt::Key_Return);
    }

    if (why.isEmpty())
    {
        // Tab goes on to edit the next row; this row's editor is closed.
        QTRY_VERIFY(m_oWindow.Table()->indexWidget(oIndex) == nullptr);
        QVERIFY2(!m_oWindow.ConsoleText().contains("Can not modify"), qPrintable(m_oWindow.ConsoleText()));
        QCOMPARE(pRow->GetValue(0).toString(), text);
        QVERIFY(m_oWindow.FileItem()->IsModified());
        m_oWindow.Action("actionSave_All")->trigger();
        const QByteArray strLine = LineOf(ReadFile(m_oWindow.File()), anchor);
        QVERIFY2(strLine.contains(written), strLine.constData());
        return;
    }

    // Refused: said once, nothing committed, and the text stays in its open
    // cell (a focus-out changes no text either).
    QCOMPARE(m_oWindow.ConsoleText(), RefusedConsole(row, text, why));
    QCOMPARE(m_oWindow.OpenEditor(), pEditor);
    QCOMPARE(pField->text(), text);
    QCOMPARE(pRow->GetValue(0).toString(), strShown);
    QVERIFY(!m_oWindow.FileItem()->IsModified());
    QVERIFY(!m_oWindow->isWindowModified());

    // Escape drops the text; the row shows what it held, and a save writes
    // what the file held.
    pEditor->setFocus();
    QTest::keyClick(pEditor, Qt::Key_Escape);
    QTRY_VERIFY(m_oWindow.OpenEditor() == nullptr);
    QCOMPARE(pRow->GetValue(0).toString(), strShown);
    QCOMPARE(m_oWindow.Table()->model()->data(m_oWindow.Table()->model()->index(pRow->Row(), 0)).toString(), strShown);
    QCOMPARE(m_oWindow.ConsoleText(), RefusedConsole(row, text, why));
    m_oWindow.Action("actionSave_All")->trigger();
    QCOMPARE(LineOf(ReadFile(m_oWindow.File()), anchor), strLineBefore);
}

void cTypedValuesTest::commaIsNoDecimalSeparatorInAnyLocale_data()
{
    AddLocaleRows();
}

void cTypedValuesTest::commaIsNoDecimalSeparatorInAnyLocale()
{
    QFETCH(QString, locale);
    const cDefaultLocale oLocale{QLocale(locale)};
    m_oWindow.OpenFixture(s_strFixture);
    const QStringList lstRatio{"struct_types", "tSample", "ratio"};
    const auto pRatio = m_oWindow.FileItem()->GetStructType("tSample")->getElements().get("ratio");

    QWidget* pEditor = TypeIntoRow(lstRatio, "Default value", "1,5");
    QVERIFY(pEditor != nullptr);
    QCOMPARE(FieldOf(pEditor)->text(), QString("1,5"));
    QTest::keyClick(pEditor, Qt::Key_Return);
    QCOMPARE(m_oWindow.ConsoleText(),
             RefusedConsole("Default value", "1,5", "is not a number (decimals are written with a point)"));
    QCOMPARE(pRatio->getDefault(), std::string("1"));
    QTest::keyClick(pEditor, Qt::Key_Escape);
    QTRY_VERIFY(m_oWindow.OpenEditor() == nullptr);

    // Digits grouped as the locale groups them are no whole number either.
    m_oWindow.Action("actionClear_console")->trigger();
    const QString strGrouped = QLocale().toString(4294967295ULL);
    pEditor = TypeIntoRow({"data_types", "tUInt32"}, "Maximum", strGrouped);
    QVERIFY(pEditor != nullptr);
    QTest::keyClick(pEditor, Qt::Key_Return);
    if (strGrouped != "4294967295")
    {
        QCOMPARE(m_oWindow.ConsoleText(), RefusedConsole("Maximum", strGrouped, "is not a whole number"));
        QTest::keyClick(pEditor, Qt::Key_Escape);
    }
    QTRY_VERIFY(m_oWindow.OpenEditor() == nullptr);

    // A point is the decimal separator.
    pEditor = TypeIntoRow(lstRatio, "Default value", "2.5");
    QVERIFY(pEditor != nullptr);
    QTest::keyClick(pEditor, Qt::Key_Return);
    QTRY_VERIFY(m_oWindow.OpenEditor() == nullptr);
    QCOMPARE(pRatio->getDefault(), std::string("2.5"));
}

// ---------------------------------------------------------------------------
// Numbers as the file holds them

void cTypedValuesTest::wholeNumbersKeepEveryDigitThroughSaveAndOpen_data()
{
    QTest::addColumn<QString>("element");  // of tWide: u is a uint64_t, i an int64_t
    QTest::addColumn<QString>("number");
    QTest::newRow("uint64 max") << "u" << "18446744073709551615";
    QTest::newRow("int64 min") << "i" << "-9223372036854775808";
    QTest::newRow("2^53 + 1") << "u" << "9007199254740993";
}

void cTypedValuesTest::wholeNumbersKeepEveryDigitThroughSaveAndOpen()
{
    QFETCH(QString, element);
    QFETCH(QString, number);
    // A header import names types as the header does; their elements' value
    // rows are floating-point rows, and none of these numbers is a double.
    m_oWindow.OpenFixture(s_strFixture);
    const QStringList lstPath{"struct_types", "tWide", element};
    const QStringList lstRows{"Default value", "Minimum", "Maximum"};
    for (const QString& strRow : lstRows)
    {
        QCOMPARE(m_oWindow.Row(lstPath, strRow)->GetType(), int(cQuessaAttribute::AttributeFloat));
        QWidget* pEditor = TypeIntoRow(lstPath, strRow, number);
        QVERIFY(pEditor != nullptr);
        QTest::keyClick(pEditor, Qt::Key_Return);
        QTRY_VERIFY(m_oWindow.OpenEditor() == nullptr);
    }
    QCOMPARE(m_oWindow.ConsoleText(), QString());

    // The rows and the element hold the number typed.
    const auto fnCheckDocument = [&] {
        const auto pElement =
            m_oWindow.FileItem()->GetStructType("tWide")->getElements().get(element.toStdString());
        QCOMPARE(QString::fromStdString(pElement->getDefault()), number);
        QCOMPARE(QString::fromStdString(pElement->getMin()), number);
        QCOMPARE(QString::fromStdString(pElement->getMax()), number);
        for (const QString& strRow : lstRows)
        {
            QCOMPARE(m_oWindow.Row(lstPath, strRow)->GetValue(0).toString(), number);
        }
    };
    fnCheckDocument();
    if (QTest::currentTestFailed())
    {
        return;
    }

    // So does the file, and the document opened from it again.
    m_oWindow.Action("actionSave_All")->trigger();
    QVERIFY(!m_oWindow.FileItem()->IsModified());
    const QByteArray strLine = LineOf(ReadFile(m_oWindow.File()), "element name=\"" + element.toUtf8() + "\"");
    for (const char* strAttribute : {"default", "min", "max"})
    {
        QVERIFY2(strLine.contains(strAttribute + QByteArray("=\"") + number.toUtf8() + "\""), strLine.constData());
    }
    const tessil::filesystem::Path oPath(m_oWindow.File().toStdString());
    QVERIFY(m_oWindow->GetApplication()->RemoveFile(oPath));
    QVERIFY(m_oWindow->GetApplication()->LoadFile(oPath));
    QVERIFY(m_oWindow.FileItem() != nullptr);
    fnCheckDocument();
}

void cTypedValuesTest::numberCellsShowTheTextTheirEditorsTake_data()
{
    AddLocaleRows();
}

void cTypedValuesTest::numberCellsShowTheTextTheirEditorsTake()
{
    QFETCH(QString, locale);
    // The user's locale reaches the views, as it does in the program.
    const cDefaultLocale oLocale{QLocale(locale)};
    m_oWindow->setLocale(QLocale(locale));
    m_oWindow.OpenFixture(s_strFixture);
    const QStringList lstUnit{"units", "units", "shifted_speed"};
    m_oWindow.Select(m_oWindow.Node(lstUnit));
    const QStringList lstPainted = PaintedTexts(m_oWindow.Table());

    // The unit's own texts, every digit of them.
    const QList<QPair<QString, QString>> lstCells = {
        {"Denominator", "3.6"}, {"Offset", "273.15"}, {"Numerator", "1.0000000000000000001"}};
    for (const auto& oCell : lstCells)
    {
        const cQuessaAttribute* pRow = m_oWindow.Row(lstUnit, oCell.first);
        QVERIFY(pRow != nullptr);
        const QString strPainted = lstPainted.value(pRow->Row());
        QCOMPARE(strPainted, oCell.second);
        QWidget* pEditor = m_oWindow.EditRow(lstUnit, oCell.first);
        QVERIFY(pEditor != nullptr);
        QCOMPARE(FieldOf(pEditor)->text(), strPainted);

        // What the user reads, typed back, is taken.
        FieldOf(pEditor)->selectAll();
        QTest::keyClicks(FieldOf(pEditor), strPainted);
        QTest::keyClick(pEditor, Qt::Key_Return);
        QTRY_VERIFY(m_oWindow.OpenEditor() == nullptr);
        QCOMPARE(pRow->GetValue(0).toString(), oCell.second);
    }
    QCOMPARE(m_oWindow.ConsoleText(), QString());
    const auto pUnit = m_oWindow.FileItem()->GetUnit("shifted_speed");
    QCOMPARE(pUnit->getNumerator(), std::string("1.0000000000000000001"));
    QCOMPARE(pUnit->getDenominator(), std::string("3.6"));
    QCOMPARE(pUnit->getOffset(), std::string("273.15"));
}

void cTypedValuesTest::clicksThatWouldEndTheEditKeepTheRefusedText()
{
    m_oWindow.OpenFixture(s_strFixture);
    const QStringList lstDrive{"enum_types", "tGear", "drive"};
    QWidget* pEditor = TypeIntoRow(lstDrive, "Value", "0x10");
    QVERIFY(pEditor != nullptr);
    const cQuessaAttribute* pName = m_oWindow.Row(lstDrive, "Name");
    const QModelIndex oName = m_oWindow.Table()->model()->index(pName->Row(), 0);
    const QModelIndex oValue = m_oWindow.Table()->currentIndex();

    // The click into the Name cell is said once (the editor lost the focus)
    // and not taken: the editor keeps its text and the focus.
    QTest::mouseClick(m_oWindow.Table()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      m_oWindow.Table()->visualRect(oName).center());
    QCOMPARE(m_oWindow.ConsoleText(), RefusedConsole("Value", "0x10", "is not a whole number"));
    QCOMPARE(m_oWindow.OpenEditor(), pEditor);
    QCOMPARE(m_oWindow.Table()->currentIndex(), oValue);
    QCOMPARE(FieldOf(pEditor)->text(), QString("0x10"));
    QVERIFY(pEditor->hasFocus());
    QCOMPARE(m_oWindow.Row(lstDrive, "Value")->GetValue(0).toString(), QString("3"));

    // Nor is a click on the name of a row, nor one on another node of the
    // tree, which would show that node's table: each is said as the cell
    // loses the focus, and the cell gets it back.
    QHeaderView* pRowNames = m_oWindow.Table()->verticalHeader();
    QTest::mouseClick(pRowNames->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(pRowNames->width() / 2, pRowNames->sectionViewportPosition(pName->Row()) + 2));
    QTreeView* pTree = m_oWindow.Tree();
    const QModelIndex oPark = m_oWindow.Model()->IndexOfItem(m_oWindow.Node({"enum_types", "tGear", "park"}));
    pTree->expandAll();
    pTree->scrollTo(oPark);
    QVERIFY(pTree->viewport()->rect().contains(pTree->visualRect(oPark).center()));
    QTest::mouseClick(pTree->viewport(), Qt::LeftButton, Qt::NoModifier, pTree->visualRect(oPark).center());
    QCOMPARE(m_oWindow.ConsoleText(), RefusedConsole("Value", "0x10", "is not a whole number").repeated(3));
    QCOMPARE(m_oWindow.Table()->model(), m_oWindow.Node(lstDrive)->GetAttributeModel());
    QCOMPARE(m_oWindow.OpenEditor(), pEditor);
    QCOMPARE(m_oWindow.Table()->currentIndex(), oValue);
    QCOMPARE(FieldOf(pEditor)->text(), QString("0x10"));
    QVERIFY(pEditor->hasFocus());

    // Corrected, it is taken.
    FieldOf(pEditor)->selectAll();
    QTest::keyClicks(FieldOf(pEditor), "16");
    QTest::keyClick(pEditor, Qt::Key_Return);
    QTRY_VERIFY(m_oWindow.OpenEditor() == nullptr);
    QCOMPARE(m_oWindow.FileItem()->GetEnumType("tGear")->getElements().get("drive")->getValue(), std::string("16"));
}

// ---------------------------------------------------------------------------
// Commands that commit first

void cTypedValuesTest::commandsStopAtARefusedCell_data()
{
    QTest::addColumn<QString>("command");  // an action's name, or "close button"
    for (const char* strCommand :
         {"actionSave", "actionSave_As", "actionSave_All", "actionSave_As_Header", "actionClose", "actionClose_All",
          "actionLoad", "actionNew", "actionNew_from_Header", "actionQuit", "close button"})
    {
        QTest::newRow(strCommand) << strCommand;
    }
}

void cTypedValuesTest::commandsStopAtARefusedCell()
{
    QFETCH(QString, command);
    m_oWindow.OpenFixture(s_strFixture);
    m_oWindow.FileItem()->SetModified(true);  // closing asks, saving writes
    const QByteArray strBefore = ReadFile(m_oWindow.File());
    QWidget* pEditor = TypeIntoRow({"struct_types", "tSample", "ratio"}, "Default value", "1e");
    QVERIFY(pEditor != nullptr);

    // The user's way to the command: its shortcut in the editor, else the
    // action or the window's close button.
    const auto fnRun = [&] {
        if (command == "close button")
        {
            return m_oWindow->close();
        }
        QAction* pAction = m_oWindow.Action(command);
        if (!pAction->shortcut().isEmpty())
        {
            QTest::keySequence(QApplication::focusWidget(), pAction->shortcut());
        }
        else
        {
            pAction->trigger();
        }
        return !m_oWindow->isVisible();
    };

    // Nothing asked, saved, opened or closed; said once; the text stays.
    QVERIFY(!fnRun());
    QCOMPARE(m_oWindow.Prompt()->lstCalls.size(), 0);
    QCOMPARE(ReadFile(m_oWindow.File()), strBefore);
    QVERIFY(m_oWindow->isVisible());
    QCOMPARE(m_oWindow.Model()->GetRootItem()->ChildCount(), 1);
    QVERIFY(m_oWindow.FileItem()->IsModified());
    QCOMPARE(m_oWindow.ConsoleText(), RefusedConsole("Default value", "1e", "is not a number"));
    QCOMPARE(m_oWindow.OpenEditor(), pEditor);
    QCOMPARE(FieldOf(pEditor)->text(), QString("1e"));
    QVERIFY(pEditor->hasFocus());
    QCOMPARE(m_oWindow.FileItem()->GetStructType("tSample")->getElements().get("ratio")->getDefault(),
             std::string("1"));

    // Once the text is dropped with Escape, the command runs: it asks (every
    // dialog is cancelled) or it saves.
    QTest::keyClick(pEditor, Qt::Key_Escape);
    QTRY_VERIFY(m_oWindow.OpenEditor() == nullptr);
    fnRun();
    QVERIFY(m_oWindow.Prompt()->lstCalls.size() > 0 || ReadFile(m_oWindow.File()) != strBefore);
}

void cTypedValuesTest::ctrlQInAnUnmodifiedFileStopsAtARefusedCell()
{
    m_oWindow.OpenFixture(s_strFixture);
    QWidget* pEditor = TypeIntoRow({"struct_types", "tSample", "ratio"}, "Default value", "1e");
    QVERIFY(pEditor != nullptr);
    QTest::keyClick(pEditor, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(m_oWindow->isVisible());
    QCOMPARE(m_oWindow.ConsoleText(), RefusedConsole("Default value", "1e", "is not a number"));
    QCOMPARE(m_oWindow.OpenEditor(), pEditor);
    QCOMPARE(FieldOf(pEditor)->text(), QString("1e"));

    // Also when the focus has left the cell: the quit finds the open editor
    // and gives it the focus back.
    m_oWindow.Tree()->setFocus();
    QTest::keyClick(m_oWindow.Tree(), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(m_oWindow->isVisible());
    QCOMPARE(m_oWindow.ConsoleText(), RefusedConsole("Default value", "1e", "is not a number").repeated(3));
    QCOMPARE(m_oWindow.OpenEditor(), pEditor);
    QVERIFY(pEditor->hasFocus());
    QCOMPARE(m_oWindow.Prompt()->lstCalls.size(), 0);

    // Corrected, Ctrl+Q quits (the file is modified now: the question comes).
    FieldOf(pEditor)->selectAll();
    QTest::keyClicks(FieldOf(pEditor), "1e3");
    m_oWindow.Prompt()->lstAnswers << int(QMessageBox::No);
    QTest::keyClick(pEditor, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!m_oWindow->isVisible());
    QCOMPARE(m_oWindow.Prompt()->lstCalls.size(), 1);
}

// ---------------------------------------------------------------------------
// Pasted control characters

void cTypedValuesTest::pastedControlCharactersAreRefused_data()
{
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("text");    // pasted over what the row shows
    QTest::addColumn<QString>("shown");   // how the refusal shows the text
    const QStringList lstSample{"struct_types", "tSample"};
    // A form feed from a PDF, an escape from a terminal: no XML reader takes
    // a file that holds one, not even as a character reference.
    QTest::newRow("file description") << QStringList{} << "Description" << "page\fbreak" << "page<U+000C>break";
    QTest::newRow("author") << QStringList{} << "Author" << "\x1b[1mme" << "<U+001B>[1mme";
    QTest::newRow("base unit symbol") << QStringList{"units", "baseunits", "Metre"} << "Symbol" << "m\x01"
                                      << "m<U+0001>";
    QTest::newRow("data type name") << QStringList{"data_types", "tUInt8"} << "Name" << "t\x02" << "t<U+0002>";
    QTest::newRow("struct comment") << lstSample << "Comment" << "a\x0b" "b" << "a<U+000B>b";
    QTest::newRow("element description") << lstSample + QStringList{"ratio"} << "Description"
                                         << QString("nul") + QChar(0) << "nul<U+0000>";
    QTest::newRow("element scale") << lstSample + QStringList{"ratio"} << "Scale" << "2\x1f" << "2<U+001F>";
    QTest::newRow("enum value") << QStringList{"enum_types", "tGear", "drive"} << "Value" << "\x7f" "5\x10"
                                << "\x7f" "5<U+0010>";
    QTest::newRow("no character") << QStringList{"data_types", "tUInt8"} << "Name" << QString(QChar(0xFFFF))
                                  << "<U+FFFF>";
}

/// A text pasted with a character that XML can not carry is refused where it
/// was entered, in the words of every other refusal of a row: the cell keeps
/// the text, the row and the modified mark stay, and what is saved opens in
/// a conforming XML reader.
void cTypedValuesTest::pastedControlCharactersAreRefused()
{
    QFETCH(QStringList, path);
    QFETCH(QString, row);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    m_oWindow.OpenFixture(s_strFixture);
    const QByteArray strFileBefore = ReadFile(m_oWindow.File());
    const cQuessaAttribute* pRow = m_oWindow.Row(path, row);
    QVERIFY(pRow != nullptr);
    const QString strHeld = pRow->GetValue(0).toString();

    QWidget* pEditor = m_oWindow.EditRow(path, row);
    QLineEdit* pField = FieldOf(pEditor);
    QVERIFY(pField != nullptr);
    QApplication::clipboard()->setText(text);
    pField->selectAll();
    QTest::keySequence(pField, QKeySequence::Paste);
    QCOMPARE(pField->text(), text);
    QTest::keyClick(pEditor, Qt::Key_Return);

    QCOMPARE(m_oWindow.ConsoleText(), RefusedConsole(row, shown, "holds a character that XML can not carry"));
    QCOMPARE(m_oWindow.OpenEditor(), pEditor);
    QCOMPARE(pField->text(), text);
    QCOMPARE(pRow->GetValue(0).toString(), strHeld);
    QVERIFY(!m_oWindow.FileItem()->IsModified());
    QVERIFY(!m_oWindow->isWindowModified());

    // A save commits first and stops at the refused cell.
    QVERIFY(m_oWindow.Action("actionSave")->isEnabled());
    QTest::keySequence(QApplication::focusWidget(), m_oWindow.Action("actionSave")->shortcut());
    QCOMPARE(m_oWindow.OpenEditor(), pEditor);
    QCOMPARE(ReadFile(m_oWindow.File()), strFileBefore);

    pEditor->setFocus();
    QTest::keyClick(pEditor, Qt::Key_Escape);
    QTRY_VERIFY(m_oWindow.OpenEditor() == nullptr);
    QVERIFY(tessil::result::isOk(m_oWindow->GetApplication()->SaveFileAs(
        m_oWindow.File().toStdString(), tessil::filesystem::Path(m_oWindow.Path("saved.description").toStdString()))));
    QXmlStreamReader oReader(ReadFile(m_oWindow.Path("saved.description")));
    while (!oReader.atEnd())
    {
        oReader.readNext();
    }
    QVERIFY2(!oReader.hasError(), qPrintable(oReader.errorString()));
}

QTEST_MAIN(cTypedValuesTest)
#include "typed_values_test.moc"
