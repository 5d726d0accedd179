#include "quessa_struct_treeitem.h"

#include "quessa_attribute.h"
#include "quessa_file_treeitem.h"
#include "quessa_item_support.h"
#include "quessa_structel_treeitem.h"

#include <ddl/dd/alignment.h>
#include <ddl/dd/struct_type_access.h>
#include <tessil/strings/string_functions.h>

#include <vector>

namespace {

QStringList MakeAlignmentValues(bool bForStruct)
{
    QStringList lstValues;
    for (size_t nAlignment : {1, 2, 4, 8, 16, 32, 64}) {
        lstValues.append(QString::fromStdString(ddl::dd::toString(nAlignment)));
    }
    lstValues.append(bForStruct ? QString() : QStringLiteral("<use type alignment>"));
    return lstValues;
}

} // namespace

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
    const bool bRefresh = !cQuessaFileBuild::IsActive();
    // The element items read their type choices from here as they are built.
    if (bRefresh) {
        UpdateElementTypeChoices();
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
    if (bRefresh) {
        RefreshColumns();
    }
}

cQuessaStructTreeItem::~cQuessaStructTreeItem()
{
    DeleteChildren();
}

QStringList cQuessaStructTreeItem::GetAlignmentValues(bool bForStruct)
{
    // Built once and shared by every row that offers them.
    static const QStringList s_aLists[2] = {MakeAlignmentValues(false), MakeAlignmentValues(true)};
    return s_aLists[bForStruct ? 1 : 0];
}

QStringList cQuessaStructTreeItem::GetElementTypeChoices() const
{
    return m_lstElementTypeChoices;
}

void cQuessaStructTreeItem::SetBytePositions()
{
    // Clearing every position with a notification would make the definition
    // check and lay out the struct (and all that contains it) once per
    // element on every refresh. The positions are cleared silently instead,
    // and the definition hears only of the positions the layout moved.
    std::vector<ddl::dd::OptionalSize> vecBefore;
    vecBefore.reserve(m_pStructType->getElements().getSize());
    for (const auto& pElement : m_pStructType->getElements()) {
        vecBefore.push_back(pElement->getBytePos());
        pElement->setBytePos(ddl::dd::OptionalSize(), true);
    }
    m_pDataDefinition->recalculatePositions(GetName(), ddl::dd::TypeOfType::struct_type, true);
    size_t nElement = 0;
    for (const auto& pElement : m_pStructType->getElements()) {
        const ddl::dd::OptionalSize oComputed = pElement->getBytePos();
        if (oComputed != vecBefore[nElement++]) {
            pElement->setBytePos(ddl::dd::OptionalSize(), true);
            pElement->setBytePos(oComputed);
        }
    }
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
    UpdateElementTypeChoices();
    RefreshColumns();
}

void cQuessaStructTreeItem::UpdateElementTypeChoices()
{
    cQuessaChoiceLists* pLists = cQuessaChoiceLists::Of(*this);
    if (pLists == nullptr) {
        return;
    }
    const QStringList lstTypeNames = pLists->TypeNames();
    const QString strName = Data(0).toString();
    // Derived anew only when the file's type names or this name changed: a
    // refresh of a large file would otherwise copy the names once per struct.
    if (lstTypeNames.isSharedWith(m_lstTypeNamesUsed) && strName == m_strChoicesName) {
        return;
    }
    m_lstTypeNamesUsed = lstTypeNames;
    m_strChoicesName = strName;
    m_lstElementTypeChoices = lstTypeNames;
    m_lstElementTypeChoices.removeAll(strName);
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
