#include "platform/dates.h"

#include <atomic>
#include <cmath>
#include <limits>

namespace {

// Far beyond any date QDate holds, and within qint64.
constexpr double kDaysWithoutDate = 1e15;

// The Julian day FixToday set, or this when today follows the clock.
constexpr qint64 kFollowTheClock = std::numeric_limits<qint64>::min();
std::atomic<qint64> gFixedToday{kFollowTheClock};

}  // namespace

QDate DayZero() {
    return QDate(1899, 12, 30);
}

double DateToDays(const QDate& date) {
    return static_cast<double>(DayZero().daysTo(date));
}

QDate DaysToDate(double days) {
    // A day count no date has (a damaged row, not a number) gives no date
    // rather than an integer conversion out of range.
    if (!(std::abs(days) < kDaysWithoutDate)) return {};
    return DayZero().addDays(static_cast<qint64>(std::floor(days)));
}

QDate Today() {
    const qint64 fixed = gFixedToday.load();
    return fixed == kFollowTheClock ? QDate::currentDate() : QDate::fromJulianDay(fixed);
}

void FixToday(const QDate& day) {
    gFixedToday = day.isValid() ? day.toJulianDay() : kFollowTheClock;
}

int TodayDayNumber() {
    return static_cast<int>(DayZero().daysTo(Today()));
}

QString ShortDateText(const QDate& date) {
    return date.toString(QString::fromLatin1(kShortDateFormat));
}

QString ShortDateTextFromDays(double days) {
    return ShortDateText(DaysToDate(days));
}

namespace {

bool allDigits(const QString& text, int from, int count) {
    for (int i = from; i < from + count; ++i)
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9')) return false;
    return true;
}

// Parses "AA?BB?CCCC"-shaped texts whose separator is sep and whose parts
// are digits; positions give the start of day, month and year.
QDate parseFixed(const QString& text, int length, QChar sep, int sepA, int sepB, int dayAt, int monthAt, int yearAt,
                 int yearDigits, int dayMonthDigits) {
    if (text.size() != length || text[sepA] != sep || text[sepB] != sep) return {};
    if (!allDigits(text, dayAt, dayMonthDigits) || !allDigits(text, monthAt, dayMonthDigits) ||
        !allDigits(text, yearAt, yearDigits))
        return {};
    const int day = text.mid(dayAt, dayMonthDigits).toInt();
    const int month = text.mid(monthAt, dayMonthDigits).toInt();
    const int year = text.mid(yearAt, yearDigits).toInt();
    return QDate(year, month, day);  // invalid when the day does not exist
}

}  // namespace

QDate ParseShortDate(const QString& text) {
    return parseFixed(text, 10, QLatin1Char('-'), 2, 5, 0, 3, 6, 4, 2);
}

QString IsoDateText(const QDate& date) {
    return date.toString(Qt::ISODate);
}

QDate ParseIsoDate(const QString& text) {
    // Accept a date-time text too ("2016-03-05T00:00:00"), taking its date.
    return parseFixed(text.left(10), 10, QLatin1Char('-'), 4, 7, 8, 5, 0, 4, 2);
}
