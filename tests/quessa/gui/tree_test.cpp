// Tree items, the tree model and the file node.

#include "quessa_attribute.h"
#include "quessa_file_treeitem.h"
#include "quessa_tree_model.h"
#include "quessa_treeitem.h"

#include <ddl/dd/datamodel/data_definition.h>
#include <ddl/dd/dd_error.h>

#include <QMap>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <stdexcept>

namespace {

using namespace ddl::dd::datamodel;
using ddl::dd::OptionalSize;

/// A plain model with the types the alignment and size tables need.
std::shared_ptr<DataDefinition> TypeModel()
{
    auto pModel = std::make_shared<DataDefinition>();
    auto& oDataTypes = pModel->getDataTypes();
    // tUInt8 and tUInt16 are the element types of sPair, which gives 8 + 16 = 24 bits in the
    // alignment and size table.
    oDataTypes.add(DataType("tUInt8", 8));
    oDataTypes.add(DataType("tUInt16", 16));
    oDataTypes.add(DataType("t12", 12));
    // The OptionalSize argument gives t16a4 an alignment of 4, which the table expects in place of
    // the 2 that t12 gets.
    oDataTypes.add(DataType("t16a4", 16, "", {}, "", "", "", OptionalSize(4)));
    auto& oEnumTypes = pModel->getEnumTypes();
    oEnumTypes.add(EnumType("e12", "t12"));
    // eMissing's base type "nope" does not exist, so the table expects it to behave like an
    // unknown name.
    oEnumTypes.add(EnumType("eMissing", "nope"));
    auto& oStructTypes = pModel->getStructTypes();
    oStructTypes.add(StructType("sNoAlign", "1"));
    // A struct with alignment 0, and the one with none set, both expect alignment 1 in the table.
    // sAlign8 expects its own 8.
    oStructTypes.add(StructType("sAlign0", "1", OptionalSize(0)));
    oStructTypes.add(StructType("sAlign8", "1", OptionalSize(8)));
    oStructTypes.add(StructType("sPair", "1", {}, "", ddl::dd::Version::version_not_set,
                                {StructType::Element("a", "tUInt8"), StructType::Element("b", "tUInt16")}));
    return pModel;
}

/// Base units m and s, prefixes k and M, and the unit u referencing k-m.
std::shared_ptr<DataDefinition> UnitModel()
{
    auto pModel = std::make_shared<DataDefinition>();
    pModel->getBaseUnits().add(BaseUnit("m", "m", "length"));
    pModel->getBaseUnits().add(BaseUnit("s", "s", "time"));
    pModel->getUnitPrefixes().add(UnitPrefix("k", "k", 3));
    pModel->getUnitPrefixes().add(UnitPrefix("M", "M", 6));
    // u references only m with prefix k at power 3, leaving other base unit and prefix pairs free.
    pModel->getUnits().add(Unit("u", "1", "1", "0", {Unit::RefUnit("m", 3, "k")}));
    // full references all four pairs of m and s with k and M, so FindUnusedRefUnit has nothing
    // left to offer.
    pModel->getUnits().add(Unit("full", "1", "1", "0",
                                {Unit::RefUnit("m", 1, "k"), Unit::RefUnit("m", 1, "M"),
                                 Unit::RefUnit("s", 1, "k"), Unit::RefUnit("s", 1, "M")}));
    return pModel;
}

// The item must not be null; unlike the check in the other test file, there is no guard here.
QStringList ChildTexts(const cQuessaTreeItem* pItem)
{
    QStringList lstTexts;
    for (const cQuessaTreeItem* pChild : pItem->Children()) {
        lstTexts << pChild->Data(0).toString();
    }
    return lstTexts;
}

QVariant RowValue(cQuessaTreeItem& oItem, const QString& strName)
{
    const cQuessaAttribute* pRow = oItem.GetAttributeModel()->GetRootAttribute()->FindChild(strName);
    // Gives an invalid QVariant when the node's attribute table has no row of that name.
    return pRow != nullptr ? pRow->GetValue(0) : QVariant();
}

/// Commits a text into the named row as the attribute view would.
void CommitRow(cQuessaTreeItem& oItem, const QString& strName, const QString& strText)
{
    // Goes through setData with EditRole on the row's column 0 index, so the table's own parsing,
    // messages and modified signals run as they would for a user edit. A failing QVERIFY here
    // returns only from this helper, not from the calling test.
    cQuessaAttrTableModel* pModel = oItem.GetAttributeModel();
    const cQuessaAttribute* pRow = pModel->GetRootAttribute()->FindChild(strName);
    QVERIFY(pRow != nullptr);
    pModel->setData(pModel->index(pRow->Row(), 0), strText, Qt::EditRole);
}

/// An item kind whose constructor fails after the base linked it in.
class cFailingItem : public cQuessaTreeItem {
public:
    cFailingItem(QAbstractItemModel* pTreeModel, cQuessaTreeItem* pParent)
        : cQuessaTreeItem(ItemDataType, "failing", pTreeModel, pParent, -1)
    {
        // Throws after the base constructor has already put the item under its parent at row -1,
        // which is the end.
        throw std::runtime_error("cannot build");
    }
};

/// An item kind whose refresh fails.
class cFailingRefreshItem : public cQuessaTreeItem {
public:
    using cQuessaTreeItem::cQuessaTreeItem;
    // The test expects this error's text to reach the console as "refresh: fails".
    void onResetAttributes() override { throw ddl::dd::Error("refresh", "fails"); }
};

/// The console lines a tree model passes on.
struct ConsoleLog {
    explicit ConsoleLog(cQuessaTreeModel& oTreeModel)
    {
        // Lines and flags are appended in the same emission, so index i of both lists belongs to
        // one message.
        QObject::connect(&oTreeModel, &cQuessaTreeModel::SetMessageToConsole,
                         [this](const std::string& strText, bool bIsError) {
                             lstLines << QString::fromStdString(strText);
                             lstErrors << bIsError;
                         });
    }
    QStringList lstLines;
    QList<bool> lstErrors;
};

} // namespace

class TreeTest : public QObject {
    Q_OBJECT

    cQuessaFileTreeItem* NewFileItem(cQuessaTreeModel& oTreeModel,
                                     const std::shared_ptr<DataDefinition>& pModel,
                                     const char* strPath = "/data/x/file.description")
    {
        // The default path puts the node's column 0 text at "file.description", the file name
        // without its directories.
        return new cQuessaFileTreeItem(tessil::filesystem::Path(strPath), pModel, &oTreeModel,
                                       oTreeModel.GetRootItem(), -1);
    }

private slots:
    void sizeTexts()
    {
        struct Case {
            size_t count;
            const char* bytes;
            const char* bits;
        };
        // 1 gets the singular word, while 0 and larger counts get the plural.
        const Case aCases[] = {
            {0, "0 bytes", "0 bits"}, {1, "1 byte", "1 bit"}, {8, "8 bytes", "8 bits"}, {64, "64 bytes", "64 bits"}};
        for (const Case& oCase : aCases) {
            QCOMPARE(cQuessaTreeItem::BytesText(oCase.count), QString(oCase.bytes));
            QCOMPARE(cQuessaTreeItem::BitsText(oCase.count), QString(oCase.bits));
        }
    }

    void itemsKeepColumnsAndRows()
    {
        cQuessaTreeModel oTreeModel(nullptr);
        cQuessaTreeItem* pRoot = oTreeModel.GetRootItem();
        QCOMPARE(pRoot->GetType(), int(cQuessaTreeItem::ItemRoot));
        QCOMPARE(pRoot->Row(), 0);
        // The root has four columns. Columns 4 and -1 are out of range and give invalid data.
        QCOMPARE(pRoot->ColumnCount(), 4);
        QVERIFY(!pRoot->Data(4).isValid());
        QVERIFY(!pRoot->Data(-1).isValid());

        // Trace of rows: a at -1 appends, giving [a]. c at 7 lies beyond the end and also appends,
        // giving [a, c]. b at 1 is inserted before c, giving [a, b, c], so c ends at row 2.
        auto* pA = new cQuessaTreeItem(cQuessaTreeItem::ItemDataTypes, "a", &oTreeModel, pRoot, -1);
        auto* pC = new cQuessaTreeItem(cQuessaTreeItem::ItemDataTypes, "c", &oTreeModel, pRoot, 7);
        auto* pB = new cQuessaTreeItem(cQuessaTreeItem::ItemDataTypes, "b", &oTreeModel, pRoot, 1);
        QCOMPARE(ChildTexts(pRoot), QStringList({"a", "b", "c"}));
        QCOMPARE(pC->Row(), 2);
        QCOMPARE(pB->GetParentItem(), pRoot);
        QCOMPARE(pA->Data(1).toString(), QString());
        QVERIFY(pRoot->ChildNames() == (std::set<std::string>{"a", "b", "c"}));
        pB->SetData(2, "two");
        QCOMPARE(pB->Data(2).toString(), QString("two"));
        // Column 9 is out of range, so nothing changes, and the name checked next is still "b".
        pB->SetData(9, "ignored");
        QCOMPARE(QString::fromStdString(pB->GetName()), QString("b"));
        QVERIFY(pA->GetAttributeModel() != nullptr);
        QCOMPARE(pA->GetAttributeModel()->rowCount(), 0);
        // Asking for child 3 of three children gives null rather than failing.
        QVERIFY(pRoot->Child(3) == nullptr);
    }

    void leafKinds()
    {
        // Type codes treated as leaves. Each item in the loop is built without a parent, on the
        // stack.
        const QList<int> lstLeaves{7, 9, 12, 14, 17, 20, 23, 26};
        cQuessaTreeModel oTreeModel(nullptr);
        for (int nType = 1; nType <= 27; ++nType) {
            cQuessaTreeItem oItem(nType, "x", &oTreeModel, nullptr);
            QCOMPARE(oItem.IsLeafKind(), lstLeaves.contains(nType));
        }
    }

    void deletingACategoryDeletesItsEntries()
    {
        cQuessaTreeModel oTreeModel(nullptr);
        auto* pCategory = new cQuessaTreeItem(cQuessaTreeItem::ItemStructTypes, "struct_types", &oTreeModel,
                                              oTreeModel.GetRootItem());
        auto* pEntry = new cQuessaTreeItem(cQuessaTreeItem::ItemStructType, "s", &oTreeModel, pCategory);
        // QPointer turns null when its object is deleted, so the two checks below prove entry and
        // attribute table went with the category.
        QPointer<cQuessaTreeItem> pGuard(pEntry);
        QPointer<cQuessaAttrTableModel> pTable(pEntry->GetAttributeModel());
        QSignalSpy oRemoved(&oTreeModel, SIGNAL(rowsRemoved(QModelIndex, int, int)));
        // One rowsRemoved signal covers the category and everything below it. The root itself is
        // refused.
        QVERIFY(oTreeModel.RemoveItem(pCategory));
        QCOMPARE(oRemoved.count(), 1);
        QVERIFY(pGuard.isNull());
        QVERIFY(pTable.isNull());
        QCOMPARE(oTreeModel.rowCount(), 0);
        QVERIFY(!oTreeModel.RemoveItem(oTreeModel.GetRootItem()));
    }

    void aNodeWhoseConstructorFailsLeavesTheTree()
    {
        cQuessaTreeModel oTreeModel(nullptr);
        auto* pCategory = new cQuessaTreeItem(cQuessaTreeItem::ItemDataTypes, "data_types", &oTreeModel,
                                              oTreeModel.GetRootItem());
        new cQuessaTreeItem(cQuessaTreeItem::ItemDataType, "kept", &oTreeModel, pCategory);
        QSignalSpy oRemoved(&oTreeModel, SIGNAL(rowsRemoved(QModelIndex, int, int)));
        // The constructor throws after the base constructor has linked the item under the
        // category.
        QVERIFY_EXCEPTION_THROWN(new cFailingItem(&oTreeModel, pCategory), std::runtime_error);
        // The half-built node is taken out again: only "kept" remains, and a single rowsRemoved
        // signal reports it.
        QCOMPARE(ChildTexts(pCategory), QStringList({"kept"}));
        QCOMPARE(oTreeModel.rowCount(oTreeModel.index(0, 0)), 1);
        QCOMPARE(oRemoved.count(), 1);
    }

    void aFailingRefreshStillReportsTheModifiedState()
    {
        cQuessaTreeModel oTreeModel(nullptr);
        ConsoleLog oLog(oTreeModel);
        cQuessaFileTreeItem* pFile = NewFileItem(oTreeModel, std::make_shared<DataDefinition>());
        new cFailingRefreshItem(cQuessaTreeItem::ItemDataTypes, "broken", &oTreeModel, pFile);
        QList<bool> lstModified;
        connect(&oTreeModel, &cQuessaTreeModel::CurrentFileModified, this, [&](bool b) { lstModified << b; });
        // The string-based connect wires the file's signal to the model's slot, the path by which
        // CurrentFileModified is raised.
        connect(pFile, SIGNAL(FileModified(bool)), &oTreeModel, SLOT(onFileModified(bool)));
        pFile->SetModified(true);
        // The child's refresh throws, yet CurrentFileModified still carries true. The error
        // appears as a single console line.
        QCOMPARE(lstModified, QList<bool>({true}));
        QCOMPARE(oLog.lstLines.size(), 1);
        QVERIFY2(oLog.lstLines[0].contains("refresh: fails"), qPrintable(oLog.lstLines[0]));
    }

    void emptyModelAndHeader()
    {
        cQuessaTreeModel oTreeModel(nullptr);
        QCOMPARE(oTreeModel.rowCount(), 0);
        QCOMPARE(oTreeModel.columnCount(), 4);
        const QStringList lstExpected{"Description Files", "Size (deser)", "Alignment", "Bits (ser)"};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(oTreeModel.headerData(i, Qt::Horizontal).toString(), lstExpected[i]);
        }
        // Only horizontal headers in the display role have text; a vertical header or another role
        // gives invalid data.
        QVERIFY(!oTreeModel.headerData(0, Qt::Vertical).isValid());
        QVERIFY(!oTreeModel.headerData(0, Qt::Horizontal, Qt::EditRole).isValid());
        // Copy is the only drop action, and the mime type list has a single entry.
        QCOMPARE(oTreeModel.supportedDropActions(), Qt::DropActions(Qt::CopyAction));
        QCOMPARE(oTreeModel.mimeTypes(), QStringList({"TESSILS_NS/quessa"}));
    }

    void sizeHeadersNameWhatTheirColumnsShow()
    {
        // In memory b is aligned to 4 bytes (8 bytes in all); serialized the
        // two are packed (5 bytes, 40 bits). Each header must name the size
        // its column shows.
        auto pModel = std::make_shared<DataDefinition>();
        pModel->getDataTypes().add(DataType("tUInt8", 8));
        pModel->getDataTypes().add(DataType("tUInt32", 32));
        pModel->getStructTypes().add(StructType(
            "sGap", "1", {}, "", ddl::dd::Version::version_4_1,
            {StructType::Element("a", "tUInt8", StructType::DeserializedInfo(1)),
             StructType::Element("b", "tUInt32", StructType::DeserializedInfo(4))}));
        cQuessaTreeModel oTreeModel(nullptr);
        cQuessaFileTreeItem* pFile = NewFileItem(oTreeModel, pModel);
        pFile->SetModified(false);
        // SetModified(false) is called first, so the struct's node is present under its category
        // when the index is taken.
        cQuessaTreeItem* pStructs = pFile->CategoryNode(cQuessaTreeItem::ItemStructTypes);
        QVERIFY(pStructs != nullptr && pStructs->ChildCount() == 1);
        const QModelIndex oStructIndex = oTreeModel.IndexOfItem(pStructs->Child(0));
        QCOMPARE(oTreeModel.data(oStructIndex).toString(), QString("sGap"));

        // Cells are keyed by header text, so the check holds whatever order the columns have.
        // Trace: a sits at byte 0, b is aligned to byte 4 and adds 4 bytes, giving 8. Serialized,
        // 8 + 32 = 40 bits. No struct alignment was set, so the column shows 1.
        QMap<QString, QString> mapByHeader;
        for (int nColumn = 1; nColumn < oTreeModel.columnCount(); ++nColumn) {
            mapByHeader.insert(oTreeModel.headerData(nColumn, Qt::Horizontal).toString(),
                               oTreeModel.data(oStructIndex.siblingAtColumn(nColumn)).toString());
        }
        QCOMPARE(mapByHeader.value("Size (deser)"), QString("8 bytes"));
        QCOMPARE(mapByHeader.value("Bits (ser)"), QString("40 bits"));
        QCOMPARE(mapByHeader.value("Alignment"), QString("1"));
    }

    void flagsPerTypeCode()
    {
        cQuessaTreeModel oTreeModel(nullptr);
        const Qt::ItemFlags eBase = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const Qt::ItemFlags eDrop = eBase | Qt::ItemIsDropEnabled;
        const Qt::ItemFlags eDrag = eDrop | Qt::ItemIsDragEnabled;
        const QList<int> lstEntries{7, 9, 11, 12, 14, 16, 17, 19, 20, 22, 23, 25, 26};
        const QList<int> lstCategories{6, 8, 10, 13, 15, 18, 21, 24};
        // Codes 1, 5 and 27 are neither entries nor categories and get only enabled and
        // selectable. Each item is added under the root, so its row gives its index.
        for (int nType : {1, 5, 27, 6, 8, 10, 13, 15, 18, 21, 24, 7, 9, 11, 12, 14, 16, 17, 19, 20, 22, 23, 25, 26}) {
            auto* pItem = new cQuessaTreeItem(nType, "x", &oTreeModel, oTreeModel.GetRootItem());
            const QModelIndex oIndex = oTreeModel.index(pItem->Row(), 0);
            const Qt::ItemFlags eExpected = lstEntries.contains(nType)      ? eDrag
                                            : lstCategories.contains(nType) ? eDrop
                                                                            : eBase;
            QVERIFY2(oTreeModel.flags(oIndex) == eExpected, qPrintable(QString::number(nType)));
            QVERIFY(!oTreeModel.flags(oIndex).testFlag(Qt::ItemIsEditable));
        }
        // An invalid index gets no flags at all.
        QCOMPARE(oTreeModel.flags(QModelIndex()), Qt::ItemFlags(Qt::NoItemFlags));
    }

    void indexesAndParents()
    {
        cQuessaTreeModel oTreeModel(nullptr);
        auto* pTop = new cQuessaTreeItem(cQuessaTreeItem::ItemStructTypes, "top", &oTreeModel,
                                         oTreeModel.GetRootItem());
        auto* pInner = new cQuessaTreeItem(cQuessaTreeItem::ItemStructType, "inner", &oTreeModel, pTop);
        const QModelIndex oTop = oTreeModel.index(0, 0);
        // An index in column 1 still resolves to the inner item, and its parent is the top index
        // in column 0.
        const QModelIndex oInner = oTreeModel.index(0, 1, oTop);
        QCOMPARE(oTreeModel.GetItem(oInner), pInner);
        QCOMPARE(oTreeModel.parent(oInner), oTop);
        QVERIFY(!oTreeModel.parent(oTop).isValid());
        QCOMPARE(oTreeModel.rowCount(oTop), 1);
        QCOMPARE(oTreeModel.rowCount(oInner), 0);  // column 1
        QVERIFY(!oTreeModel.index(5, 0).isValid());
        QCOMPARE(oTreeModel.data(oTop).toString(), QString("top"));
        QVERIFY(!oTreeModel.data(oTop, Qt::DecorationRole).isValid());
        // setData with DisplayRole renames the underlying item. An invalid index is refused, and
        // GetItem on it gives null rather than the root.
        QVERIFY(oTreeModel.setData(oTop, "renamed", Qt::DisplayRole));
        QCOMPARE(QString::fromStdString(pTop->GetName()), QString("renamed"));
        QVERIFY(!oTreeModel.setData(QModelIndex(), "x"));
        QVERIFY(oTreeModel.GetItem(QModelIndex()) == nullptr);
    }

    void mimeDataAndDrops()
    {
        cQuessaTreeModel oTreeModel(nullptr);
        new cQuessaTreeItem(cQuessaTreeItem::ItemDataTypes, "data_types", &oTreeModel, oTreeModel.GetRootItem());
        const QModelIndex oIndex = oTreeModel.index(0, 0);
        // An empty index list gives no mime data, not an empty object.
        QVERIFY(oTreeModel.mimeData(QModelIndexList()) == nullptr);

        std::unique_ptr<QMimeData> pData(oTreeModel.mimeData({oIndex}));
        auto* pQuessaData = qobject_cast<cQuessaMimeData*>(pData.get());
        QVERIFY(pQuessaData != nullptr);
        QCOMPARE(pQuessaData->GetIndexes(), QModelIndexList({oIndex}));
        QVERIFY(pQuessaData->hasFormat("TESSILS_NS/quessa"));
        // hasFormat matches the type case-sensitively. formats() stays empty even though hasFormat
        // reports the type.
        QVERIFY(!pQuessaData->hasFormat("tessils_ns/quessa"));
        QVERIFY(pQuessaData->formats().isEmpty());

        // A drop with an invalid parent is refused. IgnoreAction is accepted as done. A plain
        // QMimeData that merely carries the right format is refused.
        QVERIFY(!oTreeModel.dropMimeData(pData.get(), Qt::CopyAction, -1, 0, QModelIndex()));
        QVERIFY(oTreeModel.dropMimeData(pData.get(), Qt::IgnoreAction, -1, 0, oIndex));
        QMimeData oForeign;
        oForeign.setData("TESSILS_NS/quessa", "x");
        QVERIFY(!oTreeModel.dropMimeData(&oForeign, Qt::CopyAction, -1, 0, oIndex));
        // None of the drops added a row.
        QCOMPARE(oTreeModel.rowCount(), 1);
    }

    void messagesAndModifiedStatePassThroughTheModel()
    {
        cQuessaTreeModel oTreeModel(nullptr);
        auto* pItem = new cQuessaTreeItem(cQuessaTreeItem::ItemDataTypes, "x", &oTreeModel, oTreeModel.GetRootItem());
        ConsoleLog oLog(oTreeModel);
        // The item's console signal reaches the model's signal with both text and error flag
        // intact.
        emit pItem->SetMessageToConsole("hello", true);
        QCOMPARE(oLog.lstLines, QStringList({"hello"}));
        QCOMPARE(oLog.lstErrors, QList<bool>({true}));

        QStringList lstOrder;
        connect(&oTreeModel, &cQuessaTreeModel::CurrentFileModified, this,
                [&](bool bModified) { lstOrder << (bModified ? "modified" : "clean"); });
        connect(&oTreeModel, &QAbstractItemModel::layoutChanged, this, [&] { lstOrder << "layout"; });
        // onFileModified emits CurrentFileModified before layoutChanged.
        oTreeModel.onFileModified(false);
        QCOMPARE(lstOrder, QStringList({"clean", "layout"}));
    }

    void fileNodeShowsTheHeader()
    {
        auto pModel = std::make_shared<DataDefinition>();
        pModel->setHeader(Header(ddl::dd::Version::version_1_1, "me", "01.01.2020", "02.02.2021", "about"));
        cQuessaTreeModel oTreeModel(nullptr);
        cQuessaFileTreeItem* pFile = NewFileItem(oTreeModel, pModel);

        QCOMPARE(pFile->GetType(), int(cQuessaTreeItem::ItemFile));
        QCOMPARE(pFile->GetFileItem(), pFile);
        QCOMPARE(pFile->Data(0).toString(), QString("file.description"));
        QVERIFY(!pFile->IsModified());
        QCOMPARE(oTreeModel.rowCount(), 1);

        struct Row {
            const char* name;
            const char* value;
            bool editable;
            int type;
        };
        // Rows in display order. Both dates are read-only, and version_1_1 is shown as "1.0+".
        const Row aRows[] = {
            {"Author", "me", true, cQuessaAttribute::AttributeText},
            {"Change date", "02.02.2021", false, cQuessaAttribute::AttributeText},
            {"Creation date", "01.01.2020", false, cQuessaAttribute::AttributeText},
            {"Language version", "1.0+", true, cQuessaAttribute::AttributeList},
            {"Description", "about", true, cQuessaAttribute::AttributeText},
        };
        const cQuessaAttribute* pRoot = pFile->GetAttributeModel()->GetRootAttribute();
        QCOMPARE(pRoot->ChildCount(), 5);
        for (int i = 0; i < 5; ++i) {
            const cQuessaAttribute* pRow = pRoot->Child(i);
            QCOMPARE(pRow->GetName().toString(), QString(aRows[i].name));
            QCOMPARE(pRow->GetValue(0).toString(), QString(aRows[i].value));
            QCOMPARE(pRow->IsEditable(), aRows[i].editable);
            QCOMPARE(pRow->GetType(), aRows[i].type);
            QVERIFY(pRow->IsMandatory());
        }
        // The language version row offers these texts, and the check requires exactly this order.
        QCOMPARE(pRoot->Child(3)->GetListValues(),
                 QStringList({"1.00", "1.0+", "2.00", "3.00", "4.00", "4.01"}));

        // An empty model still gets its six categories, units with three below.
        QCOMPARE(ChildTexts(pFile),
                 QStringList({"units", "data_types", "enum_types", "struct_types", "stream_meta_types", "streams"}));
        // The units category holds three subcategories. The check below shows a node two levels
        // down still reports this file as its file node.
        QCOMPARE(ChildTexts(pFile->Child(0)), QStringList({"baseunits", "prefixes", "units"}));
        QCOMPARE(pFile->Child(0)->Child(0)->GetFileItem(), pFile);
    }

    void headerEdits()
    {
        auto pModel = std::make_shared<DataDefinition>();
        cQuessaTreeModel oTreeModel(nullptr);
        cQuessaFileTreeItem* pFile = NewFileItem(oTreeModel, pModel);
        QSignalSpy oModified(pFile, SIGNAL(FileModified(bool)));
        ConsoleLog oLog(oTreeModel);

        struct Case {
            const char* text;
            ddl::dd::Version version;
            const char* shown;
        };
        // "4.1" is stored as version_4_1 but shown as "4.01". An empty text becomes version_zero,
        // shown as "0.00".
        const Case aCases[] = {
            {"1.0+", ddl::dd::Version::version_1_1, "1.0+"},
            {"4.1", ddl::dd::Version::version_4_1, "4.01"},
            {"2.00", ddl::dd::Version::version_2_0, "2.00"},
            {"", ddl::dd::Version::version_zero, "0.00"},
        };
        for (const Case& oCase : aCases) {
            CommitRow(*pFile, "Language version", oCase.text);
            QVERIFY(pModel->getHeader()->getLanguageVersion() == oCase.version);
            QCOMPARE(RowValue(*pFile, "Language version").toString(), QString(oCase.shown));
        }
        // Each of the four accepted commits raised FileModified once.
        QCOMPARE(oModified.count(), 4);
        QVERIFY(pFile->IsModified());
        QCOMPARE(oLog.lstLines.size(), 0);

        // A text that is no version: the row comes back, one console line,
        // and the refusal does not mark the file again.
        CommitRow(*pFile, "Language version", "4.01");
        // "4.01" raises the fifth FileModified. "x.y" is refused: the row shows 4.01 again and one
        // error line is logged, so the count stays at 5.
        CommitRow(*pFile, "Language version", "x.y");
        QCOMPARE(RowValue(*pFile, "Language version").toString(), QString("4.01"));
        QVERIFY(pModel->getHeader()->getLanguageVersion() == ddl::dd::Version::version_4_1);
        QCOMPARE(oLog.lstLines.size(), 1);
        QVERIFY2(oLog.lstLines[0].startsWith("Can not modify 'Language version': "), qPrintable(oLog.lstLines[0]));
        QCOMPARE(oLog.lstErrors[0], true);
        QCOMPARE(oModified.count(), 5);

        CommitRow(*pFile, "Author", "someone");
        CommitRow(*pFile, "Description", "text");
        QCOMPARE(QString::fromStdString(pModel->getHeader()->getAuthor()), QString("someone"));
        QCOMPARE(QString::fromStdString(pModel->getHeader()->getDescription()), QString("text"));
    }

    void setModifiedAlwaysSignalsResizeThenFileModified()
    {
        cQuessaTreeModel oTreeModel(nullptr);
        cQuessaFileTreeItem* pFile = NewFileItem(oTreeModel, std::make_shared<DataDefinition>());
        QStringList lstOrder;
        connect(pFile, &cQuessaFileTreeItem::Resize, this, [&] { lstOrder << "resize"; });
        connect(pFile, &cQuessaFileTreeItem::FileModified, this,
                [&](bool bModified) { lstOrder << (bModified ? "true" : "false"); });
        // Each call emits Resize and then FileModified, even when the value does not change.
        pFile->SetModified(false);
        pFile->SetModified(true);
        QCOMPARE(lstOrder, QStringList({"resize", "false", "resize", "true"}));
        QVERIFY(pFile->IsModified());
    }

    void changeDateAndPath()
    {
        auto pModel = std::make_shared<DataDefinition>();
        pModel->setHeader(Header(ddl::dd::Version::version_4_1, "", "01.01.2020", "02.02.2021"));
        cQuessaTreeModel oTreeModel(nullptr);
        cQuessaFileTreeItem* pFile = NewFileItem(oTreeModel, pModel);
        int nLayoutChanges = 0;
        connect(pFile->GetAttributeModel(), &QAbstractItemModel::layoutChanged, this, [&] { ++nLayoutChanges; });
        // Both dates change in the model, but UpdateChangeDate refreshes only the change date row.
        // The creation date row keeps its old text, and the attribute table reports one layout
        // change.
        pModel->getHeader()->setDateChange("03.03.2022");
        pModel->getHeader()->setDateCreation("04.04.2024");
        QVERIFY(tessil::result::isOk(pFile->UpdateChangeDate()));
        QCOMPARE(RowValue(*pFile, "Change date").toString(), QString("03.03.2022"));
        QCOMPARE(RowValue(*pFile, "Creation date").toString(), QString("01.01.2020"));
        QCOMPARE(nLayoutChanges, 1);

        // A new path changes the shown file name and the node GetFileItemByPath finds. An empty
        // path finds no node.
        pFile->SetFilePath(tessil::filesystem::Path("/data/y/other.description"));
        QCOMPARE(pFile->Data(0).toString(), QString("other.description"));
        QCOMPARE(QString::fromStdString(pFile->GetFilePath().toString()), QString("/data/y/other.description"));
        QCOMPARE(oTreeModel.GetFileItemByPath(tessil::filesystem::Path("/data/y/other.description")), pFile);
        QVERIFY(oTreeModel.GetFileItemByPath(tessil::filesystem::Path()) == nullptr);
    }

    void uniqueNames()
    {
        struct Case {
            std::set<std::string> names;
            const char* base;
            const char* expected;
        };
        // The base is kept when it is free, even if a numbered form such as a_1 exists. Otherwise
        // the smallest free number is appended after "_": with a, a_1 and a_3 taken, the result is
        // a_2.
        const Case aCases[] = {
            {{}, "a", "a"},
            {{"b", "c"}, "a", "a"},
            {{"a"}, "a", "a_1"},
            {{"a", "a_1", "a_3"}, "a", "a_2"},
            {{"a_1"}, "a", "a"},
            {{"a", "a_1", "a_2", "b"}, "a", "a_3"},
            {{"New", "New_1"}, "New", "New_2"},
        };
        for (const Case& oCase : aCases) {
            QCOMPARE(QString::fromStdString(cQuessaFileTreeItem::MakeUniqueName(oCase.names, oCase.base)), QString(oCase.expected));
            QStringList lstNames;
            for (const std::string& strName : oCase.names) {
                lstNames << QString::fromStdString(strName);
            }
            // The QStringList form must give the same name as the set form.
            QCOMPARE(QString::fromStdString(cQuessaFileTreeItem::MakeUniqueName(lstNames, oCase.base)), QString(oCase.expected));
        }
    }

    void typeNames()
    {
        cQuessaTreeModel oTreeModel(nullptr);
        cQuessaFileTreeItem* pFile = NewFileItem(oTreeModel, TypeModel());
        // Names come as data types, then enums, then structs, each in model order. A name passed
        // in is left out, so "t12" drops t12 alone.
        QCOMPARE(pFile->GetTypeNames(""),
                 QStringList({"tUInt8", "tUInt16", "t12", "t16a4", "e12", "eMissing", "sNoAlign", "sAlign0",
                              "sAlign8", "sPair"}));
        QCOMPARE(pFile->GetTypeNames("t12"),
                 QStringList({"tUInt8", "tUInt16", "t16a4", "e12", "eMissing", "sNoAlign", "sAlign0", "sAlign8",
                              "sPair"}));
        QCOMPARE(pFile->GetEnumTypeNames(), QStringList({"e12", "eMissing"}));
        QVERIFY(pFile->GetDataType("t12"));
        // An enum name is not a data type, and a data type name is not a unit.
        QVERIFY(!pFile->GetDataType("e12"));
        QVERIFY(pFile->GetStructType("sPair"));
        QVERIFY(!pFile->GetUnit("t12"));
    }

    void alignmentAndBitSize()
    {
        cQuessaTreeModel oTreeModel(nullptr);
        cQuessaFileTreeItem* pFile = NewFileItem(oTreeModel, TypeModel());
        struct Case {
            const char* type;
            size_t alignment;
            size_t bits;
        };
        // The enum over t12 takes the same 2 and 12 that t12 gets. eMissing and an unknown name
        // both fall back to 1 and 0. Alignment 0 counts as 1. Structs without elements have 0
        // bits, and sPair has 8 + 16 = 24.
        const Case aCases[] = {
            {"tUInt8", 1, 8},    {"t12", 2, 12},     {"t16a4", 4, 16},   {"e12", 2, 12},  {"eMissing", 1, 0},
            {"sNoAlign", 1, 0},  {"sAlign0", 1, 0},  {"sAlign8", 8, 0},  {"sPair", 1, 24}, {"unknown", 1, 0},
        };
        for (const Case& oCase : aCases) {
            QVERIFY2(pFile->GetTypeAlignment(oCase.type) == oCase.alignment, oCase.type);
            QVERIFY2(pFile->GetTypeBitSize(oCase.type) == oCase.bits, oCase.type);
        }
    }

    void freeUnitReference()
    {
        cQuessaTreeModel oTreeModel(nullptr);
        cQuessaFileTreeItem* pFile = NewFileItem(oTreeModel, UnitModel());
        Unit::RefUnit oRef("keep", 7, "me");
        // u uses only m with k. The expected result is m with M at power 1, the first pair not in
        // u when base units and then prefixes are taken in model order.
        QVERIFY(pFile->FindUnusedRefUnit("u", oRef));
        QCOMPARE(QString::fromStdString(oRef.getUnitName()), QString("m"));
        QCOMPARE(QString::fromStdString(oRef.getPrefixName()), QString("M"));
        QCOMPARE(oRef.getPower(), 1);

        Unit::RefUnit oUntouched("keep", 7, "me");
        // Neither a unit with no free pair nor an unknown unit finds one. On false the reference
        // passed in keeps its values.
        QVERIFY(!pFile->FindUnusedRefUnit("full", oUntouched));
        QVERIFY(!pFile->FindUnusedRefUnit("nope", oUntouched));
        QCOMPARE(QString::fromStdString(oUntouched.getUnitName()), QString("keep"));
        QCOMPARE(oUntouched.getPower(), 7);
    }

    void fileNodesComeAndGoInOrder()
    {
        cQuessaTreeModel oTreeModel(nullptr);
        NewFileItem(oTreeModel, std::make_shared<DataDefinition>(), "/a.description");
        NewFileItem(oTreeModel, std::make_shared<DataDefinition>(), "/b.description");
        // File nodes keep the order they were added in.
        QCOMPARE(ChildTexts(oTreeModel.GetRootItem()), QStringList({"a.description", "b.description"}));
        // An unknown path is refused with the same code that AddFile gives below, and no row is
        // removed.
        QCOMPARE(oTreeModel.RemoveFile(tessil::filesystem::Path("/c.description")).getErrorCode(), -11);
        QCOMPARE(oTreeModel.rowCount(), 2);
        QVERIFY(tessil::result::isOk(oTreeModel.RemoveFile(tessil::filesystem::Path("/a.description"))));
        QCOMPARE(ChildTexts(oTreeModel.GetRootItem()), QStringList({"b.description"}));
        // Without a document behind the path no node is made.
        QCOMPARE(oTreeModel.AddFile(tessil::filesystem::Path("/a.description"), false).getErrorCode(), -11);
        QCOMPARE(oTreeModel.rowCount(), 1);
    }
};

// QTEST_MAIN runs every private slot in declaration order. The moc include is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TreeTest)
#include "tree_test.moc"
