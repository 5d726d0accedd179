// Item kinds of the description tree: their rows, what an edit writes into
// the model, what a refused edit reports, and the category nodes of a file.

#include "quessa_attribute.h"
#include "quessa_attribute_delegate.h"
#include "quessa_datatype_treeitem.h"
#include "quessa_file_treeitem.h"
#include "quessa_struct_treeitem.h"
#include "quessa_structel_treeitem.h"
#include "quessa_tree_model.h"
#include "quessa_unit_treeitem.h"
#include "../tree_path.h"

#include <ddl/dd/dd_from_xml_factory.h>
#include <ddl/dd/dd_to_xml_factory.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QTest {
// Each test slot reads a description into a fresh cOpenFile, which hangs the file node under its
// own cQuessaTreeModel and records every console line and every FileModified(true) the node emits.
// Nodes are found by their column-0 texts through NodeByPath. Edits go through the node's
// attribute table model with setData on column 0 in the edit role, the same entry point the view's
// delegate uses, so Commit runs the item's own parsing and refusal logic. Typed instead builds the
// real delegate editor and only runs its validator, writing nothing. Results are checked in the
// row text, the tree columns and the underlying data definition model, which some tests also
// serialise to XML for a whole-model comparison.
template <>
char* toString(const std::string& strText)
{
    // QCOMPARE on std::string needs this specialisation to print both sides when a comparison
    // fails; QTest frees the returned text with delete[], which is why it is copied with qstrdup.
    return qstrdup(strText.c_str());
}
} // namespace QTest

namespace {

using Model = ddl::dd::datamodel::DataDefinition;

// ITEMS_DATA_DIR must expand to a string literal, since it is joined to the file name by literal
// concatenation; most slots read this fixture, so the names they look up (tInt8, rec, speed and
// the rest) must exist in it.
const QString s_strFixture = QStringLiteral(ITEMS_DATA_DIR "/items.description");

/// One file node over a model, in a tree model of its own, with the console
/// lines it wrote (also those of its construction).
class cOpenFile {
public:
    // m_oTreeModel is constructed before m_pModel because it is declared first, so the initializer
    // order matches the member order.
    explicit cOpenFile(std::shared_ptr<Model> pModel) : m_oTreeModel(nullptr), m_pModel(std::move(pModel))
    {
        // Connected before the file item exists so that messages raised while it builds its nodes
        // also land in m_vecConsole; the lambda captures this, which is valid because the tree
        // model is a member and dies with the cOpenFile.
        QObject::connect(&m_oTreeModel, &cQuessaTreeModel::SetMessageToConsole,
                         [this](const std::string& strText, bool bError) {
                             m_vecConsole.emplace_back(strText, bError);
                         });
        // The item is created with new and given the tree model and its root item as parent;
        // cOpenFile never deletes it, and the model pointer it receives is shared with the test.
        m_pFile = new cQuessaFileTreeItem(tessil::filesystem::Path("/tmp/items.description"), m_pModel, &m_oTreeModel,
                                          m_oTreeModel.GetRootItem(), -1);
        // As the tree model does for a file it adds: the first refresh.
        m_pFile->SetModified(false);
        // Connected only after the initial SetModified(false) and counting only true, so the count
        // starts at zero whatever that call emits, and a test expecting 1 proves exactly one
        // modifying edit.
        QObject::connect(m_pFile, &cQuessaFileTreeItem::FileModified, [this](bool bModified) {
            if (bModified) {
                ++m_nModifiedCount;
            }
        });
    }
    // The model is read with the factory's second argument false and placed in a shared_ptr, so
    // both the test and the file item hold the same object.
    static std::shared_ptr<Model> Read(const QString& strPath = s_strFixture)
    {
        return std::make_shared<Model>(ddl::dd::DDFromXMLFactory::readFromFile(strPath.toStdString(), false));
    }

    /// The node reached by the column-0 texts below the file node; null when
    /// there is none.
    cQuessaTreeItem* Node(const QStringList& lstPath) const { return NodeByPath(m_pFile, lstPath); }

    Model& model() { return *m_pModel; }
    cQuessaFileTreeItem* file() { return m_pFile; }
    /// The console lines written since the last call.
    std::vector<std::pair<std::string, bool>> TakeConsole() { return std::exchange(m_vecConsole, {}); }
    // Number of FileModified(true) signals since construction; unlike the console it is never
    // reset.
    int ModifiedCount() const { return m_nModifiedCount; }

private:
    // Declared first, so it is built before the file item that needs its root item and destroyed
    // after the other members.
    cQuessaTreeModel m_oTreeModel;
    // Shared with the file item, so the data definition stays alive while either side holds it.
    std::shared_ptr<Model> m_pModel;
    // Raw pointer into the tree; nothing in cOpenFile deletes it.
    cQuessaFileTreeItem* m_pFile = nullptr;
    // Pairs of message text and error flag, in the order they were emitted.
    std::vector<std::pair<std::string, bool>> m_vecConsole;
    int m_nModifiedCount = 0;
};

// Looks a row up by name under the root attribute of the item's attribute table; callers that
// dereference the result directly assume the row exists.
cQuessaAttribute* Row(cQuessaTreeItem* pItem, const QString& strRow)
{
    return pItem->GetAttributeModel()->GetRootAttribute()->FindChild(strRow);
}

// Reads column 0, the column edits write into; the marker text lets a missing row fail a
// comparison with a readable value instead of a null dereference.
QString RowText(cQuessaTreeItem* pItem, const QString& strRow)
{
    cQuessaAttribute* pRow = Row(pItem, strRow);
    return pRow != nullptr ? pRow->GetValue(0).toString() : QStringLiteral("<no row>");
}

// Row names in display order, taken from the root attribute's children, so a comparison pins both
// which rows exist and their order.
QStringList RowNames(cQuessaTreeItem* pItem)
{
    QStringList lstNames;
    cQuessaAttribute* pRoot = pItem->GetAttributeModel()->GetRootAttribute();
    // Only direct children of the root are listed; nested attributes, if any, are not visited.
    for (int nRow = 0; nRow < pRoot->ChildCount(); ++nRow) {
        lstNames.append(pRoot->Child(nRow)->GetName().toString());
    }
    return lstNames;
}

/// Commits a text into a row as the attribute view's delegate does.
bool Commit(cQuessaTreeItem* pItem, const QString& strRow, const QString& strText)
{
    // Returns false for an unknown row, so QVERIFY(Commit(...)) also catches a misspelt row name.
    cQuessaAttribute* pRow = Row(pItem, strRow);
    if (pRow == nullptr) {
        return false;
    }
    cQuessaAttrTableModel* pTable = pItem->GetAttributeModel();
    // The index is the attribute's own row in column 0, and the result is setData's: a refused
    // edit can still return true, as in RenameOntoAnotherTypeIsRefused, where only the row text
    // and console reveal the refusal.
    return pTable->setData(pTable->index(pRow->Row(), 0), strText, Qt::EditRole);
}

/// Commits the row's current text again: an editor opened and closed.
bool Recommit(cQuessaTreeItem* pItem, const QString& strRow)
{
    // Feeds back exactly the shown text, so any change the model sees can come only from
    // re-parsing that text; UnchangedRecommitDoesNotWriteTheModel relies on this.
    return Commit(pItem, strRow, RowText(pItem, strRow));
}

/// How the attribute view's editor of a row takes a text typed into it, and
/// the entries it offers (for a combo box).
QValidator::State Typed(cQuessaTreeItem* pItem, const QString& strRow, const QString& strText,
                        QStringList* pEntries = nullptr)
{
    // An unknown row yields Invalid, a state no data row expects, so a misspelt row name fails the
    // comparison.
    cQuessaAttribute* pRow = Row(pItem, strRow);
    if (pRow == nullptr) {
        return QValidator::Invalid;
    }
    cQuessaAttrTableModel* pTable = pItem->GetAttributeModel();
    // The delegate and the parent widget live only for this call; the unique_ptr deletes the
    // editor before oParent goes, and deleting a child widget removes it from its parent.
    cQuessaAttributeDelegate oDelegate(pTable);
    QWidget oParent;
    const QModelIndex oIndex = pTable->index(pRow->Row(), 0);
    // A default style option is enough, since only the kind of editor and its validator are
    // inspected.
    std::unique_ptr<QWidget> pEditor(oDelegate.createEditor(&oParent, QStyleOptionViewItem(), oIndex));
    const QLineEdit* pField = qobject_cast<QLineEdit*>(pEditor.get());
    // A combo box validates through its line edit, so pField is redirected there; for a
    // non-editable combo box lineEdit() is null and the text then counts as Acceptable below.
    // Entries are collected only when the caller passes a list.
    if (auto* pComboBox = qobject_cast<QComboBox*>(pEditor.get())) {
        pField = pComboBox->lineEdit();
        for (int nEntry = 0; pEntries != nullptr && nEntry < pComboBox->count(); ++nEntry) {
            pEntries->append(pComboBox->itemText(nEntry));
        }
    }
    // An editor without a validator takes any text, reported as Acceptable.
    if (pField == nullptr || pField->validator() == nullptr) {
        return QValidator::Acceptable;
    }
    // validate takes text and cursor by reference and may change them, so a copy is passed with
    // the cursor at its end, as after typing.
    QString strTyped = strText;
    int nPos = strTyped.size();
    return pField->validator()->validate(strTyped, nPos);
}

// Flattens console pairs into texts, marking error lines with a suffix, so whole message lists
// compare in a single QCOMPARE.
QStringList Texts(const std::vector<std::pair<std::string, bool>>& vecLines)
{
    QStringList lstTexts;
    for (const auto& oLine : vecLines) {
        lstTexts.append(QString::fromStdString(oLine.first) + (oLine.second ? " [error]" : ""));
    }
    return lstTexts;
}

// One text per reference unit in the unit's own order: the node label from GetRefUnitText, a caret
// and the power, e.g. prefix kilo, unit Metre and power 1 give kilo-Metre^1.
QStringList RefUnitTexts(const ddl::dd::datamodel::Unit& oUnit)
{
    QStringList lstTexts;
    for (const auto& oRef : oUnit.getRefUnits()) {
        lstTexts.append(cQuessaRefUnitTreeItem::GetRefUnitText(oRef) + "^" + QString::number(oRef.getPower()));
    }
    return lstTexts;
}

// Column-0 texts of the direct children, in tree order.
QStringList ChildTexts(cQuessaTreeItem* pItem)
{
    QStringList lstTexts;
    for (cQuessaTreeItem* pChild : pItem->Children()) {
        lstTexts.append(pChild->Data(0).toString());
    }
    return lstTexts;
}

} // namespace

// Every slot builds its own cOpenFile, so no edit carries over between slots or between the rows
// of a data-driven slot.
class cQuessaItemsTest : public QObject {
    Q_OBJECT

private slots:
    void EmptyFileHasTheCategoryNodesInOrder();
    void FixtureTreeFollowsTheModel();

    void DataTypeLimitsWhenBuilt_data();
    void DataTypeLimitsWhenBuilt();
    void DataTypeLimitEdits_data();
    void DataTypeLimitEdits();
    void DataTypeColumnsAndArraySize();
    void RowsTakeWhatTheirTypeHolds_data();
    void RowsTakeWhatTheirTypeHolds();
    void ElementNumbersAreWrittenInTheFileForm();
    void RenameOntoAnotherTypeIsRefused_data();
    void RenameOntoAnotherTypeIsRefused();

    void EnumTypeChangeAndValueTexts();

    void StructAlignmentChoicesAndValues();
    void RefreshRecomputesBytePositions();
    void SetBytePositionsCommand();
    void StructWithoutLayoutShowsNoSize();

    void ElementRowsInOrder();
    void DynamicArraySwitching();
    void ElementNumberRows_data();
    void ElementNumberRows();
    void ElementAlignmentChoices_data();
    void ElementAlignmentChoices();
    void ElementRenameFollowsDynamicArrays();

    void ChoiceListsAreSharedAndFollowRenames();

    void StreamMetaTypeParentsLeaveOutTheOwnName();
    void StreamStructEdits();

    void UnitPiHandling();
    void UnitNumbersKeepDoublePrecision();
    void RefUnitText();
    void DuplicateReferenceIsRefused();
    void RenamedBaseUnitRebuildsReferenceNodes();

    void UnchangedRecommitDoesNotWriteTheModel_data();
    void UnchangedRecommitDoesNotWriteTheModel();

    void EditedFileMatchesTheGoldenFile();
};

// A default-constructed model still gets the six category nodes in fixed order, with units split
// into three subcategories; none of them has rows or children.
void cQuessaItemsTest::EmptyFileHasTheCategoryNodesInOrder()
{
    cOpenFile oFile(std::make_shared<Model>());
    QCOMPARE(ChildTexts(oFile.file()), QStringList({"units", "data_types", "enum_types", "struct_types",
                                                    "stream_meta_types", "streams"}));
    cQuessaTreeItem* pUnits = oFile.file()->Child(0);
    QCOMPARE(ChildTexts(pUnits), QStringList({"baseunits", "prefixes", "units"}));
    // Types are compared by position, so this list must follow the order of the names compared
    // above.
    const QList<int> lstTypes = {cQuessaTreeItem::ItemUnitsGroup, cQuessaTreeItem::ItemDataTypes,
                                 cQuessaTreeItem::ItemEnumTypes, cQuessaTreeItem::ItemStructTypes,
                                 cQuessaTreeItem::ItemStreamMetaTypes, cQuessaTreeItem::ItemStreams};
    for (int nRow = 0; nRow < lstTypes.size(); ++nRow) {
        QCOMPARE(oFile.file()->Child(nRow)->GetType(), lstTypes[nRow]);
        // Category nodes carry no attribute rows, so there is nothing on them to edit.
        QCOMPARE(oFile.file()->Child(nRow)->GetAttributeModel()->rowCount(), 0);
    }
    QCOMPARE(pUnits->Child(0)->GetType(), int(cQuessaTreeItem::ItemBaseUnits));
    QCOMPARE(pUnits->Child(1)->GetType(), int(cQuessaTreeItem::ItemPrefixes));
    QCOMPARE(pUnits->Child(2)->GetType(), int(cQuessaTreeItem::ItemUnits));
    for (cQuessaTreeItem* pCategory : pUnits->Children()) {
        QCOMPARE(pCategory->ChildCount(), 0);
    }
}

// Children follow the model's order rather than sorted order (speed before angle), and
// reference-unit nodes are labelled prefix-unit.
void cQuessaItemsTest::FixtureTreeFollowsTheModel()
{
    cOpenFile oFile(cOpenFile::Read());
    QCOMPARE(ChildTexts(oFile.Node({"units", "baseunits"})), QStringList({"Metre", "Second"}));
    QCOMPARE(ChildTexts(oFile.Node({"units", "prefixes"})), QStringList({"kilo", "mili"}));
    QCOMPARE(ChildTexts(oFile.Node({"units", "units"})), QStringList({"speed", "angle"}));
    QCOMPARE(ChildTexts(oFile.Node({"units", "units", "speed"})), QStringList({"kilo-Metre", "mili-Second"}));
    QCOMPARE(oFile.Node({"units", "units", "angle"})->ChildCount(), 0);
    QCOMPARE(ChildTexts(oFile.Node({"data_types"})),
             QStringList({"tInt8", "tInt16", "tUInt32", "tFloat64", "tBool", "own"}));
    QCOMPARE(ChildTexts(oFile.Node({"enum_types", "colour"})), QStringList({"red"}));
    QCOMPARE(ChildTexts(oFile.Node({"struct_types", "rec"})), QStringList({"a", "b", "c"}));
    QCOMPARE(ChildTexts(oFile.Node({"stream_meta_types", "A"})), QStringList({"p"}));
    QCOMPARE(ChildTexts(oFile.Node({"streams", "s"})), QStringList({"first", "second"}));
    // A struct inside a stream shows a byte position, offers the struct type names as its type
    // choices and leaves its size column empty.
    cQuessaTreeItem* pStreamStruct = oFile.Node({"streams", "s", "second"});
    QCOMPARE(RowNames(pStreamStruct), QStringList({"Name", "Type", "Byte position"}));
    QCOMPARE(RowText(pStreamStruct, "Byte position"), QString("7"));
    QCOMPARE(Row(pStreamStruct, "Type")->GetListValues(), QStringList({"rec", "gap", "single"}));
    QCOMPARE(pStreamStruct->Data(1).toString(), QString());
}

// Each row names a data type, the limits its rows should show once built, and the console lines
// that building emits for that type alone.
void cQuessaItemsTest::DataTypeLimitsWhenBuilt_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<QStringList>("console");
    // With no limits in the file, the full int8 range is filled into the rows, one message per
    // limit.
    QTest::newRow("defaults") << "tInt8" << "-128" << "127"
                              << QStringList({"No value for Minimum of tInt8, added -128",
                                              "No value for Maximum of tInt8, added 127"});
    QTest::newRow("fitting limits") << "tInt16" << "-5" << "5" << QStringList();
    // An unparsable maximum is replaced by the largest double, written with every digit needed to
    // read it back.
    QTest::newRow("out of range replaced")
        << "tFloat64" << "-1" << "1.7976931348623157e+308"
        << QStringList({"Invalid value abc for Maximum of tFloat64, replaced by 1.7976931348623157e+308"});
    // Only the maximum is reported; the minimum row shows tFalse without any message.
    QTest::newRow("bool") << "tBool" << "tFalse" << "true"
                          << QStringList({"Invalid value yes for Maximum of tBool, replaced by true"});
    // A type without a known range gets 0 for both limits, and these two lines carry the error
    // flag.
    QTest::newRow("unknown type") << "own" << "0" << "0"
                                  << QStringList({"Unknown Minimum for datatype own, set to 0 [error]",
                                                  "Unknown Maximum for datatype own, set to 0 [error]"});
}

void cQuessaItemsTest::DataTypeLimitsWhenBuilt()
{
    QFETCH(QString, type);
    QFETCH(QString, minimum);
    QFETCH(QString, maximum);
    QFETCH(QStringList, console);
    cOpenFile oFile(cOpenFile::Read());
    cQuessaTreeItem* pItem = oFile.Node({"data_types", type});
    QVERIFY(pItem != nullptr);
    QCOMPARE(RowText(pItem, "Minimum"), minimum);
    QCOMPARE(RowText(pItem, "Maximum"), maximum);
    QStringList lstOwnLines;
    // All data types write into one console, so a line is kept only when the type name stands as a
    // word followed by a comma or space; "of tInt8, added -128" matches tInt8 but not tInt16.
    for (const QString& strLine : Texts(oFile.TakeConsole())) {
        if (strLine.contains(" " + type + ",") || strLine.contains(" " + type + " ")) {
            lstOwnLines.append(strLine);
        }
    }
    QCOMPARE(lstOwnLines, console);
    // Building the item corrects the rows only; the model keeps what the file said.
    const auto pDataType = oFile.model().getDataTypes().get("tInt8");
    // tInt8 is the fixture type without limits, so its stored limits stay empty although its rows
    // show -128 and 127.
    QCOMPARE(pDataType->getMin(), std::string());
    QCOMPARE(pDataType->getMax(), std::string());
    // Limits of a type without known range get no editor.
    QCOMPARE(Row(oFile.Node({"data_types", "own"}), "Minimum")->GetType(), 0);
    // A type with a known range gets a typed row; for tFloat64 that is the float attribute type,
    // while own's rows have type 0.
    QCOMPARE(Row(oFile.Node({"data_types", "tFloat64"}), "Minimum")->GetType(),
             int(cQuessaAttribute::AttributeFloat));
}

// Columns are the committed text, what the model then stores, and what the row then shows; stored
// and shown differ where the model keeps a normal form but the row keeps the typed text.
void cQuessaItemsTest::DataTypeLimitEdits_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    // The commit path does not clamp an int8 limit: 300 is stored and shown as typed.
    QTest::newRow("no 8-bit range check") << "tInt8" << "Minimum" << "300" << "300" << "300";
    // Leading zeros are dropped in the model, while the row still shows 007.
    QTest::newRow("normal form stored") << "tInt16" << "Maximum" << "007" << "7" << "007";
    // Out of the int16 range, the stored and the shown value both become -32768.
    QTest::newRow("out of 16-bit range") << "tInt16" << "Minimum" << "70000" << "-32768" << "-32768";
    // Exponent form is stored as the plain number 1000.
    QTest::newRow("exponent") << "tFloat64" << "Maximum" << "1e3" << "1000" << "1e3";
    QTest::newRow("every digit kept") << "tFloat64" << "Maximum" << "3.14159265358979" << "3.14159265358979"
                                      << "3.14159265358979";
    // A small magnitude is stored in exponent form with all its digits.
    QTest::newRow("tiny") << "tFloat64" << "Minimum" << "-0.000000123456789" << "-1.23456789e-07"
                          << "-0.000000123456789";
    // One past the uint32 maximum ends up as 4294967295 in both places.
    QTest::newRow("32-bit unsigned") << "tUInt32" << "Maximum" << "4294967296" << "4294967295" << "4294967295";
    QTest::newRow("bool text") << "tBool" << "Minimum" << "false" << "false" << "false";
}

void cQuessaItemsTest::DataTypeLimitEdits()
{
    QFETCH(QString, type);
    QFETCH(QString, row);
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    cOpenFile oFile(cOpenFile::Read());
    cQuessaTreeItem* pItem = oFile.Node({"data_types", type});
    // One successful edit must raise exactly one FileModified(true).
    QVERIFY(Commit(pItem, row, text));
    const auto pDataType = oFile.model().getDataTypes().get(type.toStdString());
    // The row name picks which limit to read back; only Minimum and Maximum occur in the data.
    QCOMPARE(QString::fromStdString(row == "Minimum" ? pDataType->getMin() : pDataType->getMax()), stored);
    QCOMPARE(RowText(pItem, row), shown);
    QCOMPARE(oFile.ModifiedCount(), 1);
}

// Column 1 is the byte size, column 3 the bit size: 12 bits show as 1 byte here and 20 bits as 2
// bytes after the edit below.
void cQuessaItemsTest::DataTypeColumnsAndArraySize()
{
    cOpenFile oFile(cOpenFile::Read());
    cQuessaTreeItem* pOwn = oFile.Node({"data_types", "own"});
    QCOMPARE(pOwn->Data(1).toString(), QString("1 byte"));
    QCOMPARE(pOwn->Data(2).toString(), QString("2"));
    QCOMPARE(pOwn->Data(3).toString(), QString("12 bits"));
    QCOMPARE(Row(pOwn, "Unit")->GetListValues(), QStringList({"speed", "angle"}));
    QCOMPARE(RowText(pOwn, "Array size"), QString("0"));
    // Setting 2 and then 0 shows that a zero array size is stored as a valid value, not removed.
    QVERIFY(Commit(pOwn, "Array size", "2"));
    QVERIFY(Commit(pOwn, "Array size", "0"));
    const auto pDataType = oFile.model().getDataTypes().get("own");
    QVERIFY(pDataType->getArraySize().isValid());
    QCOMPARE(pDataType->getArraySize().getValue(), size_t(0));
    QVERIFY(Commit(pOwn, "Size (in bits)", "20"));
    QCOMPARE(pOwn->Data(1).toString(), QString("2 bytes"));
    QCOMPARE(pOwn->Data(3).toString(), QString("20 bits"));
    // An empty unit commit clears the type's unit name.
    QVERIFY(Commit(pOwn, "Unit", ""));
    QCOMPARE(pDataType->getUnitName(), std::string());
}

void cQuessaItemsTest::RowsTakeWhatTheirTypeHolds_data()
{
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("elementType");  // committed first when not empty
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");

    const int A = QValidator::Acceptable;
    const int I = QValidator::Intermediate;
    const QStringList lstUInt32{"data_types", "tUInt32"};
    const QStringList lstInt8{"data_types", "tInt8"};
    const QStringList lstRed{"enum_types", "colour", "red"};
    const QStringList lstA{"struct_types", "rec", "a"};  // tUInt32
    const QStringList lstB{"struct_types", "rec", "b"};  // tInt16
    const QStringList lstC{"struct_types", "rec", "c"};  // colour
    QTest::newRow("uint32 maximum") << lstUInt32 << "" << "Maximum" << "4294967295" << A;
    // Text outside the type's range is Intermediate rather than Invalid, so the line edit can hold
    // it while typing but will not accept it as finished.
    QTest::newRow("beyond uint32") << lstUInt32 << "" << "Maximum" << "4294967296" << I;
    QTest::newRow("uint32 negative") << lstUInt32 << "" << "Minimum" << "-1" << I;
    QTest::newRow("int8 lowest") << lstInt8 << "" << "Minimum" << "-128" << A;
    QTest::newRow("below int8") << lstInt8 << "" << "Minimum" << "-129" << I;
    QTest::newRow("bit size") << lstUInt32 << "" << "Size (in bits)" << "4294967295" << A;
    QTest::newRow("negative bit size") << lstUInt32 << "" << "Size (in bits)" << "-8" << I;
    // Enum values accept the whole unsigned 64-bit range and the lowest signed 64-bit value, but
    // nothing beyond.
    QTest::newRow("enum value unsigned 64") << lstRed << "" << "Value" << "18446744073709551615" << A;
    QTest::newRow("enum value signed 64") << lstRed << "" << "Value" << "-9223372036854775808" << A;
    QTest::newRow("enum value beyond") << lstRed << "" << "Value" << "18446744073709551616" << I;
    // Element rows validate by the element's type: a is tUInt32, so a fraction is refused as its
    // maximum.
    QTest::newRow("uint32 element default") << lstA << "" << "Default value" << "4294967295" << A;
    QTest::newRow("uint32 element fraction") << lstA << "" << "Maximum" << "1.5" << I;
    QTest::newRow("int16 element") << lstB << "" << "Minimum" << "-32769" << I;
    QTest::newRow("element byte position") << lstA << "" << "Byte position" << "4294967295" << A;
    // On an enumeration-typed element, a full enumerator name is Acceptable while a prefix of one
    // or an unknown name is Intermediate.
    QTest::newRow("enum element name") << lstC << "" << "Default value" << "red" << A;
    QTest::newRow("enum element start") << lstC << "" << "Minimum" << "re" << I;
    QTest::newRow("enum element unknown") << lstC << "" << "Maximum" << "blue" << I;
    // After the type commit, the same rows of b follow tBool or tFloat64; a decimal comma is not
    // accepted for the float.
    QTest::newRow("bool element") << lstB << "tBool" << "Default value" << "true" << A;
    QTest::newRow("bool element, other text") << lstB << "tBool" << "Default value" << "yes" << I;
    QTest::newRow("float element") << lstB << "tFloat64" << "Maximum" << "3.14159265358979" << A;
    QTest::newRow("float element, comma") << lstB << "tFloat64" << "Maximum" << "3,14" << I;
    QTest::newRow("now an enumeration") << lstB << "colour" << "Default value" << "red" << A;
    // Scale stays a number row even on an enumeration-typed element.
    QTest::newRow("scale stays a number") << lstC << "" << "Scale" << "red" << I;
}

void cQuessaItemsTest::RowsTakeWhatTheirTypeHolds()
{
    QFETCH(QStringList, path);
    QFETCH(QString, elementType);
    QFETCH(QString, row);
    QFETCH(QString, text);
    QFETCH(int, state);
    cOpenFile oFile(cOpenFile::Read());
    cQuessaTreeItem* pItem = oFile.Node(path);
    QVERIFY(pItem != nullptr);
    // Changing the type first makes the item rebuild its rows, so Typed sees the editors for the
    // new type.
    if (!elementType.isEmpty()) {
        QVERIFY(Commit(pItem, "Type", elementType));
    }
    QStringList lstEntries;
    // The validator state is cast to int to compare with the int column.
    QCOMPARE(int(Typed(pItem, row, text, &lstEntries)), state);
    // The names of an enumeration and the two bools are offered in a list.
    if (path == QStringList({"struct_types", "rec", "c"}) && row != "Scale") {
        QCOMPARE(lstEntries, QStringList({"", "red"}));
    } else if (elementType == "tBool") {
        QCOMPARE(lstEntries, QStringList({"", "true", "false"}));
    }
}

// Before reaching the model, committed numbers lose surrounding spaces and leading zeros and are
// written in the file's form, while rows keep the typed text.
void cQuessaItemsTest::ElementNumbersAreWrittenInTheFileForm()
{
    cOpenFile oFile(cOpenFile::Read());
    const auto& oElements = oFile.model().getStructTypes().get("rec")->getElements();
    cQuessaTreeItem* pA = oFile.Node({"struct_types", "rec", "a"});
    QVERIFY(Commit(pA, "Maximum", "4294967295"));
    QCOMPARE(oElements.get("a")->getMax(), std::string("4294967295"));
    // " 007 " reaches the model as 7.
    QVERIFY(Commit(pA, "Default value", " 007 "));
    QCOMPARE(oElements.get("a")->getDefault(), std::string("7"));

    cQuessaTreeItem* pB = oFile.Node({"struct_types", "rec", "b"});
    // b becomes tFloat64 first, so its number rows are float rows for the commits below.
    QVERIFY(Commit(pB, "Type", "tFloat64"));
    const QList<QPair<const char*, const char*>> lstRows = {
        {"Maximum", "3.14159265358979"}, {"Minimum", "-1e3"}, {"Default value", "0.50"},
        {"Offset", "1e-9"}, {"Scale", " 0.000000123456789 "}};
    for (const auto& oRow : lstRows) {
        QVERIFY(Commit(pB, oRow.first, oRow.second));
    }
    const auto pElement = oElements.get("b");
    QCOMPARE(pElement->getMax(), std::string("3.14159265358979"));
    QCOMPARE(pElement->getMin(), std::string("-1000"));
    QCOMPARE(pElement->getDefault(), std::string("0.5"));
    QCOMPARE(pElement->getOffset(), std::string("1e-09"));
    // Spaces around the scale text are dropped and it is stored as 1.23456789e-07.
    QCOMPARE(pElement->getScale(), std::string("1.23456789e-07"));
    // The row keeps what was typed.
    QCOMPARE(RowText(pB, "Minimum"), QString("-1e3"));
    // No digit typed is changed, added or dropped: the shortest text of the
    // double stands only for the very number typed.
    const QList<QPair<const char*, const char*>> lstNumbers = {
        {"9007199254740993", "9007199254740993"},
        {"+18446744073709551615", "18446744073709551615"},
        {"-0009223372036854775808", "-9223372036854775808"},
        {"123456789012345678901234567890", "123456789012345678901234567890"},
        {"9007199254740993.0", "9007199254740993.0"},
        {"+0.1000000000000000000001", "0.1000000000000000000001"},
        {"1.8446744073709551615e19", "1.8446744073709551615e19"},
        {"0.1", "0.1"},
        {".5", "0.5"},
        {"2.50e3", "2500"},
        {"1e19", "1e+19"},
        {"-0", "-0"},
        {"0e999999999999", "0"},
    };
    // Each pair is committed as the default of the now-float b and read back from the model:
    // 9007199254740993 is 2^53+1, which no double holds, yet it returns unchanged, as do the
    // 30-digit integer and the long fractions; only the plus sign, leading zeros and forms such as
    // .5, 2.50e3, 1e19 and 0e999999999999 are rewritten.
    for (const auto& oNumber : lstNumbers) {
        QVERIFY(Commit(pB, "Default value", oNumber.first));
        QCOMPARE(QString::fromStdString(pElement->getDefault()), QString(oNumber.second));
    }

    cQuessaTreeItem* pC = oFile.Node({"struct_types", "rec", "c"});
    // An enumeration-typed element stores the enumerator name as its default.
    QVERIFY(Commit(pC, "Default value", "red"));
    QCOMPARE(oElements.get("c")->getDefault(), std::string("red"));
}

// Each case renames a node to a name already in use: a type of another kind, a sibling element,
// another stream meta type or stream struct, a unit, or a prefix.
void cQuessaItemsTest::RenameOntoAnotherTypeIsRefused_data()
{
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("taken");
    QTest::newRow("data type onto struct") << QStringList({"data_types", "own"}) << "rec";
    QTest::newRow("enum onto data type") << QStringList({"enum_types", "colour"}) << "tInt8";
    QTest::newRow("struct onto struct") << QStringList({"struct_types", "gap"}) << "rec";
    QTest::newRow("element onto sibling") << QStringList({"struct_types", "rec", "a"}) << "b";
    QTest::newRow("stream meta type") << QStringList({"stream_meta_types", "A"}) << "B";
    QTest::newRow("stream struct") << QStringList({"streams", "s", "first"}) << "second";
    QTest::newRow("base unit onto unit") << QStringList({"units", "baseunits", "Metre"}) << "speed";
    QTest::newRow("prefix onto prefix") << QStringList({"units", "prefixes", "kilo"}) << "mili";
}

void cQuessaItemsTest::RenameOntoAnotherTypeIsRefused()
{
    QFETCH(QStringList, path);
    QFETCH(QString, taken);
    cOpenFile oFile(cOpenFile::Read());
    cQuessaTreeItem* pItem = oFile.Node(path);
    QVERIFY(pItem != nullptr);
    const QString strOldName = pItem->Data(0).toString();
    // Drops the construction messages so the single refusal line can be counted.
    oFile.TakeConsole();
    // The commit still returns true; the refusal shows only as the old name in row and column 0,
    // the same node under the old path, one error line and no modified signal.
    QVERIFY(Commit(pItem, "Name", taken));
    QCOMPARE(RowText(pItem, "Name"), strOldName);
    QCOMPARE(pItem->Data(0).toString(), strOldName);
    QVERIFY(oFile.Node(path) == pItem);
    const auto vecConsole = oFile.TakeConsole();
    QCOMPARE(int(vecConsole.size()), 1);
    QVERIFY(QString::fromStdString(vecConsole[0].first).startsWith("Can not modify 'Name': "));
    QVERIFY(vecConsole[0].second);
    QCOMPARE(oFile.ModifiedCount(), 0);
}

// Enum types have only Name and Type rows, and their size columns follow the chosen data type.
void cQuessaItemsTest::EnumTypeChangeAndValueTexts()
{
    cOpenFile oFile(cOpenFile::Read());
    cQuessaTreeItem* pEnum = oFile.Node({"enum_types", "colour"});
    QCOMPARE(RowNames(pEnum), QStringList({"Name", "Type"}));
    QCOMPARE(pEnum->Data(1).toString(), QString("2 bytes"));
    QCOMPARE(Row(pEnum, "Type")->GetListValues(),
             QStringList({"tInt8", "tInt16", "tUInt32", "tFloat64", "tBool", "own"}));
    QVERIFY(Commit(pEnum, "Type", "tUInt32"));
    QCOMPARE(oFile.model().getEnumTypes().get("colour")->getDataTypeName(), std::string("tUInt32"));
    QCOMPARE(pEnum->Data(1).toString(), QString("4 bytes"));
    QCOMPARE(pEnum->Data(3).toString(), QString("32 bits"));
    // A type name that does not exist is taken by the commit, and the size then shows 0 bytes.
    QVERIFY(Commit(pEnum, "Type", "nothing"));
    QCOMPARE(pEnum->Data(1).toString(), QString("0 bytes"));

    cQuessaTreeItem* pValue = oFile.Node({"enum_types", "colour", "red"});
    const auto pElement = oFile.model().getEnumTypes().get("colour")->getElements().get("red");
    // Each value is committed and read back: the model gets a plain decimal (007 gives 7, 0x10
    // gives 0) while the row keeps the typed text.
    const QList<QPair<QString, QString>> lstValues = {{"-5", "-5"},
                                                      {"007", "7"},
                                                      {"0x10", "0"},
                                                      {"12", "12"},
                                                      {"18446744073709551615", "18446744073709551615"},
                                                      {"-9223372036854775808", "-9223372036854775808"}};
    for (const auto& oCase : lstValues) {
        QVERIFY(Commit(pValue, "Value", oCase.first));
        QCOMPARE(QString::fromStdString(pElement->getValue()), oCase.second);
        QCOMPARE(RowText(pValue, "Value"), oCase.first);
    }
    // Renaming an enumerator relabels the node and changes the model element's key.
    QVERIFY(Commit(pValue, "Name", "crimson"));
    QCOMPARE(pValue->Data(0).toString(), QString("crimson"));
    QVERIFY(oFile.model().getEnumTypes().get("colour")->getElements().contains("crimson"));
}

// Struct alignment choices are the powers of two from 1 to 64 plus a last entry chosen by the
// flag: empty for true, the type alignment text for false.
void cQuessaItemsTest::StructAlignmentChoicesAndValues()
{
    const QStringList lstNumbers = {"1", "2", "4", "8", "16", "32", "64"};
    QCOMPARE(cQuessaStructTreeItem::GetAlignmentValues(true), lstNumbers + QStringList({""}));
    QCOMPARE(cQuessaStructTreeItem::GetAlignmentValues(false), lstNumbers + QStringList({"<use type alignment>"}));

    cOpenFile oFile(cOpenFile::Read());
    cQuessaTreeItem* pStruct = oFile.Node({"struct_types", "rec"});
    QCOMPARE(RowNames(pStruct), QStringList({"Name", "Version", "Comment", "Alignment"}));
    // rec has no alignment in the fixture, so the row is empty.
    QCOMPARE(RowText(pStruct, "Alignment"), QString());
    const auto pStructType = oFile.model().getStructTypes().get("rec");
    QVERIFY(Commit(pStruct, "Alignment", "16"));
    QCOMPARE(pStructType->getAlignment().getValue(), size_t(16));
    QCOMPARE(pStruct->Data(2).toString(), QString("16"));
    // Committing the empty entry removes the alignment instead of storing a number.
    QVERIFY(Commit(pStruct, "Alignment", ""));
    QVERIFY(!pStructType->getAlignment().isValid());
    // Version is kept as text, leading zero included.
    QVERIFY(Commit(pStruct, "Version", "02"));
    QCOMPARE(pStructType->getVersion(), std::string("02"));
}

// y's byte position is derived from the layout, so an edit of the row does not stay.
void cQuessaItemsTest::RefreshRecomputesBytePositions()
{
    cOpenFile oFile(cOpenFile::Read());
    const auto pGap = oFile.model().getStructTypes().get("gap");
    // The explicit position 8 left a gap after x; the editor derives positions.
    QCOMPARE(pGap->getElements().get("y")->getBytePos().getValue(), size_t(4));
    cQuessaTreeItem* pY = oFile.Node({"struct_types", "gap", "y"});
    QCOMPARE(RowText(pY, "Byte position"), QString("4"));
    // The commit returns true, but the refresh that follows puts 4 back into both the model and
    // the row.
    QVERIFY(Commit(pY, "Byte position", "12"));
    QCOMPARE(pGap->getElements().get("y")->getBytePos().getValue(), size_t(4));
    QCOMPARE(RowText(pY, "Byte position"), QString("4"));
    // y at byte 4 with 4 bytes ends the struct at 8 bytes.
    QCOMPARE(oFile.Node({"struct_types", "gap"})->Data(1).toString(), QString("8 bytes"));
    QCOMPARE(pY->Data(1).toString(), QString("4 bytes"));
    QCOMPARE(pY->Data(3).toString(), QString("32 bits"));
}

// SetBytePos on a struct node recomputes its element positions and marks the file modified once;
// with null it changes nothing.
void cQuessaItemsTest::SetBytePositionsCommand()
{
    cOpenFile oFile(cOpenFile::Read());
    // Opening said that y moves from its stored 8; the command says nothing.
    oFile.TakeConsole();
    // access gives a writable element, so 20 can be forced into the model without going through
    // the tree.
    const auto pY = oFile.model().getStructTypes().access("gap")->getElements().access("y");
    pY->setBytePos(ddl::dd::OptionalSize(size_t(20)));
    // With null, the forced 20 survives and no modified signal is raised.
    oFile.file()->SetBytePos(nullptr);
    QCOMPARE(pY->getBytePos().getValue(), size_t(20));
    QCOMPARE(oFile.ModifiedCount(), 0);
    oFile.file()->SetBytePos(oFile.Node({"struct_types", "gap"}));
    QCOMPARE(oFile.ModifiedCount(), 1);
    QCOMPARE(pY->getBytePos().getValue(), size_t(4));
    QCOMPARE(RowText(oFile.Node({"struct_types", "gap", "y"}), "Byte position"), QString("4"));
    QCOMPARE(oFile.Node({"struct_types", "gap"})->Data(1).toString(), QString("8 bytes"));
    // No console line mentions byte positions after the command.
    QCOMPARE(Texts(oFile.TakeConsole()).filter("byte positions"), QStringList());
}

/// A struct that cannot be laid out shows no size at all, and an element
/// that could not be placed shows "-1" and "0 bits": the tree tells both
/// apart from an empty struct.
void cQuessaItemsTest::StructWithoutLayoutShowsNoSize()
{
    cOpenFile oFile(cOpenFile::Read(ITEMS_DATA_DIR "/no_layout.description"));
    // Returns the three size columns of a node under struct_types, or a marker list when the path
    // finds no node.
    const auto Columns = [&oFile](const QStringList& lstPath) {
        const cQuessaTreeItem* pItem = oFile.Node(QStringList{"struct_types"} + lstPath);
        return pItem == nullptr ? QStringList{"<no node>"}
                                : QStringList{pItem->Data(1).toString(), pItem->Data(2).toString(),
                                              pItem->Data(3).toString()};
    };
    // A struct whose layout fails shows empty strings in all three columns.
    QCOMPARE(Columns({"sNoLayout"}), (QStringList{"", "", ""}));
    // Placed before the element of the unknown type; from it on, nothing is.
    QCOMPARE(Columns({"sNoLayout", "a"}), (QStringList{"4 bytes", "1", "32 bits"}));
    QCOMPARE(Columns({"sNoLayout", "bad"}), (QStringList{"-1", "1", "0 bits"}));
    QCOMPARE(Columns({"sNoLayout", "c"}), (QStringList{"-1", "1", "0 bits"}));
    // A struct that lays out shows normal columns, which tells it apart from sNoLayout.
    QCOMPARE(Columns({"sLaidOut"}), (QStringList{"4 bytes", "1", "32 bits"}));
    QCOMPARE(Columns({"sLaidOut", "x"}), (QStringList{"4 bytes", "1", "32 bits"}));
}

// Element rows come in this fixed order; c is typed colour and sits at byte 6 in big-endian order.
void cQuessaItemsTest::ElementRowsInOrder()
{
    cOpenFile oFile(cOpenFile::Read());
    cQuessaTreeItem* pElement = oFile.Node({"struct_types", "rec", "c"});
    QCOMPARE(RowNames(pElement),
             QStringList({"Name", "Type", "Dynamic array size", "Array size", "Byte order", "Alignment",
                          "Byte position", "Unit", "Description", "Default value", "Minimum", "Maximum", "Offset",
                          "Scale", "Size (in bits)", "Bit position", "Comment"}));
    QCOMPARE(RowText(pElement, "Type"), QString("colour"));
    QCOMPARE(RowText(pElement, "Byte order"), QString("BE"));
    QCOMPARE(Row(pElement, "Byte order")->GetListValues(), QStringList({"BE", "LE"}));
    QCOMPARE(RowText(pElement, "Byte position"), QString("6"));
    // Type choices list data types, then enumerations, then structs other than rec, the struct
    // holding c.
    QCOMPARE(Row(pElement, "Type")->GetListValues(),
             QStringList({"tInt8", "tInt16", "tUInt32", "tFloat64", "tBool", "own", "colour", "gap", "single"}));
    QCOMPARE(Row(pElement, "Unit")->GetListValues(), QStringList({"speed", "angle"}));
    QVERIFY(!Row(pElement, "Unit")->IsMandatory());

    // Choosing rec, the struct holding c, leaves the model at colour although the commit returns
    // true.
    QVERIFY(Commit(pElement, "Type", "rec"));
    QCOMPARE(oFile.model().getStructTypes().get("rec")->getElements().get("c")->getTypeName(),
             std::string("colour"));
    // Spaces and a tab around the number are trimmed before storing.
    QVERIFY(Commit(pElement, "Minimum", "  -2.5 \t"));
    QCOMPARE(oFile.model().getStructTypes().get("rec")->getElements().get("c")->getMin(), std::string("-2.5"));
    QVERIFY(Commit(pElement, "Byte order", "LE"));
    QCOMPARE(int(oFile.model().getStructTypes().get("rec")->getElements().get("c")->getByteOrder()),
             int(ddl::dd::ByteOrder::little_endian));
}

// Switching b to dynamic turns Array size into a list of the other elements of rec, with the first
// one preselected and stored.
void cQuessaItemsTest::DynamicArraySwitching()
{
    cOpenFile oFile(cOpenFile::Read());
    const auto pRec = oFile.model().getStructTypes().get("rec");
    cQuessaTreeItem* pB = oFile.Node({"struct_types", "rec", "b"});
    QVERIFY(Commit(pB, "Dynamic array size", "true"));
    cQuessaAttribute* pArraySize = Row(pB, "Array size");
    QCOMPARE(pArraySize->GetType(), int(cQuessaAttribute::AttributeList));
    QCOMPARE(pArraySize->GetValue(0).toString(), QString("a"));
    QCOMPARE(pArraySize->GetListValues(), QStringList({"a", "c"}));
    QCOMPARE(pRec->getElements().get("b")->getArraySize().getArraySizeElementName(), std::string("a"));
    QVERIFY(Commit(pB, "Array size", "c"));
    QCOMPARE(pRec->getElements().get("b")->getArraySize().getArraySizeElementName(), std::string("c"));

    // Switching back makes it a number row again showing 1, stored as a fixed size of 1; a
    // non-number then stores 0.
    QVERIFY(Commit(pB, "Dynamic array size", "false"));
    QCOMPARE(pArraySize->GetType(), int(cQuessaAttribute::AttributeInteger));
    QCOMPARE(pArraySize->GetValue(0).toString(), QString("1"));
    QVERIFY(!pRec->getElements().get("b")->getArraySize().isDynamic());
    QCOMPARE(pRec->getElements().get("b")->getArraySize().getArraySizeValue(), size_t(1));
    QVERIFY(Commit(pB, "Array size", "x"));
    QCOMPARE(pRec->getElements().get("b")->getArraySize().getArraySizeValue(), size_t(0));

    // single has only one element, so the switch is refused: the row returns to false, Array size
    // stays a number row and one message explains why.
    cQuessaTreeItem* pOnly = oFile.Node({"struct_types", "single", "only"});
    oFile.TakeConsole();
    QVERIFY(Commit(pOnly, "Dynamic array size", "true"));
    QCOMPARE(RowText(pOnly, "Dynamic array size"), QString("false"));
    QCOMPARE(Row(pOnly, "Array size")->GetType(), int(cQuessaAttribute::AttributeInteger));
    QVERIFY(!oFile.model().getStructTypes().get("single")->getElements().get("only")->getArraySize().isDynamic());
    const auto vecConsole = oFile.TakeConsole();
    QCOMPARE(int(vecConsole.size()), 1);
    QCOMPARE(QString::fromStdString(vecConsole[0].first),
             QString("You can't specify dynamic arrays without an array size.\n"
                     "Add at least two elements to specify a dynamic array."));
}

// Each case commits text after a 5 set in the test body; set says whether the optional value is
// still valid, so zero or a non-number removes it rather than storing 0.
void cQuessaItemsTest::ElementNumberRows_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("set");
    QTest::addColumn<int>("value");
    QTest::newRow("bits set") << "Size (in bits)" << "3" << true << 3;
    QTest::newRow("bits zero removes") << "Size (in bits)" << "0" << false << 0;
    QTest::newRow("bit position set") << "Bit position" << "3" << true << 3;
    QTest::newRow("bit position zero removes") << "Bit position" << "0" << false << 0;
    QTest::newRow("bit position no number removes") << "Bit position" << "x" << false << 0;
}

void cQuessaItemsTest::ElementNumberRows()
{
    QFETCH(QString, row);
    QFETCH(QString, text);
    QFETCH(bool, set);
    QFETCH(int, value);
    cOpenFile oFile(cOpenFile::Read());
    cQuessaTreeItem* pItem = oFile.Node({"struct_types", "single", "only"});
    const auto pElement = oFile.model().getStructTypes().get("single")->getElements().get("only");
    // Start from a set value so that removing it shows.
    QVERIFY(Commit(pItem, row, "5"));
    QVERIFY(Commit(pItem, row, text));
    // The row name picks which optional field to read back.
    const ddl::dd::OptionalSize oValue = row == "Bit position" ? pElement->getBitPos() : pElement->getNumBits();
    QCOMPARE(oValue.isValid(), set);
    if (set) {
        QCOMPARE(oValue.getValue(), size_t(value));
    }
}

// Maps a committed alignment text to the number stored on element a and shown in column 2; the row
// itself keeps the text.
void cQuessaItemsTest::ElementAlignmentChoices_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("alignment");
    QTest::newRow("empty") << "" << 1;
    // The type alignment entry stores 4 for element a.
    QTest::newRow("type alignment") << "<use type alignment>" << 4;
    QTest::newRow("eight") << "8" << 8;
    // 12 is not in the choice list; the test expects 255 in both model and column.
    QTest::newRow("not a power of two") << "12" << 255;
}

void cQuessaItemsTest::ElementAlignmentChoices()
{
    QFETCH(QString, text);
    QFETCH(int, alignment);
    cOpenFile oFile(cOpenFile::Read());
    cQuessaTreeItem* pItem = oFile.Node({"struct_types", "rec", "a"});
    // Elements get the list from GetAlignmentValues(false), ending in the type alignment entry
    // instead of an empty one.
    QCOMPARE(Row(pItem, "Alignment")->GetListValues(), cQuessaStructTreeItem::GetAlignmentValues(false));
    QVERIFY(Commit(pItem, "Alignment", text));
    QCOMPARE(oFile.model().getStructTypes().get("rec")->getElements().get("a")->getAlignment(), size_t(alignment));
    QCOMPARE(pItem->Data(2).toString(), QString::number(alignment));
    QCOMPARE(RowText(pItem, "Alignment"), text);
}

// Renaming an element that another element's dynamic array size names updates that reference in
// both row and model.
void cQuessaItemsTest::ElementRenameFollowsDynamicArrays()
{
    cOpenFile oFile(cOpenFile::Read());
    const auto pRec = oFile.model().getStructTypes().get("rec");
    cQuessaTreeItem* pB = oFile.Node({"struct_types", "rec", "b"});
    QVERIFY(Commit(pB, "Dynamic array size", "true"));
    cQuessaTreeItem* pA = oFile.Node({"struct_types", "rec", "a"});
    // a is the first of b's choices, so b's array size already names it.
    QVERIFY(Commit(pA, "Name", "count"));
    QCOMPARE(pA->Data(0).toString(), QString("count"));
    QCOMPARE(RowText(pB, "Array size"), QString("count"));
    QCOMPARE(pRec->getElements().get("b")->getArraySize().getArraySizeElementName(), std::string("count"));
    // The renamed item still finds its element.
    QVERIFY(Commit(pA, "Comment", "counts b"));
    QCOMPARE(pRec->getElements().get("count")->getComment(), std::string("counts b"));

    // A fixed array size that reads like the old name is no reference to it.
    cQuessaTreeItem* pC = oFile.Node({"struct_types", "rec", "c"});
    // c is renamed to 1 and then to z: a's fixed size of 1 must not be taken for a reference to c
    // and renamed with it.
    QVERIFY(Commit(pC, "Name", "1"));
    QVERIFY(Commit(pC, "Name", "z"));
    QCOMPARE(RowText(pA, "Array size"), QString("1"));
    QVERIFY(!pRec->getElements().get("count")->getArraySize().isDynamic());
}

// Type and Unit choices are one list shared by data types and elements of different structs, and
// renames reach every holder.
void cQuessaItemsTest::ChoiceListsAreSharedAndFollowRenames()
{
    cOpenFile oFile(cOpenFile::Read());
    cQuessaTreeItem* pA = oFile.Node({"struct_types", "rec", "a"});
    cQuessaTreeItem* pB = oFile.Node({"struct_types", "rec", "b"});
    cQuessaTreeItem* pX = oFile.Node({"struct_types", "gap", "x"});
    // One list per refresh, not one per row.
    QVERIFY(Row(pA, "Unit")->GetListValues().isSharedWith(Row(pX, "Unit")->GetListValues()));
    QVERIFY(Row(pA, "Type")->GetListValues().isSharedWith(Row(pB, "Type")->GetListValues()));
    QVERIFY(Row(pA, "Unit")->GetListValues().isSharedWith(
        Row(oFile.Node({"data_types", "own"}), "Unit")->GetListValues()));

    // Renaming a data type and a unit must show in the lists of elements in both structs.
    QVERIFY(Commit(oFile.Node({"data_types", "tInt8"}), "Name", "tSmall"));
    QVERIFY(Commit(oFile.Node({"units", "units", "angle"}), "Name", "arc"));
    for (cQuessaTreeItem* pItem : {pA, pX}) {
        QVERIFY(Row(pItem, "Type")->GetListValues().contains("tSmall"));
        QVERIFY(!Row(pItem, "Type")->GetListValues().contains("tInt8"));
        QCOMPARE(Row(pItem, "Unit")->GetListValues(), QStringList({"speed", "arc"}));
    }
    // x belongs to gap, so its type list leaves out gap but offers rec.
    QVERIFY(!Row(pX, "Type")->GetListValues().contains("gap"));
    QVERIFY(Row(pX, "Type")->GetListValues().contains("rec"));
}

// Parent choices of a stream meta type are an empty entry plus the other meta type names, never
// its own, and they follow renames.
void cQuessaItemsTest::StreamMetaTypeParentsLeaveOutTheOwnName()
{
    cOpenFile oFile(cOpenFile::Read());
    cQuessaTreeItem* pA = oFile.Node({"stream_meta_types", "A"});
    cQuessaTreeItem* pB = oFile.Node({"stream_meta_types", "B"});
    QCOMPARE(Row(pA, "Parent")->GetListValues(), QStringList({"", "B"}));
    QCOMPARE(Row(pB, "Parent")->GetListValues(), QStringList({"", "A"}));
    QCOMPARE(RowText(pB, "Parent"), QString("A"));
    QVERIFY(Commit(pB, "Parent", ""));
    QCOMPARE(oFile.model().getStreamMetaTypes().get("B")->getParent(), std::string());
    cQuessaTreeItem* pProperty = oFile.Node({"stream_meta_types", "A", "p"});
    // Property p shows tUInt8 although that name is not among the offered types.
    QCOMPARE(RowText(pProperty, "Type"), QString("tUInt8"));
    QCOMPARE(Row(pProperty, "Type")->GetListValues(), QStringList({"tBool", "cString", "tInt64", "tFloat64"}));
    QVERIFY(Commit(pProperty, "Type", "cString"));
    QCOMPARE(oFile.model().getStreamMetaTypes().get("A")->getProperties().get("p")->getType(),
             std::string("cString"));
    QVERIFY(Commit(pA, "Name", "C"));
    QCOMPARE(Row(pB, "Parent")->GetListValues(), QStringList({"", "C"}));
}

// Streams have Name, Type and Description rows; a stream struct's name is optional and its byte
// position is a plain number.
void cQuessaItemsTest::StreamStructEdits()
{
    cOpenFile oFile(cOpenFile::Read());
    cQuessaTreeItem* pStream = oFile.Node({"streams", "s"});
    QCOMPARE(RowNames(pStream), QStringList({"Name", "Type", "Description"}));
    QVERIFY(Commit(pStream, "Description", ""));
    QCOMPARE(oFile.model().getStreams().get("s")->getDescription(), std::string());
    cQuessaTreeItem* pFirst = oFile.Node({"streams", "s", "first"});
    QVERIFY(!Row(pFirst, "Name")->IsMandatory());
    const auto pStruct = oFile.model().getStreams().access("s")->getStructs().access("first");
    QVERIFY(Commit(pFirst, "Byte position", "12"));
    QCOMPARE(pStruct->getBytePos().getValue(), size_t(12));
    // A negative position is stored as a valid 0, not removed.
    QVERIFY(Commit(pFirst, "Byte position", "-5"));
    QVERIFY(pStruct->getBytePos().isValid());
    QCOMPARE(pStruct->getBytePos().getValue(), size_t(0));
}

// A numerator or denominator of PI shows PI and is read-only; switching its type to tFloat makes
// it an editable float row.
void cQuessaItemsTest::UnitPiHandling()
{
    cOpenFile oFile(cOpenFile::Read());
    cQuessaTreeItem* pAngle = oFile.Node({"units", "units", "angle"});
    const auto pUnit = oFile.model().getUnits().get("angle");
    QCOMPARE(RowNames(pAngle),
             QStringList({"Name", "Numerator Type", "Numerator", "Denominator Type", "Denominator", "Offset"}));
    QCOMPARE(RowText(pAngle, "Numerator Type"), QString("PI"));
    QCOMPARE(RowText(pAngle, "Numerator"), QString("PI"));
    QVERIFY(!Row(pAngle, "Numerator")->IsEditable());
    QCOMPARE(Row(pAngle, "Numerator Type")->GetListValues(), QStringList({"PI", "tFloat"}));
    QCOMPARE(RowText(pAngle, "Denominator Type"), QString("tFloat"));
    QCOMPARE(RowText(pAngle, "Denominator"), QString("180"));

    // Leaving PI writes 1 into the model while the row shows 1.0.
    QVERIFY(Commit(pAngle, "Numerator Type", "tFloat"));
    QCOMPARE(pUnit->getNumerator(), std::string("1"));
    QCOMPARE(RowText(pAngle, "Numerator"), QString("1.0"));
    QVERIFY(Row(pAngle, "Numerator")->IsEditable());
    QCOMPARE(Row(pAngle, "Numerator")->GetType(), int(cQuessaAttribute::AttributeFloat));
    QVERIFY(Commit(pAngle, "Numerator", "2.5"));
    QCOMPARE(pUnit->getNumerator(), std::string("2.5"));

    // Switching the denominator to PI stores the text PI itself.
    QVERIFY(Commit(pAngle, "Denominator Type", "PI"));
    QCOMPARE(pUnit->getDenominator(), std::string("PI"));
    QCOMPARE(RowText(pAngle, "Denominator"), QString("PI"));
    QVERIFY(!Row(pAngle, "Denominator")->IsEditable());
}

// Unit numbers are stored as text: 1e-9 is written 1e-09, and abc, which is no number, is stored
// as 0.
void cQuessaItemsTest::UnitNumbersKeepDoublePrecision()
{
    cOpenFile oFile(cOpenFile::Read());
    cQuessaTreeItem* pSpeed = oFile.Node({"units", "units", "speed"});
    const auto pUnit = oFile.model().getUnits().get("speed");
    QCOMPARE(RowText(pSpeed, "Offset"), QString("273.15"));
    // Every digit typed reaches the unit, in the file's form.
    const QList<QPair<QString, QString>> lstCases = {{"0.1", "0.1"},
                                                     {"123456.789", "123456.789"},
                                                     {"3.14159265358979", "3.14159265358979"},
                                                     {"1e-9", "1e-09"},
                                                     {"-40", "-40"},
                                                     {"abc", "0"}};
    for (const auto& oCase : lstCases) {
        QVERIFY(Commit(pSpeed, "Offset", oCase.first));
        QCOMPARE(QString::fromStdString(pUnit->getOffset()), oCase.second);
    }
    QVERIFY(Commit(pSpeed, "Denominator", "0.000000123456789"));
    QCOMPARE(pUnit->getDenominator(), std::string("1.23456789e-07"));
}

// The label is prefix, dash and unit, without the power; an empty prefix still leaves the dash.
void cQuessaItemsTest::RefUnitText()
{
    using RefUnit = ddl::dd::datamodel::Unit::RefUnit;
    QCOMPARE(cQuessaRefUnitTreeItem::GetRefUnitText(RefUnit("Metre", 2, "kilo")), QString("kilo-Metre"));
    QCOMPARE(cQuessaRefUnitTreeItem::GetRefUnitText(RefUnit("Metre", 1, "")), QString("-Metre"));
}

// A prefix change relabels the node and updates its reference; a unit change that would copy
// another reference of the same unit is refused.
void cQuessaItemsTest::DuplicateReferenceIsRefused()
{
    cOpenFile oFile(cOpenFile::Read());
    cQuessaTreeItem* pRef = oFile.Node({"units", "units", "speed", "kilo-Metre"});
    const auto pUnit = oFile.model().getUnits().get("speed");
    QCOMPARE(Row(pRef, "Referenced Unit")->GetListValues(), QStringList({"Metre", "Second"}));
    QCOMPARE(Row(pRef, "Referenced Prefix")->GetListValues(), QStringList({"kilo", "mili"}));
    QVERIFY(Commit(pRef, "Referenced Prefix", "mili"));
    QCOMPARE(pRef->Data(0).toString(), QString("mili-Metre"));
    // After the edit the changed reference comes after mili-Second in the model, with its power
    // still 1.
    QCOMPARE(RefUnitTexts(*pUnit), QStringList({"mili-Second^-1", "mili-Metre^1"}));

    oFile.TakeConsole();
    // mili-Second already exists on speed, so Second with prefix mili is refused: one line names
    // the duplicate, and row, label and model stay as they were.
    QVERIFY(Commit(pRef, "Referenced Unit", "Second"));
    const auto vecConsole = oFile.TakeConsole();
    QCOMPARE(int(vecConsole.size()), 1);
    QVERIFY(QString::fromStdString(vecConsole[0].first).startsWith("Can not modify 'Referenced Unit': "));
    QVERIFY(QString::fromStdString(vecConsole[0].first).contains("RefUnit already defined"));
    QCOMPARE(RowText(pRef, "Referenced Unit"), QString("Metre"));
    QCOMPARE(pRef->Data(0).toString(), QString("mili-Metre"));
    QCOMPARE(RefUnitTexts(*pUnit), QStringList({"mili-Second^-1", "mili-Metre^1"}));

    // Power edits still work on the same node after the refusal.
    QVERIFY(Commit(pRef, "Power", "2"));
    QCOMPARE(RefUnitTexts(*pUnit), QStringList({"mili-Second^-1", "mili-Metre^2"}));
}

// Renaming a base unit and a prefix rebuilds speed's reference nodes with the new names.
void cQuessaItemsTest::RenamedBaseUnitRebuildsReferenceNodes()
{
    cOpenFile oFile(cOpenFile::Read());
    QVERIFY(Commit(oFile.Node({"units", "baseunits", "Metre"}), "Name", "Meter"));
    QVERIFY(Commit(oFile.Node({"units", "prefixes", "mili"}), "Name", "milli"));
    const auto pUnit = oFile.model().getUnits().get("speed");
    cQuessaTreeItem* pSpeed = oFile.Node({"units", "units", "speed"});
    // Labels equal the model's reference texts with the ^power part cut off, in the same order.
    QCOMPARE(ChildTexts(pSpeed), RefUnitTexts(*pUnit).replaceInStrings(QRegularExpression("\\^.*"), ""));
    QCOMPARE(ChildTexts(pSpeed).size(), 2);
    QVERIFY(ChildTexts(pSpeed).contains("kilo-Meter"));
    QVERIFY(ChildTexts(pSpeed).contains("milli-Second"));
    // An edit of a rebuilt node replaces its own reference, adding none.
    cQuessaTreeItem* pRef = oFile.Node({"units", "units", "speed", "kilo-Meter"});
    QCOMPARE(RowText(pRef, "Referenced Unit"), QString("Meter"));
    // Editing a rebuilt node changes its own reference's power, and the count stays 2.
    QVERIFY(Commit(pRef, "Power", "3"));
    QCOMPARE(pUnit->getRefUnits().size(), size_t(2));
    QVERIFY(RefUnitTexts(*pUnit).contains("kilo-Meter^3"));
}

// Each case names a node and a row whose shown text is committed back twice.
void cQuessaItemsTest::UnchangedRecommitDoesNotWriteTheModel_data()
{
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("row");
    QTest::newRow("numerator type") << QStringList({"units", "units", "speed"}) << "Numerator Type";
    QTest::newRow("offset") << QStringList({"units", "units", "speed"}) << "Offset";
    QTest::newRow("denominator") << QStringList({"units", "units", "speed"}) << "Denominator";
    QTest::newRow("reference power") << QStringList({"units", "units", "speed", "kilo-Metre"}) << "Power";
    QTest::newRow("reference unit") << QStringList({"units", "units", "speed", "kilo-Metre"}) << "Referenced Unit";
    QTest::newRow("data type minimum") << QStringList({"data_types", "tInt8"}) << "Minimum";
    QTest::newRow("data type name") << QStringList({"data_types", "tInt8"}) << "Name";
    QTest::newRow("prefix power") << QStringList({"units", "prefixes", "kilo"}) << "Power";
    QTest::newRow("element type") << QStringList({"struct_types", "rec", "a"}) << "Type";
    QTest::newRow("element alignment") << QStringList({"struct_types", "rec", "a"}) << "Alignment";
}

void cQuessaItemsTest::UnchangedRecommitDoesNotWriteTheModel()
{
    QFETCH(QStringList, path);
    QFETCH(QString, row);
    cOpenFile oFile(cOpenFile::Read());
    // The model is serialised to XML before and after, so any write that changes content shows as
    // a text difference.
    const std::string strBefore = ddl::dd::DDToXMLFactory::toXMLString(oFile.model());
    cQuessaTreeItem* pItem = oFile.Node(path);
    QVERIFY(pItem != nullptr);
    oFile.TakeConsole();
    QVERIFY(Recommit(pItem, row));
    QVERIFY(Recommit(pItem, row));
    QCOMPARE(QString::fromStdString(ddl::dd::DDToXMLFactory::toXMLString(oFile.model())),
             QString::fromStdString(strBefore));
    QCOMPARE(Texts(oFile.TakeConsole()), QStringList());
    // Each recommit still counts as a modification, two in all, even though the XML is unchanged
    // and the console stays empty.
    QCOMPARE(oFile.ModifiedCount(), 2);
}

// Runs one edit on each kind of item, saves the model sorted and compares it as UTF-8 text with
// items_edited.description.
void cQuessaItemsTest::EditedFileMatchesTheGoldenFile()
{
    cOpenFile oFile(cOpenFile::Read());
    struct Edit {
        QStringList path;
        const char* row;
        const char* text;
    };
    // Edits run in order on one model and each path is looked up after the edits before it, so a
    // rename here would change later paths.
    const Edit aEdits[] = {
        {{"units", "baseunits", "Second"}, "Symbol", "sec"},
        {{"units", "prefixes", "kilo"}, "Power", "4"},
        {{"units", "units", "speed"}, "Offset", "-40"},
        {{"units", "units", "speed", "mili-Second"}, "Power", "-2"},
        {{"data_types", "tInt8"}, "Minimum", "-100"},
        {{"data_types", "own"}, "Description", "twelve bits"},
        {{"enum_types", "colour", "red"}, "Value", "007"},
        {{"struct_types", "rec"}, "Comment", "a record"},
        {{"struct_types", "rec", "b"}, "Dynamic array size", "true"},
        {{"struct_types", "rec", "c"}, "Scale", " 0.5 "},
        {{"stream_meta_types", "B"}, "Parent", ""},
        {{"streams", "s", "second"}, "Type", "single"},
    };
    for (const Edit& oEdit : aEdits) {
        cQuessaTreeItem* pItem = oFile.Node(oEdit.path);
        // The failure message names the path or the row that failed.
        QVERIFY2(pItem != nullptr, qPrintable(oEdit.path.join("/")));
        QVERIFY2(Commit(pItem, oEdit.row, oEdit.text), oEdit.row);
    }
    QTemporaryDir oFolder;
    QVERIFY(oFolder.isValid());
    const QString strSaved = oFolder.filePath("edited.description");
    // Written into a temporary folder that QTemporaryDir removes when oFolder goes out of scope.
    ddl::dd::DDToXMLFactory::toXMLFileSorted(oFile.model(), strSaved.toStdString(), false);
    QFile oSaved(strSaved);
    QFile oGolden(ITEMS_DATA_DIR "/items_edited.description");
    // With ITEMS_WRITE_GOLDEN set, the saved file replaces the reference file before the
    // comparison, which then passes; the old file is removed first because QFile::copy does not
    // overwrite an existing file.
    if (qEnvironmentVariableIsSet("ITEMS_WRITE_GOLDEN")) {
        QFile::remove(oGolden.fileName());
        QVERIFY(QFile::copy(strSaved, oGolden.fileName()));
    }
    QVERIFY(oSaved.open(QIODevice::ReadOnly));
    QVERIFY(oGolden.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(oSaved.readAll()), QString::fromUtf8(oGolden.readAll()));
}

// QTEST_MAIN supplies main with an application object, which the editor widgets built in Typed
// need, and runs every private slot.
QTEST_MAIN(cQuessaItemsTest)
#include "quessa_items_test.moc"
