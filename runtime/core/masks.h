#pragma once

#include <optional>

#include <QString>

#include "runtime/core/decimal.h"

namespace rt {

// String edit masks such as "###-##-####" (the account format): "#" a digit, "a" a letter or
// digit, "x" any character, "!" any character shown in upper case, "^" in lower case; every
// other character is a literal the control shows. The stored value holds only the typed
// characters; the literals are display only.

// Display of a stored value through an edit mask: characters dealt into the positions from the
// left, literals between them; it stops after the last character ("12345" -> "123-45") and
// appends characters beyond the last position so nothing is hidden.
QString applyStringMask(const QString& value, const QString& mask);
// The typed characters of an edited text: literals (present or not) and blanks left out.
QString stripStringMask(const QString& text, const QString& mask);
// Each character of the stored value is allowed at its position and it is not longer than
// the mask.
bool fitsStringMask(const QString& value, const QString& mask);
// Number of character positions of the mask (its "#", "a", "x", "!", "^").
int stringMaskPositions(const QString& mask);

// Display format of text: each "@" takes one character of the value, other characters are
// literals ("@@@-@@" of "12345" is "123-45"); characters beyond the last "@" are appended.
QString formatString(const QString& value, const QString& format);

// Typed text of a number edit mask ("###,###,##0.00", "0.0%", "#,##0.00;(#,##0.00)"): the
// mask's literals and grouping commas are left out, "(...)" is negative, "%" divides by 100.
// nullopt when what remains is not a number (the edit control then raises itemerror).
std::optional<Decimal> parseNumberWithMask(const QString& text, const QString& mask);

} // namespace rt
