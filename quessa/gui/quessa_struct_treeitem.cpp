#include "quessa_struct_treeitem.h"

#include "quessa_attribute.h"
#include "quessa_file_treeitem.h"
#include "quessa_item_support.h"
#include "quessa_read_back.h"
#include "quessa_structel_treeitem.h"

#include <ddl/dd/alignment.h>
#include <ddl/dd/type_info.h>
#include <tessil/strings/string_functions.h>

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
    for (const auto& pElement : m_pStructType->getElements()) {
        new cQuessaStructElTreeItem(m_pStructType, m_pDataDefinition, pElement->getName(), pTreeModel, this, -1);
    }
    if (!cQuessaFileBuild::IsActive()) {
        RefreshColumns();
    }
}

void cQuessaStructTreeItem::CreateAttributes(cQuessaAttribute* pRoot)
{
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
    cQuessaChoiceLists* pLists = cQuessaChoiceLists::Of(*this);
    if (pLists == nullptr) {
        return QStringList();
    }
    const QStringList lstTypeNames = pLists->TypeNames();
    const QString strName = Data(0).toString();
    // Derived anew only when the file's type names or this name changed, and
    // only for structs whose element rows are shown: a refresh of a large
    // file would otherwise copy every type name once per struct.
    if (!lstTypeNames.isSharedWith(m_lstTypeNamesUsed) || strName != m_strChoicesName) {
        m_lstTypeNamesUsed = lstTypeNames;
        m_strChoicesName = strName;
        m_lstElementTypeChoices = lstTypeNames;
        m_lstElementTypeChoices.removeAll(strName);
    }
    return m_lstElementTypeChoices;
}

bool cQuessaStructTreeItem::IsElementTypeChoice(const QString& strTypeName) const
{
    if (strTypeName == Data(0).toString()) {
        return false;
    }
    switch (m_pDataDefinition->getTypeOfType(strTypeName.toStdString())) {
    case ddl::dd::TypeOfType::data_type:
    case ddl::dd::TypeOfType::enum_type:
    case ddl::dd::TypeOfType::struct_type:
        return true;
    default:
        return false;
    }
}

void cQuessaStructTreeItem::SetBytePositions()
{
    // Cleared without a notification per element: the refresh that follows
    // every change lays out the whole file once, inner struct types first.
    for (const auto& pElement : m_pStructType->getElements()) {
        pElement->setBytePos(ddl::dd::OptionalSize(), true);
    }
    m_pDataDefinition->recalculatePositions(GetName(), ddl::dd::TypeOfType::struct_type, true);
}

void cQuessaStructTreeItem::RecalculateBytePositions()
{
    cQuessaFileTreeItem* pFileItem = FileItemOf(*this);
    if (pFileItem != nullptr && !pFileItem->CanBeLaidOut(GetName())) {
        return;
    }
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
            CheckReadsBack(ddl::dd::datamodel::StructType(strValue.toStdString(), m_pStructType->getVersion(),
                                                          m_pStructType->getAlignment(), m_pStructType->getComment(),
                                                          m_pStructType->getLanguageVersion()),
                           FileVersionOf(*this));
            m_pStructType->setName(strValue.toStdString());
            SetData(0, strValue);
        } else if (strName == "Version") {
            // The row takes a whole number with blanks around it or a plus
            // sign; the file holds the number as typed, without them.
            QString strVersion = strValue.trimmed();
            if (strVersion.startsWith(QLatin1Char('+'))) {
                strVersion.remove(0, 1);
            }
            m_pStructType->setVersion(strVersion.toStdString());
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
    // The file has laid out every struct type before its items refresh.
    RefreshColumns();
}

void cQuessaStructTreeItem::RefreshColumns()
{
    // The struct's own layout information, as its access by name would give
    // it; its alignment and bit size as the file item computes them for a
    // struct type. A refresh of a large file reaches every struct: texts are
    // made anew only for numbers that changed.
    const ddl::dd::TypeInfo* pInfo = m_pStructType->getInfo<ddl::dd::TypeInfo>();
    if (pInfo == nullptr || !pInfo->isValid()) {
        // A struct that cannot be laid out (an element of an unknown type)
        // has no size to show, and no longer the one it had.
        if (m_bColumnsShown) {
            for (int nColumn = 1; nColumn <= 3; ++nColumn) {
                SetData(nColumn, QString());
            }
            m_bColumnsShown = false;
        }
        return;
    }
    const ddl::dd::OptionalSize oAlignment = m_pStructType->getAlignment();
    const Columns oColumns{pInfo->getTypeByteSize(),
                           oAlignment.isValid() && oAlignment.getValue() != 0 ? oAlignment.getValue() : 1,
                           pInfo->getTypeBitSize()};
    if (m_bColumnsShown && oColumns == m_oColumns) {
        return;
    }
    SetData(1, BytesText(oColumns.nByteSize));
    SetData(2, QString::number(static_cast<qulonglong>(oColumns.nAlignment)));
    SetData(3, BitsText(oColumns.nBitSize));
    m_oColumns = oColumns;
    m_bColumnsShown = true;
}
