// Restructuring a description: removing, adding, copying and moving entries.
// Each operation changes the file's model first and then creates or deletes
// only the nodes concerned; the tree is never rebuilt, so large files stay
// responsive.

#include "quessa_file_treeitem.h"

#include "quessa_datatype_treeitem.h"
#include "quessa_enum_treeitem.h"
#include "quessa_read_back.h"
#include "quessa_stream_treeitem.h"
#include "quessa_streammetatype_treeitem.h"
#include "quessa_struct_treeitem.h"
#include "quessa_structel_treeitem.h"
#include "quessa_tree_model.h"
#include "quessa_unit_treeitem.h"

#include <ddl/dd/dd_error.h>
#include <ddl/dd/predefined_data_types.h>
#include <ddl/dd/predefined_units.h>
#include <tessil/strings/strings.h>

#include <type_traits>
#include <vector>

namespace lorrat {
namespace oo {
namespace {
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_ARG)
TESSIL_RESULT_DECLARE_ERROR(ERR_NOT_IMPL)
TESSIL_RESULT_DECLARE_ERROR(ERR_FAILED)
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_TYPE)
} // namespace
} // namespace oo
} // namespace lorrat

using lorrat::oo::ERR_FAILED;
using lorrat::oo::ERR_INVALID_ARG;
using lorrat::oo::ERR_INVALID_TYPE;
using lorrat::oo::ERR_NOT_IMPL;

namespace {

using Item = cQuessaTreeItem;
using namespace ddl::dd::datamodel;

const char* const s_strCreatedWith = "Created with Quessa";

std::string NameOf(const cQuessaTreeItem* pItem)
{
    return pItem != nullptr ? pItem->GetName() : std::string();
}

QString Text(const std::string& strText)
{
    return QString::fromStdString(strText);
}

cQuessaFileTreeItem* FileOf(const cQuessaTreeItem* pItem)
{
    return pItem != nullptr ? qobject_cast<cQuessaFileTreeItem*>(pItem->GetFileItem()) : nullptr;
}

/// The kinds that RemoveNode takes: every entry node. Categories and the
/// file node itself are not entries.
bool IsEntryKind(int nType)
{
    switch (nType) {
    case Item::ItemBaseUnit:
    case Item::ItemPrefix:
    case Item::ItemUnit:
    case Item::ItemRefUnit:
    case Item::ItemDataType:
    case Item::ItemStructType:
    case Item::ItemStructElement:
    case Item::ItemStream:
    case Item::ItemStreamStruct:
    case Item::ItemEnumType:
    case Item::ItemEnumValue:
    case Item::ItemStreamMetaType:
    case Item::ItemStreamMetaTypeProperty:
        return true;
    default:
        return false;
    }
}

/// Removes the entry of a node of that kind and name from the model; the
/// owner of an inner entry is named by the node's parent. An owner that the
/// model does not hold removes nothing; a missing entry throws the
/// container's error.
void RemoveEntry(ddl::dd::DataDefinition& oDefinition, int nType, const std::string& strName,
                 const std::string& strOwner)
{
    switch (nType) {
    case Item::ItemBaseUnit:
        oDefinition.getBaseUnits().remove(strName);
        break;
    case Item::ItemPrefix:
        oDefinition.getUnitPrefixes().remove(strName);
        break;
    case Item::ItemUnit:
        oDefinition.getUnits().remove(strName);
        break;
    case Item::ItemRefUnit:
        if (auto pUnit = oDefinition.getUnits().access(strOwner)) {
            for (const Unit::RefUnit& oRefUnit : pUnit->getRefUnits()) {
                if (cQuessaRefUnitTreeItem::GetRefUnitText(oRefUnit).toStdString() == strName) {
                    const Unit::RefUnit oFound = oRefUnit;
                    pUnit->removeRefUnit(oFound);
                    break;
                }
            }
        }
        break;
    case Item::ItemDataType:
        oDefinition.getDataTypes().remove(strName);
        break;
    case Item::ItemStructType:
        oDefinition.getStructTypes().remove(strName);
        break;
    case Item::ItemStructElement:
        if (auto pStructType = oDefinition.getStructTypes().access(strOwner)) {
            pStructType->getElements().remove(strName);
        }
        break;
    case Item::ItemStream:
        oDefinition.getStreams().remove(strName);
        break;
    case Item::ItemStreamStruct:
        if (auto pStream = oDefinition.getStreams().access(strOwner)) {
            pStream->getStructs().remove(strName);
        }
        break;
    case Item::ItemEnumType:
        oDefinition.getEnumTypes().remove(strName);
        break;
    case Item::ItemEnumValue:
        if (auto pEnumType = oDefinition.getEnumTypes().access(strOwner)) {
            pEnumType->getElements().remove(strName);
        }
        break;
    case Item::ItemStreamMetaType:
        oDefinition.getStreamMetaTypes().remove(strName);
        break;
    case Item::ItemStreamMetaTypeProperty:
        if (auto pStreamMetaType = oDefinition.getStreamMetaTypes().access(strOwner)) {
            pStreamMetaType->getProperties().remove(strName);
        }
        break;
    default:
        break;
    }
}

/// Whether the model holds an entry of a category kind under that name.
bool HoldsEntry(const ddl::dd::DataDefinition& oDefinition, int nType, const std::string& strName)
{
    switch (nType) {
    case Item::ItemBaseUnit:
        return oDefinition.getBaseUnits().contains(strName);
    case Item::ItemPrefix:
        return oDefinition.getUnitPrefixes().contains(strName);
    case Item::ItemUnit:
        return oDefinition.getUnits().contains(strName);
    case Item::ItemDataType:
        return oDefinition.getDataTypes().contains(strName);
    case Item::ItemStructType:
        return oDefinition.getStructTypes().contains(strName);
    case Item::ItemStream:
        return oDefinition.getStreams().contains(strName);
    case Item::ItemEnumType:
        return oDefinition.getEnumTypes().contains(strName);
    case Item::ItemStreamMetaType:
        return oDefinition.getStreamMetaTypes().contains(strName);
    default:
        return false;
    }
}

/// Whether the name is that of a predefined entry of a node of that kind,
/// one that the check adds to the file when it is used but missing.
bool IsPredefined(int nType, const std::string& strName)
{
    switch (nType) {
    case Item::ItemDataType:
        return ddl::PredefinedDataTypes::getInstance().getPredefinedType(strName) != nullptr;
    case Item::ItemBaseUnit:
        return ddl::PredefinedUnits::getInstance().getPredefinedBaseUnit(strName) != nullptr;
    case Item::ItemPrefix:
        return ddl::PredefinedUnits::getInstance().getPredefinedUnitPrefix(strName) != nullptr;
    default:
        return false;
    }
}

/// What uses a data type, base unit or unit prefix of that name: struct
/// elements as "struct.element", and enum types, data types and units by
/// their names; joined with ", ".
std::string UsersOf(const ddl::dd::DataDefinition& oDefinition, int nType, const std::string& strName)
{
    std::vector<std::string> vecUsers;
    const bool bUnit = nType == Item::ItemBaseUnit;
    if (nType == Item::ItemDataType || bUnit) {
        for (const auto& oStruct : oDefinition.getStructTypes()) {
            for (const auto& pElement : oStruct.second->getElements()) {
                if ((bUnit ? pElement->getUnitName() : pElement->getTypeName()) == strName) {
                    vecUsers.push_back(oStruct.first + "." + pElement->getName());
                }
            }
        }
    }
    if (nType == Item::ItemDataType) {
        for (const auto& oEnum : oDefinition.getEnumTypes()) {
            if (oEnum.second->getDataTypeName() == strName) {
                vecUsers.push_back(oEnum.first);
            }
        }
    }
    if (bUnit) {
        for (const auto& oDataType : oDefinition.getDataTypes()) {
            if (oDataType.second->getUnitName() == strName) {
                vecUsers.push_back(oDataType.first);
            }
        }
    }
    if (bUnit || nType == Item::ItemPrefix) {
        for (const auto& oUnit : oDefinition.getUnits()) {
            for (const Unit::RefUnit& oRefUnit : oUnit.second->getRefUnits()) {
                if ((bUnit ? oRefUnit.getUnitName() : oRefUnit.getPrefixName()) == strName) {
                    vecUsers.push_back(oUnit.first);
                    break;
                }
            }
        }
    }
    std::string strUsers;
    for (const std::string& strUser : vecUsers) {
        strUsers += (strUsers.empty() ? "" : ", ") + strUser;
    }
    return strUsers;
}

/// Copies a whole entry (with what it depends on) through a scratch
/// definition, so that the copy can take its new name before it meets the
/// target's name space. False when the source holds no entry of that name.
template <typename Entry, typename Getter>
bool CopyWholeEntry(const ddl::dd::DataDefinition& oSource, ddl::dd::DataDefinition& oTarget, Getter fnContainer,
                    const std::string& strName, const std::string& strNewName)
{
    const std::shared_ptr<const Entry> pEntry = fnContainer(oSource).get(strName);
    if (!pEntry) {
        return false;
    }
    ddl::dd::DataDefinition oScratch;
    oScratch.add(*pEntry, oSource);
    if (strNewName != strName) {
        fnContainer(oScratch).access(strName)->setName(strNewName);
    }
    oTarget.add(oScratch);
    return true;
}


/// Where a copy goes in a list of that length: the node's position, or the
/// end for -1 (a drop on the owner itself).
size_t IndexFor(size_t nLength, int nPosition)
{
    return nPosition < 0 || static_cast<size_t>(nPosition) > nLength ? nLength : static_cast<size_t>(nPosition);
}

/// Where a copy goes: the file that runs it and the definition that takes
/// it. That is the file's own definition when the copy is made for real and
/// shown in the tree, or a scratch copy of it for a trial that creates no
/// node.
struct CopyTarget {
    cQuessaFileTreeItem& oFile;
    ddl::dd::DataDefinition& oDefinition;
    bool bShow;
};

/// A struct type dropped on an element of another struct type becomes a new
/// element of that type, right after the element, aligned as the type.
void CopyStructAsElement(const CopyTarget& oTarget, const ddl::dd::DataDefinition& oSource,
                         const std::string& strStructName, cQuessaTreeItem* pStructNode,
                         const std::string& strNewName, int nPosition)
{
    ddl::dd::DataDefinition& oDefinition = oTarget.oDefinition;
    const std::shared_ptr<StructType> pTargetStruct = oDefinition.getStructTypes().access(pStructNode->GetName());
    if (!pTargetStruct) {
        return;
    }
    ddl::dd::DataDefinition::addTypeByName(strStructName, oSource, oDefinition);
    // The element aligns as its type does here; the element's default (255)
    // is no valid alignment and the check would report it.
    const StructType::Element oElement(
        strNewName, strStructName,
        StructType::DeserializedInfo(cQuessaFileTreeItem::GetTypeAlignment(oDefinition, strStructName)));
    oTarget.oFile.InsertElement(pTargetStruct, oElement, IndexFor(pTargetStruct->getElements().getSize(), nPosition));
    if (oTarget.bShow) {
        new cQuessaStructElTreeItem(pTargetStruct, &oDefinition, strNewName, oTarget.oFile.GetTreeModel(),
                                    pStructNode, nPosition);
    }
}

/// A struct element copied into a struct type, with its type.
void CopyElement(const CopyTarget& oTarget, const ddl::dd::DataDefinition& oSource, const std::string& strOwner,
                 const std::string& strName, cQuessaTreeItem* pStructNode, const std::string& strNewName,
                 int nPosition)
{
    ddl::dd::DataDefinition& oDefinition = oTarget.oDefinition;
    const auto pSourceStruct = oSource.getStructTypes().get(strOwner);
    const auto pElement = pSourceStruct ? pSourceStruct->getElements().get(strName) : nullptr;
    const std::shared_ptr<StructType> pTargetStruct = oDefinition.getStructTypes().access(pStructNode->GetName());
    if (!pElement || !pTargetStruct) {
        return;
    }
    StructType::Element oCopy(*pElement);
    oCopy.setName(strNewName);
    ddl::dd::DataDefinition::addTypeByName(oCopy.getTypeName(), oSource, oDefinition);
    oTarget.oFile.InsertElement(pTargetStruct, oCopy, IndexFor(pTargetStruct->getElements().getSize(), nPosition));
    if (oTarget.bShow) {
        new cQuessaStructElTreeItem(pTargetStruct, &oDefinition, strNewName, oTarget.oFile.GetTreeModel(),
                                    pStructNode, nPosition);
    }
}

/// A struct of a stream copied into a stream, with the source stream's type
/// and the struct's own type.
void CopyStreamStruct(const CopyTarget& oTarget, const ddl::dd::DataDefinition& oSource,
                      const std::string& strOwner, const std::string& strName, cQuessaTreeItem* pStreamNode,
                      const std::string& strNewName, int nPosition)
{
    const auto pSourceStream = oSource.getStreams().get(strOwner);
    const auto pStruct = pSourceStream ? pSourceStream->getStructs().get(strName) : nullptr;
    if (!pStruct) {
        return;
    }
    ddl::dd::DataDefinition& oDefinition = oTarget.oDefinition;
    ddl::dd::DataDefinition oScratch;
    const std::string& strStreamType = pSourceStream->getStreamTypeName();
    if (const auto pStreamMetaType = oSource.getStreamMetaTypes().get(strStreamType)) {
        oDefinition.add(*pStreamMetaType, oSource);
    } else {
        ddl::dd::DataDefinition::addTypeByName(strStreamType, oSource, oScratch);
    }
    // Without its type the copied struct would name nothing in another file.
    ddl::dd::DataDefinition::addTypeByName(pStruct->getTypeName(), oSource, oScratch);
    Stream::Struct oCopy(*pStruct);
    oCopy.setName(strNewName);
    const std::shared_ptr<Stream> pTargetStream = oDefinition.getStreams().access(pStreamNode->GetName());
    if (!pTargetStream) {
        return;
    }
    oDefinition.add(oScratch);
    // The struct goes where its node goes, so the tree shows the file's order.
    Stream::Structs& oStructs = pTargetStream->getStructs();
    oStructs.insert(IndexFor(oStructs.getSize(), nPosition), oCopy);
    if (oTarget.bShow) {
        new cQuessaStreamStructTreeItem(oStructs.access(strNewName), oTarget.oFile.GetTreeModel(), pStreamNode,
                                        nPosition);
    }
}

/// A value of an enum type or a property of a stream meta type copied into
/// the map of the target's owner.
template <typename Node, typename Owner, typename Getter>
void CopyPair(const std::shared_ptr<const Owner>& pSourceOwner, const std::shared_ptr<Owner>& pTargetOwner,
              Getter fnPairs, const std::string& strName, const CopyTarget& oTarget, cQuessaTreeItem* pOwnerNode,
              const std::string& strNewName, int nPosition)
{
    const auto pPair = pSourceOwner ? fnPairs(*pSourceOwner).get(strName) : nullptr;
    if (!pPair || !pTargetOwner) {
        return;
    }
    KeyValuePair oCopy(*pPair);
    oCopy.setName(strNewName);
    fnPairs(*pTargetOwner).add(oCopy);
    if (oTarget.bShow) {
        new Node(fnPairs(*pTargetOwner).access(strNewName), oTarget.oFile.GetTreeModel(), pOwnerNode, nPosition);
    }
}

/// Copies the source node's entry into the effective target (a category or
/// an entry that owns the copied kind) and creates the copy's node.
void CopyEntry(const CopyTarget& oTarget, const ddl::dd::DataDefinition& oSource, const cQuessaTreeItem* pSource,
               cQuessaTreeItem* pTarget, const std::string& strNewName, int nPosition)
{
    ddl::dd::DataDefinition& oDefinition = oTarget.oDefinition;
    const std::string strName = pSource->GetName();
    const std::string strOwner = NameOf(pSource->GetParentItem());
    const std::string strTargetOwner = pTarget->GetName();
    // A whole entry's node is made like any other entry node of its category.
    auto fnCopy = [&](auto fnContainer, auto* pEntry) {
        using Entry = std::remove_cv_t<std::remove_pointer_t<decltype(pEntry)>>;
        if (CopyWholeEntry<Entry>(oSource, oDefinition, fnContainer, strName, strNewName) && oTarget.bShow) {
            oTarget.oFile.NewEntryNode(pTarget, strNewName, nPosition);
        }
    };
    switch (pTarget->GetType()) {
    case Item::ItemBaseUnits:
        fnCopy([](auto& d) -> auto& { return d.getBaseUnits(); }, static_cast<BaseUnit*>(nullptr));
        break;
    case Item::ItemPrefixes:
        fnCopy([](auto& d) -> auto& { return d.getUnitPrefixes(); }, static_cast<UnitPrefix*>(nullptr));
        break;
    case Item::ItemDataTypes:
        fnCopy([](auto& d) -> auto& { return d.getDataTypes(); }, static_cast<DataType*>(nullptr));
        break;
    case Item::ItemStructTypes:
        fnCopy([](auto& d) -> auto& { return d.getStructTypes(); }, static_cast<StructType*>(nullptr));
        break;
    case Item::ItemStreams:
        fnCopy([](auto& d) -> auto& { return d.getStreams(); }, static_cast<Stream*>(nullptr));
        break;
    case Item::ItemEnumTypes:
        fnCopy([](auto& d) -> auto& { return d.getEnumTypes(); }, static_cast<EnumType*>(nullptr));
        break;
    case Item::ItemStreamMetaTypes:
        fnCopy([](auto& d) -> auto& { return d.getStreamMetaTypes(); }, static_cast<StreamMetaType*>(nullptr));
        break;
    case Item::ItemStructType:
        CopyElement(oTarget, oSource, strOwner, strName, pTarget, strNewName, nPosition);
        break;
    case Item::ItemStream:
        CopyStreamStruct(oTarget, oSource, strOwner, strName, pTarget, strNewName, nPosition);
        break;
    case Item::ItemEnumType:
        CopyPair<cQuessaEnumValueTreeItem>(oSource.getEnumTypes().get(strOwner),
                                           oDefinition.getEnumTypes().access(strTargetOwner),
                                           [](auto& o) -> auto& { return o.getElements(); }, strName,
                                           oTarget, pTarget, strNewName, nPosition);
        break;
    case Item::ItemStreamMetaType:
        CopyPair<cQuessaStreamMetaTypePropertyTreeItem>(
            oSource.getStreamMetaTypes().get(strOwner), oDefinition.getStreamMetaTypes().access(strTargetOwner),
            [](auto& o) -> auto& { return o.getProperties(); }, strName, oTarget, pTarget, strNewName,
            nPosition);
        break;
    default:
        break;
    }
}

} // namespace

std::string cQuessaFileTreeItem::StreamMetaTypeRefusal(int nTargetType) const
{
    if (nTargetType != ItemStreamMetaTypes && nTargetType != ItemStreamMetaType) {
        return std::string();
    }
    try {
        CheckVersionHolds(m_oDataDefinition.getVersion(), ddl::dd::VersionedContent::stream_meta_types);
    } catch (const ddl::dd::Error& oError) {
        return oError.what();
    }
    return std::string();
}

// ---------------------------------------------------------------------------
// Removing

tessil::result::Result cQuessaFileTreeItem::RemoveNode(cQuessaTreeItem* pItem)
{
    // Only entries of this file: removing a category or a file node would
    // leave the tree without its frame (or delete this very node).
    if (pItem == nullptr || FileOf(pItem) != this || !IsEntryKind(pItem->GetType())) {
        return ERR_INVALID_ARG;
    }
    const std::string strName = pItem->GetName();
    // The check would put a predefined data type, base unit or prefix that is
    // still used back at once, as the predefined entry in place of the
    // file's own (its limits, description, symbol, power): so it is not
    // removed at all, and the file stays as it was.
    if (IsPredefined(pItem->GetType(), strName)) {
        const std::string strUsers = UsersOf(m_oDataDefinition, pItem->GetType(), strName);
        if (!strUsers.empty()) {
            const std::string strMessage = tessil::strings::format("'%s' is still used by %s; it was not removed",
                                                                   strName.c_str(), strUsers.c_str());
            emit SetMessageToConsole(strMessage, true);
            return tessil::result::Result(ERR_FAILED, strMessage.c_str(), __LINE__, __FILE__,
                                          "cQuessaFileTreeItem::RemoveNode");
        }
    }
    tessil::result::Result oResult = tessil::result::SUCCESS;
    try {
        RemoveEntry(m_oDataDefinition, pItem->GetType(), strName, NameOf(pItem->GetParentItem()));
    } catch (const ddl::dd::Error& oError) {
        oResult = tessil::result::Result(ERR_INVALID_TYPE, oError.what(), __LINE__, __FILE__,
                                         "cQuessaFileTreeItem::RemoveNode");
    }
    if (!oResult) {
        emit SetMessageToConsole(
            tessil::strings::format("Remove %s failed: %s", strName.c_str(), oResult.getDescription()), true);
        return oResult;
    }
    cQuessaTreeItem* pCategory = pItem->GetParentItem();
    const int nRow = pItem->Row();
    // Should the check put a predefined entry back all the same, for a use
    // that the test above does not look for, its node is made anew for it
    // at the same place, and the console says why it stays.
    const bool bBack = HoldsEntry(m_oDataDefinition, pItem->GetType(), strName);
    const int nType = pItem->GetType();
    if (auto* pTreeModel = qobject_cast<cQuessaTreeModel*>(GetTreeModel())) {
        pTreeModel->RemoveItem(pItem);
    }
    if (bBack) {
        NewEntryNode(pCategory, strName, nRow);
        emit SetMessageToConsole(strName + " is used by " + UsersOf(m_oDataDefinition, nType, strName), true);
    }
    SetModified(true);
    return oResult;
}

// ---------------------------------------------------------------------------
// Adding

tessil::result::Result cQuessaFileTreeItem::AddNewNodeWithRef(cQuessaTreeItem* pParent)
{
    if (pParent == nullptr || FileOf(pParent) != this) {
        return ERR_INVALID_ARG;
    }
    std::string strKind;
    std::string strName = "New";
    QAbstractItemModel* pTreeModel = GetTreeModel();
    const std::string strParent = pParent->GetName();
    auto fnReport = [this](const char* strMessage) { emit SetMessageToConsole(strMessage, true); };
    const std::string strRefusal = StreamMetaTypeRefusal(pParent->GetType());
    if (!strRefusal.empty()) {
        const std::string strMessage = "Can not add " +
                                       std::string(pParent->GetType() == ItemStreamMetaTypes
                                                       ? "a stream meta type"
                                                       : "a property of a stream meta type") +
                                       ": " + strRefusal;
        emit SetMessageToConsole(strMessage, true);
        return tessil::result::Result(ERR_FAILED, strMessage.c_str(), __LINE__, __FILE__, __PRETTY_FUNCTION__);
    }
    try {
        switch (pParent->GetType()) {
        case ItemBaseUnits:
            strKind = "BaseUnit";
            strName = MakeUniqueName(pParent->ChildNames(), strKind);
            m_oDataDefinition.getBaseUnits().add(BaseUnit(strName, std::string(), s_strCreatedWith));
            new cQuessaBaseunitTreeItem(GetBaseUnit(Text(strName)), pTreeModel, pParent, -1);
            break;
        case ItemPrefixes:
            strKind = "UnitPrefix";
            strName = MakeUniqueName(pParent->ChildNames(), strKind);
            // A prefix without a symbol would not open again; its name is
            // one that no other prefix has.
            m_oDataDefinition.getUnitPrefixes().add(UnitPrefix(strName, strName, 1));
            new cQuessaPrefixTreeItem(GetPrefix(Text(strName)), pTreeModel, pParent, -1);
            break;
        case ItemUnits:
            strKind = "Unit";
            strName = MakeUniqueName(pParent->ChildNames(), strKind);
            // A numerator of zero and an offset of one are what a new unit
            // has always started with.
            m_oDataDefinition.getUnits().add(Unit(strName, "0", "1", "1"));
            new cQuessaUnitTreeItem(GetUnit(Text(strName)), pTreeModel, pParent, -1);
            break;
        case ItemUnit: {
            strKind = "RefUnit";
            Unit::RefUnit oRefUnit;
            const std::shared_ptr<Unit> pUnit = GetUnit(Text(strParent));
            if (pUnit && FindUnusedRefUnit(strParent, oRefUnit)) {
                strName = cQuessaRefUnitTreeItem::GetRefUnitText(oRefUnit).toStdString();
                pUnit->addRefUnit(oRefUnit);
                new cQuessaRefUnitTreeItem(pUnit, oRefUnit, pTreeModel, pParent, -1);
            }
            break;
        }
        case ItemDataTypes:
            strKind = "DataType";
            strName = MakeUniqueName(GetTypeNames(std::string()), strKind);
            m_oDataDefinition.getDataTypes().add(DataType(strName, 8, s_strCreatedWith));
            new cQuessaDatatypeTreeItem(GetDataType(Text(strName)), pTreeModel, pParent, -1);
            break;
        case ItemStructTypes:
            strKind = "StructType";
            strName = MakeUniqueName(GetTypeNames(std::string()) + GetStreamMetaTypeNames(), strKind);
            m_oDataDefinition.getStructTypes().add(
                StructType(strName, "1", {}, std::string(), ddl::dd::Version::version_zero));
            new cQuessaStructTreeItem(GetStructType(Text(strName)), &m_oDataDefinition, pTreeModel, pParent, -1);
            break;
        case ItemStructType: {
            strKind = "StructType Element";
            strName = MakeUniqueName(pParent->ChildNames(), "element");
            const std::shared_ptr<StructType> pStructType = GetStructType(Text(strParent));
            if (pStructType) {
                pStructType->getElements().add(
                    StructType::Element(strName, "tUInt8", StructType::DeserializedInfo(1)));
                new cQuessaStructElTreeItem(pStructType, &m_oDataDefinition, strName, pTreeModel, pParent, -1);
            }
            break;
        }
        case ItemStreams: {
            strKind = "Stream";
            strName = MakeUniqueName(pParent->ChildNames(), strKind);
            const auto& oStreamMetaTypes = m_oDataDefinition.getStreamMetaTypes();
            const auto& oStructTypes = m_oDataDefinition.getStructTypes();
            if (oStreamMetaTypes.getSize() == 0 && oStructTypes.getSize() == 0) {
                fnReport("Streams can't be created if the description contains no structure and no stream meta "
                         "type.");
                break;
            }
            const std::string strType = oStreamMetaTypes.getSize() != 0 ? oStreamMetaTypes.begin()->first
                                                                        : oStructTypes.begin()->first;
            m_oDataDefinition.getStreams().add(Stream(strName, strType, "Generated by Quessa"));
            new cQuessaStreamTreeItem(m_oDataDefinition.getStreams().access(strName), pTreeModel, pParent, -1);
            break;
        }
        case ItemStream: {
            strKind = "StreamStruct";
            const auto& oStructTypes = m_oDataDefinition.getStructTypes();
            if (oStructTypes.getSize() == 0) {
                fnReport("Streams intern structures should be first defined as complex_datatypes.");
                break;
            }
            // Unique among the stream's structs, so a second one is a new
            // entry too rather than a clash with the first "New".
            strName = MakeUniqueName(pParent->ChildNames(), "New");
            const std::shared_ptr<Stream> pStream = m_oDataDefinition.getStreams().access(strParent);
            if (pStream) {
                pStream->getStructs().add(
                    Stream::Struct(strName, oStructTypes.begin()->first, ddl::dd::OptionalSize(0)));
                new cQuessaStreamStructTreeItem(pStream->getStructs().access(strName), pTreeModel, pParent, -1);
            }
            break;
        }
        case ItemEnumTypes:
            strKind = "EnumType";
            strName = MakeUniqueName(GetTypeNames(std::string()), strKind);
            m_oDataDefinition.getEnumTypes().add(EnumType(strName, "tUInt8", {KeyValuePair("element", "1")}));
            new cQuessaEnumTreeItem(GetEnumType(Text(strName)), pTreeModel, pParent, -1);
            break;
        case ItemEnumType: {
            strKind = "EnumType Element";
            strName = MakeUniqueName(pParent->ChildNames(), "element");
            if (const std::shared_ptr<EnumType> pEnumType = GetEnumType(Text(strParent))) {
                pEnumType->getElements().add(KeyValuePair(strName, "1"));
                new cQuessaEnumValueTreeItem(pEnumType->getElements().access(strName), pTreeModel, pParent, -1);
            }
            break;
        }
        case ItemStreamMetaTypes:
            strKind = "StreamMetaType";
            strName = MakeUniqueName(GetStructTypeNames() + GetStreamMetaTypeNames(), strKind);
            m_oDataDefinition.getStreamMetaTypes().add(StreamMetaType(strName, "1"));
            new cQuessaStreamMetaTypeTreeItem(GetStreamMetaType(Text(strName)), pTreeModel, pParent, -1);
            break;
        case ItemStreamMetaType: {
            strKind = "StreamMetaType Property";
            strName = MakeUniqueName(pParent->ChildNames(), "property");
            if (const std::shared_ptr<StreamMetaType> pStreamMetaType = GetStreamMetaType(Text(strParent))) {
                pStreamMetaType->getProperties().add(KeyValuePair(strName, "cString"));
                new cQuessaStreamMetaTypePropertyTreeItem(pStreamMetaType->getProperties().access(strName),
                                                          pTreeModel, pParent, -1);
            }
            break;
        }
        default:
            break;
        }
    } catch (const ddl::dd::Error& oError) {
        emit SetMessageToConsole(strKind + " with name '" + strName + "' could not be created", true);
        return tessil::result::Result(ERR_FAILED, oError.what(), __LINE__, __FILE__, __PRETTY_FUNCTION__);
    }
    SetModified(true);
    return tessil::result::SUCCESS;
}

// ---------------------------------------------------------------------------
// Copying and moving

void cQuessaFileTreeItem::InsertElement(const std::shared_ptr<StructType>& pStructType,
                                        const StructType::Element& oElement,
                                        size_t nIndex)
{
    pStructType->getElements().insert(nIndex, oElement);
}

tessil::result::Result cQuessaFileTreeItem::CopyNode(cQuessaTreeItem* pSource, cQuessaTreeItem* pTarget)
{
    cQuessaFileTreeItem* pSourceFile = FileOf(pSource);
    cQuessaTreeItem* pSourceParent = pSource != nullptr ? pSource->GetParentItem() : nullptr;
    if (pSourceFile == nullptr || pSourceParent == nullptr || pTarget == nullptr || FileOf(pTarget) != this) {
        return ERR_INVALID_ARG;
    }

    // A drop on a node of the source's own kind (or of a struct type on an
    // element) places the copy right after that node, in its parent.
    cQuessaTreeItem* pEffective = pTarget;
    int nPosition = -1;
    if (pTarget->GetType() == pSource->GetType()
        || (pSource->GetType() == ItemStructType && pTarget->GetType() == ItemStructElement)) {
        pEffective = pTarget->GetParentItem();
        nPosition = pTarget->Row() + 1;
    }
    if (pEffective == nullptr) {
        return ERR_INVALID_ARG;
    }
    const int nSourceParentType = pSourceParent->GetType();
    const int nEffectiveType = pEffective->GetType();
    const bool bStructAsElement = nSourceParentType == ItemStructTypes && nEffectiveType == ItemStructType;
    if (nEffectiveType != nSourceParentType && !bStructAsElement) {
        return ERR_INVALID_ARG;
    }
    // Units and their references are not copied: claiming success for a
    // drop that changes nothing would mislead the user.
    if (nEffectiveType == ItemUnits || nEffectiveType == ItemUnit) {
        return ERR_INVALID_ARG;
    }
    // A struct type cannot hold itself.
    if (bStructAsElement && pSourceFile == this && pSource->GetName() == pEffective->GetName()) {
        return ERR_INVALID_ARG;
    }

    const std::string strName = pSource->GetName();
    const std::string strRefusal = StreamMetaTypeRefusal(nEffectiveType);
    if (!strRefusal.empty()) {
        const std::string strMessage = tessil::strings::format("Copy of %s failed: %s", strName.c_str(),
                                                               strRefusal.c_str());
        emit SetMessageToConsole(strMessage, true);
        return tessil::result::Result(ERR_FAILED, strMessage.c_str(), __LINE__, __FILE__, __PRETTY_FUNCTION__);
    }
    const std::string strNewName = MakeUniqueName(pEffective->ChildNames(), strName);
    const ddl::dd::DataDefinition& oSource = pSourceFile->GetDataDefinition();
    const auto fnCopy = [&](const CopyTarget& oTarget) {
        if (bStructAsElement) {
            CopyStructAsElement(oTarget, oSource, strName, pEffective, strNewName, nPosition);
        } else {
            CopyEntry(oTarget, oSource, pSource, pEffective, strNewName, nPosition);
        }
    };
    // A merge that fails keeps what it brought along before the failure. So
    // the copy is tried on a scratch copy of this file's definition first,
    // and made here only when the trial went through: a copy that fails
    // leaves the file exactly as it was.
    bool bTried = false;
    try {
        {
            ddl::dd::DataDefinition oTrial(m_oDataDefinition);
            fnCopy(CopyTarget{*this, oTrial, false});
        }
        bTried = true;
        fnCopy(CopyTarget{*this, m_oDataDefinition, true});
    } catch (const ddl::dd::Error& oError) {
        emit SetMessageToConsole(tessil::strings::format("Copy of %s failed: %s", strName.c_str(), oError.what()),
                                 true);
        // Should the file refuse what its scratch copy took, what arrived
        // is shown and the file counts as changed: nothing changes unseen.
        if (bTried) {
            SetModified(true);
        }
        return tessil::result::Result(ERR_FAILED, oError.what(), __LINE__, __FILE__, __PRETTY_FUNCTION__);
    }
    SetModified(true);
    return tessil::result::SUCCESS;
}

tessil::result::Result cQuessaFileTreeItem::MoveNode(cQuessaTreeItem* pSource, cQuessaTreeItem* pTarget)
{
    if (pSource == nullptr || pTarget == nullptr || pSource->GetType() != ItemStructElement
        || pSource->GetParentItem() != pTarget->GetParentItem() || FileOf(pSource) != this) {
        return ERR_NOT_IMPL;
    }
    cQuessaTreeItem* pStructNode = pTarget->GetParentItem();
    const int nIndex = pTarget->Row();
    const std::string strName = pSource->GetName();
    const std::shared_ptr<StructType> pStructType = GetStructType(Text(pStructNode->GetName()));
    // Keeps the element alive while it is out of the list.
    const std::shared_ptr<StructType::Element> pElement =
        pStructType ? pStructType->getElements().access(strName) : nullptr;
    if (!pElement || !RemoveNode(pSource)) {
        return ERR_FAILED;
    }
    // The list just gave up this name and shrank by one, so the insertion
    // cannot clash and the index is within it.
    InsertElement(pStructType, *pElement, static_cast<size_t>(nIndex));
    new cQuessaStructElTreeItem(pStructType, &m_oDataDefinition, strName, GetTreeModel(), pStructNode, nIndex);
    SetModified(true);
    return tessil::result::SUCCESS;
}
