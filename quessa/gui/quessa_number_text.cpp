#include "quessa_number_text.h"

#include <QRegularExpression>
#include <QRegularExpressionMatch>

#include <cmath>

namespace {

/// The C form of a number taken apart: sign (1), whole digits (2), the point
/// with the fraction digits (3) and those digits alone (4), the exponent with
/// its letter (5) and without it (6).
QRegularExpressionMatch MatchNumberForm(const QString& strText)
{
    static const QRegularExpression s_oForm(
        QStringLiteral("^([+-]?)([0-9]*)(\\.([0-9]*))?([eE]([+-]?[0-9]+))?$"));
    QRegularExpressionMatch oMatch = s_oForm.match(strText);
    if (oMatch.hasMatch() && oMatch.captured(2).isEmpty() && oMatch.captured(4).isEmpty()) {
        return QRegularExpressionMatch();  // no digit before the exponent
    }
    return oMatch;
}

QString WithoutLeadingZeros(const QString& strDigits)
{
    int nFirst = 0;
    while (nFirst < strDigits.size() && strDigits.at(nFirst) == QLatin1Char('0')) {
        ++nFirst;
    }
    return strDigits.mid(nFirst);
}

/// The number a text of the C form means, as its sign, its significant
/// digits (none for zero) and the power of ten of the first of them: two
/// texts mean the same number when these are equal ("1e3" and "1000.0").
struct cDecimal {
    bool bNegative = false;
    QString strDigits;
    qint64 nPower = 0;

    bool operator==(const cDecimal& oOther) const
    {
        return bNegative == oOther.bNegative && strDigits == oOther.strDigits && nPower == oOther.nPower;
    }
};

bool ReadDecimal(const QString& strText, cDecimal& oDecimal)
{
    const QRegularExpressionMatch oMatch = MatchNumberForm(strText);
    if (!oMatch.hasMatch()) {
        return false;
    }
    const QString strWhole = oMatch.captured(2);
    const QString strAllDigits = strWhole + oMatch.captured(4);
    QString strDigits = WithoutLeadingZeros(strAllDigits);
    const int nLeadingZeros = strAllDigits.size() - strDigits.size();
    while (strDigits.endsWith(QLatin1Char('0'))) {
        strDigits.chop(1);
    }
    oDecimal.bNegative = oMatch.captured(1) == QLatin1String("-");
    oDecimal.strDigits = strDigits;
    oDecimal.nPower = 0;
    if (strDigits.isEmpty()) {
        return true;
    }
    // An exponent of ten digits or more puts a number with digits beyond
    // every double: no shortest text means it.
    QString strExponent = oMatch.captured(6);
    const bool bNegativeExponent = strExponent.startsWith(QLatin1Char('-'));
    if (bNegativeExponent || strExponent.startsWith(QLatin1Char('+'))) {
        strExponent.remove(0, 1);
    }
    strExponent = WithoutLeadingZeros(strExponent);
    if (strExponent.size() > 9) {
        return false;
    }
    const qint64 nExponent = strExponent.isEmpty() ? 0 : strExponent.toLongLong();
    oDecimal.nPower = (bNegativeExponent ? -nExponent : nExponent) + strWhole.size() - 1 - nLeadingZeros;
    return true;
}

/// The digits of a whole number typed without a point or an exponent, in
/// the file's form (no plus sign, no leading zeros); empty for any other text.
QString WholeNumberText(const QString& strText)
{
    const QRegularExpressionMatch oMatch = MatchNumberForm(strText);
    if (!oMatch.hasMatch() || !oMatch.captured(3).isEmpty() || !oMatch.captured(5).isEmpty()) {
        return QString();
    }
    const QString strDigits = WithoutLeadingZeros(oMatch.captured(2));
    return (oMatch.captured(1) == QLatin1String("-") ? QStringLiteral("-") : QString())
           + (strDigits.isEmpty() ? QStringLiteral("0") : strDigits);
}

} // namespace

QLocale NumberLocale()
{
    QLocale oLocale(QLocale::English, QLocale::AnyCountry);
    oLocale.setNumberOptions(QLocale::RejectGroupSeparator | QLocale::OmitGroupSeparator);
    return oLocale;
}

bool ReadNumber(const QString& strText, double& dValue)
{
    bool bOk = false;
    const double dRead = NumberLocale().toDouble(strText.trimmed(), &bOk);
    if (!bOk || !std::isfinite(dRead)) {
        return false;
    }
    dValue = dRead;
    return true;
}

QString ShortestText(double dValue)
{
    // QString::number writes the "C" form, whatever the default locale.
    return QString::number(dValue, 'g', QLocale::FloatingPointShortest);
}

bool FloatFileText(const QString& strText, QString& strFileText)
{
    const QString strTrimmed = strText.trimmed();
    double dValue = 0.0;
    if (!ReadNumber(strTrimmed, dValue)) {
        return false;
    }
    // 18446744073709551615 and 9007199254740993 are no doubles: a double's
    // text would change their last digits.
    const QString strWhole = WholeNumberText(strTrimmed);
    if (!strWhole.isEmpty()) {
        strFileText = strWhole;
        return true;
    }
    const QString strShortest = ShortestText(dValue);
    cDecimal oTyped;
    cDecimal oShortest;
    if (ReadDecimal(strTrimmed, oTyped) && ReadDecimal(strShortest, oShortest) && oTyped == oShortest) {
        strFileText = strShortest;
    } else {
        strFileText = strTrimmed.startsWith(QLatin1Char('+')) ? strTrimmed.mid(1) : strTrimmed;
    }
    return true;
}

bool IntegerFileText(const QString& strText, QString& strFileText)
{
    const QString strTrimmed = strText.trimmed();
    bool bOk = false;
    const qlonglong nSigned = strTrimmed.toLongLong(&bOk, 10);
    if (bOk) {
        strFileText = QString::number(nSigned);
        return true;
    }
    const qulonglong nUnsigned = strTrimmed.toULongLong(&bOk, 10);
    if (bOk) {
        strFileText = QString::number(nUnsigned);
        return true;
    }
    return false;
}

eNumberText CheckWholeNumber(const QString& strText, int64_t nMinimum, uint64_t nMaximum)
{
    const QString strTrimmed = strText.trimmed();
    int nPos = 0;
    const bool bNegative = strTrimmed.startsWith(QLatin1Char('-'));
    if (bNegative || strTrimmed.startsWith(QLatin1Char('+'))) {
        nPos = 1;
    }
    if (nPos == strTrimmed.size()) {
        return eNumberText::NotANumber;
    }
    // The magnitude of the lowest value; -(INT64_MIN) does not fit an int64_t.
    const uint64_t nLimit = bNegative ? static_cast<uint64_t>(-(nMinimum + 1)) + 1 : nMaximum;
    bool bInRange = true;
    uint64_t nValue = 0;
    for (; nPos < strTrimmed.size(); ++nPos) {
        const QChar cDigit = strTrimmed.at(nPos);
        if (cDigit < QLatin1Char('0') || cDigit > QLatin1Char('9')) {
            return eNumberText::NotANumber;
        }
        const uint64_t nDigit = static_cast<uint64_t>(cDigit.unicode() - '0');
        // Once out of range, more digits only make the number larger; the
        // rest of the text is still read to tell a number from none.
        if (bInRange && (nValue > nLimit / 10 || nDigit > nLimit - nValue * 10)) {
            bInRange = false;
        }
        if (bInRange) {
            nValue = nValue * 10 + nDigit;
        }
    }
    return bInRange ? eNumberText::Taken : eNumberText::OutOfRange;
}

eNumberText CheckFloatNumber(const QString& strText, double dLargest)
{
    bool bOk = false;
    const double dValue = NumberLocale().toDouble(strText.trimmed(), &bOk);
    if (!bOk) {
        // A number too large for a double reads as an infinity that is not ok.
        return std::isinf(dValue) ? eNumberText::OutOfRange : eNumberText::NotANumber;
    }
    if (!std::isfinite(dValue)) {
        return eNumberText::NotANumber;
    }
    return std::fabs(dValue) <= dLargest ? eNumberText::Taken : eNumberText::OutOfRange;
}
