/*
 * Tree nodes for an enumeration and its elements, each editing its part of the shared data model
 * through rows of the attribute view. The enumeration node builds one child per element, keeps its
 * Type row to refill the list of data type names, and in onResetAttributes shows byte size,
 * alignment and bit size taken from the enclosing file item. Row edits go through CommitRow, whose
 * callback writes the new text into the model and, for a name, into column 0.
 */
#include "quessa_enum_treeitem.h"

#include "quessa_attribute.h"
#include "quessa_file_treeitem.h"
#include "quessa_item_support.h"
#include "quessa_number_text.h"
#include "quessa_read_back.h"

#include <cstdint>
#include <limits>
#include <string>

cQuessaEnumTreeItem::cQuessaEnumTreeItem(const std::shared_ptr<ddl::dd::datamodel::EnumType>& pEnumType,
                                         QAbstractItemModel* pTreeModel,
                                         cQuessaTreeItem* pParent,
                                         int nPosition)
    : cQuessaTreeItem(ItemEnumType, QString::fromStdString(pEnumType->getName()), pTreeModel, pParent, nPosition),
      m_pEnumType(pEnumType),
      m_pTypeAttribute(nullptr)
{
    // Each child holds the element's shared pointer, so an edit in the child changes this
    // enumeration's model directly.
    for (const auto& oEntry : m_pEnumType->getElements()) {
        new cQuessaEnumValueTreeItem(oEntry.second, pTreeModel, this, -1);
    }
    // The size columns are filled here only when no file build is active.
    if (!cQuessaFileBuild::IsActive()) {
        onResetAttributes();
    }
}

void cQuessaEnumTreeItem::CreateAttributes(cQuessaAttribute* pRoot)
{
    new cQuessaAttribute(cQuessaAttribute::AttributeText, "Name", QString::fromStdString(m_pEnumType->getName()),
                         true, true, pRoot);
    // Kept so that RefreshTypeChoices and onResetAttributes can reach the row later; it stays null
    // until this runs, which is why onResetAttributes asks HasAttributeRows first.
    m_pTypeAttribute = new cQuessaAttribute(cQuessaAttribute::AttributeList, "Type",
                                            QString::fromStdString(m_pEnumType->getDataTypeName()), true, true,
                                            pRoot);
    RefreshTypeChoices();
}

cQuessaEnumTreeItem::~cQuessaEnumTreeItem() = default;

void cQuessaEnumTreeItem::onAttributeModified(cQuessaAttribute* pAttribute)
{
    CommitRow(*this, pAttribute, [&](const QString& strName, const QString& strValue) {
        if (strName == "Name") {
            // The new name is first tried on a throwaway enumeration with the current data type,
            // so the model's own enumeration is renamed only after that check.
            CheckReadsBack(ddl::dd::datamodel::EnumType(strValue.toStdString(), m_pEnumType->getDataTypeName()));
            m_pEnumType->setName(strValue.toStdString());
            SetData(0, strValue);
        } else if (strName == "Type") {
            m_pEnumType->setDataTypeName(strValue.toStdString());
        }
    });
}

void cQuessaEnumTreeItem::onResetAttributes()
{
    cQuessaFileTreeItem* pFileItem = FileItemOf(*this);
    if (pFileItem == nullptr) {
        return;
    }
    // An unknown data type name gives a null pointer and a byte column of 0. The division
    // truncates: a 12-bit type shows 1 byte.
    const auto pDataType = pFileItem->GetDataType(QString::fromStdString(m_pEnumType->getDataTypeName()));
    SetData(1, BytesText(pDataType ? pDataType->getBitSize() / 8 : 0));
    if (HasAttributeRows()) {
        RefreshTypeChoices();
        // A renamed data type is renamed in the enumeration too.
        ShowRowValue(m_pTypeAttribute, QString::fromStdString(m_pEnumType->getDataTypeName()));
    }
    // Alignment and bit size are asked by the enumeration's own name; the file item resolves that
    // name to the underlying data type.
    const std::string strName = GetName();
    SetData(2, QString::number(static_cast<qulonglong>(pFileItem->GetTypeAlignment(strName))));
    SetData(3, BitsText(pFileItem->GetTypeBitSize(strName)));
}

void cQuessaEnumTreeItem::RefreshTypeChoices()
{
    // Without choice lists the Type row keeps the list it has.
    if (cQuessaChoiceLists* pLists = cQuessaChoiceLists::Of(*this)) {
        m_pTypeAttribute->SetListValues(pLists->DataTypeNames());
    }
}

cQuessaEnumValueTreeItem::cQuessaEnumValueTreeItem(const std::shared_ptr<ddl::dd::datamodel::KeyValuePair>& pElement,
                                                   QAbstractItemModel* pTreeModel,
                                                   cQuessaTreeItem* pParent,
                                                   int nPosition)
    : cQuessaTreeItem(ItemEnumValue, QString::fromStdString(pElement->getName()), pTreeModel, pParent, nPosition),
      m_pElement(pElement)
{
}

void cQuessaEnumValueTreeItem::CreateAttributes(cQuessaAttribute* pRoot)
{
    new cQuessaAttribute(cQuessaAttribute::AttributeText, "Name", Data(0), true, true, pRoot);
    // An enumeration may stand on any integer type up to 64 bits, signed or not.
    auto* pValue = new cQuessaAttribute(cQuessaAttribute::AttributeInteger, "Value",
                                        QString::fromStdString(m_pElement->getValue()), true, true, pRoot);
    // From the lowest signed to the highest unsigned 64-bit value, so the editor takes both -1 and
    // 18446744073709551615.
    pValue->SetIntegerRange(std::numeric_limits<int64_t>::min(), std::numeric_limits<uint64_t>::max());
}

cQuessaEnumValueTreeItem::~cQuessaEnumValueTreeItem() = default;

void cQuessaEnumValueTreeItem::onAttributeModified(cQuessaAttribute* pAttribute)
{
    CommitRow(*this, pAttribute, [&](const QString& strName, const QString& strValue) {
        if (strName == "Name") {
            CheckEnumElementReadsBack(ddl::dd::datamodel::KeyValuePair(strValue.toStdString(), m_pElement->getValue()));
            m_pElement->setName(strValue.toStdString());
            SetData(0, strValue);
        } else if (strName == "Value") {
            QString strFileText;
            // A text that IntegerFileText cannot turn into file form is stored as "0"; otherwise
            // its file form is stored.
            m_pElement->setValue(IntegerFileText(strValue, strFileText) ? strFileText.toStdString()
                                                                        : std::string("0"));
        }
    });
}
