#pragma once

#include <QDate>
#include <QString>

// The program's date conventions.
//
// Short dates, written and read everywhere a date is shown or typed, are
// "dd-MM-yyyy" (05-03-2016). Date-times kept in records are a day count from
// 30 December 1899 (day 0), with the time of day as the fraction; they
// convert to ISO 8601 text ("yyyy-MM-dd") at the database boundary.

inline constexpr const char* kShortDateFormat = "dd-MM-yyyy";

// The day on which the day count is 0.
QDate DayZero();

// Day count of a date (whole days), and the date of a day count (its whole
// part; the fraction, a time of day, is dropped; a count no date has, an
// invalid date).
double DateToDays(const QDate& date);
QDate DaysToDate(double days);

// Today's date as the program takes it: the system's, or the day fixed by
// FixToday. Every reading of today goes through here, so that a test that
// dates its rows from today sees the same day as the code it checks, also
// when the clock passes midnight in between.
QDate Today();
// Fixes the day Today() gives (any thread); an invalid date lets it follow
// the system's clock again.
void FixToday(const QDate& day);

// Today's whole day count.
int TodayDayNumber();

// "dd-MM-yyyy".
QString ShortDateText(const QDate& date);
QString ShortDateTextFromDays(double days);

// Strict parse of a short date: exactly two digits, "-", two digits, "-",
// four digits, forming a real calendar date (31-02-2012 is refused).
// Returns an invalid QDate when the text is not one.
QDate ParseShortDate(const QString& text);

// ISO 8601 "yyyy-MM-dd" and back; an invalid QDate when the text is not one.
QString IsoDateText(const QDate& date);
QDate ParseIsoDate(const QString& text);
