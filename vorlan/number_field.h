#ifndef VORLAN_NUMBER_FIELD_H
#define VORLAN_NUMBER_FIELD_H

#include <QLocale>
#include <QString>

#include <string>

class QLineEdit;

/// Numbers in line edits. What the user types is read with the locale of
/// the field's validator, the one that let it be typed ("1,000" is a
/// thousand in English and one in German), and handed on in the form the
/// mapping file writes numbers. A number of the document is shown in the
/// field's locale, so that it reads back as the same number.
///
/// A field whose validator is a QIntValidator holds a whole number; any
/// other field a floating point number.
class cNumberField {
public:
    /// The locale the field's validator reads with; the default locale for a
    /// field without validator.
    static QLocale LocaleOf(const QLineEdit& oEdit);

    /// The field's number as the mapping file writes it. False, leaving
    /// strNumber alone, when the text is no (finite) number in the field's
    /// locale.
    static bool Read(const QLineEdit& oEdit, std::string& strNumber);

    /// A number as the mapping file writes it, shown in the field's locale
    /// without digit grouping; a text that is no such number as it is.
    static QString Show(const QLineEdit& oEdit, const QString& strNumber);
    static QString Show(const QLineEdit& oEdit, double dValue);

    /// Why the field's text was refused: "<field>: '<text>' is not a number".
    static QString Refusal(const QString& strField, const QLineEdit& oEdit);
};

#endif // VORLAN_NUMBER_FIELD_H
