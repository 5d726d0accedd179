#ifndef QUESSA_GUI_QUESSA_NUMBER_TEXT_H
#define QUESSA_GUI_QUESSA_NUMBER_TEXT_H

#include <QLocale>
#include <QString>

#include <cstdint>

/// Numbers as the user types them into attribute rows and as the description
/// file holds them. The file's form is the "C" form: a point as decimal
/// separator, no group separators, whatever the user's locale.

/// The locale of the floating-point editors and of reading what they took:
/// a point as decimal separator; a comma is refused, not read as a group.
QLocale NumberLocale();

/// Reads a finite floating-point number typed into a row (blanks around it
/// are ignored); false for any other text.
bool ReadNumber(const QString& strText, double& dValue);

/// The shortest text that reads back to the same double ("3.14159265358979",
/// "1000", "1e-09"), in the file's form.
QString ShortestText(double dValue);

/// The floating-point text of a row in the file's form: the very number
/// typed, no digit of it changed, added or dropped. A whole number keeps its
/// digits ("18446744073709551615", no plus sign, no leading zeros); any other
/// number is written as the shortest text of its double where that is the
/// same number ("1e3" as "1000", "0.50" as "0.5"), else as typed without a
/// plus sign (a number with more digits than a double holds). False, with
/// the text left alone, when it reads as no number.
bool FloatFileText(const QString& strText, QString& strFileText);

/// The whole number of a row in the file's form (decimal, no leading zeros,
/// no group separators), for the whole signed and unsigned 64-bit ranges.
/// False, with the text left alone, when it reads as no such number.
bool IntegerFileText(const QString& strText, QString& strFileText);

/// How a text typed into a number row reads.
enum class eNumberText {
    Taken,       ///< a number the row takes
    NotANumber,  ///< no number of the row's kind at all
    OutOfRange   ///< a number, but outside the row's range
};

/// A whole number in decimal digits with an optional sign (blanks around it
/// are ignored; no group separators, no other bases), from nMinimum to
/// nMaximum. The range holds 0 (nMinimum <= 0).
eNumberText CheckWholeNumber(const QString& strText, int64_t nMinimum, uint64_t nMaximum);

/// A finite floating-point number in the file's form (NumberLocale; blanks
/// around it are ignored) whose magnitude is at most dLargest. A number too
/// large for a double is out of range.
eNumberText CheckFloatNumber(const QString& strText, double dLargest);

#endif // QUESSA_GUI_QUESSA_NUMBER_TEXT_H
