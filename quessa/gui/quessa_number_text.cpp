#include "quessa_number_text.h"

#include <cmath>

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
    double dValue = 0.0;
    if (!ReadNumber(strText, dValue)) {
        return false;
    }
    strFileText = ShortestText(dValue);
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

QValidator::State CheckIntegerText(const QString& strText, int64_t nMinimum, uint64_t nMaximum)
{
    int nPos = 0;
    const bool bNegative = strText.startsWith(QLatin1Char('-'));
    if (bNegative) {
        if (nMinimum >= 0) {
            return QValidator::Invalid;
        }
        nPos = 1;
    }
    if (nPos == strText.size()) {
        return QValidator::Intermediate;
    }
    // The magnitude of the lowest value; -(INT64_MIN) does not fit an int64_t.
    const uint64_t nLimit = bNegative ? static_cast<uint64_t>(-(nMinimum + 1)) + 1 : nMaximum;
    uint64_t nValue = 0;
    for (; nPos < strText.size(); ++nPos) {
        const QChar cDigit = strText.at(nPos);
        if (cDigit < QLatin1Char('0') || cDigit > QLatin1Char('9')) {
            return QValidator::Invalid;
        }
        const uint64_t nDigit = static_cast<uint64_t>(cDigit.unicode() - '0');
        // More digits only make the number larger: out of range stays out.
        if (nValue > nLimit / 10) {
            return QValidator::Invalid;
        }
        nValue *= 10;
        if (nDigit > nLimit - nValue) {
            return QValidator::Invalid;
        }
        nValue += nDigit;
    }
    return QValidator::Acceptable;
}
