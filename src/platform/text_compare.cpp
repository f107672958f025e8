#include "platform/text_compare.h"

#include <QCollator>
#include <QLocale>

#include <unicode/ucol.h>

#include <memory>
#include <utility>

namespace {

// QCollator is costly to create; keep one per case mode and re-create it only
// when the default locale changes (tests pin it to pl_PL at start).
class CollatorCache {
public:
    explicit CollatorCache(Qt::CaseSensitivity sensitivity) : sensitivity_(sensitivity) {}

    const QCollator& get() {
        const QLocale current;
        if (!collator_ || locale_ != current) {
            locale_ = current;
            collator_ = std::make_unique<QCollator>(current);
            collator_->setCaseSensitivity(sensitivity_);
            collator_->setNumericMode(false);
            collator_->setIgnorePunctuation(false);
        }
        return *collator_;
    }

private:
    Qt::CaseSensitivity sensitivity_;
    QLocale locale_;
    std::unique_ptr<QCollator> collator_;
};

CollatorCache& caseSensitive() {
    static CollatorCache cache(Qt::CaseSensitive);
    return cache;
}

CollatorCache& caseInsensitive() {
    static CollatorCache cache(Qt::CaseInsensitive);
    return cache;
}

}  // namespace

int CompareText(const QString& a, const QString& b) {
    return caseSensitive().get().compare(a, b);
}

int CompareTextIgnoreCase(const QString& a, const QString& b) {
    return caseInsensitive().get().compare(a, b);
}

bool SameTextIgnoreCase(const QString& a, const QString& b) {
    return CompareTextIgnoreCase(a, b) == 0;
}

QCollatorSortKey TextSortKey(const QString& text) {
    return caseSensitive().get().sortKey(text);
}

QCollatorSortKey TextSortKeyIgnoreCase(const QString& text) {
    return caseInsensitive().get().sortKey(text);
}

namespace {

struct CollatorCloser {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};

// An ICU collator set up as QCollator sets up its own for a case-insensitive
// comparison (normalisation on, secondary strength, punctuation significant,
// no numeric mode), for the default QLocale; re-made when that changes.
class IgnoreCaseKeyCollator {
public:
    UCollator* get() {
        const QLocale current;
        if (!collator_ || locale_ != current) {
            locale_ = current;
            UErrorCode status = U_ZERO_ERROR;
            collator_.reset(ucol_open(current.name().toLatin1().constData(), &status));
            if (U_FAILURE(status)) collator_.reset(ucol_open("", &status));
            status = U_ZERO_ERROR;
            ucol_setAttribute(collator_.get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
            ucol_setAttribute(collator_.get(), UCOL_STRENGTH, UCOL_SECONDARY, &status);
            ucol_setAttribute(collator_.get(), UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
            ucol_setAttribute(collator_.get(), UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
        }
        return collator_.get();
    }

private:
    QLocale locale_;
    std::unique_ptr<UCollator, CollatorCloser> collator_;
};

}  // namespace

IgnoreCaseSortKeyWriter::IgnoreCaseSortKeyWriter() {
    static IgnoreCaseKeyCollator cache;
    UErrorCode status = U_ZERO_ERROR;
    collator_ = ucol_clone(cache.get(), &status);
}

IgnoreCaseSortKeyWriter::~IgnoreCaseSortKeyWriter() {
    if (collator_) ucol_close(collator_);
}

IgnoreCaseSortKeyWriter::IgnoreCaseSortKeyWriter(IgnoreCaseSortKeyWriter&& other) noexcept
    : collator_(std::exchange(other.collator_, nullptr)) {}

void IgnoreCaseSortKeyWriter::Append(QStringView text, std::string& out) const {
    UCollator* collator = collator_;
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
