#include "platform/text_compare.h"

#include <QCollator>
#include <QLocale>

#include <memory>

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
