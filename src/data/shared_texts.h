#pragma once

#include <QSet>
#include <QString>

#include <array>
#include <cstdint>

// One copy of each text that many records repeat (IDs of categories and
// persons, priorities, places, issuers, date texts): Share replaces a text by
// the equal one seen first, so that the two share their characters. The
// texts stay ordinary values; changing one later detaches it as usual.
class SharedTexts {
public:
    void Share(QString& text);
    void Clear() {
        pool_.clear();
        recent_.fill({});
    }

private:
    QSet<QString> pool_;

    // Characters of pooled texts met lately, by their address. A text that
    // already shares them (a reader handed the same copy to many records) is
    // known at once, without hashing or comparing its characters. The pool
    // keeps those characters alive, so an address here never names other
    // text; a slot holds one address and is simply overwritten.
    struct Recent {
        const QChar* data = nullptr;
        qsizetype size = 0;
    };
    static constexpr size_t kRecentSlots = 4096;
    std::array<Recent, kRecentSlots> recent_{};
    static size_t Slot(const QChar* data) {
        const auto address = reinterpret_cast<std::uintptr_t>(data);
        return ((address >> 4) ^ (address >> 16)) % kRecentSlots;
    }
};
