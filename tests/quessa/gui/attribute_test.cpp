// Attribute rows, the attribute table model and the attribute delegate.

#include "quessa_attr_table_model.h"
#include "quessa_attribute.h"
#include "quessa_attribute_delegate.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QFont>
#include <QIntValidator>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QWidget>

#include <memory>

namespace {

cQuessaAttribute* AddRow(cQuessaAttrTableModel& oModel,
                         int nType,
                         const QString& strName,
                         const QVariant& vValue,
                         bool bMandatory = true,
                         bool bEditable = true)
{
    return new cQuessaAttribute(nType, strName, vValue, bMandatory, bEditable, oModel.GetRootAttribute());
}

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
    void initTestCase() { qRegisterMetaType<cQuessaAttribute*>(); }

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
        QCOMPARE(oDataChanged.count(), 0);

        QVERIFY(!oModel.setData(QModelIndex(), "x"));
        QCOMPARE(oChanged.count(), 2);
    }

    void valueAndPreviousValueAreOneStepOfUndo()
    {
        cQuessaAttribute oRow(cQuessaAttribute::AttributeText, "Name", "a", true, true);
        QVERIFY(!oRow.GetOldValue(0).isValid());
        oRow.SetValue(1, "ignored");
        QCOMPARE(oRow.GetValue(0).toString(), QString("a"));
        QVERIFY(!oRow.GetValue(1).isValid());
        QVERIFY(!oRow.GetOldValue(1).isValid());

        oRow.SetValue(0, "b");
        QCOMPARE(oRow.GetValueString(), std::string("b"));
        QVERIFY(oRow.RestoreOldValue());
        QCOMPARE(oRow.GetValue(0).toString(), QString("a"));
        QVERIFY(!oRow.RestoreOldValue());

        // Never set: the previous value is invalid, and restoring brings it back.
        cQuessaAttribute oFresh(cQuessaAttribute::AttributeText, "Fresh", "x", true, true);
        QVERIFY(oFresh.RestoreOldValue());
        QVERIFY(!oFresh.GetValue(0).isValid());
    }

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

        QCOMPARE(oRoot.FindChild("B"), pB);
        QVERIFY(oRoot.FindChild("b") == nullptr);
        QCOMPARE(oRoot.GetChildValues(), (std::set<std::string>{"1", "2", "3"}));

        oRoot.MoveChild(0, 2);
        QCOMPARE(oRoot.Child(2), pC);
        oRoot.MoveChild(0, 7);  // out of range: nothing
        QCOMPARE(oRoot.Child(0), pA);

        oRoot.RemoveChild(0);
        QCOMPARE(oRoot.ChildCount(), 2);
        QCOMPARE(oRoot.Child(0), pB);
        oRoot.RemoveChild(9);
        QCOMPARE(oRoot.ChildCount(), 2);
    }

    void delegateEditors_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("mandatory");
        QTest::addColumn<QStringList>("listValues");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("editorClass");   // "" for no editor
        QTest::addColumn<QStringList>("entries");   // combo box entries
        QTest::addColumn<int>("currentIndex");      // combo box current index
        QTest::addColumn<QString>("committed");     // text committed unchanged

        const QStringList lstAB{"a", "b"};
        QTest::newRow("list, not mandatory") << int(cQuessaAttribute::AttributeList) << false << lstAB << "b"
                                             << "QComboBox" << QStringList({"", "a", "b"}) << 2 << "b";
        QTest::newRow("list, mandatory") << int(cQuessaAttribute::AttributeList) << true << lstAB << "a"
                                         << "QComboBox" << lstAB << 0 << "a";
        QTest::newRow("list, value outside the list") << int(cQuessaAttribute::AttributeList) << true << lstAB
                                                      << "z" << "QComboBox" << lstAB << -1 << "";
        QTest::newRow("list, case differs") << int(cQuessaAttribute::AttributeList) << true << lstAB << "A"
                                            << "QComboBox" << lstAB << -1 << "";
        QTest::newRow("bool false") << int(cQuessaAttribute::AttributeBool) << true << QStringList() << "false"
                                    << "QComboBox" << QStringList({"true", "false"}) << 1 << "false";
        QTest::newRow("bool 1") << int(cQuessaAttribute::AttributeBool) << true << QStringList() << "1"
                                << "QComboBox" << QStringList({"true", "false"}) << -1 << "";
        QTest::newRow("text") << int(cQuessaAttribute::AttributeText) << true << QStringList() << "hello"
                              << "QLineEdit" << QStringList() << -1 << "hello";
        QTest::newRow("integer") << int(cQuessaAttribute::AttributeInteger) << true << QStringList() << "12"
                                 << "QLineEdit" << QStringList() << -1 << "12";
        QTest::newRow("float") << int(cQuessaAttribute::AttributeFloat) << true << QStringList() << "0.5"
                               << "QLineEdit" << QStringList() << -1 << "0.5";
        QTest::newRow("type 0") << 0 << true << QStringList() << "x" << "" << QStringList() << -1 << "";
        QTest::newRow("type 6") << 6 << true << QStringList() << "x" << "" << QStringList() << -1 << "";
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
        QFETCH(QString, committed);

        cQuessaAttrTableModel oModel;
        cQuessaAttribute* pRow = AddRow(oModel, type, "Row", value, mandatory, true);
        pRow->SetListValues(listValues);
        cQuessaAttributeDelegate oDelegate(&oModel);
        QWidget oParent;
        const QModelIndex oIndex = oModel.index(0, 0);

        std::unique_ptr<QWidget> pEditor(oDelegate.createEditor(&oParent, QStyleOptionViewItem(), oIndex));
        if (editorClass.isEmpty()) {
            QVERIFY(!pEditor);
            return;
        }
        QVERIFY(pEditor);
        QCOMPARE(QString(pEditor->metaObject()->className()), editorClass);
        oDelegate.setEditorData(pEditor.get(), oIndex);
        if (auto* pComboBox = qobject_cast<QComboBox*>(pEditor.get())) {
            QCOMPARE(ComboTexts(*pComboBox), entries);
            QCOMPARE(pComboBox->currentIndex(), currentIndex);
        } else {
            QCOMPARE(qobject_cast<QLineEdit*>(pEditor.get())->text(), value);
        }

        QSignalSpy oChanged(&oModel, SIGNAL(attributeChanged(cQuessaAttribute*)));
        oDelegate.setModelData(pEditor.get(), &oModel, oIndex);
        QCOMPARE(oChanged.count(), 1);
        QCOMPARE(pRow->GetValue(0).toString(), committed);
    }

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
        const Case aCases[] = {
            {0, "1.5", true}, {0, "1,5", false}, {0, "-2e3", true}, {0, "abc", false},
            {1, "42", true},  {1, "1.5", false}, {1, "-7", true},   {1, "x", false},
        };
        for (const Case& oCase : aCases) {
            std::unique_ptr<QWidget> pEditor(
                oDelegate.createEditor(&oParent, QStyleOptionViewItem(), oModel.index(oCase.row, 0)));
            auto* pLineEdit = qobject_cast<QLineEdit*>(pEditor.get());
            QVERIFY(pLineEdit != nullptr);
            QVERIFY(pLineEdit->validator() != nullptr);
            // The validator belongs to the parent widget, not to the editor.
            QCOMPARE(pLineEdit->validator()->parent(), &oParent);
            pLineEdit->setText(oCase.text);
            QVERIFY2(pLineEdit->hasAcceptableInput() == oCase.acceptable, oCase.text);
        }
        QLocale::setDefault(oSaved);
    }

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

QTEST_MAIN(AttributeTest)
#include "attribute_test.moc"
