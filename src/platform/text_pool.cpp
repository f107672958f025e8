/*
 * Caches short texts in two bounded maps, one keyed by UTF-8 bytes and one by UTF-16 units, so a
 * repeated text returns the QString kept from its first conversion.
 */
#include "platform/text_pool.h"

QString TextPool::Text(std::string_view utf8) {
    if (utf8.empty()) return QString();
    if (utf8.size() > kMaxBytes) return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    // The transparent hash and std::equal_to<> let find take the view itself, so a hit builds no
    // key string.
    const auto found = utf8Texts_.find(utf8);
    if (found != utf8Texts_.end()) return found->second;
    QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    if (utf8Texts_.size() < kMaxTexts) utf8Texts_.emplace(std::string(utf8), text);
    return text;
}

QString TextPool::Text(QStringView text) {
    if (text.isEmpty()) return QString();
    const std::u16string_view key(text.utf16(), static_cast<size_t>(text.size()));
    if (key.size() * sizeof(char16_t) > kMaxBytes) return text.toString();
    const auto found = utf16Texts_.find(key);
    if (found != utf16Texts_.end()) return found->second;
    QString copy = text.toString();
    if (utf16Texts_.size() < kMaxTexts) utf16Texts_.emplace(std::u16string(key), copy);
    return copy;
}
