// Attribute rows, the attribute table model and the attribute delegate.

#include "quessa_attr_table_model.h"
#include "quessa_attribute.h"
#include "quessa_attribute_delegate.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFont>
#include <QIntValidator>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdint>
#include <limits>
#include <memory>

namespace {

// Builds one attribute row as a child of the model's root attribute. A parent given at
// construction appends the child (see childrenKeepTheirOrder), so rows appear in the order of the
// calls. The tests keep the returned pointer to read or change the row directly and never delete
// it.
cQuessaAttribute* AddRow(cQuessaAttrTableModel& oModel,
                         int nType,
                         const QString& strName,
                         const QVariant& vValue,
                         bool bMandatory = true,
                         bool bEditable = true)
{
    return new cQuessaAttribute(nType, strName, vValue, bMandatory, bEditable, oModel.GetRootAttribute());
}

/// The line edit the user types into: the editor itself or the line edit of
/// an editable combo box; null for other editors.
QLineEdit* TypingField(QWidget* pEditor)
{
    // qobject_cast yields null for a widget of another class, so a plain line edit is returned
    // here and every other editor falls through to the combo box check.
    if (auto* pLineEdit = qobject_cast<QLineEdit*>(pEditor)) {
        return pLineEdit;
    }
    auto* pComboBox = qobject_cast<QComboBox*>(pEditor);
    // QComboBox::lineEdit() is null for a combo box that is not editable, so plain list and bool
    // editors give null here. Callers that type into the result need a line edit or an editable
    // combo box.
    return pComboBox != nullptr ? pComboBox->lineEdit() : nullptr;
}

/// How the editor of the model's first row takes a text while it is typed.
QValidator::State Check(cQuessaAttrTableModel& oModel, const QString& strText)
{
    // Each call makes its own delegate, parent and editor, so a case sees only the row's current
    // settings (type, range, choices). The unique_ptr is declared after oParent and so is
    // destroyed first. If the editor is a child of oParent, the reverse order would let oParent
    // delete it and the unique_ptr delete it again.
    cQuessaAttributeDelegate oDelegate(&oModel);
    QWidget oParent;
    std::unique_ptr<QWidget> pEditor(oDelegate.createEditor(&oParent, QStyleOptionViewItem(), oModel.index(0, 0)));
    // The editor is filled as a view fills it before the user types, so the validator is asked in
    // the state the user would meet.
    oDelegate.setEditorData(pEditor.get(), oModel.index(0, 0));
    const QLineEdit* pField = TypingField(pEditor.get());
    if (pField == nullptr || pField->validator() == nullptr) {
        // Without a field or a validator every text counts as Acceptable, so such a row can only
        // satisfy cases that expect Acceptable.
        return QValidator::Acceptable;
    }
    QString strTyped = strText;
    // The cursor sits after the last character, as after typing the whole text.
    int nPos = strTyped.size();
    const QValidator::State eState = pField->validator()->validate(strTyped, nPos);
    // Example: the "blank" case " 1" expects Acceptable. That holds only if the validator leaves
    // the leading space in strTyped; had it been stripped to "1", this would return Invalid.
    return strTyped == strText ? eState : QValidator::Invalid;  // a validator never rewrites
}

/// An attribute view with its delegate in a shown, active window, and a
/// second widget to click into.
struct cShownTable {
    // A real shown window is used because editors in a view commit and close in reaction to focus
    // changes and key presses, which need a visible, active window. The delegate member is
    // declared first, so it exists before the view is given it and is destroyed only after
    // oWindow, and with it the view, is gone.
    explicit cShownTable(cQuessaAttrTableModel& oModel) : oDelegate(&oModel)
    {
        // The layout belongs to oWindow, and adding the view and the line edit to it makes them
        // children of oWindow, which deletes them; the raw pointers are not owners.
        auto* pLayout = new QVBoxLayout(&oWindow);
        pView = new QTableView;
        pElsewhere = new QLineEdit;
        pLayout->addWidget(pView);
        pLayout->addWidget(pElsewhere);
        pView->setModel(&oModel);
        pView->setItemDelegate(&oDelegate);
        oWindow.show();
        // Focus changes and key clicks only reach the widgets of an active window; the tests wait
        // for this with qWaitForWindowActive before editing.
        QApplication::setActiveWindow(&oWindow);
    }
    // Runs while the view still exists, since members are destroyed after this body, so the view
    // drops its delegate before oWindow tears it down.
    ~cShownTable() { pView->setItemDelegate(nullptr); }

    /// Opens the editor of the row and types the text over what it shows.
    QWidget* EditRow(int nRow, const QString& strText)
    {
        // Making the cell current first matches what a click does, so the editor opens on the
        // current cell and later focus moves behave as they would for a user.
        const QModelIndex oIndex = pView->model()->index(nRow, 0);
        pView->setCurrentIndex(oIndex);
        pView->edit(oIndex);
        // indexWidget returns the open editor of the cell. It is null when the cell did not open
        // one, for example for a row that is not editable, and then nothing is typed.
        QWidget* pEditor = pView->indexWidget(oIndex);
        if (pEditor != nullptr) {
            pEditor->setFocus();
            // Selecting all makes the typed text replace the value the editor opened with.
            // TypingField is dereferenced unchecked, so this helper only suits rows whose editor
            // is a line edit or an editable combo box.
            TypingField(pEditor)->selectAll();
            // keyClicks sends one key at a time, so the validator and any completer react to each
            // keystroke as they would for a user; typing "p" can thus end up as a completed
            // "park".
            QTest::keyClicks(TypingField(pEditor), strText);
        }
        return pEditor;
    }

    cQuessaAttributeDelegate oDelegate;
    QWidget oWindow;
    // pView and pElsewhere are owned by oWindow through its layout; they stay null only until the
    // constructor body runs.
    QTableView* pView = nullptr;
    QLineEdit* pElsewhere = nullptr;
};

// Collects the entries in order, empty ones included, so a leading empty entry shows up in
// comparisons.
QStringList ComboTexts(const QComboBox& oComboBox)
{
    QStringList lstTexts;
    for (int i = 0; i < oComboBox.count(); ++i) {
        lstTexts << oComboBox.itemText(i);
    }
    return lstTexts;
}

} // namespace

class AttributeTest : public QObject {
    Q_OBJECT

private slots:
    // Registers the pointer type so QSignalSpy can store the attributeChanged argument and
    // value<cQuessaAttribute*>() can read it back.
    void initTestCase() { qRegisterMetaType<cQuessaAttribute*>(); }

    // An empty model still has one column with its heading. Headings past column 0 and any font
    // for the column heading are invalid, and with no rows index(0, 0) is invalid.
    void newModelHasNoRowsAndOneHeading()
    {
        cQuessaAttrTableModel oModel;
        QCOMPARE(oModel.rowCount(), 0);
        QCOMPARE(oModel.columnCount(), 1);
        QCOMPARE(oModel.headerData(0, Qt::Horizontal).toString(), QString("Attributes"));
        QVERIFY(!oModel.headerData(1, Qt::Horizontal).isValid());
        QVERIFY(!oModel.headerData(0, Qt::Horizontal, Qt::FontRole).isValid());
        QVERIFY(!oModel.index(0, 0).isValid());
    }

    // Vertical headings give each row's name, and the font role is italic only for a row that is
    // not mandatory. A section past the last row (5 with two rows) and the tooltip role give
    // invalid variants. Display and edit roles both give the stored text, and a row's parent index
    // is invalid, so the model is a flat table.
    void rowsShowNamesAndItalicWhenNotMandatory()
    {
        cQuessaAttrTableModel oModel;
        AddRow(oModel, cQuessaAttribute::AttributeText, "Name", "n", true);
        AddRow(oModel, cQuessaAttribute::AttributeText, "Comment", "c", false);
        QCOMPARE(oModel.rowCount(), 2);
        QCOMPARE(oModel.headerData(0, Qt::Vertical).toString(), QString("Name"));
        QCOMPARE(oModel.headerData(1, Qt::Vertical).toString(), QString("Comment"));
        QVERIFY(!oModel.headerData(0, Qt::Vertical, Qt::FontRole).value<QFont>().italic());
        QVERIFY(oModel.headerData(1, Qt::Vertical, Qt::FontRole).value<QFont>().italic());
        QVERIFY(!oModel.headerData(0, Qt::Vertical, Qt::ToolTipRole).isValid());
        QVERIFY(!oModel.headerData(5, Qt::Vertical).isValid());
        QCOMPARE(oModel.data(oModel.index(1, 0)).toString(), QString("c"));
        QCOMPARE(oModel.data(oModel.index(1, 0), Qt::EditRole).toString(), QString("c"));
        QVERIFY(!oModel.data(oModel.index(1, 0), Qt::ToolTipRole).isValid());
        QVERIFY(!oModel.parent(oModel.index(1, 0)).isValid());
    }

    void cellsShowTheTextTheirEditorsOpenWith()
    {
        // A number held as a number would be painted in the user's locale
        // ("273,15", "1.000"), rounded to six digits, and not typed back.
        const QLocale oSaved;
        // The default locale now uses a decimal comma and a point for grouping, so any locale
        // formatting of numbers would change the expected texts. oSaved restores the locale at the
        // end for later tests.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        cQuessaAttrTableModel oModel;
        AddRow(oModel, cQuessaAttribute::AttributeFloat, "Offset", 273.15);
        // This value has ten decimals. Shown as a double with default precision it would read
        // "0.123457"; the row must show all of them.
        AddRow(oModel, cQuessaAttribute::AttributeFloat, "Scale", 0.1234567891);
        AddRow(oModel, cQuessaAttribute::AttributeInteger, "Power", 1000);
        // A float row may hold its value as a string, which is shown unchanged.
        AddRow(oModel, cQuessaAttribute::AttributeFloat, "Denominator", "3.6");
        // A null value is expected to show, and to open in the editor, as an empty text.
        AddRow(oModel, cQuessaAttribute::AttributeText, "Comment", QVariant());
        const QStringList lstShown = {"273.15", "0.1234567891", "1000", "3.6", ""};
        cQuessaAttributeDelegate oDelegate(&oModel);
        QWidget oParent;
        for (int nRow = 0; nRow < oModel.rowCount(); ++nRow) {
            const QModelIndex oIndex = oModel.index(nRow, 0);
            const QVariant vShown = oModel.data(oIndex, Qt::DisplayRole);
            // A text is painted as it is, in every locale.
            QVERIFY(!vShown.isValid() || vShown.userType() == int(QMetaType::QString));
            QCOMPARE(vShown.toString(), lstShown.at(nRow));
            std::unique_ptr<QWidget> pEditor(oDelegate.createEditor(&oParent, QStyleOptionViewItem(), oIndex));
            oDelegate.setEditorData(pEditor.get(), oIndex);
            // The editor opens with exactly the text the cell paints, so opening and leaving an
            // editor does not look like an edit.
            QCOMPARE(TypingField(pEditor.get())->text(), vShown.toString());
        }
        // The display variant of a null value is invalid, not an empty string.
        QVERIFY(!oModel.data(oModel.index(4, 0), Qt::DisplayRole).isValid());
        QLocale::setDefault(oSaved);
    }

    // Flags are read from the row on every call. An editable row is selectable, enabled and
    // editable, a fixed one only selectable (not even enabled), and an invalid index has no flags.
    // After SetEditable(true) the same index reports editable with no model call in between.
    void flagsFollowTheEditableFlag()
    {
        cQuessaAttrTableModel oModel;
        AddRow(oModel, cQuessaAttribute::AttributeText, "Editable", "", true, true);
        cQuessaAttribute* pFixed = AddRow(oModel, cQuessaAttribute::AttributeText, "Fixed", "", true, false);
        QCOMPARE(oModel.flags(QModelIndex()), Qt::ItemFlags(Qt::NoItemFlags));
        QCOMPARE(oModel.flags(oModel.index(0, 0)),
                 Qt::ItemFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable));
        QCOMPARE(oModel.flags(oModel.index(1, 0)), Qt::ItemFlags(Qt::ItemIsSelectable));
        pFixed->SetEditable(true);
        QVERIFY(oModel.flags(oModel.index(1, 0)).testFlag(Qt::ItemIsEditable));
    }

    void setDataStoresTextAndAnnouncesEveryCommit()
    {
        cQuessaAttrTableModel oModel;
        cQuessaAttribute* pRow = AddRow(oModel, cQuessaAttribute::AttributeInteger, "Size", 8);
        QSignalSpy oChanged(&oModel, SIGNAL(attributeChanged(cQuessaAttribute*)));
        QSignalSpy oDataChanged(&oModel, SIGNAL(dataChanged(QModelIndex, QModelIndex, QVector<int>)));

        // DisplayRole is taken like EditRole. The int 16 is stored as the QString "16", while the
        // previous value keeps the int 8 the row was made with.
        QVERIFY(oModel.setData(oModel.index(0, 0), 16, Qt::DisplayRole));
        QCOMPARE(oChanged.count(), 1);
        QCOMPARE(oChanged.at(0).at(0).value<cQuessaAttribute*>(), pRow);
        QCOMPARE(pRow->GetValue(0).userType(), int(QMetaType::QString));
        QCOMPARE(pRow->GetValue(0).toString(), QString("16"));
        QCOMPARE(pRow->GetOldValue(0).toInt(), 8);

        // The same text again is still a commit; afterwards nothing is left to undo.
        QVERIFY(oModel.setData(oModel.index(0, 0), "16"));
        QCOMPARE(oChanged.count(), 2);
        QVERIFY(!pRow->RestoreOldValue());
        // Commits announce themselves only through attributeChanged; setData emits no dataChanged
        // here.
        QCOMPARE(oDataChanged.count(), 0);

        // An invalid index is refused with false and no signal.
        QVERIFY(!oModel.setData(QModelIndex(), "x"));
        QCOMPARE(oChanged.count(), 2);
    }

    // Only column 0 holds a value: SetValue(1, …) is ignored, and column 1 reads invalid for both
    // the current and the previous value. A row that was never set has an invalid previous value.
    void valueAndPreviousValueAreOneStepOfUndo()
    {
        cQuessaAttribute oRow(cQuessaAttribute::AttributeText, "Name", "a", true, true);
        QVERIFY(!oRow.GetOldValue(0).isValid());
        oRow.SetValue(1, "ignored");
        QCOMPARE(oRow.GetValue(0).toString(), QString("a"));
        QVERIFY(!oRow.GetValue(1).isValid());
        QVERIFY(!oRow.GetOldValue(1).isValid());

        oRow.SetValue(0, "b");
        // GetValueString gives the current value as a std::string.
        QCOMPARE(oRow.GetValueString(), std::string("b"));
        // One restore goes back to "a"; a second returns false, so only one step is kept.
        QVERIFY(oRow.RestoreOldValue());
        QCOMPARE(oRow.GetValue(0).toString(), QString("a"));
        QVERIFY(!oRow.RestoreOldValue());

        // Never set: the previous value is invalid, and restoring brings it back.
        cQuessaAttribute oFresh(cQuessaAttribute::AttributeText, "Fresh", "x", true, true);
        // Restoring returns true even though nothing was ever set, and the row then holds the
        // invalid previous value.
        QVERIFY(oFresh.RestoreOldValue());
        QVERIFY(!oFresh.GetValue(0).isValid());
    }

    // List values are kept only when the row is already of list type at the call. The first
    // SetListValues is dropped, switching to list does not bring it back, and switching away makes
    // GetListValues empty.
    void listValuesOnlyForListRows()
    {
        cQuessaAttribute oRow(cQuessaAttribute::AttributeText, "Type", "", true, true);
        oRow.SetListValues({"a", "b"});
        QVERIFY(oRow.GetListValues().isEmpty());
        oRow.SetType(cQuessaAttribute::AttributeList);
        QVERIFY(oRow.GetListValues().isEmpty());
        oRow.SetListValues({"a", "b"});
        QCOMPARE(oRow.GetListValues(), QStringList({"a", "b"}));
        oRow.SetType(cQuessaAttribute::AttributeText);
        QVERIFY(oRow.GetListValues().isEmpty());
    }

    // Rows given a parent at construction are appended (A, then B); InsertChild then places C at
    // position 0, giving C, A, B, so A's Row() is 1. The root has no parent and reports row 0.
    // Child() returns null for indexes outside 0..2, negative ones included.
    void childrenKeepTheirOrder()
    {
        cQuessaAttribute oRoot(cQuessaAttribute::AttributeText, "", "Attributes", true, false);
        auto* pA = new cQuessaAttribute(cQuessaAttribute::AttributeText, "A", "3", true, true, &oRoot);
        auto* pB = new cQuessaAttribute(cQuessaAttribute::AttributeText, "B", "1", true, true, &oRoot);
        auto* pC = new cQuessaAttribute(cQuessaAttribute::AttributeText, "C", "2", true, true);
        oRoot.InsertChild(pC, 0);
        QCOMPARE(oRoot.ChildCount(), 3);
        QCOMPARE(oRoot.Child(0), pC);
        QCOMPARE(pA->Row(), 1);
        QCOMPARE(pA->GetParent(), &oRoot);
        QCOMPARE(oRoot.Row(), 0);
        QCOMPARE(oRoot.ColumnCount(), 1);
        QVERIFY(oRoot.Child(3) == nullptr);
        QVERIFY(oRoot.Child(-1) == nullptr);

        // Names are matched case-sensitively: "B" is found, "b" is not.
        QCOMPARE(oRoot.FindChild("B"), pB);
        QVERIFY(oRoot.FindChild("b") == nullptr);
        // Values come back as a sorted std::set of strings: A=3, B=1, C=2 give {"1", "2", "3"},
        // and equal values would collapse into one.
        QCOMPARE(oRoot.GetChildValues(), (std::set<std::string>{"1", "2", "3"}));

        // Moving position 0 to 2 turns C, A, B into A, B, C.
        oRoot.MoveChild(0, 2);
        QCOMPARE(oRoot.Child(2), pC);
        oRoot.MoveChild(0, 7);  // out of range: nothing
        QCOMPARE(oRoot.Child(0), pA);

        // Removing position 0 drops A and leaves B, C; position 9 lies outside the two rows and
        // changes nothing.
        oRoot.RemoveChild(0);
        QCOMPARE(oRoot.ChildCount(), 2);
        QCOMPARE(oRoot.Child(0), pB);
        oRoot.RemoveChild(9);
        QCOMPARE(oRoot.ChildCount(), 2);
    }

    // Each case gives the type, mandatory flag, list values, stored value, expected editor class,
    // combo box entries and expected current index. A list row that is not mandatory gets a
    // leading empty entry, which shifts "b" to index 2; a mandatory one has none. A value outside
    // the list, or in another case, selects nothing (-1). Bool rows offer "true" and "false",
    // matching "false" at 1 but not "1". Type values 0 and 6 get no editor.
    void delegateEditors_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("mandatory");
        QTest::addColumn<QStringList>("listValues");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("editorClass");   // "" for no editor
        QTest::addColumn<QStringList>("entries");   // combo box entries
        QTest::addColumn<int>("currentIndex");      // combo box current index

        const QStringList lstAB{"a", "b"};
        QTest::newRow("list, not mandatory") << int(cQuessaAttribute::AttributeList) << false << lstAB << "b"
                                             << "QComboBox" << QStringList({"", "a", "b"}) << 2;
        QTest::newRow("list, mandatory") << int(cQuessaAttribute::AttributeList) << true << lstAB << "a"
                                         << "QComboBox" << lstAB << 0;
        QTest::newRow("list, value outside the list") << int(cQuessaAttribute::AttributeList) << true << lstAB
                                                      << "z" << "QComboBox" << lstAB << -1;
        QTest::newRow("list, case differs") << int(cQuessaAttribute::AttributeList) << true << lstAB << "A"
                                            << "QComboBox" << lstAB << -1;
        QTest::newRow("bool false") << int(cQuessaAttribute::AttributeBool) << true << QStringList() << "false"
                                    << "QComboBox" << QStringList({"true", "false"}) << 1;
        QTest::newRow("bool 1") << int(cQuessaAttribute::AttributeBool) << true << QStringList() << "1"
                                << "QComboBox" << QStringList({"true", "false"}) << -1;
        QTest::newRow("text") << int(cQuessaAttribute::AttributeText) << true << QStringList() << "hello"
                              << "QLineEdit" << QStringList() << -1;
        QTest::newRow("integer") << int(cQuessaAttribute::AttributeInteger) << true << QStringList() << "12"
                                 << "QLineEdit" << QStringList() << -1;
        QTest::newRow("float") << int(cQuessaAttribute::AttributeFloat) << true << QStringList() << "0.5"
                               << "QLineEdit" << QStringList() << -1;
        QTest::newRow("type 0") << 0 << true << QStringList() << "x" << "" << QStringList() << -1;
        QTest::newRow("type 6") << 6 << true << QStringList() << "x" << "" << QStringList() << -1;
    }

    void delegateEditors()
    {
        QFETCH(int, type);
        QFETCH(bool, mandatory);
        QFETCH(QStringList, listValues);
        QFETCH(QString, value);
        QFETCH(QString, editorClass);
        QFETCH(QStringList, entries);
        QFETCH(int, currentIndex);

        cQuessaAttrTableModel oModel;
        // List values are set after the row exists. For types other than list they are dropped
        // (see listValuesOnlyForListRows), and the non-list cases pass none anyway.
        cQuessaAttribute* pRow = AddRow(oModel, type, "Row", value, mandatory, true);
        pRow->SetListValues(listValues);
        cQuessaAttributeDelegate oDelegate(&oModel);
        QWidget oParent;
        const QModelIndex oIndex = oModel.index(0, 0);

        // A null editor is the expected result for the type values without an editor, and the case
        // ends there.
        std::unique_ptr<QWidget> pEditor(oDelegate.createEditor(&oParent, QStyleOptionViewItem(), oIndex));
        if (editorClass.isEmpty()) {
            QVERIFY(!pEditor);
            return;
        }
        QVERIFY(pEditor);
        // The class name is compared exactly, so an editor of a subclass would not match.
        QCOMPARE(QString(pEditor->metaObject()->className()), editorClass);
        oDelegate.setEditorData(pEditor.get(), oIndex);
        if (auto* pComboBox = qobject_cast<QComboBox*>(pEditor.get())) {
            QCOMPARE(ComboTexts(*pComboBox), entries);
            QCOMPARE(pComboBox->currentIndex(), currentIndex);
        } else {
            // Line edits open with the stored text unchanged.
            QCOMPARE(qobject_cast<QLineEdit*>(pEditor.get())->text(), value);
        }

        // Committed as it opened, the editor changes nothing: what the row
        // shows is no edit, and a list without an entry keeps the value.
        QSignalSpy oChanged(&oModel, SIGNAL(attributeChanged(cQuessaAttribute*)));
        // A commit right after setEditorData must emit no attributeChanged. For the -1 cases this
        // means a combo box with no entry selected leaves the stored value in place instead of
        // writing an empty text.
        oDelegate.setModelData(pEditor.get(), &oModel, oIndex);
        QCOMPARE(oChanged.count(), 0);
        QCOMPARE(pRow->GetValue(0).toString(), value);
    }

    // List rows hold values that are not among the choices tUInt8 and Metre, which are set below.
    // The choice is either an entry or "", the leading empty entry of a non-mandatory row. The
    // bool row holds "1" and chooses "false".
    void listWithoutAnEntryKeepsTheValueUntilAChoice_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("mandatory");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("choice");

        const int nList = cQuessaAttribute::AttributeList;
        QTest::newRow("type the file does not declare") << nList << true << "tGhost" << "tUInt8";
        QTest::newRow("unit, not mandatory") << nList << false << "uGhost" << "Metre";
        QTest::newRow("no unit chosen") << nList << false << "uGhost" << "";
        QTest::newRow("case differs") << nList << true << "tuint8" << "tUInt8";
        QTest::newRow("bool") << int(cQuessaAttribute::AttributeBool) << true << "1" << "false";
    }

    void listWithoutAnEntryKeepsTheValueUntilAChoice()
    {
        QFETCH(int, type);
        QFETCH(bool, mandatory);
        QFETCH(QString, value);
        QFETCH(QString, choice);
        cQuessaAttrTableModel oModel;
        cQuessaAttribute* pRow = AddRow(oModel, type, "Row", value, mandatory);
        pRow->SetListValues({"tUInt8", "Metre"});
        // A shown view is used because leaving the editor by focus commits and closes it through
        // the view, which needs real focus events.
        cShownTable oTable(oModel);
        QVERIFY(QTest::qWaitForWindowActive(&oTable.oWindow));
        QSignalSpy oChanged(&oModel, SIGNAL(attributeChanged(cQuessaAttribute*)));
        const QModelIndex oIndex = oModel.index(0, 0);

        // Opened and left: the combo box shows no entry, the row keeps its value.
        oTable.pView->setCurrentIndex(oIndex);
        oTable.pView->edit(oIndex);
        auto* pComboBox = qobject_cast<QComboBox*>(oTable.pView->indexWidget(oIndex));
        QVERIFY(pComboBox != nullptr);
        pComboBox->setFocus();
        // The stored value is not an entry, so the combo box opens with nothing selected.
        QCOMPARE(pComboBox->currentIndex(), -1);
        oTable.pElsewhere->setFocus();
        // The editor goes away after event processing rather than at once, so QTRY polls until the
        // cell has no editor.
        QTRY_VERIFY(oTable.pView->indexWidget(oIndex) == nullptr);
        // Focus left without a choice, so nothing is committed.
        QCOMPARE(oChanged.count(), 0);
        QCOMPARE(pRow->GetValue(0).toString(), value);

        // A choice is committed.
        oTable.pView->edit(oIndex);
        pComboBox = qobject_cast<QComboBox*>(oTable.pView->indexWidget(oIndex));
        QVERIFY(pComboBox != nullptr);
        pComboBox->setFocus();
        // findText matches exactly. For "" it finds the leading empty entry of a non-mandatory row
        // at index 0; that differs from the stored value and so commits an empty text.
        pComboBox->setCurrentIndex(pComboBox->findText(choice));
        oTable.pElsewhere->setFocus();
        // The commit arrives through event processing, hence the polling compare.
        QTRY_COMPARE(oChanged.count(), 1);
        QCOMPARE(pRow->GetValue(0).toString(), choice);
    }

    // Float rows take "1.5" and "-2e3" but not "1,5"; integer rows take signed whole numbers and
    // refuse "1.5".
    void numberValidators()
    {
        // The user's locale uses a comma; attribute rows still read a point.
        const QLocale oSaved;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        cQuessaAttrTableModel oModel;
        AddRow(oModel, cQuessaAttribute::AttributeFloat, "Scale", "");
        AddRow(oModel, cQuessaAttribute::AttributeInteger, "Size", "");
        cQuessaAttributeDelegate oDelegate(&oModel);
        QWidget oParent;

        struct Case {
            int row;
            const char* text;
            bool acceptable;
        };
        // Row 0 is the float row and row 1 the integer row added above; each case makes a new
        // editor for its row.
        const Case aCases[] = {
            {0, "1.5", true}, {0, "1,5", false}, {0, "-2e3", true}, {0, "abc", false},
            {1, "42", true},  {1, "1.5", false}, {1, "-7", true},   {1, "x", false},
        };
        for (const Case& oCase : aCases) {
            std::unique_ptr<QWidget> pEditor(
                oDelegate.createEditor(&oParent, QStyleOptionViewItem(), oModel.index(oCase.row, 0)));
            auto* pLineEdit = qobject_cast<QLineEdit*>(pEditor.get());
            QVERIFY(pLineEdit != nullptr);
            // Because the validator is a child of oParent, each one made in this loop stays until
            // oParent is destroyed, even though its editor is deleted after each case.
            QVERIFY(pLineEdit->validator() != nullptr);
            // The validator belongs to the parent widget, not to the editor.
            QCOMPARE(pLineEdit->validator()->parent(), &oParent);
            pLineEdit->setText(oCase.text);
            // hasAcceptableInput asks the validator; on failure QVERIFY2 prints the case's text.
            QVERIFY2(pLineEdit->hasAcceptableInput() == oCase.acceptable, oCase.text);
        }
        QLocale::setDefault(oSaved);
    }

    // OnEdit acts on the last combo box that createEditor made. After one is made, a call emits
    // commitData and closeEditor once each, naming that editor. Before any is made, or once the
    // last one is deleted, a call emits nothing.
    void onEditCommitsAndClosesTheLastComboBox()
    {
        cQuessaAttrTableModel oModel;
        AddRow(oModel, cQuessaAttribute::AttributeBool, "Flag", "true");
        cQuessaAttributeDelegate oDelegate(&oModel);
        QSignalSpy oCommit(&oDelegate, SIGNAL(commitData(QWidget*)));
        QSignalSpy oClose(&oDelegate, SIGNAL(closeEditor(QWidget*, QAbstractItemDelegate::EndEditHint)));

        oDelegate.OnEdit(0);  // no combo box yet
        QCOMPARE(oCommit.count(), 0);

        QWidget oParent;
        QWidget* pEditor = oDelegate.createEditor(&oParent, QStyleOptionViewItem(), oModel.index(0, 0));
        oDelegate.OnEdit(1);
        QCOMPARE(oCommit.count(), 1);
        QCOMPARE(oClose.count(), 1);
        QCOMPARE(oCommit.at(0).at(0).value<QWidget*>(), pEditor);

        delete pEditor;  // the view deletes its editors; the delegate must not use it afterwards
        oDelegate.OnEdit(1);
        QCOMPARE(oCommit.count(), 1);
    }

    // The minimum is a qlonglong and the maximum a qulonglong, so ranges can reach both the int64
    // minimum and the uint64 maximum. Texts beyond the range, a lone minus, an empty mandatory
    // text, a decimal point and grouping commas all come back Intermediate rather than Invalid. A
    // leading plus, a leading blank and leading zeros are Acceptable.
    void integerRowsTakeTheirWholeRange_data()
    {
        QTest::addColumn<qlonglong>("minimum");
        QTest::addColumn<qulonglong>("maximum");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");

        const qlonglong nInt64Min = std::numeric_limits<int64_t>::min();
        const qulonglong nUInt32Max = std::numeric_limits<uint32_t>::max();
        const qulonglong nUInt64Max = std::numeric_limits<uint64_t>::max();
        const qulonglong nInt64Max = std::numeric_limits<int64_t>::max();
        // The state column is an int, so the enum values are stored and compared as int.
        const int A = QValidator::Acceptable;
        const int I = QValidator::Intermediate;
        QTest::newRow("uint32 max") << 0LL << nUInt32Max << "4294967295" << A;
        QTest::newRow("uint32 max + 1") << 0LL << nUInt32Max << "4294967296" << I;
        QTest::newRow("uint32 negative") << 0LL << nUInt32Max << "-1" << I;
        QTest::newRow("uint32 minus alone") << 0LL << nUInt32Max << "-" << I;
        QTest::newRow("group separators") << 0LL << nUInt32Max << "4,294,967,295" << I;
        QTest::newRow("leading zeros") << 0LL << nUInt32Max << "007" << A;
        QTest::newRow("uint64 max") << 0LL << nUInt64Max << "18446744073709551615" << A;
        QTest::newRow("uint64 max + 1") << 0LL << nUInt64Max << "18446744073709551616" << I;
        // "99999999999999999999" has twenty digits, as does the uint64 maximum
        // 18446744073709551615, but is larger than it.
        QTest::newRow("uint64 overflow") << 0LL << nUInt64Max << "99999999999999999999" << I;
        QTest::newRow("int64 min") << nInt64Min << qulonglong(nInt64Max) << "-9223372036854775808" << A;
        QTest::newRow("int64 min - 1") << nInt64Min << qulonglong(nInt64Max) << "-9223372036854775809" << I;
        QTest::newRow("int64 max + 1") << nInt64Min << qulonglong(nInt64Max) << "9223372036854775808" << I;
        // This range joins a signed minimum with an unsigned maximum. No single 64-bit type holds
        // both ends, yet the uint64 maximum must still be accepted.
        QTest::newRow("both 64-bit ranges") << nInt64Min << nUInt64Max << "18446744073709551615" << A;
        QTest::newRow("int8 min") << -128LL << 127ULL << "-128" << A;
        QTest::newRow("int8 below") << -128LL << 127ULL << "-129" << I;
        QTest::newRow("int8 above") << -128LL << 127ULL << "128" << I;
        QTest::newRow("minus alone") << -128LL << 127ULL << "-" << I;
        // An empty text in a mandatory row is only Intermediate: it may stay while typing but is
        // not a value.
        QTest::newRow("empty, mandatory") << -128LL << 127ULL << "" << I;
        QTest::newRow("decimal point") << -128LL << 127ULL << "1.5" << I;
        QTest::newRow("plus sign") << -128LL << 127ULL << "+1" << A;
        QTest::newRow("blank") << -128LL << 127ULL << " 1" << A;
    }

    void integerRowsTakeTheirWholeRange()
    {
        QFETCH(qlonglong, minimum);
        QFETCH(qulonglong, maximum);
        QFETCH(QString, text);
        QFETCH(int, state);
        // The user's locale groups digits with a point; rows still take the file's form.
        const QLocale oSaved;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        cQuessaAttrTableModel oModel;
        // SetIntegerRange is called on the row that AddRow returns, before Check builds the
        // editor.
        AddRow(oModel, cQuessaAttribute::AttributeInteger, "Maximum", "0")->SetIntegerRange(minimum, maximum);
        QCOMPARE(int(Check(oModel, text)), state);
        QLocale::setDefault(oSaved);
    }

    // With typed choice, list rows accept an exact choice or the text they already hold ("2").
    // Prefixes, other texts and other cases are Intermediate, and an empty text is Acceptable only
    // when the row is not mandatory. Float rows accept any number of digits and an exponent,
    // refuse commas and grouping, and also accept the text they hold, "n/a". The integer row
    // likewise accepts its own "1.5".
    void valueRowsTakeWhatTheyHoldAndTheirChoices_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("mandatory");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");

        const int A = QValidator::Acceptable;
        const int I = QValidator::Intermediate;
        const int nList = cQuessaAttribute::AttributeList;
        const int nFloat = cQuessaAttribute::AttributeFloat;
        QTest::newRow("choice") << nList << false << "park" << "reverse" << A;
        QTest::newRow("start of a choice") << nList << false << "park" << "rev" << I;
        QTest::newRow("no choice") << nList << false << "park" << "fly" << I;
        QTest::newRow("choice in other case") << nList << false << "park" << "Reverse" << I;
        QTest::newRow("nothing, not mandatory") << nList << false << "park" << "" << A;
        QTest::newRow("nothing, mandatory") << nList << true << "park" << "" << I;
        QTest::newRow("the text the row holds") << nList << false << "2" << "2" << A;
        QTest::newRow("all digits") << nFloat << false << "" << "3.14159265358979" << A;
        QTest::newRow("exponent") << nFloat << false << "" << "-2e3" << A;
        QTest::newRow("comma") << nFloat << false << "" << "1,5" << I;
        QTest::newRow("group separator") << nFloat << false << "" << "1,000.5" << I;
        QTest::newRow("float, nothing") << nFloat << false << "1" << "" << A;
        QTest::newRow("float, the text the row holds") << nFloat << false << "n/a" << "n/a" << A;
        QTest::newRow("integer, the text the row holds")
            << int(cQuessaAttribute::AttributeInteger) << true << "1.5" << "1.5" << A;
    }

    void valueRowsTakeWhatTheyHoldAndTheirChoices()
    {
        QFETCH(int, type);
        QFETCH(bool, mandatory);
        QFETCH(QString, value);
        QFETCH(QString, text);
        QFETCH(int, state);
        cQuessaAttrTableModel oModel;
        cQuessaAttribute* pRow = AddRow(oModel, type, "Default value", value, mandatory);
        // The choices are set on every row, but only list rows keep them, so the float and integer
        // cases check numbers and the held text.
        pRow->SetListValues({"park", "reverse", "drive"});
        pRow->SetTypedChoice(true);
        QCOMPARE(int(Check(oModel, text)), state);
    }

    // A typed-choice row that is not mandatory opens an editable combo box whose entries start
    // with an empty one.
    void typedChoiceOffersTheChoicesAndKeepsItsText()
    {
        cQuessaAttrTableModel oModel;
        cQuessaAttribute* pRow = AddRow(oModel, cQuessaAttribute::AttributeList, "Default value", "2", false);
        pRow->SetListValues({"park", "reverse"});
        pRow->SetTypedChoice(true);
        cQuessaAttributeDelegate oDelegate(&oModel);
        QWidget oParent;
        std::unique_ptr<QWidget> pEditor(oDelegate.createEditor(&oParent, QStyleOptionViewItem(), oModel.index(0, 0)));
        auto* pComboBox = qobject_cast<QComboBox*>(pEditor.get());
        QVERIFY(pComboBox != nullptr);
        QVERIFY(pComboBox->isEditable());
        QCOMPARE(ComboTexts(*pComboBox), QStringList({"", "park", "reverse"}));
        // A text that is not among the choices stays as it is (a plain list
        // row would show no entry and commit nothing).
        oDelegate.setEditorData(pEditor.get(), oModel.index(0, 0));
        QCOMPARE(pComboBox->currentText(), QString("2"));
        // Committing the unchanged text keeps "2".
        oDelegate.setModelData(pEditor.get(), &oModel, oModel.index(0, 0));
        QCOMPARE(pRow->GetValue(0).toString(), QString("2"));

        // Index 2 is "reverse" because of the leading empty entry; choosing it commits that text.
        pComboBox->setCurrentIndex(2);
        oDelegate.setModelData(pEditor.get(), &oModel, oModel.index(0, 0));
        QCOMPARE(pRow->GetValue(0).toString(), QString("reverse"));
    }

    // Of "Park" and "park", typing "p" completes only to "park", so completion keeps the case the
    // user typed.
    void typedChoiceCompletesNamesOfTheSameCase()
    {
        cQuessaAttrTableModel oModel;
        cQuessaAttribute* pRow = AddRow(oModel, cQuessaAttribute::AttributeList, "Default value", "", false);
        pRow->SetListValues({"Park", "park"});
        pRow->SetTypedChoice(true);
        cShownTable oTable(oModel);
        QVERIFY(QTest::qWaitForWindowActive(&oTable.oWindow));
        QWidget* pEditor = oTable.EditRow(0, "p");
        QVERIFY(pEditor != nullptr);
        QCOMPARE(TypingField(pEditor)->text(), QString("park"));
        // Enter commits the completed text; the commit arrives through event processing, hence
        // QTRY.
        QTest::keyClick(pEditor, Qt::Key_Return);
        QTRY_COMPARE(pRow->GetValue(0).toString(), QString("park"));
    }

    // The text "-" is refused at commit: no attributeChanged is emitted, the value stays "7", and
    // valueRefused carries a message naming the row and the text.
    void refusedTextIsNotCommittedAndSaid()
    {
        cQuessaAttrTableModel oModel;
        cQuessaAttribute* pRow = AddRow(oModel, cQuessaAttribute::AttributeInteger, "Maximum", "7");
        pRow->SetIntegerRange(0, 255);
        cQuessaAttributeDelegate oDelegate(&oModel);
        QSignalSpy oChanged(&oModel, SIGNAL(attributeChanged(cQuessaAttribute*)));
        QSignalSpy oRefused(&oModel, SIGNAL(valueRefused(QString)));
        QWidget oParent;
        std::unique_ptr<QWidget> pEditor(oDelegate.createEditor(&oParent, QStyleOptionViewItem(), oModel.index(0, 0)));
        qobject_cast<QLineEdit*>(pEditor.get())->setText("-");
        oDelegate.setModelData(pEditor.get(), &oModel, oModel.index(0, 0));
        QCOMPARE(oChanged.count(), 0);
        QCOMPARE(pRow->GetValue(0).toString(), QString("7"));
        QCOMPARE(oRefused.count(), 1);
        QCOMPARE(oRefused.at(0).at(0).toString(),
                 QString("Can not modify 'Maximum': '-' is not a whole number"));

        // What the row takes is committed exactly as typed, never regrouped.
        pRow->SetIntegerRange(0, std::numeric_limits<uint32_t>::max());
        // A new editor is made after the range changes, as a view would make one on the next edit.
        pEditor.reset(oDelegate.createEditor(&oParent, QStyleOptionViewItem(), oModel.index(0, 0)));
        qobject_cast<QLineEdit*>(pEditor.get())->setText("4294967295");
        oDelegate.setModelData(pEditor.get(), &oModel, oModel.index(0, 0));
        QCOMPARE(oChanged.count(), 1);
        // The value is stored exactly as typed, with no group separators added.
        QCOMPARE(pRow->GetValue(0).toString(), QString("4294967295"));
        QCOMPARE(oRefused.count(), 1);
    }

    // A refused text never closes the editor. Enter and moving focus away each emit valueRefused
    // once and keep the editor and its text; only Escape closes it, and without a commit.
    void leavingOrEnterWithARefusedTextSaysSo()
    {
        cQuessaAttrTableModel oModel;
        cQuessaAttribute* pRow = AddRow(oModel, cQuessaAttribute::AttributeInteger, "Maximum", "7");
        pRow->SetIntegerRange(-128, 127);
        cQuessaAttribute* pChoice = AddRow(oModel, cQuessaAttribute::AttributeList, "Default value", "park", false);
        pChoice->SetListValues({"park", "reverse"});
        pChoice->SetTypedChoice(true);
        cShownTable oTable(oModel);
        QVERIFY(QTest::qWaitForWindowActive(&oTable.oWindow));
        QSignalSpy oChanged(&oModel, SIGNAL(attributeChanged(cQuessaAttribute*)));
        QSignalSpy oRefused(&oModel, SIGNAL(valueRefused(QString)));

        // Enter: nothing committed, the editor stays open, the console is told.
        QWidget* pEditor = oTable.EditRow(0, "-");
        QVERIFY(pEditor != nullptr);
        QCOMPARE(TypingField(pEditor)->text(), QString("-"));
        QTest::keyClick(pEditor, Qt::Key_Return);
        QCOMPARE(oRefused.count(), 1);
        QVERIFY(oTable.pView->indexWidget(oModel.index(0, 0)) != nullptr);

        // Clicking elsewhere: said, nothing committed, and the editor stays
        // open with the text; Escape drops it and the row keeps its value.
        oTable.pElsewhere->setFocus();
        QCOMPARE(oRefused.count(), 2);
        QCOMPARE(oRefused.at(1).at(0).toString(), QString("Can not modify 'Maximum': '-' is not a whole number"));
        QCOMPARE(oTable.pView->indexWidget(oModel.index(0, 0)), pEditor);
        QCOMPARE(TypingField(pEditor)->text(), QString("-"));
        pEditor->setFocus();
        QTest::keyClick(pEditor, Qt::Key_Escape);
        QTRY_VERIFY(oTable.pView->indexWidget(oModel.index(0, 0)) == nullptr);
        QCOMPARE(oChanged.count(), 0);
        QCOMPARE(pRow->GetValue(0).toString(), QString("7"));

        // The same for a typed choice.
        pEditor = oTable.EditRow(1, "rev");
        QVERIFY(pEditor != nullptr);
        // Typing "rev" may be completed to "reverse", so only the first three characters are
        // compared, and the text is then set to "rev" directly.
        QCOMPARE(TypingField(pEditor)->text().left(3), QString("rev"));
        TypingField(pEditor)->setText("rev");
        // Tab is refused like Enter and emits the third valueRefused.
        QTest::keyClick(pEditor, Qt::Key_Tab);
        QCOMPARE(oRefused.count(), 3);
        oTable.pElsewhere->setFocus();
        QCOMPARE(oRefused.count(), 4);
        // For a typed choice the message lists the choices, joined by ", ".
        QCOMPARE(oRefused.at(3).at(0).toString(),
                 QString("Can not modify 'Default value': 'rev' is not one of park, reverse"));
        QCOMPARE(oTable.pView->indexWidget(oModel.index(1, 0)), pEditor);
        pEditor->setFocus();
        QTest::keyClick(pEditor, Qt::Key_Escape);
        QTRY_VERIFY(oTable.pView->indexWidget(oModel.index(1, 0)) == nullptr);
        QCOMPARE(oChanged.count(), 0);
        QCOMPARE(pChoice->GetValue(0).toString(), QString("park"));

        // A text the row takes is committed by Enter as before.
        pEditor = oTable.EditRow(0, "-128");
        QTest::keyClick(pEditor, Qt::Key_Return);
        // Enter on an accepted text commits it, and no further valueRefused is emitted.
        QTRY_COMPARE(oChanged.count(), 1);
        QCOMPARE(pRow->GetValue(0).toString(), QString("-128"));
        QCOMPARE(oRefused.count(), 4);
    }

    // CommitOpenEditor does nothing without an open editor. With one open, it commits the typed
    // text at once (checked without waiting) and closes the editor after event processing, as
    // moving to another cell does.
    void commitOpenEditorEndsTheEditAsLeavingTheCell()
    {
        cQuessaAttrTableModel oModel;
        cQuessaAttribute* pRow = AddRow(oModel, cQuessaAttribute::AttributeText, "Description", "");
        cShownTable oTable(oModel);
        QVERIFY(QTest::qWaitForWindowActive(&oTable.oWindow));
        QSignalSpy oChanged(&oModel, SIGNAL(attributeChanged(cQuessaAttribute*)));

        oTable.oDelegate.CommitOpenEditor(oTable.pView);  // no editor: nothing
        QCOMPARE(oChanged.count(), 0);

        QVERIFY(oTable.EditRow(0, "hello") != nullptr);
        oTable.oDelegate.CommitOpenEditor(oTable.pView);
        QCOMPARE(oChanged.count(), 1);
        QCOMPARE(pRow->GetValue(0).toString(), QString("hello"));
        QTRY_VERIFY(oTable.pView->indexWidget(oModel.index(0, 0)) == nullptr);
    }

    // With an invalid index the delegate makes no editor, and leaves both the editor's text and
    // the rows untouched.
    void invalidIndexChangesNothing()
    {
        cQuessaAttrTableModel oModel;
        cQuessaAttribute* pRow = AddRow(oModel, cQuessaAttribute::AttributeText, "Name", "a");
        cQuessaAttributeDelegate oDelegate(&oModel);
        QWidget oParent;
        QVERIFY(oDelegate.createEditor(&oParent, QStyleOptionViewItem(), QModelIndex()) == nullptr);
        QLineEdit oLineEdit;
        oLineEdit.setText("b");
        oDelegate.setEditorData(&oLineEdit, QModelIndex());
        oDelegate.setModelData(&oLineEdit, &oModel, QModelIndex());
        QCOMPARE(oLineEdit.text(), QString("b"));
        QCOMPARE(pRow->GetValue(0).toString(), QString("a"));
    }
};

// QTEST_MAIN supplies main with a QApplication and runs each private slot in turn. The moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(AttributeTest)
#include "attribute_test.moc"
