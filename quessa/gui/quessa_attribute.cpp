/*
 * Implements attribute rows in three parts: tree bookkeeping over an owned list of child pointers,
 * a value with one step of undo, and the check of a typed text against the row's type. RefusalOf
 * performs the check and builds the console line, and Takes only asks whether that line is empty.
 * Integer rows are checked with CheckWholeNumber against a signed minimum and an unsigned maximum.
 * Float rows are checked with CheckFloatNumber against one magnitude limit, and typed-choice lists
 * against their list values. Every row is first checked against what XML can carry.
 */
#include "quessa_attribute.h"

#include "quessa_number_text.h"

#include <tessil/xml/dom.h>

#include <limits>

namespace {

// Every way a row refuses a text, in one place: the console line is
// "Can not modify '<row>': '<text>' " followed by one of these.
const char* const s_strRefusal = "Can not modify '%1': '%2' %3";
const char* const s_strNotAWholeNumber = "is not a whole number";
const char* const s_strNotANumber = "is not a number";
const char* const s_strNotANumberWithComma = "is not a number (decimals are written with a point)";
// With a type name, the bounds stay %1 and %2 and the name becomes %3, so one arg call fills
// lowest, highest and type in that order.
const char* const s_strOutOfRange = "is out of range (%1 to %2)";
const char* const s_strOutOfRangeOfType = "is out of range for %3 (%1 to %2)";
const char* const s_strNotAChoice = "is not one of %1";
const char* const s_strNotCarriedByXml = "holds a character that XML can not carry";

QString OutOfRange(const QString& strTypeName, const QString& strLowest, const QString& strHighest)
{
    // An empty type name picks the short form: OutOfRange("", "-5", "5") gives "is out of range
    // (-5 to 5)".
    return strTypeName.isEmpty() ? QString::fromLatin1(s_strOutOfRange).arg(strLowest, strHighest)
                                 : QString::fromLatin1(s_strOutOfRangeOfType).arg(strLowest, strHighest, strTypeName);
}

} // namespace

cQuessaAttribute::cQuessaAttribute(const int& nType,
                                   const QString& strName,
                                   const QVariant& vValue,
                                   bool bMandatory,
                                   bool bEditable,
                                   cQuessaAttribute* pParent)
    : QObject(nullptr),
      m_pParent(pParent),
      m_vValue(vValue),
      m_strName(strName),
      m_nType(nType),
      m_bMandatory(bMandatory),
      m_bEditable(bEditable),
      m_nIntegerMinimum(std::numeric_limits<int>::min()),
      m_nIntegerMaximum(std::numeric_limits<int>::max()),
      m_dFloatLargest(std::numeric_limits<double>::max())
{
    // Because the attribute appends itself, constructing a row with the table's root as parent is
    // all it takes to add it as the last row.
    if (m_pParent != nullptr) {
        m_pParent->AppendChild(this);
    }
}

cQuessaAttribute::~cQuessaAttribute()
{
    // Each child's destructor deletes its own children in turn, so deleting one attribute frees
    // its whole subtree.
    qDeleteAll(m_lstChildren);
    m_lstChildren.clear();
}

void cQuessaAttribute::AppendChild(cQuessaAttribute* pChild)
{
    m_lstChildren.append(pChild);
}

void cQuessaAttribute::InsertChild(cQuessaAttribute* pChild, int nPosition)
{
    // With three children, position 3 appends, and so do -1 and 7.
    if (nPosition < 0 || nPosition > m_lstChildren.size()) {
        nPosition = m_lstChildren.size();
    }
    m_lstChildren.insert(nPosition, pChild);
}

void cQuessaAttribute::MoveChild(int nFrom, int nTo)
{
    const int nCount = m_lstChildren.size();
    // With three children, MoveChild(0, 2) makes the first child the last; MoveChild(0, 3) does
    // nothing.
    if (nFrom < 0 || nFrom >= nCount || nTo < 0 || nTo >= nCount) {
        return;
    }
    m_lstChildren.move(nFrom, nTo);
}

void cQuessaAttribute::RemoveChild(int nRow)
{
    if (nRow < 0 || nRow >= m_lstChildren.size()) {
        return;
    }
    // takeAt removes the pointer from the list before the child is deleted.
    delete m_lstChildren.takeAt(nRow);
}

cQuessaAttribute* cQuessaAttribute::Child(const int& nRow) const
{
    // QList::value returns the given default, null, for a row out of range.
    return m_lstChildren.value(nRow, nullptr);
}

int cQuessaAttribute::ChildCount() const
{
    return m_lstChildren.size();
}

cQuessaAttribute* cQuessaAttribute::FindChild(const QString& strName) const
{
    for (cQuessaAttribute* pChild : m_lstChildren) {
        if (pChild->m_strName == strName) {
            return pChild;
        }
    }
    return nullptr;
}

std::set<std::string> cQuessaAttribute::GetChildValues() const
{
    std::set<std::string> setValues;
    for (const cQuessaAttribute* pChild : m_lstChildren) {
        // Being a set, equal texts collapse: two children both holding "0" give one entry.
        setValues.insert(pChild->GetValueString());
    }
    return setValues;
}

int cQuessaAttribute::Row() const
{
    if (m_pParent == nullptr) {
        return 0;
    }
    // An attribute that its parent does not list gets -1 from indexOf, which is clamped to row 0.
    return qMax(0, m_pParent->m_lstChildren.indexOf(const_cast<cQuessaAttribute*>(this)));
}

int cQuessaAttribute::ColumnCount() const
{
    return 1;
}

QVariant cQuessaAttribute::GetValue(const int64_t& nColumn) const
{
    return nColumn == 0 ? m_vValue : QVariant();
}

QVariant cQuessaAttribute::GetOldValue(const int64_t& nColumn) const
{
    return nColumn == 0 ? m_vOldValue : QVariant();
}

std::string cQuessaAttribute::GetValueString() const
{
    return m_vValue.toString().toStdString();
}

void cQuessaAttribute::SetValue(const int64_t& nColumn, const QString& strValue)
{
    if (nColumn != 0) {
        return;
    }
    // Each call overwrites the previous value, so only the last change can be undone: starting
    // from "x", SetValue("a") and then SetValue("b") leave "a" as the previous value.
    m_vOldValue = m_vValue;
    m_vValue = QVariant(strValue);
}

bool cQuessaAttribute::RestoreOldValue()
{
    // After a restore, value and previous value are equal, so a second call returns false.
    if (m_vValue == m_vOldValue) {
        return false;
    }
    m_vValue = m_vOldValue;
    return true;
}

QVariant cQuessaAttribute::GetName() const
{
    return QVariant(m_strName);
}

std::string cQuessaAttribute::GetNameString() const
{
    return m_strName.toStdString();
}

int cQuessaAttribute::GetType() const
{
    return m_nType;
}

void cQuessaAttribute::SetType(const int& nType)
{
    m_nType = nType;
}

bool cQuessaAttribute::IsMandatory() const
{
    return m_bMandatory;
}

bool cQuessaAttribute::IsEditable() const
{
    return m_bEditable;
}

void cQuessaAttribute::SetEditable(bool bEditable)
{
    m_bEditable = bEditable;
}

void cQuessaAttribute::SetListValues(QStringList lstValues)
{
    // List values given while the type is something else are dropped, so SetType(AttributeList)
    // has to come before this call.
    if (m_nType == AttributeList) {
        m_lstListValues = std::move(lstValues);
    }
}

QStringList cQuessaAttribute::GetListValues() const
{
    return m_nType == AttributeList ? m_lstListValues : QStringList();
}

cQuessaAttribute* cQuessaAttribute::GetParent() const
{
    return m_pParent;
}

void cQuessaAttribute::SetIntegerRange(int64_t nMinimum, uint64_t nMaximum, const QString& strTypeName)
{
    m_nIntegerMinimum = nMinimum;
    // The maximum is unsigned so that the top of a 64-bit unsigned range fits, while the minimum
    // stays signed.
    m_nIntegerMaximum = nMaximum;
    m_strIntegerRangeType = strTypeName;
}

int64_t cQuessaAttribute::GetIntegerMinimum() const
{
    return m_nIntegerMinimum;
}

uint64_t cQuessaAttribute::GetIntegerMaximum() const
{
    return m_nIntegerMaximum;
}

void cQuessaAttribute::SetFloatRange(double dLargest, const QString& strTypeName)
{
    m_dFloatLargest = dLargest;
    m_strFloatRangeType = strTypeName;
}

void cQuessaAttribute::SetTypedChoice(bool bTypedChoice)
{
    m_bTypedChoice = bTypedChoice;
}

bool cQuessaAttribute::IsTypedChoice() const
{
    return m_bTypedChoice;
}

bool cQuessaAttribute::Takes(const QString& strText) const
{
    return RefusalOf(strText).isEmpty();
}

QString cQuessaAttribute::RefusalOf(const QString& strText) const
{
    // Committing the text the row holds changes nothing.
    if (strText == m_vValue.toString() || (strText.isEmpty() && !m_bMandatory)) {
        return QString();
    }
    // A paste brings control characters easily; a file holding one would
    // open in no conforming XML reader.
    const std::string strUtf8 = strText.toStdString();
    if (!tessil::xml::isCarriedByXml(strUtf8)) {
        return QString::fromLatin1(s_strRefusal)
            .arg(m_strName, QString::fromStdString(tessil::xml::markCharactersXmlCannotCarry(strUtf8)),
                 QString::fromLatin1(s_strNotCarriedByXml));
    }
    QString strWhy;
    switch (m_nType) {
    case AttributeInteger:
        switch (CheckWholeNumber(strText, m_nIntegerMinimum, m_nIntegerMaximum)) {
        case eNumberText::Taken:
            break;
        case eNumberText::NotANumber:
            strWhy = QString::fromLatin1(s_strNotAWholeNumber);
            break;
        case eNumberText::OutOfRange:
            // Each bound is printed with its own signedness, so a maximum above the signed 64-bit
            // range prints as its true value.
            strWhy = OutOfRange(m_strIntegerRangeType, QString::number(static_cast<qlonglong>(m_nIntegerMinimum)),
                                QString::number(static_cast<qulonglong>(m_nIntegerMaximum)));
            break;
        }
        break;
    case AttributeFloat:
        switch (CheckFloatNumber(strText, m_dFloatLargest)) {
        case eNumberText::Taken:
            break;
        case eNumberText::NotANumber:
            // Many locales write decimals with a comma; a row reads a point.
            strWhy = QString::fromLatin1(strText.contains(QLatin1Char(',')) ? s_strNotANumberWithComma
                                                                             : s_strNotANumber);
            break;
        case eNumberText::OutOfRange:
            // The float range is symmetric: with a largest magnitude of 3.5, the line reads from
            // -3.5 to 3.5, each bound formatted by ShortestText.
            strWhy = OutOfRange(m_strFloatRangeType, ShortestText(-m_dFloatLargest), ShortestText(m_dFloatLargest));
            break;
        }
        break;
    case AttributeList:
        // A list row that is not a typed choice takes any text at this point.
        if (m_bTypedChoice && !m_lstListValues.contains(strText)) {
            strWhy = QString::fromLatin1(s_strNotAChoice).arg(m_lstListValues.join(QStringLiteral(", ")));
        }
        break;
    // Text and bool rows, and unknown type codes, get only the XML check.
    default:
        break;
    }
    // An integer row named "Count" given "abc" yields "Can not modify 'Count': 'abc' is not a
    // whole number".
    return strWhy.isEmpty() ? QString() : QString::fromLatin1(s_strRefusal).arg(m_strName, strText, strWhy);
}
