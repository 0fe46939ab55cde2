#pragma once

#include <cstdint>
#include <optional>

#include <QByteArray>
#include <QString>

#include "runtime/core/decimal.h"
#include "runtime/core/value.h"

namespace rt {

// Conversion functions of the scripts. They are lenient and never a script error: leading and
// trailing blanks are ignored, "," thousands separators accepted ("20,450" = 20450), "." is the
// decimal point whatever the locale, a fraction is truncated toward zero, and any other text
// ("", "!", "abc") gives 0. A number that does not fit the width also gives 0 (never a wrap).
int toLong(const QString& s);         // Long()
int16_t toInteger(const QString& s);  // Integer()
long long toLong64(const QString& s); // Long64()
uint32_t toULong(const QString& s);   // UnsignedLong()
Decimal toDec(const QString& s);      // Dec()
double toDouble(const QString& s);    // Double(), Real()
bool isNumber(const QString& s);      // IsNumber(): the same grammar, also "1.5e3"

// The forms on a Value: a null gives a null of the result kind; numbers convert directly.
Value toLongValue(const Value& v);
Value toIntegerValue(const Value& v);
Value toLong64Value(const Value& v);
Value toDecValue(const Value& v);
Value toDoubleValue(const Value& v);

// Number grammar shared by the functions above and by every value filled from text: optional
// sign, digits with "," thousands as `rule` says (the functions above take them Loose), optional
// "." fraction, for doubles an optional exponent. A double beyond its range is not a number.
std::optional<Decimal> parseDecimal(const QString& s, Thousands rule = Thousands::Grouped);
std::optional<double> parseDouble(const QString& s, Thousands rule = Thousands::Grouped);

// String(number): "." point, no separators; a double in its shortest round-trip form.
QString numberToString(double d);

// String(number, mask) and the number display formats: "#" digit when significant, "0" forced
// digit, "," grouping by thousands, "." point; sections "positive;negative;zero"; "%" scales
// by 100. A mask of "#" positions and literals ("#-##-###") deals the integer's digits into
// the positions from the right, dropping unused leading positions and their separators.
QString formatNumber(const Decimal& d, const QString& mask);
QString formatNumber(double d, const QString& mask);
QString formatNumber(const Value& v, const QString& mask); // null gives ""

// String(any[, format]): dates, times and numbers by their format, text through a "@" display
// format; an empty format gives the default text (Value::toString). Null gives "".
QString formatValue(const Value& v, const QString& format = QString());

// String(blob, encoding) of the scripts' EncodingUTF16LE!, EncodingUTF8!, EncodingANSI!.
enum class TextEncoding { Utf16LE, Utf8, Ansi };
QString stringFromBlob(const QByteArray& b, TextEncoding enc = TextEncoding::Utf16LE);
QByteArray blobFromString(const QString& s, TextEncoding enc = TextEncoding::Utf16LE);

} // namespace rt
