/*
 * Checks that file names given as raw bytes become QStrings and turn back into the same bytes.
 * Valid UTF-8 reads as QString::fromUtf8 reads it. As the last test shows, a byte that is not
 * valid UTF-8 becomes one UTF-16 unit, 0xDC00 plus the byte. HasNonUtf8Bytes detects such units,
 * and DisplayedFileName turns them into U+FFFD without changing the length. Each NameCase runs
 * through the parameterised test under its label.
 */
#include "platform/file_name_bytes.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char* label;
    QByteArray bytes;
    bool utf8;  // valid UTF-8 throughout
};

// Lets gtest print a failing parameter by its label rather than by its bytes.
void PrintTo(const NameCase& name, std::ostream* out) {
    *out << name.label;
}

class FileNameBytesTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileNameBytesTest, EveryNameComesBackAsTheSameBytesAndUtf8ReadsAsQtReadsIt) {
    const NameCase& one = GetParam();
    const QString name = FileNameFromBytes(one.bytes);

    // Compared as hex text so that a mismatch prints the bytes readably.
    EXPECT_EQ(FileNameBytes(name).toHex().toStdString(), one.bytes.toHex().toStdString());
    EXPECT_EQ(HasNonUtf8Bytes(name), !one.utf8);
    if (one.utf8) {
        EXPECT_EQ(name, QString::fromUtf8(one.bytes));
    }
    // What a user is shown holds no lone surrogate, and as many characters.
    const QString shown = DisplayedFileName(name);
    // Equal size together with valid UTF-16 means each lone unit became exactly one character,
    // while a valid pair such as in four_bytes stays whole.
    EXPECT_EQ(shown.size(), name.size());
    EXPECT_TRUE(shown.isValidUtf16());
    EXPECT_EQ(shown.count(QChar::ReplacementCharacter) > 0, !one.utf8);
}

// The lambda names each instance after its label, so each label must be a distinct, valid
// test-name suffix.
INSTANTIATE_TEST_SUITE_P(Names, FileNameBytesTest,
                         ::testing::Values(NameCase{"ascii", "{0A1B2C3D}.jpg", true},
                                           NameCase{"polish_utf8", QByteArray("Za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87.pdf"),
                                                    true},
                                           NameCase{"four_bytes", QByteArray("\xf0\x9f\x93\x84 skan.pdf"), true},
                                           // U+10080: its pair's second half is U+DC80, as an escaped 0x80 is.
                                           NameCase{"pair_ending_like_an_escape",
                                                    QByteArray("a\xf0\x90\x82\x80"
                                                               "b"),
                                                    true},
                                           NameCase{"cp1250", QByteArray("Umowa_\xb9\xe6\xea.pdf"), false},
                                           NameCase{"cp852",
                                                    QByteArray("\x9d\xa2"
                                                               "d\xab.txt"),
                                                    false},
                                           NameCase{"overlong_slash",
                                                    QByteArray("a\xc0\xaf"
                                                               "b"),
                                                    false},
                                           NameCase{"encoded_surrogate",
                                                    QByteArray("a\xed\xb2\x80"
                                                               "b"),
                                                    false},
                                           NameCase{"cut_short", QByteArray("faktura\xe2\x82"), false},
                                           NameCase{"escape_after_a_pair", QByteArray("\xf0\x90\x82\x80\x80"), false},
                                           NameCase{"beyond_unicode", QByteArray("\xf4\x90\x80\x80"), false},
                                           NameCase{"empty", QByteArray(), true}),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

// Byte 0xB9 is not valid UTF-8 here, so it becomes the single unit 0xDCB9 and is shown as U+FFFD,
// while the letters around it are kept.
TEST(FileNameBytes, BytesThatAreNotUtf8StandOneForOne) {
    EXPECT_EQ(FileNameFromBytes("Umowa_\xb9.pdf"), QStringLiteral("Umowa_") + QChar(0xDCB9) + QStringLiteral(".pdf"));
    EXPECT_EQ(DisplayedFileName(FileNameFromBytes("Umowa_\xb9.pdf")), QStringLiteral("Umowa_\uFFFD.pdf"));
}

}  // namespace
