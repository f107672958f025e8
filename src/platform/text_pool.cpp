#include "platform/text_pool.h"

QString TextPool::Text(std::string_view utf8) {
    if (utf8.empty()) return QString();
    if (utf8.size() > kMaxBytes) return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    const auto found = texts_.find(utf8);
    if (found != texts_.end()) return found->second;
    QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    if (texts_.size() < kMaxTexts) texts_.emplace(std::string(utf8), text);
    return text;
}
