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
    new cQuessaTreeItem(nType, strText, pTreeModel, pParent, -1);
    return pParent->Child(pParent->ChildCount() - 1);
}

/// One entry item per object of a name-keyed container, in its order.
template <typename Item, typename Container>
void FillCategory(const Container& oContainer, QAbstractItemModel* pTreeModel, cQuessaTreeItem* pCategory)
{
    for (const auto& oEntry : oContainer) {
        new Item(oEntry.second, pTreeModel, pCategory, -1);
    }
}

} // namespace

tessil::result::Result cQuessaFileTreeItem::BuildUnitNodes(QAbstractItemModel* pTreeModel)
{
    const cQuessaFileBuild oBuild;
    // The choice lists must hear of a refresh before any item of the file.
    cQuessaChoiceLists::EnsureFor(*this);
    cQuessaTreeItem* pGroup = NewCategory(ItemUnitsGroup, s_strUnitsGroup, pTreeModel, this);
    FillCategory<cQuessaBaseunitTreeItem>(GetDataDefinition().getBaseUnits(), pTreeModel,
                                          NewCategory(ItemBaseUnits, s_strBaseUnits, pTreeModel, pGroup));
    FillCategory<cQuessaPrefixTreeItem>(GetDataDefinition().getUnitPrefixes(), pTreeModel,
                                        NewCategory(ItemPrefixes, s_strPrefixes, pTreeModel, pGroup));
    cQuessaTreeItem* pUnits = NewCategory(ItemUnits, s_strUnits, pTreeModel, pGroup);
    for (const auto& oEntry : GetDataDefinition().getUnits()) {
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
    auto* pStructItem = qobject_cast<cQuessaStructTreeItem*>(pItem);
    if (pStructItem == nullptr) {
        return;
    }
    pStructItem->RecalculateBytePositions();
    SetModified(true);
}
