#include "number_field.h"

#include <ddl/mapping/map_number_format.h>

#include <tessil/strings/strings.h>

#include <QLineEdit>

#include <cmath>
#include <cstdint>

namespace {

bool IsWholeNumberField(const QLineEdit& oEdit)
{
    const auto* pValidator = qobject_cast<const cNumberValidator*>(oEdit.validator());
    return pValidator != nullptr && pValidator->GetKind() == cNumberValidator::Kind::Whole;
}

/// The field's locale for showing numbers: without digit grouping, as the
/// file has none.
QLocale ShowingLocale(const QLineEdit& oEdit)
{
    QLocale oLocale = cNumberField::LocaleOf(oEdit);
    oLocale.setNumberOptions(oLocale.numberOptions() | QLocale::OmitGroupSeparator);
    return oLocale;
}

bool IsBlankSeparator(QChar cChar)
{
    return cChar == QChar(0x0020) || cChar == QChar(0x00A0) || cChar == QChar(0x202F);
}

/// Reads a number in one locale's form, one character after the other, and
/// spells it in the C form that the conversions of the file take.
class cNumberText {
public:
    cNumberText(const QLocale& oLocale, const QString& strText)
        : m_oLocale(oLocale), m_strText(strText.trimmed())
    {
    }

    bool AtEnd() const { return m_nPosition == m_strText.size(); }

    /// An optional sign: "-" for a negative number, else empty.
    std::string Sign()
    {
        if (Take(m_oLocale.negativeSign()) || Take(QChar('-'))) {
            return "-";
        }
        if (!Take(m_oLocale.positiveSign())) {
            Take(QChar('+'));
        }
        return std::string();
    }

    /// Digits without separators.
    std::string Digits()
    {
        std::string strDigits;
        while (!AtEnd() && m_strText[m_nPosition].isDigit()) {
            strDigits += static_cast<char>('0' + m_strText[m_nPosition].digitValue());
            ++m_nPosition;
        }
        return strDigits;
    }

    /// Digits grouped as the locale groups them: one to three digits, then
    /// groups of exactly three, each after one group separator. False for a
    /// separator anywhere else.
    bool GroupedDigits(std::string& strDigits)
    {
        strDigits = Digits();
        if (strDigits.empty() || !TakeGroupSeparator()) {
            return true;
        }
        if (strDigits.size() > 3) {
            return false;
        }
        do {
            const std::string strGroup = Digits();
            if (strGroup.size() != 3) {
                return false;
            }
            strDigits += strGroup;
        } while (TakeGroupSeparator());
        return true;
    }

    bool TakeDecimalPoint() { return Take(m_oLocale.decimalPoint()); }

    bool TakeExponential()
    {
        if (!AtEnd() && m_strText[m_nPosition].toLower() == m_oLocale.exponential().toLower()) {
            ++m_nPosition;
            return true;
        }
        return false;
    }

private:
    bool Take(QChar cChar)
    {
        if (!AtEnd() && m_strText[m_nPosition] == cChar) {
            ++m_nPosition;
            return true;
        }
        return false;
    }

    bool TakeGroupSeparator()
    {
        if (AtEnd() || m_oLocale.numberOptions().testFlag(QLocale::RejectGroupSeparator)) {
            return false;
        }
        const QChar cSeparator = m_oLocale.groupSeparator();
        const QChar cChar = m_strText[m_nPosition];
        // Where the locale separates groups by a (narrow, no-break) blank, a
        // user types a plain one.
        if (cChar == cSeparator || (IsBlankSeparator(cSeparator) && IsBlankSeparator(cChar))) {
            ++m_nPosition;
            return true;
        }
        return false;
    }

    QLocale m_oLocale;
    QString m_strText;
    int m_nPosition = 0;
};

bool ReadWhole(const QLocale& oLocale, const QString& strText, std::string& strNumber)
{
    cNumberText oText(oLocale, strText);
    const std::string strSign = oText.Sign();
    std::string strDigits;
    if (!oText.GroupedDigits(strDigits) || strDigits.empty() || !oText.AtEnd()) {
        return false;
    }
    std::int64_t nValue = 0;
    if (!tessil::strings::toInt64(strSign + strDigits, nValue)) {
        return false;
    }
    strNumber = tessil::strings::toString(nValue);
    return true;
}

bool ReadDecimal(const QLocale& oLocale, const QString& strText, std::string& strNumber)
{
    cNumberText oText(oLocale, strText);
    const std::string strSign = oText.Sign();
    std::string strWhole;
    if (!oText.GroupedDigits(strWhole)) {
        return false;
    }
    std::string strFraction;
    if (oText.TakeDecimalPoint()) {
        strFraction = oText.Digits();
    }
    if (strWhole.empty() && strFraction.empty()) {
        return false;
    }
    std::string strC = strSign + (strWhole.empty() ? "0" : strWhole) + "." + strFraction;
    if (oText.TakeExponential()) {
        const std::string strExponentSign = oText.Sign();
        const std::string strExponent = oText.Digits();
        if (strExponent.empty()) {
            return false;
        }
        strC += "e" + strExponentSign + strExponent;
    }
    double dValue = 0.0;
    if (!oText.AtEnd() || !tessil::strings::toDouble(strC, dValue) || !std::isfinite(dValue)) {
        return false;
    }
    strNumber = ddl::mapping::formatNumber(dValue);
    return true;
}

} // namespace

cNumberValidator::cNumberValidator(Kind eKind, QObject* pParent) : QValidator(pParent), m_eKind(eKind)
{
}

QValidator::State cNumberValidator::validate(QString& strText, int& /*nPosition*/) const
{
    std::string strNumber;
    return cNumberField::Read(m_eKind, locale(), strText, strNumber) ? Acceptable : Intermediate;
}

QLocale cNumberField::LocaleOf(const QLineEdit& oEdit)
{
    return oEdit.validator() != nullptr ? oEdit.validator()->locale() : QLocale();
}

bool cNumberField::Read(cNumberValidator::Kind eKind,
                        const QLocale& oLocale,
                        const QString& strText,
                        std::string& strNumber)
{
    return eKind == cNumberValidator::Kind::Whole ? ReadWhole(oLocale, strText, strNumber)
                                                  : ReadDecimal(oLocale, strText, strNumber);
}

bool cNumberField::Read(const QLineEdit& oEdit, std::string& strNumber)
{
    return Read(IsWholeNumberField(oEdit) ? cNumberValidator::Kind::Whole : cNumberValidator::Kind::Decimal,
                LocaleOf(oEdit), oEdit.text(), strNumber);
}

QString cNumberField::Show(const QLineEdit& oEdit, const QString& strNumber)
{
    const std::string strText = strNumber.toStdString();
    if (IsWholeNumberField(oEdit)) {
        std::int64_t nValue = 0;
        if (!tessil::strings::toInt64(strText, nValue)) {
            return strNumber;
        }
        return ShowingLocale(oEdit).toString(static_cast<qlonglong>(nValue));
    }
    double dValue = 0.0;
    if (!tessil::strings::toDouble(strText, dValue)) {
        return strNumber;
    }
    return Show(oEdit, dValue);
}

QString cNumberField::Show(const QLineEdit& oEdit, double dValue)
{
    const QLocale oLocale = ShowingLocale(oEdit);
    if (dValue == 0.0 && std::signbit(dValue)) {
        // The file tells -0 from 0; Qt would show both as "0".
        return oLocale.negativeSign() + oLocale.toString(0.0, 'g', QLocale::FloatingPointShortest);
    }
    return oLocale.toString(dValue, 'g', QLocale::FloatingPointShortest);
}

QString cNumberField::Refusal(const QString& strField, const QLineEdit& oEdit)
{
    return QString("%1: '%2' is not a %3")
        .arg(strField, oEdit.text(), IsWholeNumberField(oEdit) ? "whole number" : "number");
}
