/*
 * Checks three text helpers: JoinWithSeparator adds the separator unless the first text is empty,
 * TrimBlanks strips whitespace and control characters at both ends but keeps a no-break space, and
 * NewGuidString returns distinct braced upper-case GUID strings.
 */
#include "platform/text_helpers.h"
#include "platform/guid.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

TEST(JoinWithSeparator, OnlyAnEmptyFirstTextDropsTheSeparator) {
    EXPECT_EQ(JoinWithSeparator("", "Jan", " | "), "Jan");
    // An empty second text still gets the separator, so "A" becomes "A | ".
    EXPECT_EQ(JoinWithSeparator("A", "", " | "), "A | ");
    EXPECT_EQ(JoinWithSeparator("A", "B", " | "), "A | B");
    EXPECT_EQ(JoinWithSeparator("", "", " | "), "");
}

TEST(TrimBlanks, RemovesBlanksAndControlCharactersAtBothEnds) {
    EXPECT_EQ(TrimBlanks(QStringLiteral(" \t\x01Jan Kowalski\r\n ")), "Jan Kowalski");
    EXPECT_EQ(TrimBlanks(QStringLiteral(" \x1f ")), "");
    EXPECT_EQ(TrimBlanks(QString(QChar(0x00A0)) + "x"), QString(QChar(0x00A0)) + "x");  // no-break space stays
}

TEST(NewGuidString, RegistryFormWithBracesAndUpperCaseDigits) {
    const QRegularExpression form(
        QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    const QString first = NewGuidString();
    const QString second = NewGuidString();
    EXPECT_TRUE(form.match(first).hasMatch()) << first.toStdString();
    EXPECT_TRUE(form.match(second).hasMatch()) << second.toStdString();
    EXPECT_NE(first, second);
}

}  // namespace
