#ifndef VORLAN_NUMBER_FIELD_H
#define VORLAN_NUMBER_FIELD_H

#include <QLocale>
#include <QString>
#include <QValidator>

#include <string>

class QLineEdit;

/// The validator of a number field. It never refuses a keystroke and never
/// rewrites the text: whatever the user types stays in the field as typed,
/// and a text that is no number of the field's kind (yet) is only called
/// unfinished. What the text means is decided on confirm, by cNumberField.
class cNumberValidator : public QValidator {
    Q_OBJECT

public:
    enum class Kind {
        /// A whole number: a trigger's period.
        Whole,
        /// A whole number above zero: a trigger counter's modulo.
        PositiveWhole,
        /// A floating point number: coefficients, trigger values, constants.
        Decimal
    };

    /// Reads with the default locale of the moment it is made.
    cNumberValidator(Kind eKind, QObject* pParent);

    Kind GetKind() const { return m_eKind; }

    /// Acceptable for a number of the field's kind in the validator's
    /// locale, Intermediate for any other text; never Invalid.
    State validate(QString& strText, int& nPosition) const override;

private:
    Kind m_eKind;
};

/// Numbers in line edits. What the user types is read with the locale of
/// the field's validator and handed on in the form the mapping file writes
/// numbers. A number of the document is shown in the field's locale, so
/// that it reads back as the same number.
///
/// The text is read in the locale's own form: its decimal point, and
/// digit-group separators only where the locale puts them (groups of three
/// digits after a first group that does not start with 0), so that "1,000"
/// is a thousand in English and "2,5" and "0,125" are refused there, while
/// in German "1.000" is a thousand, "2,5" two and a half and "0.125" no
/// number.
///
/// A field whose validator is a whole-number cNumberValidator holds a whole
/// number (above zero for a positive one); any other field a floating point
/// number.
class cNumberField {
public:
    /// The locale the field's validator reads with; the default locale for a
    /// field without validator.
    static QLocale LocaleOf(const QLineEdit& oEdit);

    /// The field's number as the mapping file writes it. False, leaving
    /// strNumber alone, when the text is no (finite) number of the field's
    /// kind in its locale.
    static bool Read(const QLineEdit& oEdit, std::string& strNumber);
    /// The same for a text: a whole number within 64 bits, or a finite
    /// floating point number.
    static bool Read(cNumberValidator::Kind eKind,
                     const QLocale& oLocale,
                     const QString& strText,
                     std::string& strNumber);
    /// The field's number with every digit typed, for a number the file
    /// keeps as its text (a constant): a whole number as its digits
    /// ("1,000,000" as "1000000", no plus sign or leading zeros), and where
    /// the text of the number's double would change a digit
    /// ("0,1000000000000000000001"), the typed text in the file's form.
    static bool ReadExact(const QLineEdit& oEdit, std::string& strNumber);

    /// A number as the mapping file writes it, shown in the field's locale
    /// without digit grouping and with every digit of the text; a text that
    /// is no such number as it is.
    static QString Show(const QLineEdit& oEdit, const QString& strNumber);
    static QString Show(const QLineEdit& oEdit, double dValue);
    /// The same for a field of the kind that reads with the locale: what a
    /// table cell shows of the number its editor opens with, so that what
    /// the user reads there can be typed back.
    static QString Show(cNumberValidator::Kind eKind, const QLocale& oLocale, const QString& strNumber);

    /// Why the field's text was refused: "<field>: '<text>' is not a number"
    /// (or "a whole number", "a positive whole number").
    static QString Refusal(const QString& strField, const QLineEdit& oEdit);
};

#endif // VORLAN_NUMBER_FIELD_H
