#include "platform/text_compare.h"

#include <QLocale>

#include <unicode/ucol.h>

#include <memory>
#include <stdexcept>
#include <utility>

namespace {

struct CollatorCloser {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};
using CollatorPtr = std::unique_ptr<UCollator, CollatorCloser>;

// The ICU locale a QLocale collates by. The C locale has no collation of its
// own in ICU; it gets the root one (an empty name), the Unicode default order.
QByteArray IcuLocaleName(const QLocale& locale) {
    if (locale.language() == QLocale::C) return {};
    return locale.bcp47Name().replace(QLatin1Char('-'), QLatin1Char('_')).toLatin1();
}

// A collator set up as the program compares texts: canonical equivalents
// equal (normalisation on), punctuation and blanks significant, digits one by
// one; letter case significant (tertiary strength) or ignored (secondary).
CollatorPtr OpenCollator(const QLocale& locale, Qt::CaseSensitivity sensitivity) {
    UErrorCode status = U_ZERO_ERROR;
    CollatorPtr collator(ucol_open(IcuLocaleName(locale).constData(), &status));
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        collator.reset(ucol_open("", &status));
    }
    if (U_FAILURE(status) || !collator) throw std::runtime_error("ICU collation is not available");
    ucol_setAttribute(collator.get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    ucol_setAttribute(collator.get(), UCOL_STRENGTH, sensitivity == Qt::CaseSensitive ? UCOL_TERTIARY : UCOL_SECONDARY,
                      &status);
    ucol_setAttribute(collator.get(), UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
    ucol_setAttribute(collator.get(), UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    return collator;
}

// The collator of one case mode for the default QLocale, re-made when that
// changes (tests pin it to pl_PL at start and switch it for a test).
class LocaleCollator {
public:
    explicit LocaleCollator(Qt::CaseSensitivity sensitivity) : sensitivity_(sensitivity) {}

    const UCollator* get() {
        const QLocale current;
        if (!collator_ || locale_ != current) {
            collator_ = OpenCollator(current, sensitivity_);
            locale_ = current;
        }
        return collator_.get();
    }

private:
    Qt::CaseSensitivity sensitivity_;
    QLocale locale_;
    CollatorPtr collator_;
};

LocaleCollator& collatorFor(Qt::CaseSensitivity sensitivity) {
    static LocaleCollator caseSensitive(Qt::CaseSensitive);
    static LocaleCollator caseInsensitive(Qt::CaseInsensitive);
    return sensitivity == Qt::CaseSensitive ? caseSensitive : caseInsensitive;
}

int compareWith(const UCollator* collator, const QString& a, const QString& b) {
    return ucol_strcoll(collator, reinterpret_cast<const UChar*>(a.utf16()), static_cast<int32_t>(a.size()),
                        reinterpret_cast<const UChar*>(b.utf16()), static_cast<int32_t>(b.size()));
}

void appendKey(const UCollator* collator, QStringView text, std::string& out) {
    const auto* chars = reinterpret_cast<const UChar*>(text.utf16());
    const auto length = static_cast<int32_t>(text.size());
    const std::size_t start = out.size();
    // Most keys fit in a guess; a longer one is made again at its size.
    std::size_t room = 16 + 2 * static_cast<std::size_t>(length);
    out.resize(start + room);
    int32_t size =
        ucol_getSortKey(collator, chars, length, reinterpret_cast<uint8_t*>(&out[start]), static_cast<int32_t>(room));
    if (static_cast<std::size_t>(size) > room) {
        room = static_cast<std::size_t>(size);
        out.resize(start + room);
        size = ucol_getSortKey(collator, chars, length, reinterpret_cast<uint8_t*>(&out[start]),
                               static_cast<int32_t>(room));
    }
    // Without the terminating zero byte.
    out.resize(start + (size > 0 ? static_cast<std::size_t>(size) - 1 : 0));
}

}  // namespace

int CompareText(const QString& a, const QString& b) {
    return compareWith(collatorFor(Qt::CaseSensitive).get(), a, b);
}

int CompareTextIgnoreCase(const QString& a, const QString& b) {
    return compareWith(collatorFor(Qt::CaseInsensitive).get(), a, b);
}

bool SameTextIgnoreCase(const QString& a, const QString& b) {
    return CompareTextIgnoreCase(a, b) == 0;
}

std::string TextSortKey(const QString& text) {
    std::string key;
    appendKey(collatorFor(Qt::CaseSensitive).get(), text, key);
    return key;
}

std::string TextSortKeyIgnoreCase(const QString& text) {
    std::string key;
    appendKey(collatorFor(Qt::CaseInsensitive).get(), text, key);
    return key;
}

SortKeyWriter::SortKeyWriter(Qt::CaseSensitivity sensitivity) {
    UErrorCode status = U_ZERO_ERROR;
    collator_ = ucol_clone(collatorFor(sensitivity).get(), &status);
    if (U_FAILURE(status) || !collator_) throw std::runtime_error("ICU collation is not available");
}

SortKeyWriter::~SortKeyWriter() {
    if (collator_) ucol_close(collator_);
}

SortKeyWriter::SortKeyWriter(SortKeyWriter&& other) noexcept : collator_(std::exchange(other.collator_, nullptr)) {}

void SortKeyWriter::Append(QStringView text, std::string& out) const {
    appendKey(collator_, text, out);
}
