// The tree shows every entry its file's model holds, also those the model
// gains on its own: predefined types and units the check adds, and what a
// copy from another file or a merge brings along. A predefined data type,
// base unit or prefix that is still used is not removed at all.

#include "quessa_application.h"
#include "quessa_attribute.h"
#include "quessa_file_treeitem.h"
#include "quessa_tree_model.h"
#include "../tree_path.h"

#include <ddl/dd/datamodel/data_definition.h>
#include <ddl/dd/dd_from_xml_factory.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>

namespace {

using namespace ddl::dd::datamodel;

// Collects the column 0 text of each direct child, in child order. A null item gives an empty
// list, so a category node that is absent compares equal to an empty expectation instead of
// crashing.
QStringList ChildTexts(const cQuessaTreeItem* pItem)
{
    QStringList lstTexts;
    if (pItem != nullptr) {
        for (const cQuessaTreeItem* pChild : pItem->Children()) {
            lstTexts << pChild->Data(0).toString();
        }
    }
    return lstTexts;
}

/// Names of a container of the model, in its order.
template <typename Container>
QStringList Names(const Container& oContainer)
{
    // Each entry is read as a pair whose first member is the name. Comparing this list with
    // ChildTexts checks that the tree and the model agree on which entries exist and on their
    // order.
    QStringList lstNames;
    for (const auto& oEntry : oContainer) {
        lstNames << QString::fromStdString(oEntry.first);
    }
    return lstNames;
}

/// A tree model with its console lines.
struct cTree {
    // Console lines are stored without their error flag, so the texts here carry no "error: "
    // prefix, unlike the lines OpenText collects.
    cTree()
    {
        QObject::connect(&oModel, &cQuessaTreeModel::SetMessageToConsole,
                         [this](const std::string& strText, bool) { lstConsole << QString::fromStdString(strText); });
    }
    cQuessaFileTreeItem* Open(const char* strPath, const std::shared_ptr<DataDefinition>& pModel)
    {
        // Row -1 appends the node after the files already under the root, so a second Open lands
        // below the first.
        auto* pFile = new cQuessaFileTreeItem(tessil::filesystem::Path(strPath), pModel, &oModel,
                                              oModel.GetRootItem(), -1);
        // Clears the flag so a later IsModified check shows whether the operation under test
        // marked the file. SetModified emits its signals even when the flag is already false.
        pFile->SetModified(false);
        return pFile;
    }
    cQuessaTreeModel oModel{nullptr};
    QStringList lstConsole;
};

// A template for QString::arg. %1 sits inside datatypes and %2 inside structs. Filling both with
// empty strings leaves a file with only tUInt8 and the struct first.
const char* const s_strDescription = R"(<?xml version="1.0"?>
<ddl:ddl xmlns:ddl="ddl">
    <header>
        <language_version>4.01</language_version>
        <author>tests</author>
        <date_creation>01.01.2020</date_creation>
        <date_change>02.02.2021</date_change>
        <description>merged</description>
    </header>
    <units />
    <datatypes>
        <datatype name="tUInt8" size="8" />
        %1
    </datatypes>
    <enums />
    <structs>
        <struct name="first" version="1">
            <element name="a" type="tUInt8" arraysize="1">
                <serialized bytepos="0" byteorder="LE" />
                <deserialized alignment="1" />
            </element>
        </struct>
        %2
    </structs>
    <streammetatypes />
    <streams />
</ddl:ddl>
)";

// tUInt8 carries its own min, max, description and unit Metre. It is used by tDoors.count and by
// both enums. tUInt16 is referenced nowhere, and tCount is used only by tDoors.open.
const char* const s_strOwnByte = R"(<?xml version="1.0"?>
<ddl:ddl xmlns:ddl="ddl">
    <header>
        <language_version>4.01</language_version>
        <author>tests</author>
        <date_creation>01.01.2020</date_creation>
        <date_change>02.02.2021</date_change>
        <description>a predefined type of the file's own</description>
    </header>
    <units>
        <baseunit name="Metre" symbol="m" description="length" />
    </units>
    <datatypes>
        <datatype name="tUInt8" size="8" min="1" max="200" description="gears and doors" unit="Metre" />
        <datatype name="tUInt16" size="16" />
        <datatype name="tCount" size="8" />
    </datatypes>
    <enums>
        <enum name="tDoorState" type="tUInt8">
            <element name="closed" value="1" />
        </enum>
        <enum name="tGear" type="tUInt8">
            <element name="first" value="1" />
        </enum>
    </enums>
    <structs>
        <struct name="tDoors" version="1">
            <element name="count" type="tUInt8" arraysize="1">
                <serialized bytepos="0" byteorder="LE" />
                <deserialized alignment="1" />
            </element>
            <element name="open" type="tCount" arraysize="1">
                <serialized bytepos="1" byteorder="LE" />
                <deserialized alignment="1" />
            </element>
        </struct>
    </structs>
    <streammetatypes />
    <streams />
</ddl:ddl>
)";

// Kelvin and centi are referenced by nothing. Furlong is used only by tDistance.
// kilometre_per_hour refers to Metre and Second, both with the prefix kilo, and is used by tSpeed.
// Metre is also used by the element tPosition.x.
const char* const s_strOwnUnits = R"(<?xml version="1.0"?>
<ddl:ddl xmlns:ddl="ddl">
    <header>
        <language_version>4.01</language_version>
        <author>tests</author>
        <date_creation>01.01.2020</date_creation>
        <date_change>02.02.2021</date_change>
        <description>predefined units with texts of their own</description>
    </header>
    <units>
        <baseunit name="Metre" symbol="m" description="length" />
        <baseunit name="Second" symbol="sec" description="time" />
        <baseunit name="Kelvin" symbol="K" description="unused" />
        <baseunit name="Furlong" symbol="fur" description="not predefined" />
        <prefixes name="kilo" power="3" symbol="K" />
        <prefixes name="centi" power="-2" symbol="c" />
        <unit name="kilometre_per_hour">
            <numerator>1</numerator>
            <denominator>3.6</denominator>
            <offset>0</offset>
            <refUnit name="Metre" power="1" prefix="kilo" />
            <refUnit name="Second" power="-1" prefix="kilo" />
        </unit>
    </units>
    <datatypes>
        <datatype name="tUInt8" size="8" />
        <datatype name="tDistance" size="32" unit="Furlong" />
        <datatype name="tSpeed" size="32" unit="kilometre_per_hour" />
    </datatypes>
    <enums />
    <structs>
        <struct name="tPosition" version="1">
            <element name="x" type="tUInt8" unit="Metre" arraysize="1">
                <serialized bytepos="0" byteorder="LE" />
                <deserialized alignment="1" />
            </element>
        </struct>
    </structs>
    <streammetatypes />
    <streams />
</ddl:ddl>
)";

bool Write(const QString& strPath, const QString& strText)
{
    // Truncate makes a second write to the same path replace the old text. The result is false if
    // opening fails or nothing is written, so an empty text also counts as failure.
    QFile oFile(strPath);
    return oFile.open(QIODevice::WriteOnly | QIODevice::Truncate) && oFile.write(strText.toUtf8()) > 0;
}

/// Opens the text, written to the path, in the application; the lines of its
/// tree on the console go to the list, errors headed "error: ". The file's
/// node, or null.
cQuessaFileTreeItem* OpenText(cApplication& oApplication, const QString& strPath, const char* strText,
                              QStringList& lstConsole)
{
    // Returns before connecting, so a failed write leaves no extra connection on the tree model.
    if (!Write(strPath, strText)) {
        return nullptr;
    }
    // The connection is made before LoadFile, so lines emitted while loading also reach the list.
    // Tests clear it before the step they check. The lambda holds the list by reference, so the
    // list must live as long as the model may emit.
    QObject::connect(oApplication.GetTreeModel(), &cQuessaTreeModel::SetMessageToConsole,
                     [&lstConsole](const std::string& strLine, bool bError) {
                         // Error lines get the "error: " prefix and other lines stay bare. The
                         // expected refusal texts in the tests depend on this prefix.
                         lstConsole << (bError ? "error: " : "") + QString::fromStdString(strLine);
                     });
    if (!tessil::result::isOk(oApplication.LoadFile(strPath.toStdString()))) {
        return nullptr;
    }
    // The lookup is by the same path that was written and loaded. It yields null when no node
    // exists for that path.
    return oApplication.GetTreeModel()->GetFileItemByPath(strPath.toStdString());
}

} // namespace

class TreeFollowsModelTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_oDir;

private slots:
    // Every test that uses files writes them into this temporary directory, so later tests depend
    // on this check.
    void initTestCase() { QVERIFY(m_oDir.isValid()); }

    // A new file starts without tUInt8. Adding a struct, and then an element inside it, makes the
    // model gain tUInt8 on its own, and the data_types category must then show it.
    void newFileWithOneElementShowsItsDataType()
    {
        const std::string strPath = m_oDir.filePath("new.description").toStdString();
        cApplication oApplication;
        QVERIFY(tessil::result::isOk(oApplication.NewFile(strPath)));
        cQuessaTreeModel* pTree = oApplication.GetTreeModel();
        cQuessaFileTreeItem* pFile = pTree->GetFileItemByPath(strPath);
        QVERIFY(pFile != nullptr);
        const QStringList lstDataTypesBefore = ChildTexts(NodeByPath(pFile, {"data_types"}));
        QVERIFY(!lstDataTypesBefore.contains("tUInt8"));

        QVERIFY(tessil::result::isOk(pTree->AddNewNode(NodeByPath(pFile, {"struct_types"}))));
        // The second path expects the struct that was just added to appear under the name
        // StructType.
        QVERIFY(tessil::result::isOk(pTree->AddNewNode(NodeByPath(pFile, {"struct_types", "StructType"}))));

        const DataDefinition& oModel = *oApplication.GetFileData(strPath);
        QVERIFY(oModel.getDataTypes().contains("tUInt8"));
        // The whole list is compared with the model's names, so the tree must match both the
        // entries and their order.
        QCOMPARE(ChildTexts(NodeByPath(pFile, {"data_types"})), Names(oModel.getDataTypes()));
    }

    // tDistance uses km, which refers to Metre with the prefix kilo. Copying the type into an
    // empty target must bring the unit, base unit and prefix along, and the tree must show each of
    // them under its category.
    void crossFileDropBringsUnitNodes()
    {
        auto pSource = std::make_shared<DataDefinition>();
        pSource->getBaseUnits().add(BaseUnit("Metre", "m", "length"));
        pSource->getUnitPrefixes().add(UnitPrefix("kilo", "k", 3));
        pSource->getUnits().add(Unit("km", "1", "1", "0", {Unit::RefUnit("Metre", 1, "kilo")}));
        pSource->getDataTypes().add(DataType("tDistance", 32, "a distance", {}, "km"));
        cTree oTree;
        cQuessaFileTreeItem* pSourceFile = oTree.Open("/tmp/source.description", pSource);
        auto pTarget = std::make_shared<DataDefinition>();
        cQuessaFileTreeItem* pTargetFile = oTree.Open("/tmp/target.description", pTarget);

        QVERIFY(tessil::result::isOk(oTree.oModel.CopyNode(NodeByPath(pSourceFile, {"data_types", "tDistance"}),
                                                            NodeByPath(pTargetFile, {"data_types"}))));

        QCOMPARE(Names(pTarget->getUnits()), QStringList({"km"}));
        QCOMPARE(ChildTexts(NodeByPath(pTargetFile, {"units", "baseunits"})), QStringList({"Metre"}));
        QCOMPARE(ChildTexts(NodeByPath(pTargetFile, {"units", "prefixes"})), QStringList({"kilo"}));
        QCOMPARE(ChildTexts(NodeByPath(pTargetFile, {"units", "units"})), QStringList({"km"}));
        // The reference node of a unit joins prefix and base unit with a hyphen: kilo and Metre
        // give "kilo-Metre".
        QCOMPARE(ChildTexts(NodeByPath(pTargetFile, {"units", "units", "km"})), QStringList({"kilo-Metre"}));
        QCOMPARE(ChildTexts(NodeByPath(pTargetFile, {"data_types"})), QStringList({"tDistance"}));
    }

    void failedCopyBringsNothingAlong()
    {
        // A stream struct takes its stream's meta type along first; its own
        // struct type then clashes with another one of the same name. The
        // copy fails as a whole: neither the model nor the tree keeps the
        // meta type.
        auto pSource = std::make_shared<DataDefinition>();
        pSource->getDataTypes().add(DataType("tUInt8", 8));
        pSource->getStreamMetaTypes().add(StreamMetaType("video", "1"));
        pSource->getStructTypes().add(StructType("frame", "1", {}, "", ddl::dd::Version::version_not_set,
                                                 {StructType::Element("a", "tUInt8")}));
        pSource->getStreams().add(Stream("camera", "video", "", {Stream::Struct("picture", "frame")}));
        auto pTarget = std::make_shared<DataDefinition>();
        pTarget->getDataTypes().add(DataType("tUInt8", 8));
        pTarget->getStructTypes().add(StructType("frame", "2"));
        // The recorder stream starts with no structs, so an empty child list below proves that
        // nothing from the failed copy landed there.
        pTarget->getStreams().add(Stream("recorder", "frame"));
        cTree oTree;
        cQuessaFileTreeItem* pSourceFile = oTree.Open("/tmp/source.description", pSource);
        cQuessaFileTreeItem* pTargetFile = oTree.Open("/tmp/target.description", pTarget);

        // The result is read as a bool. False means the whole copy was refused, and the checks
        // that follow require model and tree to be exactly as before.
        QVERIFY(!oTree.oModel.CopyNode(NodeByPath(pSourceFile, {"streams", "camera", "picture"}),
                                       NodeByPath(pTargetFile, {"streams", "recorder"})));
        QCOMPARE(Names(pTarget->getStreamMetaTypes()), QStringList());
        QCOMPARE(ChildTexts(NodeByPath(pTargetFile, {"stream_meta_types"})), QStringList());
        QCOMPARE(ChildTexts(NodeByPath(pTargetFile, {"streams", "recorder"})), QStringList());
        // Open cleared the flag, so it still being clear shows the failed copy did not mark the
        // file.
        QVERIFY(!pTargetFile->IsModified());
    }

    void usedPredefinedDataTypeIsNotRemoved()
    {
        // tUInt8 is predefined, with limits, a description and a unit of the
        // file's own; an element and two enums use it. tUInt16 is predefined
        // and unused; tCount is the file's own type, used by an element.
        const QString strPath = m_oDir.filePath("own_byte.description");
        cApplication oApplication;
        QStringList lstConsole;
        cQuessaFileTreeItem* pFile = OpenText(oApplication, strPath, s_strOwnByte, lstConsole);
        QVERIFY(pFile != nullptr);
        cQuessaTreeModel* pTree = oApplication.GetTreeModel();
        QVERIFY(!pFile->IsModified());
        const DataDefinition& oModel = *oApplication.GetFileData(strPath.toStdString());
        // Holding the entry's pointer lets the loop check identity. The same object must still be
        // in the model, not an entry rebuilt with predefined values.
        const std::shared_ptr<const DataType> pOwnByte = oModel.getDataTypes().get("tUInt8");
        cQuessaTreeItem* pNode = NodeByPath(pFile, {"data_types", "tUInt8"});
        const QStringList lstDataTypes = ChildTexts(NodeByPath(pFile, {"data_types"}));
        // Users are listed as the struct element first and then the enums, joined by ", ".
        // OpenText supplies the "error: " prefix.
        const QString strRefusal = "error: 'tUInt8' is still used by tDoors.count, tDoorState, tGear; "
                                   "it was not removed";

        // Refused whatever the modified state: it stays as it was.
        for (const bool bModified : {false, true}) {
            // The first pass starts clean and the second dirty. A refusal must neither set nor
            // clear the flag.
            pFile->SetModified(bModified);
            lstConsole.clear();
            QVERIFY(!tessil::result::isOk(pTree->RemoveNode(pNode)));
            QCOMPARE(lstConsole, QStringList({strRefusal}));
            QCOMPARE(pFile->IsModified(), bModified);
            QCOMPARE(oModel.getDataTypes().get("tUInt8"), pOwnByte);
            QCOMPARE(pOwnByte->getMin(), std::string("1"));
            QCOMPARE(pOwnByte->getMax(), std::string("200"));
            QCOMPARE(pOwnByte->getDescription(), std::string("gears and doors"));
            QCOMPARE(pOwnByte->getUnitName(), std::string("Metre"));
            // Comparing pointers shows the node itself was neither rebuilt nor replaced, not
            // merely that a node of that name exists.
            QCOMPARE(NodeByPath(pFile, {"data_types", "tUInt8"}), pNode);
            QCOMPARE(ChildTexts(NodeByPath(pFile, {"data_types"})), lstDataTypes);
        }

        // What is saved is the file's own type.
        const QString strSaved = m_oDir.filePath("own_byte_saved.description");
        // The model is written to a second path and read back, so the checks below see what was
        // actually stored, not the in-memory entry.
        QVERIFY(tessil::result::isOk(oApplication.SaveFileAs(strPath.toStdString(), strSaved.toStdString())));
        const DataDefinition oSaved = ddl::dd::DDFromXMLFactory::readFromFile(strSaved.toStdString(), false);
        const std::shared_ptr<const DataType> pSavedByte = oSaved.getDataTypes().get("tUInt8");
        QVERIFY(pSavedByte != nullptr);
        QCOMPARE(pSavedByte->getMin(), std::string("1"));
        QCOMPARE(pSavedByte->getMax(), std::string("200"));
        QCOMPARE(pSavedByte->getDescription(), std::string("gears and doors"));
        QCOMPARE(pSavedByte->getUnitName(), std::string("Metre"));

        // An unused predefined type and a used type of the file's own go.
        pFile->SetModified(false);
        // Cleared so that an empty list below proves both removals ran without any message.
        lstConsole.clear();
        QVERIFY(tessil::result::isOk(pTree->RemoveNode(NodeByPath(pFile, {"data_types", "tUInt16"}))));
        // tCount is still used by tDoors.open, yet it goes. Being used blocks removal here for the
        // predefined tUInt8 but not for the file's own type.
        QVERIFY(tessil::result::isOk(pTree->RemoveNode(NodeByPath(pFile, {"data_types", "tCount"}))));
        QCOMPARE(lstConsole, QStringList());
        QVERIFY(pFile->IsModified());
        QVERIFY(!oModel.getDataTypes().contains("tUInt16"));
        QVERIFY(!oModel.getDataTypes().contains("tCount"));
        // Only the refused tUInt8 remains in the category.
        QCOMPARE(ChildTexts(NodeByPath(pFile, {"data_types"})), QStringList({"tUInt8"}));
        // The element keeps the name of the removed type; removing a type does not rewrite its
        // users.
        QCOMPARE(oModel.getStructTypes().get("tDoors")->getElements().get("open")->getTypeName(),
                 std::string("tCount"));
    }

    void usedPredefinedUnitsAreNotRemoved()
    {
        // Metre, Second and kilo are predefined names with a description,
        // symbol and power of the file's own, and are used. Kelvin and centi
        // are predefined and unused; Furlong and kilometre_per_hour are the
        // file's own and used.
        const QString strPath = m_oDir.filePath("own_units.description");
        cApplication oApplication;
        QStringList lstConsole;
        cQuessaFileTreeItem* pFile = OpenText(oApplication, strPath, s_strOwnUnits, lstConsole);
        QVERIFY(pFile != nullptr);
        cQuessaTreeModel* pTree = oApplication.GetTreeModel();
        QVERIFY(!pFile->IsModified());
        const DataDefinition& oModel = *oApplication.GetFileData(strPath.toStdString());
        // What the file holds of each: description and symbol, or symbol and power.
        const auto fnHeld = [&oModel](const QStringList& lstPath) {
            const std::string strName = lstPath.last().toStdString();
            // The second path part picks the category. baseunits gives "description|symbol";
            // anything else is read as a prefix and gives "symbol|power", so kilo yields "K|3". A
            // missing entry gives an empty string, which never equals a case's held text.
            if (lstPath[1] == "baseunits") {
                const auto pBaseUnit = oModel.getBaseUnits().get(strName);
                return pBaseUnit ? QString::fromStdString(pBaseUnit->getDescription() + "|" + pBaseUnit->getSymbol())
                                 : QString();
            }
            const auto pPrefix = oModel.getUnitPrefixes().get(strName);
            return pPrefix ? QString::fromStdString(pPrefix->getSymbol() + "|" + std::to_string(pPrefix->getPower()))
                           : QString();
        };
        struct Case {
            QStringList path;
            QString held;
            QString users;
        };
        // Users appear in the order the refusal names them. For Metre the struct element
        // tPosition.x comes before the unit kilometre_per_hour.
        const Case aCases[] = {
            {{"units", "baseunits", "Metre"}, "length|m", "tPosition.x, kilometre_per_hour"},
            {{"units", "baseunits", "Second"}, "time|sec", "kilometre_per_hour"},
            {{"units", "prefixes", "kilo"}, "K|3", "kilometre_per_hour"},
        };
        for (const Case& oCase : aCases) {
            cQuessaTreeItem* pNode = NodeByPath(pFile, oCase.path);
            QVERIFY(pNode != nullptr);
            // The category is kept so its children can be compared after each refusal, showing no
            // sibling was added or dropped.
            cQuessaTreeItem* pCategory = pNode->GetParentItem();
            const QStringList lstSiblings = ChildTexts(pCategory);
            QCOMPARE(fnHeld(oCase.path), oCase.held);
            // Refused whatever the modified state: it stays as it was.
            for (const bool bModified : {false, true}) {
                pFile->SetModified(bModified);
                lstConsole.clear();
                QVERIFY(!tessil::result::isOk(pTree->RemoveNode(pNode)));
                QCOMPARE(lstConsole, QStringList({"error: '" + oCase.path.last() + "' is still used by " +
                                                  oCase.users + "; it was not removed"}));
                QCOMPARE(pFile->IsModified(), bModified);
                QCOMPARE(fnHeld(oCase.path), oCase.held);
                QCOMPARE(NodeByPath(pFile, oCase.path), pNode);
                QCOMPARE(ChildTexts(pCategory), lstSiblings);
                for (const char* strRow : {"Description", "Symbol", "Power"}) {
                    const cQuessaAttribute* pRow = pNode->GetAttributeModel()->GetRootAttribute()->FindChild(strRow);
                    // A row the node's attribute table lacks, such as Power for a base unit, is
                    // skipped. A row it shows must hold one of the file's own values, for example
                    // "K" or "3" for kilo, not a predefined default.
                    QVERIFY(pRow == nullptr || oCase.held.split('|').contains(pRow->GetValue(0).toString()));
                }
            }
        }

        // What is saved is the file's own.
        const QString strSaved = m_oDir.filePath("own_units_saved.description");
        QVERIFY(tessil::result::isOk(oApplication.SaveFileAs(strPath.toStdString(), strSaved.toStdString())));
        const DataDefinition oSaved = ddl::dd::DDFromXMLFactory::readFromFile(strSaved.toStdString(), false);
        QCOMPARE(oSaved.getBaseUnits().get("Metre")->getDescription(), std::string("length"));
        QCOMPARE(oSaved.getBaseUnits().get("Second")->getSymbol(), std::string("sec"));
        // The prefix keeps the symbol "K" written in the file.
        QCOMPARE(oSaved.getUnitPrefixes().get("kilo")->getSymbol(), std::string("K"));

        // Unused predefined entries and used entries of the file's own go.
        pFile->SetModified(false);
        lstConsole.clear();
        // Kelvin and centi are unused predefined entries. Furlong and kilometre_per_hour are the
        // file's own and still used, by tDistance and tSpeed. All four must go, and each node must
        // vanish right after its removal.
        for (const QStringList& lstPath :
             {QStringList{"units", "baseunits", "Kelvin"}, QStringList{"units", "prefixes", "centi"},
              QStringList{"units", "baseunits", "Furlong"}, QStringList{"units", "units", "kilometre_per_hour"}}) {
            QVERIFY2(tessil::result::isOk(pTree->RemoveNode(NodeByPath(pFile, lstPath))),
                     qPrintable(lstPath.join("/")));
            QCOMPARE(NodeByPath(pFile, lstPath), static_cast<cQuessaTreeItem*>(nullptr));
        }
        QCOMPARE(lstConsole, QStringList());
        QVERIFY(pFile->IsModified());
        // Only the refused, used predefined entries remain, in model order.
        QCOMPARE(Names(oModel.getBaseUnits()), QStringList({"Metre", "Second"}));
        QCOMPARE(Names(oModel.getUnitPrefixes()), QStringList({"kilo"}));
        QVERIFY(!oModel.getUnits().contains("kilometre_per_hour"));
        // tDistance keeps naming Furlong after the base unit is gone.
        QCOMPARE(oModel.getDataTypes().get("tDistance")->getUnitName(), std::string("Furlong"));
    }

    void openingAnOpenFileAgainAddsNothing()
    {
        const QString strPath = m_oDir.filePath("merged.description");
        // Both placeholders are filled with empty strings, giving a file with only tUInt8 and the
        // struct first.
        QVERIFY(Write(strPath, QString(s_strDescription).arg(QString(), QString())));
        cApplication oApplication;
        QVERIFY(tessil::result::isOk(oApplication.LoadFile(strPath.toStdString())));
        cQuessaFileTreeItem* pFile = oApplication.GetTreeModel()->GetFileItemByPath(strPath.toStdString());
        QVERIFY(pFile != nullptr);
        QVERIFY(!pFile->IsModified());

        // The file on disk gains tWord and a struct second while the open document stays as it was
        // loaded.
        QVERIFY(Write(strPath, QString(s_strDescription)
                                   .arg(R"(<datatype name="tWord" size="16" />)",
                                        R"(<struct name="second" version="1">
            <element name="w" type="tWord" arraysize="1">
                <serialized bytepos="0" byteorder="LE" />
                <deserialized alignment="1" />
            </element>
        </struct>)")));
        // The file is open: it is not read into its document again.
        QVERIFY(tessil::result::isOk(oApplication.LoadFile(strPath.toStdString())));
        QCOMPARE(ChildTexts(NodeByPath(pFile, {"struct_types"})), QStringList({"first"}));
        QVERIFY(!ChildTexts(NodeByPath(pFile, {"data_types"})).contains("tWord"));
        QVERIFY(!pFile->GetDataDefinition().getStructTypes().contains("second"));
        QVERIFY(!pFile->IsModified());
        // A single root row shows the second load did not add another node for the same path.
        QCOMPARE(oApplication.GetTreeModel()->rowCount(), 1);
    }
};

// QTEST_MAIN runs every private slot in declaration order. The moc include is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TreeFollowsModelTest)
#include "tree_follows_model_test.moc"
