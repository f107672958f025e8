/*
 * Checks the date helpers: day counts from 30 December 1899 to QDate and back, dd-MM-yyyy short
 * texts and ISO texts. Out-of-range or malformed input must give an invalid QDate or an empty
 * text.
 */
#include "platform/dates.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(Dates, DayCountStartsOnThirtiethOfDecember1899) {
    EXPECT_EQ(DateToDays(QDate(1899, 12, 30)), 0.0);
    // 30 December is day 0 and 31 December is day 1, so 1 January 1900 is day 2.
    EXPECT_EQ(DateToDays(QDate(1900, 1, 1)), 2.0);
    EXPECT_EQ(DateToDays(QDate(2016, 3, 5)), 42434.0);
    EXPECT_EQ(DaysToDate(42434.75), QDate(2016, 3, 5));  // the time of day is dropped
}

TEST(Dates, ADayCountNoDateHasGivesNoDate) {
    // A damaged row may hold any number; none may reach an integer
    // conversion out of range.
    for (double days :
         {1e300, -1e300, 1e19, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        EXPECT_FALSE(DaysToDate(days).isValid()) << days;
    EXPECT_EQ(ShortDateTextFromDays(1e300), "");
}

TEST(Dates, ShortDatesAreDayMonthYearWithDashes) {
    EXPECT_EQ(ShortDateText(QDate(2016, 3, 5)), "05-03-2016");
    EXPECT_EQ(ParseShortDate("12-04-2012"), QDate(2012, 4, 12));
}

TEST(Dates, ParseShortDateRefusesWhatIsNotOne) {
    // These are refused: an impossible day, other separators, a missing leading zero, ISO order,
    // extra characters, a leading blank and day 00.
    for (const char* text : {"31-02-2012", "12.04.2012", "12-4-2012", "2012-04-12", "", "aa-bb-cccc", "12-04-20123",
                             " 12-04-2012", "00-01-2012"})
        EXPECT_FALSE(ParseShortDate(QString::fromLatin1(text)).isValid()) << text;
}

TEST(Dates, IsoTextRoundTrip) {
    EXPECT_EQ(IsoDateText(QDate(2016, 3, 5)), "2016-03-05");
    EXPECT_EQ(ParseIsoDate("2016-03-05"), QDate(2016, 3, 5));
    EXPECT_EQ(ParseIsoDate("2016-03-05T10:00:00"), QDate(2016, 3, 5));
    EXPECT_FALSE(ParseIsoDate("05-03-2016").isValid());
}

}  // namespace
