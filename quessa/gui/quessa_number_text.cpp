#include "quessa_number_text.h"

#include <tessil/strings/strings.h>

#include <cmath>

namespace {

/// The digits of a whole number typed without a point or an exponent, in
/// the file's form (no plus sign, no leading zeros); empty for any other text.
QString WholeNumberText(const QString& strText)
{
    std::string strDigits;
    return tessil::strings::toWholeNumberDigits(strText.toStdString(), strDigits) ? QString::fromStdString(strDigits)
                                                                                   : QString();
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
    if (tessil::strings::isSameDecimal(strTrimmed.toStdString(), strShortest.toStdString())) {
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
