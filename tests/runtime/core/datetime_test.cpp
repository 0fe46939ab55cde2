/*
 * Checks the reading, writing and arithmetic of dates and times, where day comes before month.
 * Text goes in two ways: the free readers fall back to 1900-01-01 or midnight, while the parsing
 * functions return an empty optional. Formats are checked against one fixed moment so that their
 * tokens can be compared. The current day is state shared by the whole process, so a test that
 * fixes it must hand it back to the clock before it ends.
 */
#include <gtest/gtest.h>

#include "runtime/core/datetime.h"
#include "tests/runtime/core/case_name.h"

namespace {

struct DateTextCase {
    std::string name;
    const char* text;
    // A row cannot use the real 1 January 1900 as a valid date, since the test takes that value as
    // the sign of a refusal.
    QDate expected; // 1900-01-01: not a date
};
void PrintTo(const DateTextCase& c, std::ostream* os) {
    *os << c.name;
}

class DateText : public testing::TestWithParam<DateTextCase> {};

TEST_P(DateText, ReadsDayFirst) {
    const auto& c = GetParam();
    const QString s = QString::fromLatin1(c.text);
    EXPECT_EQ(rt::dateFromText(s), c.expected);
    // Derived from the expected date rather than stored in the row, so the two functions are held
    // to the same verdict on the same text.
    EXPECT_EQ(rt::isDate(s), c.expected != QDate(1900, 1, 1));
}

// The time is checked even though only the date is returned: "15/12/2012 25:00" is refused whole.
// Dates that do not exist are refused too, not rolled over into the next month.
INSTANTIATE_TEST_SUITE_P(
    Fechas, DateText,
    testing::Values(DateTextCase{"DiaMesAnio", "15/12/2012", QDate(2012, 12, 15)},
                    DateTextCase{"SinCeros", "5/1/2012", QDate(2012, 1, 5)},
                    DateTextCase{"Iso", "2012-12-15", QDate(2012, 12, 15)},
                    DateTextCase{"ConHora", "15/12/2012 10:30:00", QDate(2012, 12, 15)},
                    DateTextCase{"Bisiesto", "29/02/2020", QDate(2020, 2, 29)},
                    DateTextCase{"TreintaYUnoDeFebrero", "31/02/2020", QDate(1900, 1, 1)},
                    DateTextCase{"NoBisiesto", "29/02/2021", QDate(1900, 1, 1)},
                    // A month-first text must not be read as another valid date.
                    DateTextCase{"MesPrimero", "12/31/2020", QDate(1900, 1, 1)},
                    DateTextCase{"AnioCorto", "15/12/12", QDate(1900, 1, 1)},
                    DateTextCase{"Guiones", "15-12-2012", QDate(1900, 1, 1)},
                    DateTextCase{"HoraInvalida", "15/12/2012 25:00", QDate(1900, 1, 1)},
                    DateTextCase{"Vacio", "", QDate(1900, 1, 1)},
                    DateTextCase{"Letras", "abc", QDate(1900, 1, 1)}),
    CaseName());

// The decimal tests have a type of the same name with other fields. The unnamed namespace keeps
// the two apart when both are linked into one program.
struct FormatCase {
    std::string name;
    const char* format;
    const char* expected;
};
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name;
}

class DateFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(DateFormat, Tokens) {
    const auto& c = GetParam();
    // Day, hour, minute and second values are chosen to differ, and several have one digit, so a
    // swapped token or a lost leading zero shows in the text.
    const QDateTime dt(QDate(2012, 12, 5), QTime(14, 7, 9, 123));
    EXPECT_EQ(rt::formatDateTime(dt, QString::fromLatin1(c.format)).toStdString(), c.expected);
}

// "mm" means month or minutes by its neighbours: "mm/yyyy" gives 12, while "hhmm" and "mm:ss" give
// 07. A lone "f" writes one digit of the fraction and "fff" three, so .123 appears as 1 and then
// 123. With "am/pm" in the format, hour 14 is written as 02.
INSTANTIATE_TEST_SUITE_P(Formatos, DateFormat,
                         testing::Values(FormatCase{"DiaMesAnio", "dd/mm/yyyy", "05/12/2012"},
                                         FormatCase{"AnioMesDia", "yymmdd", "121205"},
                                         FormatCase{"HoraMinutoSegundo", "hhmmss", "140709"},
                                         FormatCase{"HoraMinuto", "hhmm", "1407"},
                                         FormatCase{"MesAnio", "mm/yyyy", "12/2012"},
                                         FormatCase{"AnioMes", "yyyy/mm", "2012/12"},
                                         FormatCase{"Fracciones", "hhmmssf.fff", "1407091.123"},
                                         FormatCase{"SinCeros", "d/m/yy", "5/12/12"},
                                         FormatCase{"MinutosAntesDeSegundos", "mm:ss", "07:09"},
                                         FormatCase{"NombreDelMes", "dd mmmm yyyy",
                                                    "05 diciembre 2012"},
                                         FormatCase{"NombreDelDia", "dddd", "miércoles"},
                                         FormatCase{"DoceHoras", "hh:mm am/pm", "02:07 pm"},
                                         FormatCase{"Literal", "\"Hoy\" dd", "Hoy 05"}),
                         CaseName());

TEST(DateCalendar, FunctionsOfScripts) {
    EXPECT_EQ(rt::makeDate(2012, 12, 15), rt::dateFromText("15/12/2012"));
    EXPECT_EQ(rt::makeDate(2020, 2, 30), QDate(1900, 1, 1));
    EXPECT_EQ(rt::defaultDate(), QDate(1900, 1, 1));
    // Days count from Sunday as 1 to Saturday as 7, unlike QDate::dayOfWeek, which starts at
    // Monday.
    EXPECT_EQ(rt::dayNumber(QDate(2024, 6, 2)), 1); // a Sunday
    EXPECT_EQ(rt::dayNumber(QDate(2024, 6, 8)), 7);
    EXPECT_EQ(rt::dayName(QDate(2024, 6, 3)), "lunes");
    EXPECT_EQ(rt::relativeDate(QDate(2024, 2, 28), 2), QDate(2024, 3, 1));
    EXPECT_EQ(rt::relativeDate(QDate(2024, 3, 1), -1), QDate(2024, 2, 29));
    // The result is the second date minus the first: 31 days of January plus 29 of February in a
    // leap year make 60. Swapping the arguments only changes the sign.
    EXPECT_EQ(rt::daysAfter(QDate(2024, 1, 1), QDate(2024, 3, 1)), 60);
    EXPECT_EQ(rt::daysAfter(QDate(2024, 3, 1), QDate(2024, 1, 1)), -60);
    // An invalid date counts as 1900 when asked for its year, but is shown as empty text.
    EXPECT_EQ(rt::year(QDate()), 1900);
    EXPECT_EQ(rt::formatDate(QDate()), "");
    EXPECT_EQ(rt::formatDate(QDate(2012, 12, 15)), "15/12/2012");
    EXPECT_EQ(rt::formatTime(QTime(8, 5, 3)), "08:05:03");
    // Adding past the end of the day stops at its last second; it does not wrap round to 00:01:00.
    EXPECT_EQ(rt::relativeTime(QTime(23, 59, 0), 120), QTime(23, 59, 59));
    EXPECT_EQ(rt::secondsAfter(QTime(10, 0), QTime(10, 1, 30)), 90);
}

TEST(DateCalendar, TodayCanBeFixedAndGoesBackToTheClock) {
    rt::setToday(QDate(2025, 3, 17));
    EXPECT_EQ(rt::today(), QDate(2025, 3, 17));
    // An invalid date removes the override. Left in place, the fixed day would reach later tests
    // in the same process.
    rt::setToday(QDate());
    EXPECT_EQ(rt::today(), QDate::currentDate());
}

// The hour may have one digit but the minutes need two, so "8:05" is read and "14:7" is not.
// Seconds are optional, and ".5" is half a second, 500 ms, not 5.
TEST(DateTimeText, TimesAndDateTimes) {
    EXPECT_EQ(rt::parseTime("14:07:09"), QTime(14, 7, 9));
    EXPECT_EQ(rt::parseTime("8:05"), QTime(8, 5));
    EXPECT_EQ(rt::parseTime("14:07:09.5"), QTime(14, 7, 9, 500));
    EXPECT_FALSE(rt::parseTime("25:00").has_value());
    EXPECT_FALSE(rt::parseTime("14:7").has_value());
    EXPECT_EQ(rt::timeFromText("x"), QTime(0, 0));
    EXPECT_EQ(rt::parseDateTime("15/12/2012 10:30:00"),
              QDateTime(QDate(2012, 12, 15), QTime(10, 30)));
    EXPECT_EQ(rt::dateTimeFromText("bad"), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
}

struct MaskCase {
    std::string name;
    const char* text;
    const char* mask;
    QDate expected; // invalid: refused
};
void PrintTo(const MaskCase& c, std::ostream* os) {
    *os << c.name;
}

class DateEditMask : public testing::TestWithParam<MaskCase> {};

TEST_P(DateEditMask, TypedText) {
    const auto& c = GetParam();
    const auto d = rt::parseDateWithMask(QString::fromLatin1(c.text), QString::fromLatin1(c.mask));
    // An empty optional is turned into an invalid QDate, which equals the invalid date that the
    // refused rows expect.
    EXPECT_EQ(d.value_or(QDate()), c.expected);
}

// The mask decides how many year digits are taken: "15/12/12" is refused under "yyyy" and read
// under "yy". Two-digit years land in different centuries, 12 in 2012 and 75 in 1975. A missing
// separator or a leftover digit refuses the whole text.
INSTANTIATE_TEST_SUITE_P(
    Mascaras, DateEditMask,
    testing::Values(MaskCase{"Completa", "15/12/2012", "dd/mm/yyyy", QDate(2012, 12, 15)},
                    MaskCase{"DiaInexistente", "31/02/2020", "dd/mm/yyyy", QDate()},
                    MaskCase{"AnioCortoEnMascaraLarga", "15/12/12", "dd/mm/yyyy", QDate()},
                    MaskCase{"AnioCorto", "15/12/12", "dd/mm/yy", QDate(2012, 12, 15)},
                    MaskCase{"AnioCortoSigloPasado", "15/12/75", "dd/mm/yy", QDate(1975, 12, 15)},
                    MaskCase{"SinSeparador", "1512/2012", "dd/mm/yyyy", QDate()},
                    MaskCase{"Sobrante", "15/12/20121", "dd/mm/yyyy", QDate()},
                    MaskCase{"Vacia", "", "dd/mm/yyyy", QDate()}),
    CaseName());

} // namespace

TEST(DateToday, AFixedTodayHoldsUntilTheClockIsGivenBack) {
    // Read before the day is fixed and later compared with "not earlier than", so the check still
    // holds if midnight passes during the test.
    const QDate reloj = QDate::currentDate();
    rt::setToday(QDate(2024, 3, 15));
    EXPECT_EQ(rt::today(), QDate(2024, 3, 15));
    rt::setToday(QDate());
    EXPECT_GE(rt::today(), reloj);
    EXPECT_NE(rt::today(), QDate(2024, 3, 15));
}
