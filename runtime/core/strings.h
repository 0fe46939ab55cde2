#pragma once

#include <QString>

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

} // namespace rt
