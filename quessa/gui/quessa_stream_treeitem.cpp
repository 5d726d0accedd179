/*
 * Tree items that edit one stream and one struct of a stream. Each constructor builds the item's
 * attribute rows from the datamodel object it shares, and the stream's constructor also makes one
 * child item per struct. An edited row reaches onAttributeModified through CommitRow, which hands
 * the row's name and new text to a lambda that writes them to the shared object; an Error thrown
 * there is how the edit is refused. Both items refuse an empty name. onResetAttributes refills the
 * type choices and shows the type name the model now holds; a constructor calls it only while no
 * file build is active.
 */
#include "quessa_stream_treeitem.h"

#include "quessa_attribute.h"
#include "quessa_item_support.h"

#include <cstdint>
#include <limits>

namespace {

// One message for both items' name checks; only the consequence text differs.
const char* const s_strEmptyName = "a name can not be empty";

/// A stream and a struct of a stream keep a name: the reader names a stream
/// without one after its type, and a struct of a stream without one would
/// lose the name it had, without a word.
void CheckNameKept(const QString& strName, const std::string& strConsequence)
{
    // Only the empty string is refused; a name made of blanks passes this check.
    if (strName.isEmpty()) {
        // The consequence is built by the caller from the current type name, so the message says
        // what the saved file would do instead.
        throw ddl::dd::Error(s_strEmptyName, strConsequence);
    }
}

void RefreshStructTypeChoices(const cQuessaTreeItem& oItem, cQuessaAttribute* pTypeAttribute)
{
    // When no choice lists are found for the item, the row keeps the choices it already had.
    if (cQuessaChoiceLists* pLists = cQuessaChoiceLists::Of(oItem)) {
        pTypeAttribute->SetListValues(pLists->StructTypeNames());
    }
}

} // namespace

cQuessaStreamTreeItem::cQuessaStreamTreeItem(const std::shared_ptr<ddl::dd::datamodel::Stream>& pStream,
                                             QAbstractItemModel* pTreeModel,
                                             cQuessaTreeItem* pParent,
                                             int nPosition)
    : cQuessaTreeItem(ItemStream, QString::fromStdString(pStream->getName()), pTreeModel, pParent, nPosition),
      m_pStream(pStream),
      m_pTypeAttribute(nullptr)
{
    // Each struct of the stream gets a child item; the pointer returned by new is not kept here.
    for (const auto& pStreamStruct : m_pStream->getStructs()) {
        new cQuessaStreamStructTreeItem(pStreamStruct, pTreeModel, this, -1);
    }
    cQuessaAttribute* pRoot = GetAttributeModel()->GetRootAttribute();
    // The name row starts from column 0, which the base constructor set from the stream's name;
    // the fourth argument makes it mandatory.
    new cQuessaAttribute(cQuessaAttribute::AttributeText, "Name", Data(0), true, true, pRoot);
    // Kept so onResetAttributes can refill this row's choices and follow a rename of the type.
    m_pTypeAttribute = new cQuessaAttribute(cQuessaAttribute::AttributeList, "Type",
                                            QString::fromStdString(m_pStream->getStreamTypeName()), true, true,
                                            pRoot);
    new cQuessaAttribute(cQuessaAttribute::AttributeText, "Description",
                         QString::fromStdString(m_pStream->getDescription()), false, true, pRoot);
    // During a file build the type choices are not filled here.
    if (!cQuessaFileBuild::IsActive()) {
        onResetAttributes();
    }
}

cQuessaStreamTreeItem::~cQuessaStreamTreeItem() = default;

void cQuessaStreamTreeItem::onAttributeModified(cQuessaAttribute* pAttribute)
{
    CommitRow(*this, pAttribute, [&](const QString& strName, const QString& strValue) {
        if (strName == "Name") {
            // The check runs before anything is written, so a refused name leaves both the stream
            // and column 0 as they were.
            CheckNameKept(strValue, "the saved file would name the stream after its type, '" +
                                        m_pStream->getStreamTypeName() + "'");
            m_pStream->setName(strValue.toStdString());
            // Column 0 and the model are kept in step.
            SetData(0, strValue);
        } else if (strName == "Type") {
            // The type is written without a check; the choices come from the file's struct type
            // names.
            m_pStream->setStreamTypeName(strValue.toStdString());
        } else if (strName == "Description") {
            m_pStream->setDescription(strValue.toStdString());
        }
    });
}

void cQuessaStreamTreeItem::onResetAttributes()
{
    RefreshStructTypeChoices(*this, m_pTypeAttribute);
    // The stream type follows a rename of what it names.
    ShowRowValue(m_pTypeAttribute, QString::fromStdString(m_pStream->getStreamTypeName()));
}

cQuessaStreamStructTreeItem::cQuessaStreamStructTreeItem(
    const std::shared_ptr<ddl::dd::datamodel::Stream::Struct>& pStreamStruct,
    QAbstractItemModel* pTreeModel,
    cQuessaTreeItem* pParent,
    int nPosition)
    : cQuessaTreeItem(ItemStreamStruct, QString::fromStdString(pStreamStruct->getName()), pTreeModel, pParent,
                      nPosition),
      m_pStreamStruct(pStreamStruct),
      m_pTypeAttribute(nullptr)
{
    cQuessaAttribute* pRoot = GetAttributeModel()->GetRootAttribute();
    // An unset byte position is shown as 0.
    const ddl::dd::OptionalSize oBytePos = m_pStreamStruct->getBytePos();
    // Unlike the stream's name row this one is not mandatory, yet onAttributeModified still
    // refuses an empty name.
    new cQuessaAttribute(cQuessaAttribute::AttributeText, "Name", Data(0), false, true, pRoot);
    m_pTypeAttribute = new cQuessaAttribute(cQuessaAttribute::AttributeList, "Type",
                                            QString::fromStdString(m_pStreamStruct->getTypeName()), true, true,
                                            pRoot);
    // Read as an unsigned 32-bit number.
    auto* pBytePos = new cQuessaAttribute(
        cQuessaAttribute::AttributeInteger, "Byte position",
        QString::number(static_cast<qulonglong>(oBytePos.isValid() ? oBytePos.getValue() : 0)), true, true, pRoot);
    // The row accepts 0 to 4294967295.
    pBytePos->SetIntegerRange(0, std::numeric_limits<uint32_t>::max());
    if (!cQuessaFileBuild::IsActive()) {
        onResetAttributes();
    }
}

cQuessaStreamStructTreeItem::~cQuessaStreamStructTreeItem() = default;

void cQuessaStreamStructTreeItem::onAttributeModified(cQuessaAttribute* pAttribute)
{
    CommitRow(*this, pAttribute, [&](const QString& strName, const QString& strValue) {
        if (strName == "Name") {
            CheckNameKept(strValue, "the saved file would hold the struct of type '" +
                                        m_pStreamStruct->getTypeName() + "' without one");
            m_pStreamStruct->setName(strValue.toStdString());
            SetData(0, strValue);
        } else if (strName == "Type") {
            m_pStreamStruct->setTypeName(strValue.toStdString());
        } else if (strName == "Byte position") {
            // Text that toUInt cannot read as a base-10 unsigned number gives 0, which is stored
            // as a set position 0, not as an unset one.
            m_pStreamStruct->setBytePos(ddl::dd::OptionalSize(static_cast<size_t>(strValue.toUInt(nullptr, 10))));
        }
    });
}

void cQuessaStreamStructTreeItem::onResetAttributes()
{
    RefreshStructTypeChoices(*this, m_pTypeAttribute);
    // The struct type follows a rename of the struct.
    ShowRowValue(m_pTypeAttribute, QString::fromStdString(m_pStreamStruct->getTypeName()));
}
