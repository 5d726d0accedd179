// The category nodes of a file and the entry items below them, built when the
// file item is constructed; and the byte-position command, which needs the
// struct item class.

#include "quessa_file_treeitem.h"

#include "quessa_datatype_treeitem.h"
#include "quessa_enum_treeitem.h"
#include "quessa_item_support.h"
#include "quessa_stream_treeitem.h"
#include "quessa_streammetatype_treeitem.h"
#include "quessa_struct_treeitem.h"
#include "quessa_unit_treeitem.h"

namespace {

// Node texts of the categories. "units" names both the units group and the units category below
// it, so the text alone cannot tell them apart; CategoryNode goes by kind, not by text.
const char* const s_strUnitsGroup = "units";
const char* const s_strBaseUnits = "baseunits";
const char* const s_strPrefixes = "prefixes";
const char* const s_strUnits = "units";
const char* const s_strDataTypes = "data_types";
const char* const s_strEnumTypes = "enum_types";
const char* const s_strStructTypes = "struct_types";
const char* const s_strStreamMetaTypes = "stream_meta_types";
const char* const s_strStreams = "streams";

/// A plain category node, appended below the parent.
cQuessaTreeItem* NewCategory(int nType, const char* strText, QAbstractItemModel* pTreeModel, cQuessaTreeItem* pParent)
{
    // Position -1 puts the new node after the existing children, which is where the next line
    // reads it back. The return value of the new expression is not kept; the parent holds the
    // node.
    new cQuessaTreeItem(nType, strText, pTreeModel, pParent, -1);
    return pParent->Child(pParent->ChildCount() - 1);
}

/// One entry item per object of a name-keyed container, in its order.
template <typename Item, typename Container>
void FillCategory(const Container& oContainer, QAbstractItemModel* pTreeModel, cQuessaTreeItem* pCategory)
{
    // The containers are keyed by name: oEntry.first is the name and oEntry.second the model
    // object that each item is built on. Items are appended, so the node order follows the
    // container's order.
    for (const auto& oEntry : oContainer) {
        new Item(oEntry.second, pTreeModel, pCategory, -1);
    }
}

/// Whether the category shows exactly the container's entries, in order.
template <typename Container>
bool ShowsAll(const Container& oContainer, const cQuessaTreeItem& oCategory)
{
    // A count mismatch decides at once, without comparing names. For example, 3 children shown for
    // 4 entries returns false here.
    if (static_cast<size_t>(oCategory.ChildCount()) != oContainer.getSize()) {
        return false;
    }
    int nRow = 0;
    for (const auto& oEntry : oContainer) {
        // Names are compared row by row against the text in column 0. The same names in another
        // order therefore count as not shown, and ShowMissing then compares them by name instead.
        if (oCategory.Child(nRow++)->Data(0).toString() != QString::fromStdString(oEntry.first)) {
            return false;
        }
    }
    return true;
}

/// Appends a node for every entry of the container that the category does
/// not show, in the container's order; true when there was one.
template <typename Container>
bool ShowMissing(cQuessaFileTreeItem& oFile, const Container& oContainer, cQuessaTreeItem* pCategory)
{
    if (pCategory == nullptr || ShowsAll(oContainer, *pCategory)) {
        return false;
    }
    // From here on, names are compared as a set, so a node that already exists, even in a
    // different row, is never made twice. For example, with {a, c} shown and a, b, c in the
    // container, only b is appended, and it goes after c.
    const std::set<std::string> setShown = pCategory->ChildNames();
    bool bMissing = false;
    for (const auto& oEntry : oContainer) {
        if (setShown.count(oEntry.first) == 0) {
            oFile.NewEntryNode(pCategory, oEntry.first, -1);
            bMissing = true;
        }
    }
    return bMissing;
}

} // namespace

tessil::result::Result cQuessaFileTreeItem::BuildUnitNodes(QAbstractItemModel* pTreeModel)
{
    const cQuessaFileBuild oBuild;
    // The choice lists must hear of a refresh before any item of the file.
    cQuessaChoiceLists::EnsureFor(*this);
    // The group holds three categories in this order: base units, prefixes, units. CategoryNode
    // looks one level into the group to find them.
    cQuessaTreeItem* pGroup = NewCategory(ItemUnitsGroup, s_strUnitsGroup, pTreeModel, this);
    FillCategory<cQuessaBaseunitTreeItem>(GetDataDefinition().getBaseUnits(), pTreeModel,
                                          NewCategory(ItemBaseUnits, s_strBaseUnits, pTreeModel, pGroup));
    FillCategory<cQuessaPrefixTreeItem>(GetDataDefinition().getUnitPrefixes(), pTreeModel,
                                        NewCategory(ItemPrefixes, s_strPrefixes, pTreeModel, pGroup));
    cQuessaTreeItem* pUnits = NewCategory(ItemUnits, s_strUnits, pTreeModel, pGroup);
    for (const auto& oEntry : GetDataDefinition().getUnits()) {
        // A unit's reference nodes are built as soon as its node exists. FillCategory would leave
        // them out, which is why units are filled by hand here.
        auto* pUnitItem = new cQuessaUnitTreeItem(oEntry.second, pTreeModel, pUnits, -1);
        pUnitItem->RebuildRefUnitNodes();
    }
    return {};
}

tessil::result::Result cQuessaFileTreeItem::BuildDataTypeNodes(QAbstractItemModel* pTreeModel)
{
    const cQuessaFileBuild oBuild;
    FillCategory<cQuessaDatatypeTreeItem>(GetDataDefinition().getDataTypes(), pTreeModel,
                                          NewCategory(ItemDataTypes, s_strDataTypes, pTreeModel, this));
    return {};
}

tessil::result::Result cQuessaFileTreeItem::BuildEnumNodes(QAbstractItemModel* pTreeModel)
{
    const cQuessaFileBuild oBuild;
    FillCategory<cQuessaEnumTreeItem>(GetDataDefinition().getEnumTypes(), pTreeModel,
                                      NewCategory(ItemEnumTypes, s_strEnumTypes, pTreeModel, this));
    return {};
}

tessil::result::Result cQuessaFileTreeItem::BuildStructNodes(QAbstractItemModel* pTreeModel)
{
    const cQuessaFileBuild oBuild;
    cQuessaTreeItem* pCategory = NewCategory(ItemStructTypes, s_strStructTypes, pTreeModel, this);
    for (const auto& oEntry : GetDataDefinition().getStructTypes()) {
        // Unlike the other entry items, a struct item is also given the file's own data
        // definition, by address.
        new cQuessaStructTreeItem(oEntry.second, &GetDataDefinition(), pTreeModel, pCategory, -1);
    }
    return {};
}

tessil::result::Result cQuessaFileTreeItem::BuildStreamMetaTypeNodes(QAbstractItemModel* pTreeModel)
{
    const cQuessaFileBuild oBuild;
    FillCategory<cQuessaStreamMetaTypeTreeItem>(
        GetDataDefinition().getStreamMetaTypes(), pTreeModel,
        NewCategory(ItemStreamMetaTypes, s_strStreamMetaTypes, pTreeModel, this));
    return {};
}

tessil::result::Result cQuessaFileTreeItem::BuildStreamNodes(QAbstractItemModel* pTreeModel)
{
    const cQuessaFileBuild oBuild;
    FillCategory<cQuessaStreamTreeItem>(GetDataDefinition().getStreams(), pTreeModel,
                                        NewCategory(ItemStreams, s_strStreams, pTreeModel, this));
    return {};
}

void cQuessaFileTreeItem::SetBytePos(cQuessaTreeItem* pItem)
{
    // For null, or for an item that is not a struct type item, the cast yields null, so every
    // other kind of item returns without any change.
    auto* pStructItem = qobject_cast<cQuessaStructTreeItem*>(pItem);
    if (pStructItem == nullptr) {
        return;
    }
    pStructItem->RecalculateBytePositions();
    // The struct's positions changed without an announcement; what holds
    // it is laid out again by the refresh.
    if (m_pLayoutWatch) {
        m_pLayoutWatch->Touch();
    }
    // The file is marked modified only after the recalculation, so the Resize() that SetModified
    // emits makes each item show the new positions.
    SetModified(true);
}

cQuessaTreeItem* cQuessaFileTreeItem::CategoryNode(int nType) const
{
    // The first child of the requested kind is returned, in child order. The units group is
    // searched one level deep, so asking for ItemUnitsGroup returns the group itself.
    for (cQuessaTreeItem* pChild : Children()) {
        if (pChild->GetType() == nType) {
            return pChild;
        }
        if (pChild->GetType() == ItemUnitsGroup) {
            for (cQuessaTreeItem* pUnitCategory : pChild->Children()) {
                if (pUnitCategory->GetType() == nType) {
                    return pUnitCategory;
                }
            }
        }
    }
    return nullptr;
}

cQuessaTreeItem* cQuessaFileTreeItem::NewEntryNode(cQuessaTreeItem* pCategory,
                                                   const std::string& strName,
                                                   int nPosition)
{
    QAbstractItemModel* pTreeModel = GetTreeModel();
    ddl::dd::DataDefinition& oDefinition = GetDataDefinition();
    // The kind of the category picks the item class. The item is built on the model's entry of
    // that name, so the model has to hold the entry before its node is made; ShowMissing and the
    // edit operations keep to this order.
    switch (pCategory->GetType()) {
    case ItemBaseUnits:
        return new cQuessaBaseunitTreeItem(oDefinition.getBaseUnits().access(strName), pTreeModel, pCategory,
                                           nPosition);
    case ItemPrefixes:
        return new cQuessaPrefixTreeItem(oDefinition.getUnitPrefixes().access(strName), pTreeModel, pCategory,
                                         nPosition);
    case ItemUnits: {
        auto* pUnitItem = new cQuessaUnitTreeItem(oDefinition.getUnits().access(strName), pTreeModel, pCategory,
                                                  nPosition);
        // Units built through this path get their reference nodes too, just as BuildUnitNodes
        // gives them.
        pUnitItem->RebuildRefUnitNodes();
        return pUnitItem;
    }
    case ItemDataTypes:
        return new cQuessaDatatypeTreeItem(oDefinition.getDataTypes().access(strName), pTreeModel, pCategory,
                                           nPosition);
    case ItemEnumTypes:
        return new cQuessaEnumTreeItem(oDefinition.getEnumTypes().access(strName), pTreeModel, pCategory,
                                       nPosition);
    case ItemStructTypes:
        return new cQuessaStructTreeItem(oDefinition.getStructTypes().access(strName), &oDefinition, pTreeModel,
                                         pCategory, nPosition);
    case ItemStreamMetaTypes:
        return new cQuessaStreamMetaTypeTreeItem(oDefinition.getStreamMetaTypes().access(strName), pTreeModel,
                                                 pCategory, nPosition);
    case ItemStreams:
        return new cQuessaStreamTreeItem(oDefinition.getStreams().access(strName), pTreeModel, pCategory,
                                         nPosition);
    default:
        // Any pCategory that is not a category kind, such as an entry node or the file node,
        // creates nothing and yields null.
        return nullptr;
    }
}

bool cQuessaFileTreeItem::ShowEntriesWithoutNodes()
{
    const ddl::dd::DataDefinition& oDefinition = GetDataDefinition();
    // Each on its own: every category is to be looked at.
    bool bShown = ShowMissing(*this, oDefinition.getBaseUnits(), CategoryNode(ItemBaseUnits));
    // ShowMissing comes first in each expression so that the || cannot skip it once bShown is
    // true. With the operands swapped, no category after the first one with gaps would ever be
    // filled.
    bShown = ShowMissing(*this, oDefinition.getUnitPrefixes(), CategoryNode(ItemPrefixes)) || bShown;
    bShown = ShowMissing(*this, oDefinition.getUnits(), CategoryNode(ItemUnits)) || bShown;
    bShown = ShowMissing(*this, oDefinition.getDataTypes(), CategoryNode(ItemDataTypes)) || bShown;
    bShown = ShowMissing(*this, oDefinition.getEnumTypes(), CategoryNode(ItemEnumTypes)) || bShown;
    bShown = ShowMissing(*this, oDefinition.getStructTypes(), CategoryNode(ItemStructTypes)) || bShown;
    bShown = ShowMissing(*this, oDefinition.getStreamMetaTypes(), CategoryNode(ItemStreamMetaTypes)) || bShown;
    bShown = ShowMissing(*this, oDefinition.getStreams(), CategoryNode(ItemStreams)) || bShown;
    // True when at least one category gained a node.
    return bShown;
}
