/*
 * Shows one data type of a description as a tree item whose attribute rows are name, bit size,
 * description, array size, unit, minimum and maximum, all built in the constructor under the
 * attribute model's root. Free functions map type names such as "tInt16" or "tFloat32" to a row
 * kind, an integer or float range, a default limit and a check of a limit's text. CheckLimits uses
 * these to replace an unusable limit with the type's default and reports it through
 * SetMessageToConsole. onAttributeModified writes an edited row into the shared DataType through
 * CommitRow. onResetAttributes refreshes the tree columns and the unit list from the enclosing
 * file item.
 */
#include "quessa_datatype_treeitem.h"

#include "quessa_attribute.h"
#include "quessa_file_treeitem.h"
#include "quessa_item_support.h"
#include "quessa_number_text.h"
#include "quessa_read_back.h"

#include <cstdint>
#include <limits>

namespace {

// Row names of the two limit rows. CheckLimits and GetDefaultLimit compare against them to tell a
// minimum from a maximum.
const char* const s_strMinimum = "Minimum";
const char* const s_strMaximum = "Maximum";

// A text shorter than the prefix compares unequal, so "tInt" does not start with "tInt8".
bool StartsWith(const std::string& strText, const char* strPrefix)
{
    return strText.compare(0, std::char_traits<char>::length(strPrefix), strPrefix) == 0;
}

template <typename T>
QString IntegerLimit(bool bMinimum)
{
    // For example, int8_t gives "-128" or "127", and uint8_t gives "0" or "255".
    return QString::number(bMinimum ? std::numeric_limits<T>::lowest() : std::numeric_limits<T>::max());
}

template <typename T>
QString FloatLimit(bool bMinimum)
{
    // Float limits are symmetric: the minimum is the negated largest value, not the smallest
    // positive one.
    const double dLimit = static_cast<double>(std::numeric_limits<T>::max());
    return ShortestText(bMinimum ? -dLimit : dLimit);
}

template <typename T>
void SetRange(int64_t& nMinimum, uint64_t& nMaximum)
{
    // For unsigned types lowest() is 0, so tUInt8 gives 0..255.
    nMinimum = static_cast<int64_t>(std::numeric_limits<T>::lowest());
    nMaximum = static_cast<uint64_t>(std::numeric_limits<T>::max());
}

/// A limit of a floating-point type in the file's form, every digit typed
/// kept. bOk stays false for a text that is no number or lies outside the
/// type's range.
QString FloatLimitText(const QString& strText, double dLargest, bool& bOk)
{
    QString strFileText;
    // Both the range check and the file form must succeed. Otherwise the result is empty and bOk
    // is left untouched.
    if (CheckFloatNumber(strText, dLargest) != eNumberText::Taken || !FloatFileText(strText, strFileText)) {
        return QString();
    }
    bOk = true;
    return strFileText;
}

} // namespace

// The result 0 means the row gets no editor. A prefix match also covers names such as "tInt64" and
// "tUInt8"; "tUInt" does not begin with "tInt", so each name has one branch.
int GetAttributeTypeForDataType(std::string strType)
{
    if (strType == "tBool") {
        return cQuessaAttribute::AttributeBool;
    }
    if (StartsWith(strType, "tFloat")) {
        return cQuessaAttribute::AttributeFloat;
    }
    if (strType == "tChar" || StartsWith(strType, "tInt") || StartsWith(strType, "tUInt")) {
        return cQuessaAttribute::AttributeInteger;
    }
    return 0;
}

// bOk is only ever set to true here, so callers must pass it in as false. An unknown type returns
// "unknown" and leaves bOk alone. tBool returns the row's text unchanged, while every other type
// returns its converted number.
QString CheckValueForType(cQuessaAttribute* pAttribute, const std::string& strType, bool& bOk)
{
    const QVariant vValue = pAttribute->GetValue(0);
    const QString strValue = vValue.toString();
    if (strType == "tBool") {
        static const QStringList lstAccepted = {"1", "true", "tTrue", "0", "false", "tFalse"};
        if (lstAccepted.contains(strValue)) {
            bOk = true;
        }
        return strValue;
    }
    // 32-bit conversions stand where the platform's long would be 64 bits wide.
    if (strType == "tInt8" || strType == "tChar") {
        return QString::number(vValue.toInt(&bOk));
    }
    if (strType == "tUInt8") {
        return QString::number(vValue.toUInt(&bOk));
    }
    if (strType == "tInt16") {
        // toShort checks the range: "40000" fails, and the text returned is "0" with bOk false.
        return QString::number(strValue.toShort(&bOk, 10));
    }
    if (strType == "tUInt16") {
        return QString::number(strValue.toUShort(&bOk, 10));
    }
    if (strType == "tInt32") {
        return QString::number(strValue.toInt(&bOk, 10));
    }
    if (strType == "tUInt32") {
        return QString::number(strValue.toUInt(&bOk, 10));
    }
    if (strType == "tInt64") {
        return QString::number(vValue.toLongLong(&bOk));
    }
    if (strType == "tUInt64") {
        return QString::number(vValue.toULongLong(&bOk));
    }
    if (strType == "tFloat32") {
        return FloatLimitText(strValue, static_cast<double>(std::numeric_limits<float>::max()), bOk);
    }
    if (strType == "tFloat64") {
        return FloatLimitText(strValue, std::numeric_limits<double>::max(), bOk);
    }
    return QStringLiteral("unknown");
}

// For example, tInt16 gives -32768..32767. An unknown name gives the full int64 minimum to uint64
// maximum and returns false.
bool GetIntegerRange(const std::string& strType, int64_t& nMinimum, uint64_t& nMaximum)
{
    if (strType == "tInt8" || strType == "tChar") {
        SetRange<int8_t>(nMinimum, nMaximum);
    } else if (strType == "tUInt8") {
        SetRange<uint8_t>(nMinimum, nMaximum);
    } else if (strType == "tInt16") {
        SetRange<int16_t>(nMinimum, nMaximum);
    } else if (strType == "tUInt16") {
        SetRange<uint16_t>(nMinimum, nMaximum);
    } else if (strType == "tInt32") {
        SetRange<int32_t>(nMinimum, nMaximum);
    } else if (strType == "tUInt32") {
        SetRange<uint32_t>(nMinimum, nMaximum);
    } else if (strType == "tInt64") {
        SetRange<int64_t>(nMinimum, nMaximum);
    } else if (strType == "tUInt64") {
        SetRange<uint64_t>(nMinimum, nMaximum);
    } else {
        nMinimum = std::numeric_limits<int64_t>::min();
        nMaximum = std::numeric_limits<uint64_t>::max();
        return false;
    }
    return true;
}

// dLargest is left unchanged when the name is no float type.
bool GetFloatRange(const std::string& strType, double& dLargest)
{
    if (strType == "tFloat32") {
        dLargest = static_cast<double>(std::numeric_limits<float>::max());
    } else if (strType == "tFloat64") {
        dLargest = std::numeric_limits<double>::max();
    } else {
        return false;
    }
    return true;
}

// A type name matches at most one of the two lookups; tBool and unknown names set no range.
void SetRangeOfType(cQuessaAttribute& oRow, const std::string& strType)
{
    const QString strTypeName = QString::fromStdString(strType);
    int64_t nMinimum = 0;
    uint64_t nMaximum = 0;
    if (GetIntegerRange(strType, nMinimum, nMaximum)) {
        oRow.SetIntegerRange(nMinimum, nMaximum, strTypeName);
    }
    double dLargest = 0.0;
    if (GetFloatRange(strType, dLargest)) {
        oRow.SetFloatRange(dLargest, strTypeName);
    }
}

QString GetDefaultLimit(const std::string& strType, const std::string& strRowName)
{
    // Any row name other than "Minimum" gets the maximum.
    const bool bMinimum = strRowName == s_strMinimum;
    if (strType == "tBool") {
        return bMinimum ? QStringLiteral("false") : QStringLiteral("true");
    }
    if (strType == "tInt8" || strType == "tChar") {
        return IntegerLimit<int8_t>(bMinimum);
    }
    if (strType == "tUInt8") {
        return IntegerLimit<uint8_t>(bMinimum);
    }
    if (strType == "tInt16") {
        return IntegerLimit<int16_t>(bMinimum);
    }
    if (strType == "tUInt16") {
        return IntegerLimit<uint16_t>(bMinimum);
    }
    if (strType == "tInt32") {
        return IntegerLimit<int32_t>(bMinimum);
    }
    if (strType == "tUInt32") {
        return IntegerLimit<uint32_t>(bMinimum);
    }
    if (strType == "tInt64") {
        return IntegerLimit<qlonglong>(bMinimum);
    }
    if (strType == "tUInt64") {
        return IntegerLimit<qulonglong>(bMinimum);
    }
    if (strType == "tFloat32") {
        return FloatLimit<float>(bMinimum);
    }
    if (strType == "tFloat64") {
        return FloatLimit<double>(bMinimum);
    }
    return QStringLiteral("unknown");
}

cQuessaDatatypeTreeItem::cQuessaDatatypeTreeItem(const std::shared_ptr<ddl::dd::datamodel::DataType>& pDataType,
                                                 QAbstractItemModel* pTreeModel,
                                                 cQuessaTreeItem* pParent,
                                                 int nPosition)
    : cQuessaTreeItem(ItemDataType, QString::fromStdString(pDataType->getName()), pTreeModel, pParent, nPosition),
      m_pDataType(pDataType),
      m_pUnitAttribute(nullptr)
{
    cQuessaAttribute* pRoot = GetAttributeModel()->GetRootAttribute();
    const ddl::dd::OptionalSize oArraySize = m_pDataType->getArraySize();
    new cQuessaAttribute(cQuessaAttribute::AttributeText, "Name", QString::fromStdString(m_pDataType->getName()),
                         true, true, pRoot);
    // Both sizes are read as unsigned 32-bit numbers.
    auto* pBitSize = new cQuessaAttribute(cQuessaAttribute::AttributeInteger, "Size (in bits)",
                                          QString::number(m_pDataType->getBitSize()), true, true, pRoot);
    pBitSize->SetIntegerRange(0, std::numeric_limits<uint32_t>::max());
    new cQuessaAttribute(cQuessaAttribute::AttributeText, "Description",
                         QString::fromStdString(m_pDataType->getDescription()), false, true, pRoot);
    auto* pArraySize =
        new cQuessaAttribute(cQuessaAttribute::AttributeInteger, "Array size",
                             QString::number(oArraySize.isValid() ? oArraySize.getValue() : 0), false, true, pRoot);
    pArraySize->SetIntegerRange(0, std::numeric_limits<uint32_t>::max());
    // Kept so that onResetAttributes can fill the unit list and show the current unit.
    m_pUnitAttribute = new cQuessaAttribute(cQuessaAttribute::AttributeList, "Unit",
                                            QString::fromStdString(m_pDataType->getUnitName()), false, true, pRoot);
    // Both limit rows take the row kind of the type itself; an unknown name gives kind 0.
    const int nLimitType = GetAttributeTypeForDataType(m_pDataType->getName());
    int64_t nLowest = 0;
    uint64_t nHighest = 0;
    // The result is ignored on purpose: an unknown name leaves the full 64-bit span set by
    // GetIntegerRange.
    GetIntegerRange(m_pDataType->getName(), nLowest, nHighest);
    // strRow iterates over these same two pointers, so the pointer comparison on the next line
    // picks the right limit.
    for (const char* strRow : {s_strMinimum, s_strMaximum}) {
        const std::string& strLimit = strRow == s_strMinimum ? m_pDataType->getMin() : m_pDataType->getMax();
        auto* pLimit =
            new cQuessaAttribute(nLimitType, strRow, QString::fromStdString(strLimit), false, true, pRoot);
        // An integer type unknown by name still takes every 64-bit number.
        pLimit->SetIntegerRange(nLowest, nHighest);
        // A known integer type gets the same range again, now with the type name; a float type
        // gets its float range.
        SetRangeOfType(*pLimit, m_pDataType->getName());
        // Only the row is corrected here, because the returned text is discarded. The data type
        // keeps its stored limit until the row is committed.
        CheckLimits(pLimit);
    }
    if (!cQuessaFileBuild::IsActive()) {
        onResetAttributes();
    }
}

cQuessaDatatypeTreeItem::~cQuessaDatatypeTreeItem() = default;

// Returns the text to store. For example, a tInt16 "Maximum" of "40000" fails the check, is
// replaced by "32767" and reported as invalid. An empty minimum becomes "-32768" and is reported
// as added.
std::string cQuessaDatatypeTreeItem::CheckLimits(cQuessaAttribute* pAttribute)
{
    const std::string strType = m_pDataType->getName();
    const std::string strRowName = pAttribute->GetNameString();
    bool bOk = false;
    QString strValue = CheckValueForType(pAttribute, strType, bOk);
    if (bOk) {
        return strValue.toStdString();
    }
    // Only an unknown type name reaches this branch, and its value becomes "0".
    if (strValue == "unknown") {
        strValue = "0";
        emit SetMessageToConsole("Unknown " + strRowName + " for datatype " + strType + ", set to " +
                                     strValue.toStdString(),
                                 true);
    } else {
        strValue = GetDefaultLimit(strType, strRowName);
        const std::string strCurrent = pAttribute->GetValueString();
        if (strCurrent.empty()) {
            emit SetMessageToConsole("No value for " + strRowName + " of " + strType + ", added " +
                                         strValue.toStdString(),
                                     false);
        } else {
            emit SetMessageToConsole("Invalid value " + strCurrent + " for " + strRowName + " of " + strType +
                                         ", replaced by " + strValue.toStdString(),
                                     false);
        }
    }
    // The replacement goes into the row so that the row and the returned text agree.
    pAttribute->SetValue(0, strValue);
    return strValue.toStdString();
}

void cQuessaDatatypeTreeItem::onAttributeModified(cQuessaAttribute* pAttribute)
{
    CommitRow(*this, pAttribute, [&](const QString& strName, const QString& strValue) {
        if (strName == "Name") {
            // The rename is checked on a copy first. The shared data type and the tree label
            // change only after CheckReadsBack returns.
            ddl::dd::datamodel::DataType oRenamed(*m_pDataType);
            oRenamed.setName(strValue.toStdString());
            CheckReadsBack(oRenamed, FileVersionOf(*this));
            m_pDataType->setName(strValue.toStdString());
            SetData(0, strValue);
        } else if (strName == "Size (in bits)") {
            // The row's range is 0 to the uint32 maximum, so toUInt holds any value the row takes.
            m_pDataType->setBitSize(strValue.toUInt());
        } else if (strName == "Description") {
            m_pDataType->setDescription(strValue.toStdString());
        } else if (strName == "Array size") {
            m_pDataType->setArraySize(ddl::dd::OptionalSize(static_cast<size_t>(strValue.toUInt())));
        } else if (strName == "Unit") {
            m_pDataType->setUnitName(strValue.toStdString());
        } else if (strName == s_strMinimum || strName == s_strMaximum) {
            // Before the limit is checked: a refused edit corrects nothing.
            CheckVersionHolds(FileVersionOf(*this), ddl::dd::VersionedContent::data_type_limits);
            if (strName == s_strMinimum) {
                // CheckLimits may have replaced the typed value, and the corrected text is what is
                // stored.
                m_pDataType->setMin(CheckLimits(pAttribute));
            } else {
                m_pDataType->setMax(CheckLimits(pAttribute));
            }
        }
    });
}

void cQuessaDatatypeTreeItem::onResetAttributes()
{
    // Integer division: for example, 12 bits are shown as 1 byte.
    SetData(1, BytesText(m_pDataType->getBitSize() / 8));
    cQuessaFileTreeItem* pFileItem = FileItemOf(*this);
    // Without a file item, only column 1 is refreshed.
    if (pFileItem == nullptr) {
        return;
    }
    m_pUnitAttribute->SetListValues(cQuessaChoiceLists::EnsureFor(*pFileItem).UnitNames());
    // A renamed unit is renamed in the data type too.
    ShowRowValue(m_pUnitAttribute, QString::fromStdString(m_pDataType->getUnitName()));
    const std::string strName = GetName();
    // Alignment and bit size come from the file item by type name, so they follow the current name
    // after a rename.
    SetData(2, QString::number(static_cast<qulonglong>(pFileItem->GetTypeAlignment(strName))));
    SetData(3, BitsText(pFileItem->GetTypeBitSize(strName)));
}
