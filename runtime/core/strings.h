#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <QString>
#include <QStringList>
#include <QStringView>

namespace rt {

// String functions of the scripts: positions and counts are 1-based and out-of-range positions
// give "" (or 0 for Pos), never an error. Texts longer than 32767 characters are fine.
int len(const QString& s);
QString mid(const QString& s, int start, int count = -1); // count < 0: to the end
QString left(const QString& s, int count);
QString right(const QString& s, int count);
int pos(const QString& s, const QString& sub, int start = 1); // 0 when absent
int lastPos(const QString& s, const QString& sub);            // LastPos(); 0 when absent
// Blanks (spaces) only; tabs and line ends stay.
QString trim(const QString& s);
QString leftTrim(const QString& s);
QString rightTrim(const QString& s);
QString upper(const QString& s);
QString lower(const QString& s);
// Replace(s, start, n, new): n characters from start replaced; a start past the end appends.
QString replace(const QString& s, int start, int count, const QString& with);
QString fill(const QString& chars, int count); // chars repeated to `count` characters
QString space(int count);
// Match(text, pattern): true when the pattern is found anywhere in the text. Pattern language:
// ^ $ . [ ] (classes, ranges, [^...]) * + ? and "\" to take the next character literally;
// every other character, "(" ")" "{" "}" "|" included, stands for itself. A malformed
// pattern matches nothing.
bool match(const QString& text, const QString& pattern);

// Texts compared as SQL compares CHAR values: the shorter side counts as padded with blanks, so
// trailing blanks do not count ("ab  " equals "ab"). Code point order otherwise.
int compareBlankPadded(QStringView a, QStringView b);
// Stored UTF-8 text without its trailing blanks: equal after this is equal as SQL says.
std::string_view withoutTrailingBlanks(std::string_view s);

// Order of texts for display (sorts, group and crosstab order): as a Spanish reader expects,
// accents beside their letter and "ñ" after "n" ("Ávila" before "Zúñiga"). Texts the collation
// holds alike are ordered by code point, so 0 only for equal texts: keys stay exact.
int compareForDisplay(const QString& a, const QString& b);
// Places (1-based) of `texts` in that order, equal texts sharing one: a sort of many rows
// collates each distinct text once instead of at every comparison.
std::vector<uint32_t> displayPlaces(const QStringList& texts);

} // namespace rt
