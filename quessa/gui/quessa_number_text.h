#ifndef QUESSA_GUI_QUESSA_NUMBER_TEXT_H
#define QUESSA_GUI_QUESSA_NUMBER_TEXT_H

#include <QLocale>
#include <QString>
#include <QValidator>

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

/// The floating-point text of a row in the file's form: the shortest text of
/// the number it reads as. False, with the text left alone, when it reads as
/// no number.
bool FloatFileText(const QString& strText, QString& strFileText);

/// The whole number of a row in the file's form (decimal, no leading zeros,
/// no group separators), for the whole signed and unsigned 64-bit ranges.
/// False, with the text left alone, when it reads as no such number.
bool IntegerFileText(const QString& strText, QString& strFileText);

/// Whether a text is a whole number from nMinimum to nMaximum, checked while
/// it is typed: Intermediate for a start that may still become one ("",
/// "-"), Invalid for anything that cannot (other characters, a number out
/// of range). The range holds 0 (nMinimum <= 0).
QValidator::State CheckIntegerText(const QString& strText, int64_t nMinimum, uint64_t nMaximum);

#endif // QUESSA_GUI_QUESSA_NUMBER_TEXT_H
