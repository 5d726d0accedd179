// Opening a description into the tree: byte positions are laid out once for
// the whole file, a struct type that cannot be laid out keeps what the file
// says, and attribute rows are made when a node is first shown.

#include "quessa_application.h"
#include "quessa_attribute.h"
#include "quessa_file_treeitem.h"
#include "quessa_struct_treeitem.h"
#include "quessa_tree_model.h"
#include "../tree_path.h"

#include <ddl/dd/data_definition.h>
#include <ddl/dd/datamodel/data_definition.h>
#include <ddl/dd/datamodel/model_event_code.h>
#include <ddl/dd/dd_from_xml_factory.h>
#include <ddl/dd/utility/model_observer_utility.h>
#include <ddl/dd/utility/model_subject_utility.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Model = ddl::dd::datamodel::DataDefinition;
using ddl::dd::datamodel::ModelEventCode;
using ddl::dd::datamodel::StructType;

// Relies on string-literal concatenation, so GUI_TEST_DATA_DIR must expand to a literal.
QString Local(const char* strName)
{
    return QString(GUI_TEST_DATA_DIR "/") + strName;
}

// The model is wrapped in a shared pointer because the tree items and the application take the
// model shared.
std::shared_ptr<Model> Read(const QString& strPath)
{
    return std::make_shared<Model>(ddl::dd::DDFromXMLFactory::readFromFile(strPath.toStdString(), false));
}

/// Counts the changes of element byte positions that a model announces.
class cBytePosEvents : public ddl::dd::utility::ModelObserverUtility<StructType, ModelEventCode> {
public:
    // Attaches in the constructor and detaches in the destructor, so the model never notifies a
    // destroyed observer. Copying is deleted so one object holds the attachment. The model must
    // outlive this object, since only a reference to it is kept.
    explicit cBytePosEvents(Model& oModel) : m_oSubject(oModel) { m_oSubject.attachObserver(this); }
    ~cBytePosEvents() override { m_oSubject.detachObserver(this); }
    cBytePosEvents(const cBytePosEvents&) = delete;
    cBytePosEvents& operator=(const cBytePosEvents&) = delete;

    // Every event other than subitem_changed with info "byte_pos" is ignored.
    void modelChanged(ModelEventCode eEvent, StructType&, const std::string& strInfo) override
    {
        if (eEvent == ddl::dd::datamodel::subitem_changed && strInfo == "byte_pos") {
            ++nCount;
        }
    }

    int nCount = 0;

private:
    ddl::dd::utility::ModelSubjectUtility<StructType, ModelEventCode>& m_oSubject;
};

/// The byte positions of a struct type's elements, in list order (-1 for none).
std::vector<int> BytePositions(const Model& oModel, const std::string& strStructName)
{
    // The named struct type must exist, because the result of get is dereferenced without a check.
    std::vector<int> vecPositions;
    for (const auto& pElement : oModel.getStructTypes().get(strStructName)->getElements()) {
        const ddl::dd::OptionalSize oPos = pElement->getBytePos();
        vecPositions.push_back(oPos.isValid() ? static_cast<int>(oPos.getValue()) : -1);
    }
    return vecPositions;
}

/// The "Byte position" rows of a struct node's element nodes.
QStringList BytePositionRows(cQuessaTreeItem* pStructNode)
{
    QStringList lstRows;
    // Asking for each element's attribute model makes its rows if they are not made yet, as the
    // last test shows.
    for (cQuessaTreeItem* pElement : pStructNode->Children()) {
        const cQuessaAttribute* pRoot = pElement->GetAttributeModel()->GetRootAttribute();
        lstRows << pRoot->FindChild("Byte position")->GetValue(0).toString();
    }
    return lstRows;
}

/// The byte positions of every struct type, "struct.element" to position
/// (-1 for none).
std::map<std::string, int> AllBytePositions(const Model& oModel)
{
    // Keys are ordered by name, so comparing two maps compares every element whatever order the
    // file lists them in.
    std::map<std::string, int> mapPositions;
    for (const auto& oStruct : oModel.getStructTypes()) {
        for (const auto& pElement : oStruct.second->getElements()) {
            const ddl::dd::OptionalSize oPos = pElement->getBytePos();
            mapPositions[oStruct.first + "." + pElement->getName()] =
                oPos.isValid() ? static_cast<int>(oPos.getValue()) : -1;
        }
    }
    return mapPositions;
}

/// What a layout of a copy of the model from its elements alone gives: the
/// positions of struct types that can be laid out cleared, then laid out.
std::map<std::string, int> FreshBytePositions(const Model& oModel)
{
    // Works on a copy so the model under test is untouched. Struct types named in mapKept keep
    // their stored positions. All others have their positions cleared, so the layout cannot reuse
    // them.
    auto pCopy = std::make_shared<Model>(oModel);
    const auto mapKept = cQuessaFileTreeItem::FindStructTypesWithoutLayout(*pCopy);
    for (const auto& oStruct : pCopy->getStructTypes()) {
        if (mapKept.count(oStruct.first) == 0) {
            for (const auto& pElement : oStruct.second->getElements()) {
                pElement->setBytePos(ddl::dd::OptionalSize(), true);
            }
        }
    }
    // The positions are read back from pCopy, the model that oFresh was given and laid out.
    ddl::dd::DataDefinition oFresh(pCopy);
    // A copy keeps the layout information of what it copied.
    oFresh.recalculatePositions(std::string(), ddl::dd::TypeOfType::struct_type, true);
    return AllBytePositions(*pCopy);
}

/// Commits a text into a row as the attribute view's delegate does.
void Commit(cQuessaTreeItem* pItem, const char* strRow, const QString& strText)
{
    cQuessaAttrTableModel* pTable = pItem->GetAttributeModel();
    const int nRow = pTable->GetRootAttribute()->FindChild(strRow)->Row();
    pTable->setData(pTable->index(nRow, 0), strText);
}

/// The application object with its console lines and the file each is about.
struct cConsole {
    // lstFiles runs parallel to lstLines: entry i is the file that line i is about.
    explicit cConsole(cApplication& oApplication)
    {
        QObject::connect(oApplication.GetTreeModel(), &cQuessaTreeModel::SetMessageToConsole,
                         [this](const std::string& strText, bool bError, const tessil::filesystem::Path& strFile) {
                             lstLines << (bError ? "error: " : "") + QString::fromStdString(strText);
                             lstFiles << QString::fromStdString(strFile.toString());
                         });
    }
    QStringList lstLines;
    QStringList lstFiles;
};

QByteArray ReadFile(const std::string& strPath)
{
    QFile oFile(QString::fromStdString(strPath));
    return oFile.open(QIODevice::ReadOnly) ? oFile.readAll() : QByteArray();
}

/// A description of struct types "s0", "s1", ... whose second element is
/// stored at 0 (laid out at 1), and one more whose positions are as laid out.
QByteArray MovedStructTypes(int nCount)
{
    // %1 is the element name and %2 the stored byte position. With 8-bit tUInt8, array size 1 and
    // alignment 1, a lays out at 0 and b at 1.
    const QByteArray baElement = "<element name=\"%1\" type=\"tUInt8\" arraysize=\"1\">"
                                 "<serialized bytepos=\"%2\" byteorder=\"LE\"/><deserialized alignment=\"1\"/>"
                                 "</element>";
    QString strStructs;
    // Makes nCount structs named "s0" to "s<nCount-1>" whose b is stored at 0, then one struct
    // named "kept" whose b is stored at 1. For example, nCount 2 gives s0, s1 and kept.
    for (int nStruct = 0; nStruct <= nCount; ++nStruct) {
        const bool bLaidOut = nStruct == nCount;
        const QString strName = bLaidOut ? QString("kept") : "s" + QString::number(nStruct);
        // The first arg call fills %1 and the second fills %2.
        strStructs += QString("<struct name=\"%1\" version=\"1\">").arg(strName) +
                      QString(baElement).arg("a").arg(0) + QString(baElement).arg("b").arg(bLaidOut ? 1 : 0) +
                      "</struct>";
    }
    return ("<?xml version=\"1.0\"?><ddl:ddl xmlns:ddl=\"ddl\"><header><language_version>4.01</language_version>"
            "<author>tests</author><date_creation>01.01.2020</date_creation><date_change>02.02.2021</date_change>"
            "<description/></header><units/><datatypes><datatype name=\"tUInt8\" size=\"8\"/></datatypes><enums/>"
            "<structs>" + strStructs + "</structs><streammetatypes/><streams/></ddl:ddl>")
        .toUtf8();
}

} // namespace

// All tests share one temporary folder, and Copy overwrites its target each time.
class OpenTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_oDir;

    // The old target is removed first because QFile::copy does not overwrite. On a failed copy the
    // function returns an empty path, which callers check.
    std::string Copy(const char* strName)
    {
        const QString strTarget = m_oDir.filePath(strName);
        QFile::remove(strTarget);
        if (!QFile::copy(Local(strName), strTarget)) {
            return std::string();
        }
        QFile::setPermissions(strTarget, QFile::ReadOwner | QFile::WriteOwner);
        return strTarget.toStdString();
    }

private slots:
    void initTestCase() { QVERIFY(m_oDir.isValid()); }

    // The observer is attached before the file item is built. A count of 0 afterwards shows that
    // laying out the stale positions on construction emits no per-element byte_pos events.
    void stalePositionsAreLaidOutWithoutAnEventPerElement()
    {
        // The file lists the outermost struct type first; its stored
        // positions are all 0.
        const std::shared_ptr<Model> pModel = Read(Local("stale_positions.description"));
        cBytePosEvents oEvents(*pModel);
        cQuessaTreeModel oTree(nullptr);
        auto* pFile = new cQuessaFileTreeItem(tessil::filesystem::Path("/tmp/stale.description"), pModel, &oTree,
                                              oTree.GetRootItem(), -1);
        pFile->SetModified(false);

        QCOMPARE(oEvents.nCount, 0);
        // inner is 56 bits, or 7 bytes, so middle's element after inner, which sits at 1, lands at
        // 1+7=8. outer comes to 128 bits.
        QCOMPARE(BytePositions(*pModel, "inner"), std::vector<int>({0, 1, 5}));
        QCOMPARE(BytePositions(*pModel, "middle"), std::vector<int>({0, 1, 8}));
        QCOMPARE(BytePositions(*pModel, "outer"), std::vector<int>({0, 2, 12}));
        QCOMPARE(BytePositionRows(NodeByPath(pFile, {"struct_types", "outer"})), QStringList({"0", "2", "12"}));
        QCOMPARE(NodeByPath(pFile, {"struct_types", "outer"})->Data(3).toString(), QString("128 bits"));
        QCOMPARE(NodeByPath(pFile, {"struct_types", "middle", "inner"})->Data(3).toString(), QString("56 bits"));

        // A change of the innermost struct type moves what follows it in
        // every struct type that holds it, also in those listed before it.
        Commit(NodeByPath(pFile, {"struct_types", "inner", "b"}), "Array size", "2");
        // Array size 2 on b moves c from 5 to 9, so each entry of b takes 4 bytes. inner grows to
        // 11 bytes, which moves middle's last element to 1+11=12 and outer's last element from 12
        // to 16.
        QCOMPARE(BytePositions(*pModel, "inner"), std::vector<int>({0, 1, 9}));
        QCOMPARE(BytePositions(*pModel, "middle"), std::vector<int>({0, 1, 12}));
        QCOMPARE(BytePositions(*pModel, "outer"), std::vector<int>({0, 2, 16}));
        QCOMPARE(BytePositionRows(NodeByPath(pFile, {"struct_types", "outer"})), QStringList({"0", "2", "16"}));
        QCOMPARE(NodeByPath(pFile, {"struct_types", "middle", "inner"})->Data(3).toString(), QString("88 bits"));
    }

    void editsLeaveThePositionsOfAFreshLayout_data()
    {
        // Each row names a fixture, the tree path of a node, an attribute row and the text
        // committed into it.
        QTest::addColumn<QString>("strFixture");
        QTest::addColumn<QStringList>("lstNode");
        QTest::addColumn<QString>("strRow");
        QTest::addColumn<QString>("strText");
        const QString strStale = "stale_positions.description";
        const QString strUnknown = "unknown_type.description";
        QTest::newRow("array size") << strStale << QStringList{"struct_types", "inner", "b"} << "Array size" << "3";
        QTest::newRow("element type") << strStale << QStringList{"struct_types", "middle", "flag"} << "Type"
                                      << "tUInt64";
        QTest::newRow("bit count") << strStale << QStringList{"struct_types", "inner", "b"} << "Size (in bits)"
                                   << "12";
        QTest::newRow("data type size") << strStale << QStringList{"data_types", "tUInt16"} << "Size (in bits)"
                                        << "24";
        QTest::newRow("byte position") << strStale << QStringList{"struct_types", "inner", "c"} << "Byte position"
                                        << "40";
        QTest::newRow("struct rename") << strStale << QStringList{"struct_types", "inner"} << "Name" << "core";
        QTest::newRow("data type rename") << strStale << QStringList{"data_types", "tUInt32"} << "Name"
                                          << "tQuad";
        QTest::newRow("comment") << strStale << QStringList{"struct_types", "inner", "b"} << "Comment" << "note";
        // The unknown type becomes known: rec and holder are laid out now.
        QTest::newRow("rename to the unknown type")
            << strUnknown << QStringList{"data_types", "tUInt16"} << "Name" << "tGhost";
        // The enum's data type becomes known: tOut, tHolder and tDeep are
        // laid out now.
        QTest::newRow("rename to the enum's data type")
            << QString("half_known_enum.description") << QStringList{"data_types", "tUInt64"} << "Name"
            << "tMissing";
    }

    void editsLeaveThePositionsOfAFreshLayout()
    {
        QFETCH(QString, strFixture);
        QFETCH(QStringList, lstNode);
        QFETCH(QString, strRow);
        QFETCH(QString, strText);
        const std::shared_ptr<Model> pModel = Read(Local(strFixture.toUtf8().constData()));
        cQuessaTreeModel oTree(nullptr);
        auto* pFile = new cQuessaFileTreeItem(tessil::filesystem::Path("/tmp/edits.description"), pModel, &oTree,
                                              oTree.GetRootItem(), -1);
        pFile->SetModified(false);
        const std::map<std::string, int> mapBefore = AllBytePositions(*pModel);
        cQuessaTreeItem* pNode = NodeByPath(pFile, lstNode);
        QVERIFY(pNode != nullptr);
        Commit(pNode, strRow.toUtf8().constData(), strText);
        // Whatever the edit, the positions must equal those of a layout made from the elements
        // alone.
        QCOMPARE(AllBytePositions(*pModel), FreshBytePositions(*pModel));
        const QByteArray strTag(QTest::currentDataTag());
        // Two rows also check concrete positions once the unknown type becomes known.
        if (strTag == "rename to the unknown type") {
            QVERIFY(AllBytePositions(*pModel) != mapBefore);
            QCOMPARE(BytePositions(*pModel, "rec"), std::vector<int>({0, 8, 9, 11}));
        } else if (strTag == "rename to the enum's data type") {
            QCOMPARE(BytePositions(*pModel, "tOut"), std::vector<int>({0, 8, 9, 17}));
            QCOMPARE(BytePositions(*pModel, "tDeep"), std::vector<int>({0, 46}));
        }
    }

    void structTypeThatCannotBeLaidOutKeepsItsPositions()
    {
        // Loaded through the application from a writable copy. rec holds the unknown tGhost, so
        // rec keeps {0,8,9,25} and holder keeps {0,29}, while later is laid out as {0,1}.
        const std::string strPath = Copy("unknown_type.description");
        QVERIFY(!strPath.empty());
        cApplication oApplication;
        cConsole oConsole(oApplication);
        QVERIFY(tessil::result::isOk(oApplication.LoadFile(strPath)));
        cQuessaFileTreeItem* pFile = oApplication.GetTreeModel()->GetFileItemByPath(strPath);
        QVERIFY(pFile != nullptr);
        const Model& oModel = *oApplication.GetFileData(strPath);

        QCOMPARE(BytePositions(oModel, "rec"), std::vector<int>({0, 8, 9, 25}));
        QCOMPARE(BytePositions(oModel, "holder"), std::vector<int>({0, 29}));
        QCOMPARE(BytePositions(oModel, "later"), std::vector<int>({0, 1}));
        QCOMPARE(BytePositionRows(NodeByPath(pFile, {"struct_types", "rec"})), QStringList({"0", "8", "9", "25"}));
        // The "laid out" filter picks out layout lines: one error for each struct type that cannot
        // be laid out.
        QCOMPARE(oConsole.lstLines.filter("laid out"),
                 QStringList({"error: Struct 'rec' cannot be laid out, type 'tGhost' is unknown: "
                              "its byte positions are kept as stored",
                              "error: Struct 'holder' cannot be laid out, type 'tGhost' is unknown: "
                              "its byte positions are kept as stored"}));

        // Refreshes and the byte-position command keep them too.
        oConsole.lstLines.clear();
        // Asking for byte positions on rec changes nothing and adds one error line, about rec
        // alone.
        pFile->SetBytePos(NodeByPath(pFile, {"struct_types", "rec"}));
        QCOMPARE(BytePositions(oModel, "rec"), std::vector<int>({0, 8, 9, 25}));
        QCOMPARE(BytePositions(oModel, "holder"), std::vector<int>({0, 29}));
        QCOMPARE(oConsole.lstLines.filter("laid out").size(), 1);
        QVERIFY(oConsole.lstLines.filter("laid out")[0].startsWith("error: Struct 'rec' cannot be laid out"));

        // What is saved without an edit is what the file had.
        const std::string strSaved = m_oDir.filePath("unknown_type_saved.description").toStdString();
        // The file is saved under a new name without any edit and read back.
        QVERIFY(tessil::result::isOk(oApplication.SaveFileAs(strPath, strSaved)));
        const std::shared_ptr<Model> pSaved = Read(QString::fromStdString(strSaved));
        QCOMPARE(BytePositions(*pSaved, "rec"), std::vector<int>({0, 8, 9, 25}));
        QCOMPARE(BytePositions(*pSaved, "holder"), std::vector<int>({0, 29}));
        QCOMPARE(BytePositions(*pSaved, "later"), std::vector<int>({0, 1}));
    }

    void structTypeOverAnEnumWithoutDataTypeKeepsItsPositions()
    {
        // tLight is an enum over a data type that no file defines; tOut holds
        // it, tHolder holds tOut and tDeep holds tHolder. tMode is over a
        // predefined data type that the file leaves out, so tModeRec can be
        // laid out (its stored positions are stale).
        const std::string strPath = Copy("half_known_enum.description");
        QVERIFY(!strPath.empty());
        cApplication oApplication;
        cConsole oConsole(oApplication);
        QVERIFY(tessil::result::isOk(oApplication.LoadFile(strPath)));
        cQuessaFileTreeItem* pFile = oApplication.GetTreeModel()->GetFileItemByPath(strPath);
        QVERIFY(pFile != nullptr);
        // tModeRec is laid out anew: the file is modified until it is saved.
        QVERIFY(pFile->IsModified());
        const Model& oModel = *oApplication.GetFileData(strPath);

        // The stored positions of every struct type checked here.
        const std::map<std::string, std::vector<int>> mapStored = {{"tOut", {0, 8, 9, 25}},
                                                                   {"tHolder", {0, 1, 33}},
                                                                   {"tDeep", {0, 68}},
                                                                   {"tModeRec", {0, 2}}};
        for (const auto& oStruct : mapStored) {
            QCOMPARE(BytePositions(oModel, oStruct.first), oStruct.second);
        }
        QCOMPARE(BytePositionRows(NodeByPath(pFile, {"struct_types", "tOut"})), QStringList({"0", "8", "9", "25"}));
        QCOMPARE(oConsole.lstLines.filter("laid out"),
                 QStringList({"error: Struct 'tOut' cannot be laid out, type 'tMissing' is unknown: "
                              "its byte positions are kept as stored",
                              "error: Struct 'tHolder' cannot be laid out, type 'tMissing' is unknown: "
                              "its byte positions are kept as stored",
                              "error: Struct 'tDeep' cannot be laid out, type 'tMissing' is unknown: "
                              "its byte positions are kept as stored"}));

        const std::string strSaved = m_oDir.filePath("half_known_enum_saved.description").toStdString();
        QVERIFY(tessil::result::isOk(oApplication.SaveFileAs(strPath, strSaved)));
        const std::shared_ptr<Model> pSaved = Read(QString::fromStdString(strSaved));
        for (const auto& oStruct : mapStored) {
            QCOMPARE(BytePositions(*pSaved, oStruct.first), oStruct.second);
        }
        // The lines are not cleared, so 3 means that saving added no further layout errors.
        QCOMPARE(oConsole.lstLines.filter("laid out").size(), 3);

        // Once the enum's data type is known, the struct types are laid out.
        Commit(NodeByPath(pFile, {"enum_types", "tLight"}), "Type", "tUInt8");
        QCOMPARE(BytePositions(oModel, "tOut"), std::vector<int>({0, 8, 9, 10}));
        QCOMPARE(BytePositions(oModel, "tHolder"), std::vector<int>({0, 1, 15}));
        QCOMPARE(BytePositions(oModel, "tDeep"), std::vector<int>({0, 32}));
        QCOMPARE(AllBytePositions(oModel), FreshBytePositions(oModel));
    }

    void openSaysWhichStoredPositionsTheLayoutChanges_data()
    {
        // Each row gives a fixture and the lines the load must say about positions the layout
        // changes, in order.
        QTest::addColumn<QString>("strFixture");
        QTest::addColumn<QStringList>("lstSaid");
        QTest::newRow("reserved gaps, an element after a dynamic array")
            << "gap_positions.description"
            << QStringList{"Struct 'tGap': the byte positions computed differ from those stored "
                           "(stored -> new): 'b' 4 -> 1, 'c' 10 -> 5, 'd' 12 -> 6; a save writes the new positions",
                           "Struct 'tDyn': the byte positions computed differ from those stored "
                           "(stored -> new): 'after' 6 -> 0; a save writes the new positions"};
        // A fixture whose stored positions already match the layout must produce no such line.
        QTest::newRow("stored as laid out") << "computed_positions.description" << QStringList();
    }

    // Both fixtures must end with the same positions, tGap {0,1,5,6} and tDyn {0,1,0}. For the
    // second fixture these are the stored ones.
    void openSaysWhichStoredPositionsTheLayoutChanges()
    {
        QFETCH(QString, strFixture);
        QFETCH(QStringList, lstSaid);
        const std::string strPath = Copy(strFixture.toUtf8().constData());
        QVERIFY(!strPath.empty());
        const QByteArray baStored = ReadFile(strPath);
        cApplication oApplication;
        cConsole oConsole(oApplication);
        QVERIFY(tessil::result::isOk(oApplication.LoadFile(strPath)));
        cQuessaFileTreeItem* pFile = oApplication.GetTreeModel()->GetFileItemByPath(strPath);
        QVERIFY(pFile != nullptr);

        // Said at once, about this file, as information.
        QCOMPARE(oConsole.lstLines.filter("byte positions"), lstSaid);
        // Every console line from the load names this file.
        QCOMPARE(oConsole.lstFiles.filter(QString::fromStdString(strPath)).size(), oConsole.lstFiles.size());
        // Changed only in the editor: the file is modified, and only a save
        // writes the new positions.
        QCOMPARE(pFile->IsModified(), !lstSaid.isEmpty());
        const Model& oModel = *oApplication.GetFileData(strPath);
        QCOMPARE(BytePositions(oModel, "tGap"), std::vector<int>({0, 1, 5, 6}));
        QCOMPARE(BytePositions(oModel, "tDyn"), std::vector<int>({0, 1, 0}));
        // The load leaves the file on disk byte for byte as it was.
        QCOMPARE(ReadFile(strPath), baStored);
    }

    // Per-struct lines stop after 20. Any further moved struct types are summed up in one line: 23
    // gives 20 lines and then "3 more structs".
    void openListsTwentyStructTypesWithMovedPositions_data()
    {
        QTest::addColumn<int>("nMoved");
        QTest::addColumn<QString>("strMore");
        QTest::newRow("20") << 20 << QString();
        QTest::newRow("21") << 21
                            << "1 more struct: the byte positions computed differ from those stored; "
                               "a save writes the new positions";
        QTest::newRow("23") << 23
                            << "3 more structs: the byte positions computed differ from those stored; "
                               "a save writes the new positions";
    }

    void openListsTwentyStructTypesWithMovedPositions()
    {
        QFETCH(int, nMoved);
        QFETCH(QString, strMore);
        const QString strPath = m_oDir.filePath("moved.description");
        QFile oFile(strPath);
        QVERIFY(oFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
        oFile.write(MovedStructTypes(nMoved));
        oFile.close();
        cApplication oApplication;
        cConsole oConsole(oApplication);
        QVERIFY(tessil::result::isOk(oApplication.LoadFile(strPath.toStdString())));

        QStringList lstExpected;
        // "kept" is never listed, because its b is stored at 1, where the layout puts it.
        for (int nStruct = 0; nStruct < 20; ++nStruct) {
            lstExpected << QString("Struct 's%1': the byte positions computed differ from those stored "
                                   "(stored -> new): 'b' 0 -> 1; a save writes the new positions")
                               .arg(nStruct);
        }
        if (!strMore.isEmpty()) {
            lstExpected << strMore;
        }
        QCOMPARE(oConsole.lstLines.filter("byte positions"), lstExpected);
        // Changed positions mark the file as modified.
        QVERIFY(oApplication.GetTreeModel()->GetFileItemByPath(strPath.toStdString())->IsModified());
    }

    // A node's attribute rows are made only when its attribute model is first asked for, from the
    // model as it is at that moment.
    void attributeRowsAreMadeWhenFirstAskedFor()
    {
        cQuessaTreeModel oTree(nullptr);
        const std::shared_ptr<Model> pModel = Read(Local("stale_positions.description"));
        auto* pFile = new cQuessaFileTreeItem(tessil::filesystem::Path("/tmp/rows.description"), pModel, &oTree,
                                              oTree.GetRootItem(), -1);
        pFile->SetModified(false);
        cQuessaTreeItem* pOuter = NodeByPath(pFile, {"struct_types", "outer"});
        cQuessaTreeItem* pTail = NodeByPath(pOuter, {"tail"});
        cQuessaTreeItem* pHead = NodeByPath(pOuter, {"head"});
        QVERIFY(!pTail->HasAttributeRows());
        // Column 1 can be read without making any attribute rows.
        QCOMPARE(pTail->Data(1).toString(), QString("4 bytes"));

        // Made with what the file holds now.
        cQuessaAttribute* pRoot = pTail->GetAttributeModel()->GetRootAttribute();
        QVERIFY(pTail->HasAttributeRows());
        QCOMPARE(pRoot->ChildCount(), 17);
        QCOMPARE(pRoot->FindChild("Byte position")->GetValue(0).toString(), QString("12"));
        // The type list offers the data types and then the struct types, including inner itself.
        QCOMPARE(pRoot->FindChild("Type")->GetListValues(),
                 QStringList({"tUInt8", "tUInt16", "tUInt32", "tUInt64", "middle", "inner"}));
        QVERIFY(!pHead->HasAttributeRows());

        // A rename reaches rows that exist and leaves the others unmade.
        Commit(NodeByPath(pFile, {"struct_types", "inner"}), "Name", "core");
        QCOMPARE(pRoot->FindChild("Type")->GetListValues(),
                 QStringList({"tUInt8", "tUInt16", "tUInt32", "tUInt64", "middle", "core"}));
        QVERIFY(!pHead->HasAttributeRows());
        QCOMPARE(pModel->getStructTypes().get("middle")->getElements().get("inner")->getTypeName(),
                 std::string("core"));
    }
};

QTEST_MAIN(OpenTest)
#include "open_test.moc"
