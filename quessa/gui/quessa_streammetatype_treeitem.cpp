/*
 * Tree items for a stream meta type and for one of its properties. The meta type's constructor
 * makes one child per property, then its name and parent rows; the property item has a name row
 * and a type row with four fixed choices. Every edit goes through CommitRow, and before any row is
 * written the file's language version must hold stream meta types. A new name must also read back
 * as the reader takes it; a failed check throws before the model or column 0 changes.
 */
#include "quessa_streammetatype_treeitem.h"

#include "quessa_attribute.h"
#include "quessa_item_support.h"
#include "quessa_read_back.h"

cQuessaStreamMetaTypeTreeItem::cQuessaStreamMetaTypeTreeItem(
    const std::shared_ptr<ddl::dd::datamodel::StreamMetaType>& pStreamMetaType,
    QAbstractItemModel* pTreeModel,
    cQuessaTreeItem* pParent,
    int nPosition)
    : cQuessaTreeItem(ItemStreamMetaType, QString::fromStdString(pStreamMetaType->getName()), pTreeModel, pParent,
                      nPosition),
      m_pStreamMetaType(pStreamMetaType),
      m_pParentAttribute(nullptr)
{
    // Each child gets the shared property object, so an edit in the child changes the meta type's
    // own entry.
    for (const auto& oEntry : m_pStreamMetaType->getProperties()) {
        new cQuessaStreamMetaTypePropertyTreeItem(oEntry.second, pTreeModel, this, -1);
    }
    cQuessaAttribute* pRoot = GetAttributeModel()->GetRootAttribute();
    new cQuessaAttribute(cQuessaAttribute::AttributeText, "Name", Data(0), true, true, pRoot);
    m_pParentAttribute = new cQuessaAttribute(cQuessaAttribute::AttributeList, "Parent",
                                              QString::fromStdString(m_pStreamMetaType->getParent()), true, true,
                                              pRoot);
    // During a file build the parent choices are not filled here.
    if (!cQuessaFileBuild::IsActive()) {
        onResetAttributes();
    }
}

cQuessaStreamMetaTypeTreeItem::~cQuessaStreamMetaTypeTreeItem() = default;

void cQuessaStreamMetaTypeTreeItem::onAttributeModified(cQuessaAttribute* pAttribute)
{
    // The version check comes ahead of the row name test, so every row, the parent too, is refused
    // for a file version that does not hold the content.
    CommitRow(*this, pAttribute, [&](const QString& strName, const QString& strValue) {
        // Files before 4.0 are written without stream meta types.
        CheckVersionHolds(FileVersionOf(*this), ddl::dd::VersionedContent::stream_meta_types);
        if (strName == "Name") {
            // The probe keeps the current version and parent, so only the new name can make the
            // reader refuse it.
            CheckReadsBack(ddl::dd::datamodel::StreamMetaType(strValue.toStdString(), m_pStreamMetaType->getVersion(),
                                                              m_pStreamMetaType->getParent()));
            m_pStreamMetaType->setName(strValue.toStdString());
            SetData(0, strValue);
        } else if (strName == "Parent") {
            // The parent is written unchecked; its choices come from onResetAttributes.
            m_pStreamMetaType->setParent(strValue.toStdString());
        }
    });
}

void cQuessaStreamMetaTypeTreeItem::onResetAttributes()
{
    // The empty first choice lets the user clear the parent.
    QStringList lstChoices{QString()};
    if (cQuessaChoiceLists* pLists = cQuessaChoiceLists::Of(*this)) {
        lstChoices.append(pLists->StreamMetaTypeNames());
    }
    // The type's own name is taken out so it cannot be its own parent; removeOne drops the first
    // match only. With names "A" and "B" the item "A" offers "" and "B".
    lstChoices.removeOne(Data(0).toString());
    m_pParentAttribute->SetListValues(lstChoices);
    // The parent follows a rename of the parent.
    ShowRowValue(m_pParentAttribute, QString::fromStdString(m_pStreamMetaType->getParent()));
}

cQuessaStreamMetaTypePropertyTreeItem::cQuessaStreamMetaTypePropertyTreeItem(
    const std::shared_ptr<ddl::dd::datamodel::KeyValuePair>& pProperty,
    QAbstractItemModel* pTreeModel,
    cQuessaTreeItem* pParent,
    int nPosition)
    : cQuessaTreeItem(ItemStreamMetaTypeProperty, QString::fromStdString(pProperty->getName()), pTreeModel, pParent,
                      nPosition),
      m_pProperty(pProperty),
      m_lstTypeChoices{"tBool", "cString", "tInt64", "tFloat64"}
{
    cQuessaAttribute* pRoot = GetAttributeModel()->GetRootAttribute();
    new cQuessaAttribute(cQuessaAttribute::AttributeText, "Name", Data(0), true, true, pRoot);
    // The type row's choices are fixed and set once; this item has no reset of its own.
    auto* pType = new cQuessaAttribute(cQuessaAttribute::AttributeList, "Type",
                                       QString::fromStdString(m_pProperty->getType()), true, true, pRoot);
    pType->SetListValues(m_lstTypeChoices);
}

cQuessaStreamMetaTypePropertyTreeItem::~cQuessaStreamMetaTypePropertyTreeItem() = default;

void cQuessaStreamMetaTypePropertyTreeItem::onAttributeModified(cQuessaAttribute* pAttribute)
{
    CommitRow(*this, pAttribute, [&](const QString& strName, const QString& strValue) {
        // Same version check as the meta type, run for both rows.
        CheckVersionHolds(FileVersionOf(*this), ddl::dd::VersionedContent::stream_meta_types);
        if (strName == "Name") {
            // The probe keeps the current type so only the new name is checked.
            CheckPropertyReadsBack(ddl::dd::datamodel::KeyValuePair(strValue.toStdString(), m_pProperty->getType()));
            m_pProperty->setName(strValue.toStdString());
            SetData(0, strValue);
        } else if (strName == "Type") {
            // The type is written unchecked; the row offers only the four fixed names.
            m_pProperty->setType(strValue.toStdString());
        }
    });
}
