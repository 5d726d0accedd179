#include "number_field.h"

#include <ddl/mapping/map_number_format.h>

#include <tessil/strings/strings.h>

#include <QLineEdit>

#include <cmath>
#include <cstdint>

namespace {

cNumberValidator::Kind KindOf(const QLineEdit& oEdit)
{
    const auto* pValidator = qobject_cast<const cNumberValidator*>(oEdit.validator());
    return pValidator != nullptr ? pValidator->GetKind() : cNumberValidator::Kind::Decimal;
}

/// A locale for showing numbers: without digit grouping, as the file has
/// none.
QLocale ShowingLocale(QLocale oLocale)
{
    oLocale.setNumberOptions(oLocale.numberOptions() | QLocale::OmitGroupSeparator);
    return oLocale;
}

QString ShowDouble(const QLocale& oShowing, double dValue)
{
    if (dValue == 0.0 && std::signbit(dValue)) {
        // The file tells -0 from 0; Qt would show both as "0".
        return oShowing.negativeSign() + oShowing.toString(0.0, 'g', QLocale::FloatingPointShortest);
    }
    return oShowing.toString(dValue, 'g', QLocale::FloatingPointShortest);
}

/// Whether the digit-group separators of a text that the locale's own
/// conversion took stand where the locale writes them. Qt takes groups of
/// three digits after a first group of one to three, but also a first group
/// that starts with 0 ("0,125" as 125 in English, "0.125" in German, "00,125",
/// "-0,125"), which no locale writes.
bool GroupedAsTheLocaleWrites(cNumberValidator::Kind eKind, const QLocale& oLocale, const QString& strText)
{
    QLocale oUngrouped = oLocale;
    oUngrouped.setNumberOptions(oLocale.numberOptions() | QLocale::RejectGroupSeparator);
    bool bOk = false;
    if (eKind == cNumberValidator::Kind::Decimal) {
        oUngrouped.toDouble(strText, &bOk);
    } else {
        oUngrouped.toLongLong(strText, &bOk);
    }
    if (bOk) {
        // No group separator at all.
        return true;
    }
    // The first digit (the locale's own or an ASCII one, after any blanks
    // and sign) starts the first group.
    for (const QChar cChar : strText) {
        if (cChar.isDigit()) {
            return cChar.digitValue() != 0;
        }
    }
    return false;
}

/// A text the locale's conversion took, in the file's form, character by
/// character: the locale's digits, decimal point, signs and exponent as the
/// file writes them, its group separators left out, no leading plus sign.
/// Empty when a character is none of these.
std::string FileFormOf(const QLocale& oLocale, const QString& strText)
{
    std::string strFileForm;
    for (const QChar cChar : strText.trimmed()) {
        if (cChar.isDigit()) {
            strFileForm += static_cast<char>('0' + cChar.digitValue());
        } else if (cChar == oLocale.decimalPoint()) {
            strFileForm += '.';
        } else if (cChar == oLocale.negativeSign() || cChar == QLatin1Char('-')) {
            strFileForm += '-';
        } else if (cChar == oLocale.positiveSign() || cChar == QLatin1Char('+')) {
            strFileForm += '+';
        } else if (cChar.toLower() == oLocale.exponential().toLower()) {
            strFileForm += 'e';
        } else if (cChar != oLocale.groupSeparator()
                   && !(cChar.isSpace() && oLocale.groupSeparator().isSpace())) {
            // Where the locale groups with a (no-break) space, Qt takes a
            // plain one too.
            return std::string();
        }
    }
    if (!strFileForm.empty() && strFileForm.front() == '+') {
        strFileForm.erase(0, 1);
    }
    return strFileForm;
}

/// A number as the file writes it in the locale's form, character by
/// character, without digit grouping: every digit of it.
QString LocaleFormOf(const QLocale& oLocale, const std::string& strNumber)
{
    QString strShown;
    for (const char cChar : strNumber) {
        if (cChar >= '0' && cChar <= '9') {
            strShown += QChar(oLocale.zeroDigit().unicode() + (cChar - '0'));
        } else if (cChar == '.') {
            strShown += oLocale.decimalPoint();
        } else if (cChar == '-') {
            strShown += oLocale.negativeSign();
        } else if (cChar == '+') {
            strShown += oLocale.positiveSign();
        } else if (cChar == 'e' || cChar == 'E') {
            strShown += oLocale.exponential();
        } else {
            strShown += QLatin1Char(cChar);
        }
    }
    return strShown;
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
    // The locale's conversions take group separators only in groups of
    // three ("2,5" is no number in English, "1,000" a thousand); that the
    // first group does not start with 0 is checked here.
    bool bOk = false;
    if (eKind != cNumberValidator::Kind::Decimal) {
        const qlonglong nValue = oLocale.toLongLong(strText, &bOk);
        if (!bOk || (eKind == cNumberValidator::Kind::PositiveWhole && nValue <= 0)
            || !GroupedAsTheLocaleWrites(eKind, oLocale, strText)) {
            return false;
        }
        strNumber = tessil::strings::toString(static_cast<std::int64_t>(nValue));
        return true;
    }
    const double dValue = oLocale.toDouble(strText, &bOk);
    if (!bOk || !std::isfinite(dValue) || !GroupedAsTheLocaleWrites(eKind, oLocale, strText)) {
        return false;
    }
    strNumber = ddl::mapping::formatNumber(dValue);
    return true;
}

bool cNumberField::Read(const QLineEdit& oEdit, std::string& strNumber)
{
    return Read(KindOf(oEdit), LocaleOf(oEdit), oEdit.text(), strNumber);
}

bool cNumberField::ReadExact(const QLineEdit& oEdit, std::string& strNumber)
{
    std::string strRead;
    if (!Read(oEdit, strRead)) {
        return false;
    }
    strNumber = strRead;
    if (KindOf(oEdit) != cNumberValidator::Kind::Decimal) {
        return true;
    }
    // A whole number keeps its digits: 1000000 is no "1e+06", and
    // 9007199254740993 and 18446744073709551615 are no doubles, whose text
    // would change their last digits.
    const std::string strTyped = FileFormOf(LocaleOf(oEdit), oEdit.text());
    if (tessil::strings::toWholeNumberDigits(strTyped, strNumber)) {
        return true;
    }
    double dTyped = 0.0;
    double dRead = 0.0;
    if (tessil::strings::toDouble(strTyped, dTyped) && tessil::strings::toDouble(strRead, dRead)
        && dTyped == dRead && !tessil::strings::isSameDecimal(strTyped, strRead)) {
        strNumber = strTyped;
    }
    return true;
}

QString cNumberField::Show(const QLineEdit& oEdit, const QString& strNumber)
{
    return Show(KindOf(oEdit), LocaleOf(oEdit), strNumber);
}

QString cNumberField::Show(cNumberValidator::Kind eKind, const QLocale& oLocale, const QString& strNumber)
{
    const std::string strText = strNumber.toStdString();
    if (eKind != cNumberValidator::Kind::Decimal) {
        std::int64_t nValue = 0;
        if (!tessil::strings::toInt64(strText, nValue)) {
            return strNumber;
        }
        return ShowingLocale(oLocale).toString(static_cast<qlonglong>(nValue));
    }
    double dValue = 0.0;
    if (!tessil::strings::toDouble(strText, dValue)) {
        return strNumber;
    }
    // A whole number, and a number with more digits than its double keeps
    // (constants of the file), are shown with every digit.
    std::string strDigits;
    if (tessil::strings::toWholeNumberDigits(strText, strDigits)) {
        return LocaleFormOf(oLocale, strText);
    }
    const QString strShortest = QLocale::c().toString(dValue, 'g', QLocale::FloatingPointShortest);
    if (!tessil::strings::isSameDecimal(strText, strShortest.toStdString())) {
        return LocaleFormOf(oLocale, strText);
    }
    return ShowDouble(ShowingLocale(oLocale), dValue);
}

QString cNumberField::Show(const QLineEdit& oEdit, double dValue)
{
    return ShowDouble(ShowingLocale(LocaleOf(oEdit)), dValue);
}

QString cNumberField::Refusal(const QString& strField, const QLineEdit& oEdit)
{
    QString strKind = "number";
    if (KindOf(oEdit) == cNumberValidator::Kind::Whole) {
        strKind = "whole number";
    } else if (KindOf(oEdit) == cNumberValidator::Kind::PositiveWhole) {
        strKind = "positive whole number";
    }
    return QString("%1: '%2' is not a %3").arg(strField, oEdit.text(), strKind);
}
