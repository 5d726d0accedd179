/*
 * Tree item for one element of a struct type. It keeps the struct and the element's name and finds
 * the element again by name whenever it needs it, so a rename must also update the kept name.
 * CreateAttributes builds seventeen rows from the element; an edit passes through CommitRow to
 * WriteRowValue, which checks the file's language version and what the reader would take back
 * before it writes the element. onResetAttributes shows byte size, alignment and bit size in
 * columns 1 to 3 and, once rows exist, refreshes their choices. A rename also carries the new name
 * into the dynamic array sizes of siblings counted by this element.
 */
#include "quessa_structel_treeitem.h"

#include "quessa_attribute.h"
#include "quessa_datatype_treeitem.h"
#include "quessa_file_treeitem.h"
#include "quessa_item_support.h"
#include "quessa_number_text.h"
#include "quessa_read_back.h"
#include "quessa_struct_treeitem.h"

#include <ddl/dd/alignment.h>
#include <ddl/dd/byte_order.h>
#include <ddl/dd/element_type_info.h>
#include <ddl/dd/struct_type_access.h>
#include <tessil/strings/string_functions.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using Element = ddl::dd::datamodel::StructType::Element;

// Compared with the edited row's name and looked up in a sibling's rows when a rename changes what
// counts its array.
const char* const s_strArraySize = "Array size";
// The last alignment choice GetAlignmentValues offers an element; it asks for the type's
// alignment.
const char* const s_strUseTypeAlignment = "<use type alignment>";

QString Number(size_t nValue)
{
    return QString::number(static_cast<qulonglong>(nValue));
}

QString OptionalNumber(const ddl::dd::OptionalSize& oValue)
{
    // An unset value is shown as 0.
    return Number(oValue.isValid() ? oValue.getValue() : 0);
}

/// An unsigned decimal number; 0 when the text is none.
size_t ReadNumber(const QString& strText)
{
    // Text that is not an unsigned decimal fitting 32 bits, such as "-3" or "abc", also reads as
    // 0.
    return strText.toUInt(nullptr, 10);
}

/// A set optional for numbers other than 0; an entered 0 removes the value.
ddl::dd::OptionalSize NonZero(size_t nValue)
{
    // NonZero(0) gives an unset value, NonZero(12) a set 12.
    return nValue != 0 ? ddl::dd::OptionalSize(nValue) : ddl::dd::OptionalSize();
}

/// True when the text is the plain decimal form of the number.
bool IsDecimalText(const QString& strText, size_t nValue)
{
    // A leading zero fails: "007" against 7 is false, so RefreshRows shows "7" instead; a lone "0"
    // is allowed.
    if (strText.isEmpty() || (strText.size() > 1 && strText[0] == '0')) {
        return false;
    }
    size_t nRead = 0;
    for (const QChar cDigit : strText) {
        // The bound stops before nRead * 10 + 9 could pass the largest size_t; such long text
        // counts as not matching.
        if (cDigit < '0' || cDigit > '9' || nRead > (std::numeric_limits<size_t>::max() - 9) / 10) {
            return false;
        }
        nRead = nRead * 10 + static_cast<size_t>(cDigit.unicode() - '0');
    }
    return nRead == nValue;
}

std::string Trimmed(const QString& strText)
{
    std::string strResult = strText.toStdString();
    return tessil::strings::trim(strResult);
}

/// The text a default, limit, offset or scale row writes: a number in the
/// file's form (every digit typed kept), any other text trimmed.
std::string ValueText(const cQuessaAttribute& oRow, const QString& strText)
{
    QString strFileText;
    // The row's current type decides which form is tried; RefreshValueRows makes enum and tBool
    // rows lists, so their text falls through to the trimmed form.
    if (oRow.GetType() == cQuessaAttribute::AttributeFloat && FloatFileText(strText, strFileText)) {
        return strFileText.toStdString();
    }
    if (oRow.GetType() == cQuessaAttribute::AttributeInteger && IntegerFileText(strText, strFileText)) {
        return strFileText.toStdString();
    }
    return Trimmed(strText);
}

/// Positions, sizes and counts are read as unsigned 32-bit numbers.
cQuessaAttribute* Unsigned32(cQuessaAttribute* pRow)
{
    // Accepts 0 to 4294967295 and returns the same row so calls can wrap its creation.
    pRow->SetIntegerRange(0, std::numeric_limits<uint32_t>::max());
    return pRow;
}

} // namespace

cQuessaStructElTreeItem::cQuessaStructElTreeItem(const std::shared_ptr<ddl::dd::datamodel::StructType>& pStructType,
                                                 ddl::dd::DataDefinition* pDataDefinition,
                                                 const std::string& strElementName,
                                                 QAbstractItemModel* pTreeModel,
                                                 cQuessaTreeItem* pParent,
                                                 int nPosition)
    : cQuessaTreeItem(ItemStructElement, QString::fromStdString(strElementName), pTreeModel, pParent, nPosition),
      m_pStructType(pStructType),
      m_pDataDefinition(pDataDefinition),
      m_strElementName(strElementName),
      m_pArraySizeAttribute(nullptr),
      m_pUnitAttribute(nullptr),
      m_pTypeAttribute(nullptr),
      m_pBytePosAttribute(nullptr),
      m_pAlignmentAttribute(nullptr)
{
    // The element must already exist in the struct; otherwise a std::logic_error is thrown before
    // any reset.
    if (!FindElement()) {
        throw std::logic_error("The element " + strElementName + " does not exist!");
    }
    // During a file build the columns and rows are not filled here.
    if (!cQuessaFileBuild::IsActive()) {
        onResetAttributes();
    }
}

cQuessaStructElTreeItem::~cQuessaStructElTreeItem() = default;

void cQuessaStructElTreeItem::CreateAttributes(cQuessaAttribute* pRoot)
{
    const std::shared_ptr<Element> pElement = FindElement();
    // An element no longer in the struct gets no rows.
    if (!pElement) {
        return;
    }
    // Literal row names: an element has seventeen rows and a large file many elements.
    const auto fnRow = [pRoot](int nType, const QString& strName, const QVariant& vValue, bool bMandatory) {
        return new cQuessaAttribute(nType, strName, vValue, bMandatory, true, pRoot);
    };
    const auto fnText = [](const std::string& strText) { return QString::fromStdString(strText); };
    const ddl::dd::ArraySize& oArraySize = pElement->getArraySize();
    const bool bDynamic = oArraySize.isDynamic();

    using A = cQuessaAttribute;
    fnRow(A::AttributeText, QStringLiteral("Name"), Data(0), true);
    m_pTypeAttribute = fnRow(A::AttributeList, QStringLiteral("Type"), fnText(pElement->getTypeName()), true);
    fnRow(A::AttributeBool, QStringLiteral("Dynamic array size"),
          bDynamic ? QStringLiteral("true") : QStringLiteral("false"), true);
    // The row's type follows the array kind: a list of element names for a dynamic size, a whole
    // number for a fixed one; both get the 32-bit range.
    m_pArraySizeAttribute = Unsigned32(bDynamic ? fnRow(A::AttributeList, QStringLiteral("Array size"),
                                                        fnText(oArraySize.getArraySizeElementName()), true)
                                                : fnRow(A::AttributeInteger, QStringLiteral("Array size"),
                                                        Number(oArraySize.getArraySizeValue()), true));
    // Built once and shared by every element's byte order row.
    static const QStringList s_lstByteOrders = {fnText(ddl::dd::toString(ddl::dd::ByteOrder::big_endian)),
                                                fnText(ddl::dd::toString(ddl::dd::ByteOrder::little_endian))};
    fnRow(A::AttributeList, QStringLiteral("Byte order"), fnText(ddl::dd::toString(pElement->getByteOrder())), true)
        ->SetListValues(s_lstByteOrders);
    m_pAlignmentAttribute =
        fnRow(A::AttributeList, QStringLiteral("Alignment"), Number(pElement->getAlignment()), false);
    m_pAlignmentAttribute->SetListValues(cQuessaStructTreeItem::GetAlignmentValues(false));
    m_pBytePosAttribute = Unsigned32(
        fnRow(A::AttributeInteger, QStringLiteral("Byte position"), OptionalNumber(pElement->getBytePos()), true));
    m_pUnitAttribute = fnRow(A::AttributeList, QStringLiteral("Unit"), fnText(pElement->getUnitName()), false);
    fnRow(A::AttributeText, QStringLiteral("Description"), fnText(pElement->getDescription()), false);
    // The default, minimum and maximum rows are kept so RefreshValueRows can retype them for the
    // element's type.
    m_aValueAttributes[0] =
        fnRow(A::AttributeFloat, QStringLiteral("Default value"), fnText(pElement->getDefault()), false);
    m_aValueAttributes[1] = fnRow(A::AttributeFloat, QStringLiteral("Minimum"), fnText(pElement->getMin()), false);
    m_aValueAttributes[2] = fnRow(A::AttributeFloat, QStringLiteral("Maximum"), fnText(pElement->getMax()), false);
    fnRow(A::AttributeFloat, QStringLiteral("Offset"), fnText(pElement->getOffset()), false);
    fnRow(A::AttributeFloat, QStringLiteral("Scale"), fnText(pElement->getScale()), false);
    Unsigned32(fnRow(A::AttributeInteger, QStringLiteral("Size (in bits)"), OptionalNumber(pElement->getNumBits()),
                     false));
    Unsigned32(fnRow(A::AttributeInteger, QStringLiteral("Bit position"), OptionalNumber(pElement->getBitPos()),
                     false));
    fnRow(A::AttributeText, QStringLiteral("Comment"), fnText(pElement->getComment()), false);
    // The choice lists and the byte position are filled as soon as the rows exist.
    RefreshRows(*pElement);
}

std::shared_ptr<Element> cQuessaStructElTreeItem::FindElement() const
{
    // Null when the struct has no element of the kept name; callers test for it.
    return m_pStructType->getElements().access(m_strElementName);
}

QStringList cQuessaStructElTreeItem::OtherElementNames() const
{
    QStringList lstNames;
    // The element itself is left out by its column 0 name; the others keep the struct's element
    // order.
    const QString strOwnName = Data(0).toString();
    for (const auto& pElement : m_pStructType->getElements()) {
        const QString strName = QString::fromStdString(pElement->getName());
        if (strName != strOwnName) {
            lstNames.append(strName);
        }
    }
    return lstNames;
}

void cQuessaStructElTreeItem::ApplyAlignment(std::shared_ptr<Element>& pElement)
{
    if (!pElement) {
        return;
    }
    // Empty text gives alignment 1; the type alignment choice asks the file item, or gives 1
    // without one; any other text is parsed, with invalid_alignment when it cannot be.
    const std::string strAlignment = m_pAlignmentAttribute->GetValueString();
    if (strAlignment.empty()) {
        pElement->setAlignment(1);
    } else if (strAlignment == s_strUseTypeAlignment) {
        cQuessaFileTreeItem* pFileItem = FileItemOf(*this);
        pElement->setAlignment(pFileItem != nullptr ? pFileItem->GetTypeAlignment(pElement->getTypeName()) : 1);
    } else {
        pElement->setAlignment(ddl::dd::toAlignment(strAlignment, ddl::dd::invalid_alignment));
    }
}

void cQuessaStructElTreeItem::onAttributeModified(cQuessaAttribute* pAttribute)
{
    // An edit of an element that is no longer in the struct is ignored.
    std::shared_ptr<Element> pElement = FindElement();
    if (!pElement) {
        return;
    }
    // The row name and text CommitRow passes are not needed: WriteRowValue reads them from the
    // row.
    CommitRow(*this, pAttribute, [&](const QString&, const QString&) { WriteRowValue(pElement, pAttribute); });
}

void cQuessaStructElTreeItem::WriteRowValue(std::shared_ptr<Element>& pElement, cQuessaAttribute* pAttribute)
{
    const QString strName = pAttribute->GetName().toString();
    const QVariant vValue = pAttribute->GetValue(0);
    const QString strText = vValue.toString();
    // What the file's language version does not hold would be lost at the
    // next save: such an edit is refused.
    const auto fnCheckHeld = [this](ddl::dd::VersionedContent eContent) {
        CheckVersionHolds(FileVersionOf(*this), eContent);
    };
    if (strName == "Name") {
        Rename(*pElement, pAttribute);
    } else if (strName == "Type") {
        // A name that is not a data, enum or struct type of the file, or is the struct's own name,
        // leaves the element's type as it was.
        auto* pStructItem = qobject_cast<cQuessaStructTreeItem*>(GetParentItem());
        if (pStructItem != nullptr && pStructItem->IsElementTypeChoice(strText)) {
            pElement->setTypeName(strText.toStdString());
        }
        // Applied again after a type change because the type alignment choice depends on the type.
        ApplyAlignment(pElement);
    } else if (strName == "Dynamic array size") {
        // Only switching to a dynamic array needs the version check; switching back to a fixed
        // size is not checked.
        if (vValue.toBool()) {
            fnCheckHeld(ddl::dd::VersionedContent::dynamic_arrays);
        }
        SwitchDynamicArray(*pElement, pAttribute);
    } else if (strName == s_strArraySize) {
        // The row's current type tells a counting element's name from a fixed number.
        if (pAttribute->GetType() == cQuessaAttribute::AttributeList) {
            fnCheckHeld(ddl::dd::VersionedContent::dynamic_arrays);
            // A counting name that would read back as a number throws here, before the array size
            // is written.
            CheckCountedBy(*pElement, strText);
            pElement->setArraySize(ddl::dd::ArraySize(strText.toStdString()));
        } else {
            pElement->setArraySize(ddl::dd::ArraySize(static_cast<size_t>(vValue.toUInt())));
        }
    } else if (strName == "Byte order") {
        // Text the library cannot read as a byte order falls back to the enum value 0.
        pElement->setByteOrder(ddl::dd::toByteOrder(strText.toStdString(), static_cast<ddl::dd::ByteOrder>(0)));
    } else if (strName == "Alignment") {
        ApplyAlignment(pElement);
    } else if (strName == "Byte position") {
        // Unlike the bit rows, an entered 0 is stored as a set position 0.
        pElement->setBytePos(ddl::dd::OptionalSize(ReadNumber(strText)));
    } else if (strName == "Unit") {
        pElement->setUnitName(strText.toStdString());
    } else if (strName == "Description") {
        pElement->setDescription(strText.toStdString());
    } else if (strName == "Default value") {
        fnCheckHeld(ddl::dd::VersionedContent::element_defaults);
        pElement->setDefault(ValueText(*pAttribute, strText));
    } else if (strName == "Minimum") {
        fnCheckHeld(ddl::dd::VersionedContent::element_limits);
        pElement->setMin(ValueText(*pAttribute, strText));
    } else if (strName == "Maximum") {
        fnCheckHeld(ddl::dd::VersionedContent::element_limits);
        pElement->setMax(ValueText(*pAttribute, strText));
    } else if (strName == "Offset") {
        fnCheckHeld(ddl::dd::VersionedContent::element_scaling);
        pElement->setOffset(ValueText(*pAttribute, strText));
    } else if (strName == "Scale") {
        fnCheckHeld(ddl::dd::VersionedContent::element_scaling);
        pElement->setScale(ValueText(*pAttribute, strText));
    } else if (strName == "Size (in bits)") {
        // An entered 0 clears the bit size, as NonZero does for the bit position below.
        pElement->setNumBits(NonZero(ReadNumber(strText)));
    } else if (strName == "Bit position") {
        pElement->setBitPos(NonZero(ReadNumber(strText)));
    } else if (strName == "Comment") {
        pElement->setComment(strText.toStdString());
    }
}

void cQuessaStructElTreeItem::CheckCountedBy(const Element& oElement, const QString& strCountingName)
{
    // The check runs on a copy, so a refusal leaves the element untouched.
    Element oCounted(oElement);
    oCounted.setArraySize(ddl::dd::ArraySize(strCountingName.toStdString()));
    CheckArraySizeReadsBack(oCounted);
}

void cQuessaStructElTreeItem::Rename(Element& oElement, cQuessaAttribute* pAttribute)
{
    const QString strNewName = pAttribute->GetValue(0).toString();
    Element oRenamed(oElement);
    oRenamed.setName(strNewName.toStdString());
    // The new name is checked on a renamed copy before anything changes.
    CheckReadsBack(oRenamed, FileVersionOf(*this));
    const QString strOldName = pAttribute->GetOldValue(0).toString();
    cQuessaTreeItem* pStructItem = GetParentItem();
    // Dynamic arrays of the struct that were counted by this element follow
    // the new name. A fixed size that reads like the old name (an element
    // named "4") stays a number. Rows that are not shown yet are made from
    // the element later.
    std::vector<std::pair<cQuessaTreeItem*, std::shared_ptr<Element>>> vecCounted;
    // Only siblings that have a tree item under the struct are searched, each found again by its
    // own name.
    if (pStructItem != nullptr) {
        for (cQuessaTreeItem* pSibling : pStructItem->Children()) {
            auto pSiblingElement = m_pStructType->getElements().access(pSibling->GetName());
            if (pSiblingElement && pSiblingElement->getArraySize().isDynamic() &&
                pSiblingElement->getArraySize().getArraySizeElementName() == strOldName.toStdString()) {
                // A new name that reads as a number would make the array a
                // fixed one in the saved file.
                CheckCountedBy(*pSiblingElement, strNewName);
                vecCounted.emplace_back(pSibling, pSiblingElement);
            }
        }
    }
    // Written only after every check passed.
    oElement.setName(strNewName.toStdString());
    SetData(0, strNewName);
    // FindElement looks the element up by this name; without the update every later edit of this
    // item would find nothing.
    m_strElementName = GetName();
    for (const auto& [pSibling, pSiblingElement] : vecCounted) {
        // Rows already shown get the new name too; rows made later read it from the element.
        if (pSibling->HasAttributeRows()) {
            cQuessaAttribute* pArraySize =
                pSibling->GetAttributeModel()->GetRootAttribute()->FindChild(s_strArraySize);
            if (pArraySize != nullptr) {
                pArraySize->SetValue(0, strNewName);
            }
        }
        pSiblingElement->setArraySize(ddl::dd::ArraySize(strNewName.toStdString()));
    }
}

void cQuessaStructElTreeItem::SwitchDynamicArray(Element& oElement, cQuessaAttribute* pAttribute)
{
    // Switching off makes a fixed array of size 1 and turns the size row back into a whole number
    // showing "1".
    if (!pAttribute->GetValue(0).toBool()) {
        oElement.setArraySize(ddl::dd::ArraySize(static_cast<size_t>(1)));
        m_pArraySizeAttribute->SetType(cQuessaAttribute::AttributeInteger);
        m_pArraySizeAttribute->SetValue(0, "1");
        return;
    }
    const QStringList lstCandidates = OtherElementNames();
    // With no other element nothing can count the array: the console says so and the switch is
    // undone.
    if (lstCandidates.isEmpty()) {
        emit SetMessageToConsole("You can't specify dynamic arrays without an array size.\n"
                                 "Add at least two elements to specify a dynamic array.",
                                 true);
        pAttribute->RestoreOldValue();
        return;
    }
    // The first element whose name the saved file keeps as a name counts
    // the array; when every name reads as a number, the refusal for the
    // first one says why.
    const auto itCounting = std::find_if(lstCandidates.begin(), lstCandidates.end(), [&](const QString& strName) {
        try {
            CheckCountedBy(oElement, strName);
            return true;
        } catch (const ddl::dd::Error&) {
            return false;
        }
    });
    if (itCounting == lstCandidates.end()) {
        // No candidate passed, so the first one's check is repeated outside the search to let its
        // Error reach the caller.
        CheckCountedBy(oElement, lstCandidates.first());
    }
    const QString strCounting = *itCounting;
    // The row becomes a list showing the counting element; the element's array size is written
    // last.
    m_pArraySizeAttribute->SetType(cQuessaAttribute::AttributeList);
    m_pArraySizeAttribute->SetValue(0, strCounting);
    oElement.setArraySize(ddl::dd::ArraySize(strCounting.toStdString()));
}

void cQuessaStructElTreeItem::onResetAttributes()
{
    // A refresh of a large file reaches every element; one whose rows are
    // not shown has nothing to do while no size moved.
    const cQuessaFileTreeItem* pFileItem = FileItemOf(*this);
    // The skip needs columns already shown, no rows, a file item and no moved layout; without a
    // file item the refresh always runs.
    if (m_bColumnsShown && !HasAttributeRows() && pFileItem != nullptr && !pFileItem->HasLayoutMoved()) {
        return;
    }
    const std::shared_ptr<Element> pElement = FindElement();
    if (!pElement) {
        return;
    }
    // The element's own layout information, as its access by path would
    // give it: an element that could not be placed (of an unknown type, or
    // after one) has none. Texts are made anew only for numbers that changed.
    const ddl::dd::ElementTypeInfo* pInfo = ddl::dd::getElementTypeInfo(*pElement);
    // Laid out only when layout info exists and the element's position is known.
    const bool bLaidOut = pInfo != nullptr && pInfo->isPositionKnown();
    const ddl::dd::OptionalSize oByteSize = bLaidOut ? pInfo->getDeserializedByteSize() : ddl::dd::OptionalSize();
    // Whether the element is laid out is part of the compared numbers, so a change between placed
    // and unplaced redraws the columns.
    const Columns oColumns{bLaidOut, oByteSize.isValid() ? oByteSize.getValue() : 0,
                           bLaidOut ? pInfo->getSerializedBitSize() : 0, pElement->getAlignment()};
    if (!m_bColumnsShown || oColumns != m_oColumns) {
        // An element of 4 bytes and 32 bits shows "4 bytes" and "32 bits"; one not laid out shows
        // "-1" and "0 bits".
        SetData(1, bLaidOut ? Number(oColumns.nByteSize) + QLatin1String(" bytes") : QStringLiteral("-1"));
        SetData(3, bLaidOut ? Number(oColumns.nBitSize) + QLatin1String(" bits") : QStringLiteral("0 bits"));
        // The alignment column shows the element's own alignment, laid out or not.
        SetData(2, Number(oColumns.nAlignment));
        m_oColumns = oColumns;
        m_bColumnsShown = true;
    }
    if (HasAttributeRows()) {
        RefreshRows(*pElement);
    }
}

void cQuessaStructElTreeItem::RefreshRows(const Element& oElement)
{
    const ddl::dd::OptionalSize oBytePos = oElement.getBytePos();
    const size_t nBytePos = oBytePos.isValid() ? oBytePos.getValue() : 0;
    const QString strShown = m_pBytePosAttribute->GetValue(0).toString();
    // The shown text is kept when it already spells the position, so a row showing "12" is not
    // rewritten for position 12.
    m_pBytePosAttribute->SetValue(0, IsDecimalText(strShown, nBytePos) ? strShown : Number(nBytePos));
    if (m_pArraySizeAttribute->GetType() == cQuessaAttribute::AttributeList) {
        // The counting choices are refilled because other elements may have been added or renamed.
        m_pArraySizeAttribute->SetListValues(OtherElementNames());
    }
    if (cQuessaChoiceLists* pLists = cQuessaChoiceLists::Of(*this)) {
        m_pUnitAttribute->SetListValues(pLists->UnitNames());
    }
    cQuessaTreeItem* pParent = GetParentItem();
    // Only a struct type parent offers type choices; the cast is made after the item type test.
    if (pParent != nullptr && pParent->GetType() == ItemStructType) {
        m_pTypeAttribute->SetListValues(static_cast<cQuessaStructTreeItem*>(pParent)->GetElementTypeChoices());
    }
    // The type and the unit follow a rename of what they name.
    ShowRowValue(m_pTypeAttribute, QString::fromStdString(oElement.getTypeName()));
    ShowRowValue(m_pUnitAttribute, QString::fromStdString(oElement.getUnitName()));
    RefreshValueRows(oElement);
}

void cQuessaStructElTreeItem::RefreshValueRows(const Element& oElement)
{
    // An enumeration's element names, "true" or "false" of a tBool, the
    // whole numbers of an integer type; any other type as a floating-point
    // number, as before.
    const std::string& strType = oElement.getTypeName();
    cQuessaFileTreeItem* pFileItem = FileItemOf(*this);
    const auto pEnumType = pFileItem != nullptr ? pFileItem->GetEnumType(QString::fromStdString(strType)) : nullptr;
    int nType = cQuessaAttribute::AttributeFloat;
    QStringList lstChoices;
    int64_t nMinimum = 0;
    uint64_t nMaximum = 0;
    // An enumeration by this name makes a list of its element names.
    if (pEnumType) {
        nType = cQuessaAttribute::AttributeList;
        for (const auto& oEntry : pEnumType->getElements()) {
            lstChoices.append(QString::fromStdString(oEntry.second->getName()));
        }
    } else {
        switch (GetAttributeTypeForDataType(strType)) {
        case cQuessaAttribute::AttributeBool:
            nType = cQuessaAttribute::AttributeList;
            lstChoices = QStringList{QStringLiteral("true"), QStringLiteral("false")};
            break;
        case cQuessaAttribute::AttributeInteger:
            nType = cQuessaAttribute::AttributeInteger;
            // Integer rows take the range GetIntegerRange gives for the type name.
            GetIntegerRange(strType, nMinimum, nMaximum);
            break;
        default:
            break;
        }
    }
    // Only default, minimum and maximum are retyped; the offset and scale rows stay
    // floating-point.
    for (cQuessaAttribute* pRow : m_aValueAttributes) {
        pRow->SetType(nType);
        pRow->SetTypedChoice(nType == cQuessaAttribute::AttributeList);
        pRow->SetListValues(lstChoices);
        pRow->SetIntegerRange(nMinimum, nMaximum);
        // The float range is reset on every pass before SetRangeOfType applies the type's own
        // range.
        pRow->SetFloatRange(std::numeric_limits<double>::max());
        SetRangeOfType(*pRow, strType);
    }
}
