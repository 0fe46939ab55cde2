#pragma once

#include <optional>

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace rt {

// Dates are read and shown as dd/mm/yyyy and times as hh:mm:ss whatever the machine's locale.
// A date never set, or made from a bad text, is 1900-01-01 (scripts test "year < 2000").
QDate defaultDate();
QDate today();
// Makes today() answer that day (tests of what depends on the date); an invalid date goes back
// to the machine's clock.
void setToday(const QDate& dia);
QDateTime now();
// Fixes the date today() answers (tests of defaults taken from today); an invalid date gives
// the machine's clock back.
void setToday(const QDate& d);

// Date(s): "dd/mm/yyyy" (also "d/m/yyyy") or "yyyy-mm-dd", a time part after a blank ignored;
// anything else, or a day the calendar lacks ("31/02/2020"), gives 1900-01-01.
QDate dateFromText(const QString& s);
std::optional<QDate> parseDate(const QString& s);
bool isDate(const QString& s);
QDate makeDate(int year, int month, int day); // Date(y, m, d); invalid gives 1900-01-01

// Time(s): "hh:mm", "hh:mm:ss", "hh:mm:ss.ffffff"; anything else gives 00:00:00.
std::optional<QTime> parseTime(const QString& s);
QTime timeFromText(const QString& s);
bool isTime(const QString& s);
// DateTime(s): a date, optionally followed by a blank and a time.
std::optional<QDateTime> parseDateTime(const QString& s);
QDateTime dateTimeFromText(const QString& s); // 1900-01-01 00:00:00 on a bad text
QDateTime makeDateTime(const QDate& d, const QTime& t = QTime(0, 0));

// String(date/time, format). Tokens: d dd ddd dddd, m mm mmm mmmm, yy yyyy, h hh, mm (minutes
// when after an hour or before seconds), ss, f ff fff ffffff (fractions of a second), am/pm;
// anything else is copied. Month and day names are Spanish. An invalid date or time gives "".
QString formatDate(const QDate& d, const QString& format = QStringLiteral("dd/mm/yyyy"));
QString formatTime(const QTime& t, const QString& format = QStringLiteral("hh:mm:ss"));
QString formatDateTime(const QDateTime& dt,
                       const QString& format = QStringLiteral("dd/mm/yyyy hh:mm:ss"));

QDate relativeDate(const QDate& d, int days);               // RelativeDate()
int daysAfter(const QDate& from, const QDate& to);          // DaysAfter(): to - from
QTime relativeTime(const QTime& t, int seconds);            // RelativeTime(), stays within the day
long long secondsAfter(const QTime& from, const QTime& to); // SecondsAfter()
int year(const QDate& d);
int month(const QDate& d);
int day(const QDate& d);
int dayNumber(const QDate& d);   // DayNumber(): Sunday = 1 ... Saturday = 7
QString dayName(const QDate& d); // DayName(), Spanish ("lunes")

// Typed text of a date edit mask such as "dd/mm/yyyy" or "dd/mm/yy" (yy below 50 is 20yy).
// nullopt when the text is not a whole calendar date of that shape.
std::optional<QDate> parseDateWithMask(const QString& text, const QString& mask);

} // namespace rt
