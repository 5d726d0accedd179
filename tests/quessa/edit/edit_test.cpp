// Restructuring a description in the tree: removing, adding, copying and
// moving entries, and drag and drop with its copy-or-move question.

#include "quessa_application.h"
#include "quessa_attribute.h"
#include "quessa_file_treeitem.h"
#include "quessa_tree_model.h"
#include "quessa_treeitem.h"
#include "../tree_path.h"

#include <ddl/dd/dd_to_xml_factory.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QTest {
// Lets QCOMPARE print std::string values as text when a comparison fails. qstrdup hands QtTest a
// heap copy, which QtTest frees after printing it.
template <>
char* toString(const std::string& strText)
{
    return qstrdup(strText.c_str());
}
} // namespace QTest

namespace {

using Item = cQuessaTreeItem;

/// An application object with description files opened from copies of the
/// fixtures, what its nodes wrote to the console, what it reported, and a
/// scripted copy-or-move question.
class cEditBench {
public:
    // Members are built before this body runs, so Model() already returns the application's tree
    // model here. Every console line is recorded with its error flag, and every error report with
    // its file path. Each copy-or-move question is logged as "title|text|buttons" and answered
    // from the front of lstAnswers. Once the scripted answers run out, the answer is an empty
    // string.
    cEditBench()
    {
        QObject::connect(Model(), &cQuessaTreeModel::SetMessageToConsole,
                         [this](const std::string& strText, bool bError) { vecConsole.emplace_back(strText, bError); });
        // The path is stored as a string so tests can compare it with GetFilePath().toString() of
        // the file they expect the report against.
        QObject::connect(&m_oApplication, &cApplication::ErrorDetected,
                         [this](const tessil::filesystem::Path& strPath, const std::vector<ddl::dd::Problem>& vec) {
                             vecReports.emplace_back(strPath.toString(), vec);
                         });
        // With no answers queued, the empty QString comes back. CancelledQuestionChangesNothing
        // shows that such an answer leaves the description unchanged, just like "Cancel".
        Model()->SetCopyOrMoveQuestion([this](const QString& strTitle, const QString& strText,
                                              const QStringList& lstButtons) {
            lstAsked.append(strTitle + "|" + strText + "|" + lstButtons.join(","));
            return lstAnswers.isEmpty() ? QString() : lstAnswers.takeFirst();
        });
    }

    cQuessaTreeModel* Model() const { return m_oApplication.GetTreeModel(); }
    cApplication& Application() { return m_oApplication; }

    /// Opens a copy of a fixture (from the edit data folder, or a full path).
    cQuessaFileTreeItem* Open(const QString& strFixture, const QString& strName)
    {
        // A fixture starting with '/' is taken as a full path, as for s_strEmpty, s_strVehicle or
        // a file saved into a temporary folder. Any other name is looked up in the edit data
        // folder.
        const QString strSource =
            strFixture.startsWith('/') ? strFixture : QStringLiteral(EDIT_DATA_DIR "/") + strFixture;
        // Each bench edits a copy inside its own temporary folder, so the fixtures are never
        // changed. QFile::copy does not overwrite, so two Open calls on one bench need different
        // names, as the tests give them.
        const QString strCopy = m_oDir.filePath(strName);
        if (!QFile::copy(strSource, strCopy)) {
            return nullptr;
        }
        // QFile::copy keeps the source's permissions. Setting owner read and write keeps the copy
        // writable even when the fixture is read-only.
        QFile::setPermissions(strCopy, QFile::ReadOwner | QFile::WriteOwner);
        const tessil::filesystem::Path strPath(strCopy.toStdString());
        // A failed load also returns null, so each test's QVERIFY on the result stops it before
        // any node lookup.
        if (!m_oApplication.LoadFile(strPath)) {
            return nullptr;
        }
        // What the items say about the loaded entries is not under test.
        vecConsole.clear();
        // The file item is looked up by the same path that was loaded, so the returned item
        // belongs to this copy.
        return Model()->GetFileItemByPath(strPath);
    }

    /// Drops the node (as a view drags it: all four columns of its row) on
    /// the parent at the row (-1: onto the parent itself).
    bool Drop(cQuessaTreeItem* pSource, cQuessaTreeItem* pParent, int nRow = -1)
    {
        // A view's drag carries an index for every column of the dragged row. Columns 0 to 3 are
        // therefore collected here, to match the four columns that TreeTexts also reads.
        QModelIndexList lstIndexes;
        for (int nColumn = 0; nColumn < 4; ++nColumn) {
            lstIndexes.append(Model()->IndexOfItem(pSource, nColumn));
        }
        const cQuessaMimeData oData(lstIndexes);
        // The action is always CopyAction and the column is always 0. Whether a drop copies or
        // moves comes from the scripted question, not from the action. A row of -1 drops onto
        // pParent itself, and row 0 drops above its first child.
        return Model()->dropMimeData(&oData, Qt::CopyAction, nRow, 0, Model()->IndexOfItem(pParent));
    }

    // Pairs of console text and error flag, in the order the model emitted them. Open clears this
    // after each load, so tests see only what their own commands wrote.
    std::vector<std::pair<std::string, bool>> vecConsole;
    // One entry per ErrorDetected signal: the file path as a string and the problems that came
    // with it.
    std::vector<std::pair<std::string, std::vector<ddl::dd::Problem>>> vecReports;
    // Answers to upcoming copy-or-move questions; each question consumes the first one.
    QStringList lstAnswers;
    // Every question that was asked, so tests can check that a drop asked nothing, or asked
    // exactly once with the expected title, text and buttons.
    QStringList lstAsked;

private:
    // Declared before the application, so the application is destroyed first and the temporary
    // folder, with the copies it loaded, is removed afterwards.
    QTemporaryDir m_oDir;
    cApplication m_oApplication;
};

/// The node reached by the column-0 texts below the node; null when there is
/// none.
cQuessaTreeItem* Node(cQuessaTreeItem* pFrom, const QStringList& lstPath)
{
    // Returns null when any step of the path is missing; RemovesEachKind relies on that to show
    // that a removed node is gone.
    return NodeByPath(pFrom, lstPath);
}

// Column-0 texts of the direct children only, in tree order. Tests compare these with the model's
// own order, for example ElementNames, to show that the tree and the model agree.
QStringList ChildTexts(const cQuessaTreeItem* pNode)
{
    QStringList lstTexts;
    for (const cQuessaTreeItem* pChild : pNode->Children()) {
        lstTexts.append(pChild->Data(0).toString());
    }
    return lstTexts;
}

// Element names in the model's order. An unknown struct type gives an empty list instead of
// failing, so a comparison shows the difference.
QStringList ElementNames(cQuessaFileTreeItem* pFile, const QString& strStruct)
{
    QStringList lstNames;
    if (auto pStructType = pFile->GetStructType(strStruct)) {
        for (const auto& pElement : pStructType->getElements()) {
            lstNames.append(QString::fromStdString(pElement->getName()));
        }
    }
    return lstNames;
}

// Reads column 0 of the named row in the item's attribute model. A missing row gives "<no row>",
// so a wrong row name fails the comparison visibly instead of dereferencing null.
QString RowText(cQuessaTreeItem* pItem, const char* strRow)
{
    cQuessaAttribute* pRow = pItem->GetAttributeModel()->GetRootAttribute()->FindChild(strRow);
    return pRow != nullptr ? pRow->GetValue(0).toString() : QStringLiteral("<no row>");
}

// Both paths are absolute, so Open uses them as they are rather than in the edit data folder.
const QString s_strEmpty = QStringLiteral(TEST_DATA_DIR "/description/empty_4_1.description");
const QString s_strVehicle = QStringLiteral(QUESSA_SAMPLES_DIR "/vehicle.description");

/// Every node below the node with its four column texts, indented by depth.
QStringList TreeTexts(const cQuessaTreeItem* pNode, const QString& strIndent = QString())
{
    // Depth first: each child's line comes before the lines of its own children, indented two more
    // spaces per level. Example: a struct "pair" with element "x" yields "pair | ..." followed by
    // "  x | ...". A full snapshot like this shows that a failed drop left no node, text or order
    // behind.
    QStringList lstTexts;
    for (const cQuessaTreeItem* pChild : pNode->Children()) {
        QStringList lstColumns;
        for (int nColumn = 0; nColumn < 4; ++nColumn) {
            lstColumns.append(pChild->Data(nColumn).toString());
        }
        lstTexts.append(strIndent + lstColumns.join(" | "));
        lstTexts += TreeTexts(pChild, strIndent + "  ");
    }
    return lstTexts;
}

/// The file's model as the description writer puts it, in the model's order.
QString ModelText(const cQuessaFileTreeItem* pFile)
{
    // Uses the unsorted writer, so the text follows the model's insertion order. An entry added
    // and then removed again in another place would change this text even when a sorted save would
    // not.
    return QString::fromStdString(ddl::dd::DDToXMLFactory::toXMLString(*pFile->GetDataDefinition().getModel()));
}

/// What a save of the file writes (the sorted writer), through a file in
/// the folder.
QString SavedText(const cQuessaFileTreeItem* pFile, const QTemporaryDir& oFolder)
{
    // Every call writes the same file name in the folder, so each result must be read before the
    // next call overwrites it, as the callers do.
    const QString strPath = oFolder.filePath("written.description");
    ddl::dd::DDToXMLFactory::toXMLFileSorted(*pFile->GetDataDefinition().getModel(), strPath.toStdString(), false);
    QFile oWritten(strPath);
    // An unreadable file gives an empty string, which would only compare equal to another empty
    // result.
    return oWritten.open(QIODevice::ReadOnly) ? QString::fromUtf8(oWritten.readAll()) : QString();
}

/// A description text without its change date, which every save stamps anew.
QString WithoutChangeDate(QString strText)
{
    // Each date_change element is reduced to an empty tag, so two saves made at different times
    // compare equal when everything else matches.
    return strText.replace(QRegularExpression("<date_change>[^<]*</date_change>"), "<date_change/>");
}

} // namespace

// QtTest runs each private slot as one test. A slot whose name ends in _data supplies the rows for
// the slot of the same name without the suffix, whatever order they are declared in.
class cEditTest : public QObject {
    Q_OBJECT

private slots:
    void RemovesStructTypeWithItsElementNodes();
    void RemovesTheMatchingReferenceOfAUnit();
    void RemovedDataTypeStaysNamedByItsElements();
    void StaleNodeIsNotRemoved();
    void RemovesEachKind_data();
    void RemovesEachKind();
    void AddsUniqueNames();
    void BaseUnitClashingWithAUnitIsNotCreated();
    void NewUnitAndElementHaveTheirDefaults();
    void StreamsNeedTypes();
    void NewEntriesHaveTheirDefaults();
    void AddedEntriesOpenAgain();
    void CopiesDataTypeWithItsUnitIntoAnotherFile();
    void CopyClashingWithAStructNameFails();
    void FailedStructCopyLeavesTheTargetAsItWas();
    void FailedCopiesLeaveNothingBehind_data();
    void FailedCopiesLeaveNothingBehind();
    void DropsPlaceCopiesAmongElements();
    void StructDroppedOnAnElementTakesItsAlignment();
    void CopiedStreamStructKeepsItsPlace();
    void CopiesEveryWholeKindWithinAFile();
    void CopiesValuesAndProperties();
    void MovesElementsAmongTheirSiblings();
    void MovesElementsAmongTheirSiblings_data();
    void CancelledQuestionChangesNothing();
    void RefusesBrokenDrops();
    void RefusesStaleDropWhenANewNodeTakesItsPlace();
    void TreeIsNotRebuilt();
    void UnitsAreNotCopied();
    void StructCopiedBetweenFilesSavesAsGolden();
};

void cEditTest::RemovesStructTypeWithItsElementNodes()
{
    // Each test builds its own bench, so the loaded files, console lines and scripted answers
    // never carry over between tests.
    cEditBench oBench;
    cQuessaFileTreeItem* pFile = oBench.Open("source.description", "s.description");
    QVERIFY(pFile != nullptr);
    cQuessaTreeItem* pCategory = Node(pFile, {"struct_types"});
    // The fixture's struct types in tree order; the later checks count on abcd being present
    // before the removal.
    QCOMPARE(ChildTexts(pCategory), QStringList({"abcd", "pair"}));
    QVERIFY(!pFile->IsModified());

    // Connected before the removal, so only rows removed by this command are counted.
    QSignalSpy oRemoved(oBench.Model(), &QAbstractItemModel::rowsRemoved);
    QVERIFY(oBench.Model()->RemoveNode(Node(pCategory, {"abcd"})));
    QVERIFY(!pFile->GetStructType("abcd"));
    QCOMPARE(ChildTexts(pCategory), QStringList({"pair"}));
    // A count of one shows that the struct's element nodes left with their parent row rather than
    // through separate removals.
    QCOMPARE(oRemoved.count(), 1); // one row: the elements went with their struct
    QVERIFY(pFile->IsModified());
    QVERIFY(oBench.vecConsole.empty());
}

void cEditTest::RemovesTheMatchingReferenceOfAUnit()
{
    cEditBench oBench;
    cQuessaFileTreeItem* pFile = oBench.Open("source.description", "s.description");
    QVERIFY(pFile != nullptr);
    cQuessaTreeItem* pUnit = Node(pFile, {"units", "units", "speed"});
    // The node texts show prefix and base unit only, so the removal has to find the matching
    // reference by that pair.
    QCOMPARE(ChildTexts(pUnit), QStringList({"kilo-Metre", "mili-Second"}));

    // The reference's power (-1) is not part of the node's text.
    QVERIFY(oBench.Model()->RemoveNode(Node(pUnit, {"mili-Second"})));
    // Only the reference to second is gone. The remaining one names base unit Metre, whose node
    // text "kilo-Metre" also carries its prefix.
    const auto& vecRefs = pFile->GetUnit("speed")->getRefUnits();
    QCOMPARE(vecRefs.size(), size_t(1));
    QCOMPARE(vecRefs[0].getUnitName(), std::string("Metre"));
    QCOMPARE(ChildTexts(pUnit), QStringList({"kilo-Metre"}));
}

void cEditTest::RemovedDataTypeStaysNamedByItsElements()
{
    cEditBench oBench;
    cQuessaFileTreeItem* pFile = oBench.Open("source.description", "s.description");
    QVERIFY(pFile != nullptr);
    // The fixture starts without problems, so any problem found afterwards comes from the removal.
    pFile->Validate();
    QVERIFY(pFile->GetProblems().empty());

    QVERIFY(oBench.Model()->RemoveNode(Node(pFile, {"data_types", "own"})));
    QVERIFY(!pFile->GetDataType("own"));
    // Removing a data type does not rename or change the elements that use it: element x still
    // names "own", in the model and in its Type row.
    QCOMPARE(pFile->GetStructType("pair")->getElements().get("x")->getTypeName(), std::string("own"));
    QCOMPARE(RowText(Node(pFile, {"struct_types", "pair", "x"}), "Type"), QString("own"));
    pFile->Validate();
    QVERIFY(!pFile->GetProblems().empty());
    // The check now reports the dangling name, and "own" is no longer offered among the type
    // names.
    QVERIFY(!pFile->GetTypeNames(std::string()).contains("own"));
}

void cEditTest::StaleNodeIsNotRemoved()
{
    cEditBench oBench;
    cQuessaFileTreeItem* pFile = oBench.Open("source.description", "s.description");
    QVERIFY(pFile != nullptr);
    // The model lost the entry behind the tree's back.
    pFile->GetDataDefinition().getDataTypes().remove("own");
    cQuessaTreeItem* pNode = Node(pFile, {"data_types", "own"});

    // The removal fails with the code and description that the model's own remove call produced,
    // and the description names the call, the entry and the cause.
    const tessil::result::Result oResult = oBench.Model()->RemoveNode(pNode);
    QCOMPARE(oResult.getErrorCode(), -42);
    const std::string strDescription = oResult.getDescription();
    QVERIFY2(strDescription.find("::remove") != std::string::npos, strDescription.c_str());
    QVERIFY2(strDescription.find("(own)") != std::string::npos, strDescription.c_str());
    QVERIFY2(strDescription.find("value with the given name does not exist") != std::string::npos,
             strDescription.c_str());
    QCOMPARE(oBench.vecConsole.size(), size_t(1));
    // The same failure reaches the console as one error line that starts with "Remove own failed:
    // " and carries the full description.
    QCOMPARE(oBench.vecConsole[0].first, "Remove own failed: " + strDescription);
    QVERIFY(oBench.vecConsole[0].second);
    // The node is still the same object, so a failed removal takes nothing out of the tree and
    // does not mark the file as modified.
    QCOMPARE(Node(pFile, {"data_types", "own"}), pNode);
    QVERIFY(!pFile->IsModified());

    // A category or the file node is not an entry: nothing is removed.
    QCOMPARE(oBench.Model()->RemoveNode(Node(pFile, {"data_types"})).getErrorCode(), -5);
    // The file node and category nodes are refused before anything is removed. The tUInt8 check
    // below shows that the data types category kept its children.
    QCOMPARE(oBench.Model()->RemoveNode(pFile).getErrorCode(), -5);
    QVERIFY(Node(pFile, {"data_types", "tUInt8"}) != nullptr);
}

void cEditTest::RemovesEachKind_data()
{
    // Each row names the node to remove and the label, matching a key of mapHeld in
    // RemovesEachKind, for the entry that must no longer be in the model.
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("gone"); // what the model no longer holds
    // (A base unit or prefix of a predefined name that a unit uses is not
    // removed at all; new ones are.)
    QTest::newRow("base unit") << QStringList({"units", "baseunits", "BaseUnit"}) << "base unit BaseUnit";
    QTest::newRow("prefix") << QStringList({"units", "prefixes", "UnitPrefix"}) << "prefix UnitPrefix";
    QTest::newRow("unit") << QStringList({"units", "units", "speed"}) << "unit speed";
    QTest::newRow("stream") << QStringList({"streams", "s"}) << "stream s";
    QTest::newRow("stream struct") << QStringList({"streams", "s", "first"}) << "stream struct first";
    QTest::newRow("enum type") << QStringList({"enum_types", "colour"}) << "enum type colour";
    QTest::newRow("enum value") << QStringList({"enum_types", "colour", "red"}) << "enum value red";
    QTest::newRow("stream meta type") << QStringList({"stream_meta_types", "meta"}) << "stream meta type meta";
    QTest::newRow("property") << QStringList({"stream_meta_types", "meta", "p"}) << "property p";
}

void cEditTest::RemovesEachKind()
{
    QFETCH(QStringList, path);
    QFETCH(QString, gone);
    cEditBench oBench;
    cQuessaFileTreeItem* pFile = oBench.Open("source.description", "s.description");
    QVERIFY(pFile != nullptr);
    // New entries take their default names, BaseUnit and UnitPrefix, and the rows for base units
    // and prefixes remove these rather than the fixture's own. The flag is reset afterwards, so
    // IsModified below reflects only the removal.
    QVERIFY(oBench.Model()->AddNewNode(Node(pFile, {"units", "baseunits"})));
    QVERIFY(oBench.Model()->AddNewNode(Node(pFile, {"units", "prefixes"})));
    pFile->SetModified(false);
    cQuessaTreeItem* pNode = Node(pFile, path);
    QVERIFY(pNode != nullptr);
    cQuessaTreeItem* pParent = pNode->GetParentItem();
    // Counted before the removal, to show that exactly one sibling row disappears.
    const int nSiblings = pParent->ChildCount();

    QVERIFY(oBench.Model()->RemoveNode(pNode));
    QCOMPARE(Node(pFile, path), static_cast<cQuessaTreeItem*>(nullptr));
    QCOMPARE(pParent->ChildCount(), nSiblings - 1);
    QVERIFY(pFile->IsModified());
    QVERIFY(oBench.vecConsole.empty());

    const auto& oModel = *pFile->GetDataDefinition().getModel();
    // Collects, after the removal, whether each labelled entry is still in the model. A nested
    // entry counts as held only if its container is also still there.
    const std::map<QString, bool> mapHeld = {
        {"base unit BaseUnit", oModel.getBaseUnits().contains("BaseUnit")},
        {"prefix UnitPrefix", oModel.getUnitPrefixes().contains("UnitPrefix")},
        {"unit speed", oModel.getUnits().contains("speed")},
        {"stream s", oModel.getStreams().contains("s")},
        {"stream struct first",
         oModel.getStreams().contains("s") && oModel.getStreams().get("s")->getStructs().contains("first")},
        {"enum type colour", oModel.getEnumTypes().contains("colour")},
        {"enum value red",
         oModel.getEnumTypes().contains("colour") && oModel.getEnumTypes().get("colour")->getElements().contains("red")},
        {"stream meta type meta", oModel.getStreamMetaTypes().contains("meta")},
        {"property p", oModel.getStreamMetaTypes().contains("meta")
                           && oModel.getStreamMetaTypes().get("meta")->getProperties().contains("p")},
    };
    // Example: gone is "stream s". Then "stream s" must be false and, through bInside, "stream
    // struct first" must be false too. Every other label must still be true, so removing one entry
    // takes nothing else from the model except what it contained.
    for (const auto& oEntry : mapHeld) {
        // only the removed entry is gone (with what it held)
        const bool bInside = (gone == "stream s" && oEntry.first == "stream struct first")
                             || (gone == "enum type colour" && oEntry.first == "enum value red")
                             || (gone == "stream meta type meta" && oEntry.first == "property p");
        QVERIFY2(oEntry.second == (oEntry.first != gone && !bInside), qPrintable(oEntry.first));
    }
}

void cEditTest::AddsUniqueNames()
{
    cEditBench oBench;
    cQuessaFileTreeItem* pFile = oBench.Open(s_strEmpty, "e.description");
    QVERIFY(pFile != nullptr);
    auto& oDefinition = pFile->GetDataDefinition();
    cQuessaTreeItem* pDataTypes = Node(pFile, {"data_types"});
    // Two adds in a row: the second finds "DataType" taken and adds the suffix _1.
    QVERIFY(oBench.Model()->AddNewNode(pDataTypes));
    QVERIFY(oBench.Model()->AddNewNode(pDataTypes));
    QCOMPARE(ChildTexts(pDataTypes), QStringList({"DataType", "DataType_1"}));
    QVERIFY(pFile->GetDataType("DataType_1"));
    QVERIFY(pFile->IsModified());

    // The names of the other type kinds count too; struct types also avoid
    // stream meta type names.
    oDefinition.getEnumTypes().add(ddl::dd::datamodel::EnumType("DataType_2", "tUInt8"));
    oDefinition.getStreamMetaTypes().add(ddl::dd::datamodel::StreamMetaType("StructType", "1"));
    QVERIFY(oBench.Model()->AddNewNode(pDataTypes));
    // The enum type made the check add the predefined tUInt8, which the tree
    // shows after the new node.
    QCOMPARE(ChildTexts(pDataTypes), QStringList({"DataType", "DataType_1", "DataType_3", "tUInt8"}));
    cQuessaTreeItem* pStructTypes = Node(pFile, {"struct_types"});
    QVERIFY(oBench.Model()->AddNewNode(pStructTypes));
    QCOMPARE(ChildTexts(pStructTypes), QStringList({"StructType_1"}));
    QVERIFY(pFile->GetStructType("StructType_1"));
    // (A new data type item tells about its missing limits on the console.)
    for (const auto& oLine : oBench.vecConsole) {
        QVERIFY2(oLine.first.find("could not be created") == std::string::npos, oLine.first.c_str());
    }
}

void cEditTest::BaseUnitClashingWithAUnitIsNotCreated()
{
    cEditBench oBench;
    cQuessaFileTreeItem* pFile = oBench.Open(s_strEmpty, "e.description");
    QVERIFY(pFile != nullptr);
    // A unit added straight to the model takes the name that a new base unit would get by default.
    pFile->GetDataDefinition().getUnits().add(ddl::dd::datamodel::Unit("BaseUnit", "1", "1", "0"));
    cQuessaTreeItem* pBaseUnits = Node(pFile, {"units", "baseunits"});

    // The add fails with the code the test expects. It writes one error line to the console, adds
    // no node and leaves the file unmodified.
    const tessil::result::Result oResult = oBench.Model()->AddNewNode(pBaseUnits);
    QCOMPARE(oResult.getErrorCode(), -38);
    QCOMPARE(oBench.vecConsole.size(), size_t(1));
    QCOMPARE(oBench.vecConsole[0].first, std::string("BaseUnit with name 'BaseUnit' could not be created"));
    QVERIFY(oBench.vecConsole[0].second);
    QCOMPARE(pBaseUnits->ChildCount(), 0);
    QVERIFY(!pFile->IsModified());
}

void cEditTest::NewUnitAndElementHaveTheirDefaults()
{
    cEditBench oBench;
    cQuessaFileTreeItem* pFile = oBench.Open("source.description", "s.description");
    QVERIFY(pFile != nullptr);
    // A new unit under "units/units" is named "Unit". Its numerator, denominator and offset are
    // the string values checked below, and it has no references.
    QVERIFY(oBench.Model()->AddNewNode(Node(pFile, {"units", "units"})));
    const auto pUnit = pFile->GetUnit("Unit");
    QVERIFY(pUnit);
    QCOMPARE(pUnit->getNumerator(), std::string("0"));
    QCOMPARE(pUnit->getDenominator(), std::string("1"));
    QCOMPARE(pUnit->getOffset(), std::string("1"));
    QVERIFY(pUnit->getRefUnits().empty());

    // A reference: the first free pair of base unit and prefix, power 1.
    cQuessaTreeItem* pSpeed = Node(pFile, {"units", "units", "speed"});
    // Speed already refers to Metre with prefix kilo and to Second with prefix mili. The new
    // reference takes the first free pair, mili with Metre, shown as "mili-Metre", with power 1.
    QVERIFY(oBench.Model()->AddNewNode(pSpeed));
    QCOMPARE(ChildTexts(pSpeed), QStringList({"kilo-Metre", "mili-Second", "mili-Metre"}));
    QCOMPARE(pFile->GetUnit("speed")->getRefUnits().back().getPower(), 1);

    cQuessaTreeItem* pStruct = Node(pFile, {"struct_types", "abcd"});
    // A new element is added at the end of the struct, in the model as in the tree. A second add
    // is named element_1 because "element" is now taken.
    QVERIFY(oBench.Model()->AddNewNode(pStruct));
    QCOMPARE(ElementNames(pFile, "abcd"), QStringList({"a", "b", "c", "d", "element"}));
    QCOMPARE(ChildTexts(pStruct).last(), QString("element"));
    const auto pElement = pFile->GetStructType("abcd")->getElements().get("element");
    QCOMPARE(pElement->getTypeName(), std::string("tUInt8"));
    QCOMPARE(pElement->getAlignment(), size_t(1));
    QVERIFY(oBench.Model()->AddNewNode(pStruct));
    QCOMPARE(ChildTexts(pStruct).last(), QString("element_1"));
}

void cEditTest::StreamsNeedTypes()
{
    cEditBench oBench;
    cQuessaFileTreeItem* pFile = oBench.Open(s_strEmpty, "e.description");
    QVERIFY(pFile != nullptr);
    cQuessaTreeItem* pStreams = Node(pFile, {"streams"});

    // In an empty file, adding a stream creates no node. It writes one console line that says why.
    QVERIFY(oBench.Model()->AddNewNode(pStreams));
    QCOMPARE(pStreams->ChildCount(), 0);
    QVERIFY(pFile->IsModified());
    QCOMPARE(oBench.vecConsole.size(), size_t(1));
    QCOMPARE(oBench.vecConsole[0].first,
             std::string("Streams can't be created if the description contains no structure and no stream meta type."));

    // A stream meta type is enough for a stream, and comes first as its type.
    QVERIFY(oBench.Model()->AddNewNode(Node(pFile, {"stream_meta_types"})));
    QVERIFY(oBench.Model()->AddNewNode(pStreams));
    QCOMPARE(ChildTexts(pStreams), QStringList({"Stream"}));
    QCOMPARE(pFile->GetDataDefinition().getStreams().get("Stream")->getStreamTypeName(),
             std::string("StreamMetaType"));

    // Its structs need a struct type.
    cQuessaTreeItem* pStream = Node(pStreams, {"Stream"});
    // Cleared so that only the message from the stream struct attempt is counted.
    oBench.vecConsole.clear();
    QVERIFY(oBench.Model()->AddNewNode(pStream));
    QCOMPARE(pStream->ChildCount(), 0);
    QCOMPARE(oBench.vecConsole.size(), size_t(1));
    QCOMPARE(oBench.vecConsole[0].first,
             std::string("Streams intern structures should be first defined as complex_datatypes."));

    // Once a struct type exists, stream structs are made as New and then New_1, both of that
    // struct type. No further console line appears, so the size stays one.
    QVERIFY(oBench.Model()->AddNewNode(Node(pFile, {"struct_types"})));
    QVERIFY(oBench.Model()->AddNewNode(pStream));
    QVERIFY(oBench.Model()->AddNewNode(pStream));
    QCOMPARE(ChildTexts(pStream), QStringList({"New", "New_1"}));
    const auto& oStructs = pFile->GetDataDefinition().getStreams().get("Stream")->getStructs();
    QCOMPARE(oStructs.getSize(), size_t(2));
    QCOMPARE(oStructs.get("New_1")->getTypeName(), std::string("StructType"));
    QCOMPARE(oBench.vecConsole.size(), size_t(1));
}

void cEditTest::NewEntriesHaveTheirDefaults()
{
    cEditBench oBench;
    cQuessaFileTreeItem* pFile = oBench.Open("source.description", "s.description");
    QVERIFY(pFile != nullptr);
    cQuessaTreeModel* pModel = oBench.Model();
    const auto& oModel = *pFile->GetDataDefinition().getModel();
    // One add under each parent, in this order. The stream meta type is added before the stream,
    // so the check below shows that the new stream picks the fixture's "meta" type rather than the
    // new StreamMetaType.
    for (const QStringList& lstParent :
         {QStringList{"units", "baseunits"}, QStringList{"units", "prefixes"}, QStringList{"data_types"},
          QStringList{"struct_types"}, QStringList{"enum_types"}, QStringList{"enum_types", "colour"},
          QStringList{"stream_meta_types"}, QStringList{"stream_meta_types", "meta"}, QStringList{"streams"},
          QStringList{"streams", "s"}, QStringList{"struct_types", "abcd"}}) {
        QVERIFY2(pModel->AddNewNode(Node(pFile, lstParent)), qPrintable(lstParent.join("/")));
    }
    // (units, their references and the other element attributes: above)

    const auto pBaseUnit = oModel.getBaseUnits().get("BaseUnit");
    QVERIFY(pBaseUnit);
    // The getters below describe what a new entry of each kind holds right after it is added.
    QCOMPARE(pBaseUnit->getSymbol(), std::string());
    QCOMPARE(pBaseUnit->getDescription(), std::string("Created with Quessa"));

    const auto pPrefix = oModel.getUnitPrefixes().get("UnitPrefix");
    QVERIFY(pPrefix);
    QCOMPARE(pPrefix->getSymbol(), std::string("UnitPrefix"));
    QCOMPARE(pPrefix->getPower(), 1);

    const auto pDataType = oModel.getDataTypes().get("DataType");
    QVERIFY(pDataType);
    QCOMPARE(pDataType->getBitSize(), size_t(8));
    QCOMPARE(pDataType->getDescription(), std::string("Created with Quessa"));
    // An unset optional size means the new data type has no array size and no default alignment of
    // its own.
    QVERIFY(!pDataType->getArraySize().isValid());
    QCOMPARE(pDataType->getUnitName(), std::string());
    QCOMPARE(pDataType->getMin(), std::string());
    QCOMPARE(pDataType->getMax(), std::string());
    QVERIFY(!pDataType->getDefaultAlignment().isValid());

    const auto pStructType = oModel.getStructTypes().get("StructType");
    QVERIFY(pStructType);
    QCOMPARE(pStructType->getVersion(), std::string("1"));
    QVERIFY(!pStructType->getAlignment().isValid());
    QCOMPARE(pStructType->getComment(), std::string());
    // A new struct type has version "1" and the zero language version.
    QVERIFY(pStructType->getLanguageVersion() == ddl::dd::Version::version_zero);
    QCOMPARE(pStructType->getElements().getSize(), size_t(0));

    const auto pElement = oModel.getStructTypes().get("abcd")->getElements().get("element");
    QVERIFY(pElement);
    QCOMPARE(pElement->getTypeName(), std::string("tUInt8"));
    QCOMPARE(pElement->getAlignment(), size_t(1));
    // (its byte position is the layout's, set by the refresh that follows)
    QVERIFY(!pElement->getBitPos().isValid());
    QVERIFY(!pElement->getNumBits().isValid());
    QVERIFY(pElement->getByteOrder() == ddl::dd::ByteOrder::little_endian);
    QCOMPARE(pElement->getArraySize().getArraySizeValue(), size_t(1));
    QVERIFY(!pElement->getArraySize().isDynamic());
    // Every text attribute of a new element starts empty.
    for (const std::string* pText : {&pElement->getDescription(), &pElement->getComment(), &pElement->getUnitName(),
                                     &pElement->getValue(), &pElement->getMin(), &pElement->getMax(),
                                     &pElement->getDefault(), &pElement->getScale(), &pElement->getOffset()}) {
        QCOMPARE(*pText, std::string());
    }

    const auto pEnumType = oModel.getEnumTypes().get("EnumType");
    QVERIFY(pEnumType);
    QCOMPARE(pEnumType->getDataTypeName(), std::string("tUInt8"));
    // A new enum type comes with one element, "element", with value "1". A new value added to
    // colour has the same name and value.
    QCOMPARE(pEnumType->getElements().getSize(), size_t(1));
    QCOMPARE(pEnumType->getElements().get("element")->getValue(), std::string("1"));
    QCOMPARE(ChildTexts(Node(pFile, {"enum_types", "EnumType"})), QStringList({"element"}));
    QCOMPARE(oModel.getEnumTypes().get("colour")->getElements().get("element")->getValue(), std::string("1"));

    const auto pMetaType = oModel.getStreamMetaTypes().get("StreamMetaType");
    QVERIFY(pMetaType);
    QCOMPARE(pMetaType->getVersion(), std::string("1"));
    QCOMPARE(pMetaType->getParent(), std::string());
    QCOMPARE(pMetaType->getProperties().getSize(), size_t(0));
    QCOMPARE(oModel.getStreamMetaTypes().get("meta")->getProperties().get("property")->getType(),
             std::string("cString"));

    // A new stream takes the first stream meta type as its type.
    const auto pStream = oModel.getStreams().get("Stream");
    QVERIFY(pStream);
    QCOMPARE(pStream->getStreamTypeName(), std::string("meta"));
    QCOMPARE(pStream->getDescription(), std::string("Generated by Quessa"));
    QCOMPARE(pStream->getStructs().getSize(), size_t(0));
    // A new stream struct is "New", of the first struct type, at byte 0.
    const auto pStreamStruct = oModel.getStreams().get("s")->getStructs().get("New");
    QVERIFY(pStreamStruct);
    QCOMPARE(pStreamStruct->getTypeName(), std::string("abcd"));
    QVERIFY(pStreamStruct->getBytePos().isValid());
    QCOMPARE(pStreamStruct->getBytePos().getValue(), size_t(0));
}

void cEditTest::AddedEntriesOpenAgain()
{
    // Two entries of every kind, saved as they were made, open again with
    // everything that was made.
    cEditBench oBench;
    cQuessaFileTreeItem* pFile = oBench.Open("source.description", "s.description");
    QVERIFY(pFile != nullptr);
    // Thirteen parents, including the nested ones. Each must gain exactly two children, which also
    // checks that every kind of entry gets a unique second name.
    const QList<QStringList> lstParents = {
        {"units", "baseunits"}, {"units", "prefixes"},          {"units", "units"},
        {"units", "units", "speed"}, {"data_types"},             {"enum_types"},
        {"enum_types", "colour"}, {"struct_types"},              {"struct_types", "abcd"},
        {"stream_meta_types"},    {"stream_meta_types", "meta"}, {"streams"},
        {"streams", "s"}};
    for (const QStringList& lstParent : lstParents) {
        cQuessaTreeItem* pParent = Node(pFile, lstParent);
        QVERIFY2(pParent != nullptr, qPrintable(lstParent.join("/")));
        const int nChildren = pParent->ChildCount();
        QVERIFY2(oBench.Model()->AddNewNode(pParent), qPrintable(lstParent.join("/")));
        QVERIFY2(oBench.Model()->AddNewNode(pParent), qPrintable(lstParent.join("/")));
        QCOMPARE(pParent->ChildCount(), nChildren + 2);
    }
    QTemporaryDir oFolder;
    const QString strSaved = oFolder.filePath("added.description");
    // Saved under a new name in a separate folder, so the reopened file is a different file from
    // the one still open.
    QVERIFY(oBench.Application().SaveFileAs(pFile->GetFilePath(), tessil::filesystem::Path(strSaved.toStdString())));

    // A second bench has its own application and temporary folder. The reopened file therefore
    // shares no state with the edited one.
    cEditBench oReopened;
    cQuessaFileTreeItem* pReopened = oReopened.Open(strSaved, "reopened.description");
    QVERIFY(pReopened != nullptr);
    // Both sides go through the sorted writer with dates stripped. Equal texts mean the reload
    // kept every entry, so the saved file holds everything that was made.
    QCOMPARE(WithoutChangeDate(SavedText(pReopened, oFolder)), WithoutChangeDate(SavedText(pFile, oFolder)));
    for (const QStringList& lstParent : lstParents) {
        QCOMPARE(ChildTexts(Node(pReopened, lstParent)).size(), ChildTexts(Node(pFile, lstParent)).size());
    }
}

// The target starts empty, so everything that own needs must come along with it.
void cEditTest::CopiesDataTypeWithItsUnitIntoAnotherFile()
{
    cEditBench oBench;
    cQuessaFileTreeItem* pSource = oBench.Open("source.description", "s.description");
    cQuessaFileTreeItem* pTarget = oBench.Open(s_strEmpty, "e.description");
    QVERIFY(pSource != nullptr && pTarget != nullptr);
    cQuessaTreeItem* pDataTypes = Node(pTarget, {"data_types"});

    // Dropped onto the category node, the data type brings the unit it uses and that unit's base
    // unit into the target. The source file stays unmodified because it is copied, not moved.
    QVERIFY(oBench.Drop(Node(pSource, {"data_types", "own"}), pDataTypes));
    QCOMPARE(ChildTexts(pDataTypes), QStringList({"own"}));
    QVERIFY(pTarget->GetUnit("speed"));
    QVERIFY(pTarget->GetBaseUnit("Second"));
    QVERIFY(pTarget->IsModified());
    QVERIFY(!pSource->IsModified());

    // Onto a data type node: right after it, with a free name.
    QVERIFY(oBench.Drop(Node(pSource, {"data_types", "tUInt8"}), pDataTypes));
    QVERIFY(oBench.Drop(Node(pSource, {"data_types", "own"}), Node(pDataTypes, {"own"})));
    QCOMPARE(ChildTexts(pDataTypes), QStringList({"own", "own_1", "tUInt8"}));
    QCOMPARE(pTarget->GetDataType("own_1")->getUnitName(), std::string("speed"));
    // Copying between files asks no copy-or-move question and reports nothing.
    QVERIFY(oBench.vecReports.empty());
    QVERIFY(oBench.lstAsked.isEmpty());
}

void cEditTest::CopyClashingWithAStructNameFails()
{
    cEditBench oBench;
    cQuessaFileTreeItem* pSource = oBench.Open("source.description", "s.description");
    cQuessaFileTreeItem* pTarget = oBench.Open("target.description", "t.description");
    QVERIFY(pSource != nullptr && pTarget != nullptr);
    cQuessaTreeItem* pDataTypes = Node(pTarget, {"data_types"});

    // The drop fails, and the target's data types still hold only tUInt8.
    QVERIFY(!oBench.Drop(Node(pSource, {"data_types", "own"}), pDataTypes));
    QCOMPARE(ChildTexts(pDataTypes), QStringList({"tUInt8"}));
    QVERIFY(!pTarget->GetDataType("own"));
    QVERIFY(!pTarget->IsModified());
    QCOMPARE(oBench.vecConsole.size(), size_t(1));
    const std::string& strLine = oBench.vecConsole[0].first;
    // rfind at position 0 checks that the line starts with the prefix; the cause is checked
    // anywhere in the line.
    QVERIFY2(strLine.rfind("Copy of own failed: ", 0) == 0, strLine.c_str());
    QVERIFY2(strLine.find("value with the given name already exists") != std::string::npos, strLine.c_str());
    // The drop reports against the source file.
    QCOMPARE(oBench.vecReports.size(), size_t(1));
    QCOMPARE(oBench.vecReports[0].first, pSource->GetFilePath().toString());
    QCOMPARE(oBench.vecReports[0].second.size(), size_t(1));
    QCOMPARE(oBench.vecReports[0].second[0].item_name, std::string("own"));
    QCOMPARE(oBench.vecReports[0].second[0].message, std::string("Copy own failed."));
}

void cEditTest::FailedStructCopyLeavesTheTargetAsItWas()
{
    cEditBench oBench;
    cQuessaFileTreeItem* pSource = oBench.Open(s_strVehicle, "vehicle.description");
    cQuessaFileTreeItem* pTarget = oBench.Open("gear.description", "gear.description");
    QVERIFY(pSource != nullptr && pTarget != nullptr);
    QVERIFY(!pTarget->IsModified());
    QTemporaryDir oFolder;
    QVERIFY(oFolder.isValid());
    // Three snapshots before the failed drop: the tree, the model in insertion order, and the
    // sorted save.
    const QStringList lstTreeBefore = TreeTexts(pTarget);
    const QString strModelBefore = ModelText(pTarget);
    const QString strSavedBefore = SavedText(pTarget, oFolder);

    // tMotion's units, prefixes and data types come before its tGear, which
    // differs from the target's own.
    QVERIFY(!oBench.Drop(Node(pSource, {"struct_types", "tMotion"}), Node(pTarget, {"struct_types"})));
    QCOMPARE(oBench.vecConsole.size(), size_t(1));
    const std::string& strLine = oBench.vecConsole[0].first;
    QVERIFY2(strLine.rfind("Copy of tMotion failed: ", 0) == 0, strLine.c_str());
    QVERIFY2(strLine.find("value with the given name already exists") != std::string::npos, strLine.c_str());
    QVERIFY(oBench.vecConsole[0].second);
    QVERIFY(!pTarget->IsModified());
    QCOMPARE(TreeTexts(pTarget), lstTreeBefore);
    const auto& oTarget = pTarget->GetDataDefinition();
    for (const char* strName : {"Second", "Metre"}) {
        QVERIFY2(!oTarget.getBaseUnits().contains(strName), strName);
    }
    QVERIFY(!oTarget.getUnitPrefixes().contains("kilo"));
    QVERIFY(!oTarget.getUnits().contains("kilometre_per_hour"));
    for (const char* strName : {"tUInt32", "tFloat64", "tUInt16"}) {
        QVERIFY2(!oTarget.getDataTypes().contains(strName), strName);
    }
    QVERIFY(!oTarget.getStructTypes().contains("tPosition"));
    QVERIFY(!oTarget.getStructTypes().contains("tMotion"));
    // The target's tGear still has its own two elements, so the clash did not merge or replace it.
    QCOMPARE(oTarget.getEnumTypes().get("tGear")->getElements().getSize(), size_t(2));
    QCOMPARE(ModelText(pTarget), strModelBefore);

    // A later save writes the file as it was.
    const QString strSaved = oFolder.filePath("saved.description");
    // The saved file matches the save taken before the drop, dates aside, so nothing left over
    // from the failed copy reaches the disk.
    QVERIFY(oBench.Application().SaveFileAs(pTarget->GetFilePath(), tessil::filesystem::Path(strSaved.toStdString())));
    QFile oSaved(strSaved);
    QVERIFY(oSaved.open(QIODevice::ReadOnly));
    QCOMPARE(WithoutChangeDate(QString::fromUtf8(oSaved.readAll())), WithoutChangeDate(strSavedBefore));

    // A copy that goes through arrives with what it needs and marks the file.
    QVERIFY(oBench.Drop(Node(pSource, {"struct_types", "tPosition"}), Node(pTarget, {"struct_types"})));
    QVERIFY(pTarget->IsModified());
    QCOMPARE(ChildTexts(Node(pTarget, {"struct_types"})), QStringList({"tShift", "tPosition"}));
    QCOMPARE(ChildTexts(Node(pTarget, {"struct_types", "tPosition"})), QStringList({"x", "y"}));
    QVERIFY(oTarget.getBaseUnits().contains("Metre"));
    QVERIFY(oTarget.getDataTypes().contains("tFloat64"));
    QCOMPARE(oBench.vecConsole.size(), size_t(1));
}

void cEditTest::FailedCopiesLeaveNothingBehind_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("dragged");
    QTest::addColumn<QStringList>("dropOn");
    // Each copy brings entries along before it meets an entry of the target
    // of the same name and a different content.
    const QString strVehicle = s_strVehicle;
    QTest::newRow("struct type onto an element") << strVehicle << "gear.description"
                                                 << QStringList({"struct_types", "tMotion"})
                                                 << QStringList({"struct_types", "tShift", "from"});
    QTest::newRow("stream") << strVehicle << "gear.description" << QStringList({"streams", "vehicle_bus"})
                            << QStringList({"streams"});
    QTest::newRow("stream struct") << strVehicle << "gear.description"
                                   << QStringList({"streams", "vehicle_bus", "motion"})
                                   << QStringList({"streams", "gearbox"});
    QTest::newRow("data type") << "source.description" << "target.description" << QStringList({"data_types", "own"})
                               << QStringList({"data_types"});
    QTest::newRow("struct element") << "source.description" << "target.description"
                                    << QStringList({"struct_types", "pair", "x"})
                                    << QStringList({"struct_types", "target"});
}

void cEditTest::FailedCopiesLeaveNothingBehind()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QStringList, dragged);
    QFETCH(QStringList, dropOn);
    cEditBench oBench;
    // Both files are copied under fixed names in the bench's folder, which suits every row because
    // the two names differ.
    cQuessaFileTreeItem* pSource = oBench.Open(source, "source.description");
    cQuessaFileTreeItem* pTarget = oBench.Open(target, "target.description");
    QVERIFY(pSource != nullptr && pTarget != nullptr);
    const QStringList lstTreeBefore = TreeTexts(pTarget);
    const QString strModelBefore = ModelText(pTarget);

    QVERIFY(!oBench.Drop(Node(pSource, dragged), Node(pTarget, dropOn)));
    QCOMPARE(oBench.vecConsole.size(), size_t(1));
    // The console line names the dragged entry by the last step of its path, for example "Copy of
    // motion failed: ".
    const std::string strPrefix = "Copy of " + dragged.last().toStdString() + " failed: ";
    QVERIFY2(oBench.vecConsole[0].first.rfind(strPrefix, 0) == 0, oBench.vecConsole[0].first.c_str());
    QVERIFY(!pTarget->IsModified());
    // Tree and model are compared with snapshots taken before the drop, so any entry left over in
    // either would show up.
    QCOMPARE(TreeTexts(pTarget), lstTreeBefore);
    QCOMPARE(ModelText(pTarget), strModelBefore);
}

void cEditTest::DropsPlaceCopiesAmongElements()
{
    cEditBench oBench;
    cQuessaFileTreeItem* pFile = oBench.Open("source.description", "s.description");
    QVERIFY(pFile != nullptr);
    cQuessaTreeItem* pAbcd = Node(pFile, {"struct_types", "abcd"});
    cQuessaTreeItem* pPair = Node(pFile, {"struct_types", "pair"});

    // A struct type dropped on an element: a new element of that type after it.
    QVERIFY(oBench.Drop(pPair, Node(pAbcd, {"a"})));
    QCOMPARE(ElementNames(pFile, "abcd"), QStringList({"a", "pair", "b", "c", "d"}));
    // The tree's order must match the model's element order after every drop in this test.
    QCOMPARE(ChildTexts(pAbcd), ElementNames(pFile, "abcd"));
    QCOMPARE(pFile->GetStructType("abcd")->getElements().get("pair")->getTypeName(), std::string("pair"));

    // An element dropped on a struct type node: appended.
    QVERIFY(oBench.Drop(Node(pPair, {"x"}), pAbcd));
    QCOMPARE(ChildTexts(pAbcd), QStringList({"a", "pair", "b", "c", "d", "x"}));
    QCOMPARE(ElementNames(pFile, "abcd"), ChildTexts(pAbcd));

    // Dropped above the first element of another struct: after that element.
    QVERIFY(oBench.Drop(Node(pPair, {"y"}), pAbcd, 0));
    QCOMPARE(ChildTexts(pAbcd), QStringList({"a", "y", "pair", "b", "c", "d", "x"}));
    QCOMPARE(ElementNames(pFile, "abcd"), ChildTexts(pAbcd));
    QCOMPARE(pFile->GetStructType("abcd")->getElements().get("y")->getTypeName(), std::string("colour"));
    // None of these drops asked a question: they copy without asking, because source and target
    // are not elements of the same struct.
    QVERIFY(oBench.lstAsked.isEmpty());

    // A struct type cannot become an element of itself.
    QVERIFY(!oBench.Drop(pAbcd, Node(pAbcd, {"a"})));
    QCOMPARE(ElementNames(pFile, "abcd"), ChildTexts(pAbcd));
    QCOMPARE(ChildTexts(pAbcd).size(), 7);
}

void cEditTest::StructDroppedOnAnElementTakesItsAlignment()
{
    cEditBench oBench;
    cQuessaFileTreeItem* pFile = oBench.Open("source.description", "s.description");
    QVERIFY(pFile != nullptr);
    cQuessaTreeItem* pAbcd = Node(pFile, {"struct_types", "abcd"});
    cQuessaTreeItem* pPair = Node(pFile, {"struct_types", "pair"});
    // No problems before the drops, so any problem naming pair afterwards comes from the new
    // elements.
    pFile->Validate();
    QVERIFY(pFile->GetProblems().empty());

    // Without an alignment of its own a struct aligns as the file's rule
    // for the type says; with one, by that.
    QVERIFY(oBench.Drop(pPair, Node(pAbcd, {"a"})));
    pFile->GetStructType("pair")->setAlignment(ddl::dd::OptionalSize(4));
    QVERIFY(oBench.Drop(pPair, Node(pAbcd, {"a"})));
    const auto& oElements = pFile->GetStructType("abcd")->getElements();
    QCOMPARE(oElements.get("pair")->getAlignment(), size_t(1));
    QCOMPARE(oElements.get("pair_1")->getAlignment(), size_t(4));
    QCOMPARE(RowText(Node(pAbcd, {"pair"}), "Alignment"), QString("1"));

    // The check finds nothing wrong with the new elements.
    pFile->Validate();
    // The search for "pair" also matches pair_1, so both new elements are covered.
    for (const ddl::dd::Problem& oProblem : pFile->GetProblems()) {
        QVERIFY2(oProblem.item_name.find("pair") == std::string::npos,
                 (oProblem.item_name + ": " + oProblem.message).c_str());
    }
}

void cEditTest::CopiedStreamStructKeepsItsPlace()
{
    cEditBench oBench;
    cQuessaFileTreeItem* pSource = oBench.Open("source.description", "s.description");
    cQuessaFileTreeItem* pTarget = oBench.Open(s_strEmpty, "e.description");
    QVERIFY(pSource != nullptr && pTarget != nullptr);
    cQuessaTreeItem* pStream = Node(pSource, {"streams", "s"});

    // Within one stream, second dropped on first is copied as second_1 and inserted right after
    // first. The model's struct order below matches the tree.
    QVERIFY(oBench.Drop(Node(pStream, {"second"}), Node(pStream, {"first"})));
    QCOMPARE(ChildTexts(pStream), QStringList({"first", "second_1", "second"}));
    QStringList lstModel;
    for (const auto& pStruct : pSource->GetDataDefinition().getStreams().get("s")->getStructs()) {
        lstModel.append(QString::fromStdString(pStruct->getName()));
    }
    QCOMPARE(lstModel, ChildTexts(pStream));

    // Into another file: the stream's type and the struct's own type come along.
    QVERIFY(oBench.Drop(pStream, Node(pTarget, {"streams"})));
    // The target's s already holds first, second_1 and second from the copied stream. A drop onto
    // the stream node adds the new struct at the end as second_2.
    QVERIFY(oBench.Drop(Node(pStream, {"second"}), Node(pTarget, {"streams", "s"})));
    QVERIFY(pTarget->GetStreamMetaType("meta"));
    QVERIFY(pTarget->GetStructType("pair"));
    QVERIFY(pTarget->GetDataType("own"));
    QCOMPARE(ChildTexts(Node(pTarget, {"streams", "s"})), QStringList({"first", "second_1", "second", "second_2"}));
}

void cEditTest::CopiesEveryWholeKindWithinAFile()
{
    cEditBench oBench;
    cQuessaFileTreeItem* pFile = oBench.Open("source.description", "s.description");
    QVERIFY(pFile != nullptr);
    struct Case {
        QStringList category;
        QString entry;
    };
    // One whole entry of each kind, each dropped onto its own category node. The copy takes the
    // first free name, the entry's name with _1 added.
    const Case aCases[] = {
        {{"units", "baseunits"}, "Metre"},  {{"units", "prefixes"}, "kilo"}, {{"data_types"}, "tUInt8"},
        {{"enum_types"}, "colour"},         {{"struct_types"}, "pair"},       {{"stream_meta_types"}, "meta"},
        {{"streams"}, "s"},
    };
    for (const Case& oCase : aCases) {
        cQuessaTreeItem* pCategory = Node(pFile, oCase.category);
        QVERIFY2(pCategory != nullptr, qPrintable(oCase.entry));
        const int nCount = pCategory->ChildCount();
        QVERIFY2(oBench.Drop(Node(pCategory, {oCase.entry}), pCategory), qPrintable(oCase.entry));
        // Exactly one new row per drop, whatever the entry contained.
        QCOMPARE(pCategory->ChildCount(), nCount + 1);
        cQuessaTreeItem* pCopy = Node(pCategory, {oCase.entry + "_1"});
        QVERIFY2(pCopy != nullptr, qPrintable(oCase.entry));
        // The copy's node shows the copied entry with its children.
        QCOMPARE(ChildTexts(pCopy), ChildTexts(Node(pCategory, {oCase.entry})));
    }
    const auto& oDefinition = pFile->GetDataDefinition();
    QVERIFY(oDefinition.getBaseUnits().get("Metre_1"));
    QVERIFY(oDefinition.getUnitPrefixes().get("kilo_1"));
    QVERIFY(oDefinition.getDataTypes().get("tUInt8_1"));
    QCOMPARE(oDefinition.getEnumTypes().get("colour_1")->getElements().getSize(), size_t(2));
    QCOMPARE(oDefinition.getStructTypes().get("pair_1")->getElements().getSize(), size_t(2));
    QCOMPARE(oDefinition.getStreamMetaTypes().get("meta_1")->getProperties().getSize(), size_t(1));
    QCOMPARE(oDefinition.getStreams().get("s_1")->getStructs().getSize(), size_t(2));
    QVERIFY(oBench.vecReports.empty());
}

void cEditTest::CopiesValuesAndProperties()
{
    cEditBench oBench;
    cQuessaFileTreeItem* pFile = oBench.Open("source.description", "s.description");
    QVERIFY(pFile != nullptr);
    cQuessaTreeItem* pColour = Node(pFile, {"enum_types", "colour"});
    // An enum value dropped on its enum type is added at the end as red_1. It keeps the value "1"
    // even though red already has that value.
    QVERIFY(oBench.Drop(Node(pColour, {"red"}), pColour));
    QCOMPARE(ChildTexts(pColour), QStringList({"red", "green", "red_1"}));
    // The same value twice is allowed.
    QCOMPARE(pFile->GetEnumType("colour")->getElements().get("red_1")->getValue(), std::string("1"));

    cQuessaTreeItem* pMeta = Node(pFile, {"stream_meta_types", "meta"});
    // A property dropped on itself is inserted after it as p_1 and keeps the type tUInt8.
    QVERIFY(oBench.Drop(Node(pMeta, {"p"}), Node(pMeta, {"p"})));
    QCOMPARE(ChildTexts(pMeta), QStringList({"p", "p_1"}));
    QCOMPARE(pFile->GetStreamMetaType("meta")->getProperties().get("p_1")->getType(), std::string("tUInt8"));

    // A move needs two sibling elements.
    QCOMPARE(pFile->MoveNode(Node(pColour, {"red"}), Node(pColour, {"green"})).getErrorCode(), -16);
    QCOMPARE(pFile->MoveNode(Node(pFile, {"struct_types", "abcd", "a"}), Node(pFile, {"struct_types", "pair", "x"}))
                 .getErrorCode(),
             -16);
    QCOMPARE(ElementNames(pFile, "abcd"), QStringList({"a", "b", "c", "d"}));
}

void cEditTest::MovesElementsAmongTheirSiblings_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("order");
    // Columns: the element dragged, the element it is dropped on, and the element order expected
    // after the move. Onto a later sibling, the element goes after it; onto an earlier one, before
    // it. Example: d onto b gives a, d, b, c.
    QTest::newRow("onto a later one") << "a" << "c" << QStringList({"b", "c", "a", "d"});
    QTest::newRow("onto an earlier one") << "d" << "b" << QStringList({"a", "d", "b", "c"});
    QTest::newRow("onto itself") << "b" << "b" << QStringList({"a", "b", "c", "d"});
    QTest::newRow("onto the last") << "a" << "d" << QStringList({"b", "c", "d", "a"});
}

void cEditTest::MovesElementsAmongTheirSiblings()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QStringList, order);
    cEditBench oBench;
    cQuessaFileTreeItem* pFile = oBench.Open("source.description", "s.description");
    QVERIFY(pFile != nullptr);
    cQuessaTreeItem* pAbcd = Node(pFile, {"struct_types", "abcd"});
    const auto pBefore = pFile->GetStructType("abcd")->getElements().get(source.toStdString());
    // A value copy of the element, taken before the move, so the comparison below reads attributes
    // that the move cannot have touched.
    const ddl::dd::datamodel::StructType::Element oBefore(*pBefore);

    // One answer queued: the drop asks exactly once, and "Move" turns it into a reorder.
    oBench.lstAnswers = QStringList({"Move"});
    QVERIFY(oBench.Drop(Node(pAbcd, {source}), Node(pAbcd, {target})));
    // Elements of one struct get exactly this question, with the buttons Copy, Move and Cancel.
    QCOMPARE(oBench.lstAsked,
             QStringList({"Copy or Move?|Do you want to copy or move this element?|Copy,Move,Cancel"}));
    QCOMPARE(ElementNames(pFile, "abcd"), order);
    QCOMPARE(ChildTexts(pAbcd), order);
    // The element keeps its attributes; only its byte position follows the layout.
    const auto pAfter = pFile->GetStructType("abcd")->getElements().get(source.toStdString());
    QCOMPARE(pAfter->getTypeName(), oBefore.getTypeName());
    QCOMPARE(pAfter->getAlignment(), oBefore.getAlignment());
    QVERIFY(pAfter->getByteOrder() == oBefore.getByteOrder());
    QVERIFY(pFile->IsModified());
    QVERIFY(oBench.vecReports.empty());
}

void cEditTest::CancelledQuestionChangesNothing()
{
    cEditBench oBench;
    cQuessaFileTreeItem* pFile = oBench.Open("source.description", "s.description");
    QVERIFY(pFile != nullptr);
    cQuessaTreeItem* pAbcd = Node(pFile, {"struct_types", "abcd"});

    // The drop is still accepted, but with "Cancel" or an empty answer nothing changes, and both
    // rounds are asked.
    for (const QString& strAnswer : {QString("Cancel"), QString()}) {
        oBench.lstAnswers = QStringList({strAnswer});
        QVERIFY(oBench.Drop(Node(pAbcd, {"a"}), Node(pAbcd, {"c"})));
        QCOMPARE(ElementNames(pFile, "abcd"), QStringList({"a", "b", "c", "d"}));
        QCOMPARE(ChildTexts(pAbcd), QStringList({"a", "b", "c", "d"}));
    }
    QCOMPARE(oBench.lstAsked.size(), 2);
    // No change means no modified mark.
    QVERIFY(!pFile->IsModified());

    // "Copy" copies among the siblings.
    oBench.lstAnswers = QStringList({"Copy"});
    QVERIFY(oBench.Drop(Node(pAbcd, {"a"}), Node(pAbcd, {"c"})));
    QCOMPARE(ChildTexts(pAbcd), QStringList({"a", "b", "c", "a_1", "d"}));
    QCOMPARE(ElementNames(pFile, "abcd"), ChildTexts(pAbcd));
}

void cEditTest::RefusesBrokenDrops()
{
    cEditBench oBench;
    cQuessaFileTreeItem* pFile = oBench.Open("source.description", "s.description");
    QVERIFY(pFile != nullptr);
    cQuessaTreeModel* pModel = oBench.Model();
    cQuessaTreeItem* pDataTypes = Node(pFile, {"data_types"});
    const QModelIndex oTarget = pModel->IndexOfItem(pDataTypes);
    // Drag data built from the model's own indexes. Each call below differs from a working drop in
    // a single point.
    const cQuessaMimeData oData({pModel->IndexOfItem(Node(pDataTypes, {"own"}))});

    QMimeData oForeign;
    // Plain QMimeData with the right format, but not the model's own drag data type, is refused.
    oForeign.setData(QUESSA_MIME_TYPE, "own");
    QVERIFY(!pModel->dropMimeData(&oForeign, Qt::CopyAction, -1, 0, oTarget));
    // An invalid parent index is refused.
    QVERIFY(!pModel->dropMimeData(&oData, Qt::CopyAction, -1, 0, QModelIndex()));
    // Two rows past the last child there is no node above the drop position.
    QVERIFY(!pModel->dropMimeData(&oData, Qt::CopyAction, pDataTypes->ChildCount() + 2, 0, oTarget));

    // The dragged node was removed before the drop.
    const cQuessaMimeData oStale({pModel->IndexOfItem(Node(pFile, {"struct_types", "pair"}))});
    QVERIFY(pModel->RemoveNode(Node(pFile, {"struct_types", "pair"})));
    // The flag is reset after the removal, so the check below shows that the refused drop did not
    // mark the file.
    pFile->SetModified(false);
    QVERIFY(!pModel->dropMimeData(&oStale, Qt::CopyAction, -1, 0, pModel->IndexOfItem(Node(pFile, {"struct_types"}))));
    QCOMPARE(ChildTexts(Node(pFile, {"struct_types"})), QStringList({"abcd"}));
    QCOMPARE(ChildTexts(pDataTypes), QStringList({"tUInt8", "own"}));
    QVERIFY(!pFile->IsModified());
    // Refused drops send no error report.
    QVERIFY(oBench.vecReports.empty());
}

void cEditTest::RefusesStaleDropWhenANewNodeTakesItsPlace()
{
    cEditBench oBench;
    cQuessaFileTreeItem* pFile = oBench.Open("source.description", "s.description");
    QVERIFY(pFile != nullptr);
    cQuessaTreeModel* pModel = oBench.Model();
    cQuessaTreeItem* pDataTypes = Node(pFile, {"data_types"});
    cQuessaTreeItem* pDragged = Node(pDataTypes, {"own"});
    const void* pDraggedAddress = pDragged;
    // The pointer from mimeData() is owned here by a unique_ptr. The cast confirms it is the
    // model's own drag data type, whose indexes are inspected below.
    std::unique_ptr<QMimeData> pData(pModel->mimeData({pModel->IndexOfItem(pDragged)}));
    const auto* pQuessaData = qobject_cast<const cQuessaMimeData*>(pData.get());
    QVERIFY(pQuessaData != nullptr);

    // The dragged entry goes, a new one comes; the allocator may well give
    // it the freed node's memory.
    QVERIFY(pModel->RemoveNode(pDragged));
    QVERIFY(pModel->AddNewNode(pDataTypes));
    cQuessaTreeItem* pNew = Node(pDataTypes, {"DataType"});
    QVERIFY(pNew != nullptr);
    // Whether the memory is reused depends on the allocator. The line only logs it, and the checks
    // below must hold either way.
    qInfo() << "the new node reuses the dragged one's memory:" << (static_cast<const void*>(pNew) == pDraggedAddress);
    pFile->SetModified(false);
    const QStringList lstBefore = ChildTexts(pDataTypes);

    // The drag data no longer names any node.
    QCOMPARE(pQuessaData->GetIndexes().size(), 1);
    QVERIFY(!pQuessaData->GetIndexes().first().isValid());
    QVERIFY(!pModel->dropMimeData(pData.get(), Qt::CopyAction, -1, 0, pModel->IndexOfItem(pDataTypes)));
    QCOMPARE(ChildTexts(pDataTypes), lstBefore);
    QVERIFY(!pFile->IsModified());
    QVERIFY(oBench.vecReports.empty());
}

void cEditTest::TreeIsNotRebuilt()
{
    cEditBench oBench;
    cQuessaFileTreeItem* pFile = oBench.Open("source.description", "s.description");
    QVERIFY(pFile != nullptr);
    cQuessaTreeItem* pAbcd = Node(pFile, {"struct_types", "abcd"});
    cQuessaTreeItem* pX = Node(pFile, {"struct_types", "pair", "x"});
    cQuessaTreeItem* pB = Node(pAbcd, {"b"});
    // The spies are connected before the three commands, so they count only what those commands
    // emit.
    QSignalSpy oReset(oBench.Model(), &QAbstractItemModel::modelReset);
    QSignalSpy oInserted(oBench.Model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy oRemoved(oBench.Model(), &QAbstractItemModel::rowsRemoved);

    QVERIFY(oBench.Model()->AddNewNode(Node(pFile, {"data_types"})));
    QVERIFY(oBench.Model()->RemoveNode(Node(pAbcd, {"d"})));
    oBench.lstAnswers = QStringList({"Move"});
    QVERIFY(oBench.Drop(Node(pAbcd, {"a"}), Node(pAbcd, {"c"})));
    // The add inserts one row and the removal removes one. The move removes one row and inserts
    // one, which gives two of each. No reset means the tree was edited in place, not rebuilt.
    QCOMPARE(oInserted.count(), 2);
    QCOMPARE(oRemoved.count(), 2);
    QCOMPARE(oReset.count(), 0);
    // Nodes that the commands did not concern are the same objects.
    QCOMPARE(Node(pFile, {"struct_types", "pair", "x"}), pX);
    QCOMPARE(Node(pAbcd, {"b"}), pB);
    // d is gone, and a was moved after c.
    QCOMPARE(ChildTexts(pAbcd), QStringList({"b", "c", "a"}));
}

void cEditTest::UnitsAreNotCopied()
{
    cEditBench oBench;
    cQuessaFileTreeItem* pFile = oBench.Open("source.description", "s.description");
    QVERIFY(pFile != nullptr);
    cQuessaTreeItem* pUnits = Node(pFile, {"units", "units"});
    cQuessaTreeItem* pSpeed = Node(pUnits, {"speed"});

    // Neither a unit nor a unit reference can be copied. Both drops fail and leave units,
    // references and the modified flag as they were.
    QVERIFY(!oBench.Drop(pSpeed, pUnits));
    QVERIFY(!oBench.Drop(Node(pSpeed, {"kilo-Metre"}), pSpeed));
    QCOMPARE(ChildTexts(pUnits), QStringList({"speed"}));
    QCOMPARE(ChildTexts(pSpeed), QStringList({"kilo-Metre", "mili-Second"}));
    QCOMPARE(pFile->GetDataDefinition().getUnits().getSize(), size_t(1));
    QVERIFY(!pFile->IsModified());
    // Each refused copy sends one report, in drop order, whose first problem names the entry.
    QCOMPARE(oBench.vecReports.size(), size_t(2));
    QCOMPARE(oBench.vecReports[0].second[0].message, std::string("Copy speed failed."));
    QCOMPARE(oBench.vecReports[1].second[0].message, std::string("Copy kilo-Metre failed."));

    // A base unit on a prefix is no combination that copies.
    QCOMPARE(oBench.Model()->CopyNode(Node(pFile, {"units", "baseunits", "Metre"}),
                                      Node(pFile, {"units", "prefixes", "kilo"}))
                 .getErrorCode(),
             -5);
    QVERIFY(!pFile->IsModified());
}

void cEditTest::StructCopiedBetweenFilesSavesAsGolden()
{
    cEditBench oBench;
    cQuessaFileTreeItem* pSource = oBench.Open("source.description", "s.description");
    cQuessaFileTreeItem* pTarget = oBench.Open("target.description", "t.description");
    QVERIFY(pSource != nullptr && pTarget != nullptr);
    // abcd dropped on the target's struct type "target" is inserted right after it, ahead of the
    // target's existing own, with its elements in order.
    QVERIFY(oBench.Drop(Node(pSource, {"struct_types", "abcd"}), Node(pTarget, {"struct_types", "target"})));
    QCOMPARE(ChildTexts(Node(pTarget, {"struct_types"})), QStringList({"target", "abcd", "own"}));
    QCOMPARE(ChildTexts(Node(pTarget, {"struct_types", "abcd"})), QStringList({"a", "b", "c", "d"}));

    QTemporaryDir oFolder;
    QVERIFY(oFolder.isValid());
    // Both files are checked: the source must be unchanged by the copy, and the target must hold
    // exactly what it brought.
    const std::pair<cQuessaFileTreeItem*, const char*> aFiles[] = {{pSource, "source_saved.description"},
                                                                    {pTarget, "target_saved.description"}};
    for (const auto& oFile : aFiles) {
        const QString strSaved = oFolder.filePath(oFile.second);
        ddl::dd::DDToXMLFactory::toXMLFileSorted(*oFile.first->GetDataDefinition().getModel(),
                                                 strSaved.toStdString(), false);
        QFile oGolden(QStringLiteral(EDIT_DATA_DIR "/") + oFile.second);
        // With EDIT_WRITE_GOLDEN set, the reference file in the edit data folder is replaced by
        // the fresh output before the comparison. The run then records new references instead of
        // checking against the old ones.
        if (qEnvironmentVariableIsSet("EDIT_WRITE_GOLDEN")) {
            QFile::remove(oGolden.fileName());
            QVERIFY(QFile::copy(strSaved, oGolden.fileName()));
        }
        QFile oSaved(strSaved);
        QVERIFY(oSaved.open(QIODevice::ReadOnly));
        QVERIFY2(oGolden.open(QIODevice::ReadOnly), oFile.second);
        // The whole sorted save is compared byte for byte with the reference, with no date
        // stripping.
        QCOMPARE(QString::fromUtf8(oSaved.readAll()), QString::fromUtf8(oGolden.readAll()));
    }
}

// QTEST_MAIN supplies main, which creates the application object and runs every test slot. The moc
// include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(cEditTest)
#include "edit_test.moc"
