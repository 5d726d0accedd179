#include "quessa_struct_treeitem.h"

#include "quessa_attribute.h"
#include "quessa_file_treeitem.h"
#include "quessa_item_support.h"
#include "quessa_structel_treeitem.h"

#include <ddl/dd/alignment.h>
#include <ddl/dd/struct_type_access.h>
#include <tessil/strings/string_functions.h>

cQuessaStructTreeItem::cQuessaStructTreeItem(const std::shared_ptr<ddl::dd::datamodel::StructType>& pStructType,
                                             ddl::dd::DataDefinition* pDataDefinition,
                                             QAbstractItemModel* pTreeModel,
                                             cQuessaTreeItem* pParent,
                                             int nPosition)
    : cQuessaTreeItem(ItemStructType, QString::fromStdString(pStructType->getName()), pTreeModel, pParent,
                      nPosition),
      m_pStructType(pStructType),
      m_pDataDefinition(pDataDefinition)
{
    // The element items read their type choices from here as they are built.
    if (cQuessaChoiceLists* pLists = cQuessaChoiceLists::Of(*this)) {
        m_lstElementTypeChoices = pLists->TypeNames();
        m_lstElementTypeChoices.removeAll(Data(0).toString());
    }
    for (const auto& pElement : m_pStructType->getElements()) {
        new cQuessaStructElTreeItem(m_pStructType, m_pDataDefinition, pElement->getName(), pTreeModel, this, -1);
    }
    cQuessaAttribute* pRoot = GetAttributeModel()->GetRootAttribute();
    const ddl::dd::OptionalSize oAlignment = m_pStructType->getAlignment();
    new cQuessaAttribute(cQuessaAttribute::AttributeText, "Name", Data(0), true, true, pRoot);
    new cQuessaAttribute(cQuessaAttribute::AttributeInteger, "Version",
                         QString::fromStdString(m_pStructType->getVersion()), true, true, pRoot);
    new cQuessaAttribute(cQuessaAttribute::AttributeText, "Comment",
                         QString::fromStdString(m_pStructType->getComment()), false, true, pRoot);
    auto* pAlignment = new cQuessaAttribute(
        cQuessaAttribute::AttributeList, "Alignment",
        oAlignment.isValid() ? QString::number(static_cast<qulonglong>(oAlignment.getValue())) : QString(), false,
        true, pRoot);
    pAlignment->SetListValues(GetAlignmentValues(true));
    RefreshColumns();
}

cQuessaStructTreeItem::~cQuessaStructTreeItem()
{
    DeleteChildren();
}

QStringList cQuessaStructTreeItem::GetAlignmentValues(bool bForStruct)
{
    QStringList lstValues;
    for (size_t nAlignment : {1, 2, 4, 8, 16, 32, 64}) {
        lstValues.append(QString::fromStdString(ddl::dd::toString(nAlignment)));
    }
    lstValues.append(bForStruct ? QString() : QStringLiteral("<use type alignment>"));
    return lstValues;
}

QStringList cQuessaStructTreeItem::GetElementTypeChoices() const
{
    return m_lstElementTypeChoices;
}

void cQuessaStructTreeItem::SetBytePositions()
{
    for (const auto& pElement : m_pStructType->getElements()) {
        pElement->setBytePos(ddl::dd::OptionalSize());
    }
    m_pDataDefinition->recalculatePositions(GetName(), ddl::dd::TypeOfType::struct_type, true);
}

void cQuessaStructTreeItem::RecalculateBytePositions()
{
    try {
        SetBytePositions();
    } catch (const ddl::dd::Error& oError) {
        emit SetMessageToConsole(tessil::strings::format("Can not set the byte positions of '%s': %s",
                                                         GetName().c_str(), oError.what()),
                                 true);
    }
}

void cQuessaStructTreeItem::onAttributeModified(cQuessaAttribute* pAttribute)
{
    CommitRow(*this, pAttribute, [&](const QString& strName, const QString& strValue) {
        if (strName == "Name") {
            m_pStructType->setName(strValue.toStdString());
            SetData(0, strValue);
        } else if (strName == "Version") {
            m_pStructType->setVersion(strValue.toStdString());
        } else if (strName == "Comment") {
            m_pStructType->setComment(strValue.toStdString());
        } else if (strName == "Alignment") {
            m_pStructType->setAlignment(
                strValue.isEmpty() ? ddl::dd::OptionalSize()
                                   : ddl::dd::OptionalSize(ddl::dd::toAlignment(strValue.toStdString(), 255)));
        }
    });
}

void cQuessaStructTreeItem::onResetAttributes()
{
    if (cQuessaChoiceLists* pLists = cQuessaChoiceLists::Of(*this)) {
        m_lstElementTypeChoices = pLists->TypeNames();
        m_lstElementTypeChoices.removeAll(Data(0).toString());
    }
    RefreshColumns();
}

void cQuessaStructTreeItem::RefreshColumns()
{
    const std::string strName = GetName();
    if (!m_pDataDefinition->getStructTypeAccess(strName).isValid()) {
        return;
    }
    RecalculateBytePositions();
    // The layout may be gone after a failed recalculation.
    const ddl::dd::StructTypeAccess oAccess = m_pDataDefinition->getStructTypeAccess(strName);
    if (!oAccess.isValid()) {
        return;
    }
    SetData(1, BytesText(oAccess.getTypeByteSize()));
    if (cQuessaFileTreeItem* pFileItem = FileItemOf(*this)) {
        SetData(2, QString::number(static_cast<qulonglong>(pFileItem->GetTypeAlignment(strName))));
        SetData(3, BitsText(pFileItem->GetTypeBitSize(strName)));
    }
}
