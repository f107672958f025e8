/*
 * Makes equal texts share one pooled copy, and skips the pool lookup when a cache slot already
 * holds this text's address and size.
 */
#include "data/shared_texts.h"

void SharedTexts::Share(QString& text) {
    if (text.isEmpty()) return;
    Recent& recent = recent_[Slot(text.constData())];
    if (recent.data == text.constData() && recent.size == text.size()) return;
    const auto found = pool_.constFind(text);
    if (found != pool_.cend()) {
        text = *found;
    } else {
        pool_.insert(text);
    }
    // The slot is worked out again, because text may now hold the pooled copy's characters.
    recent_[Slot(text.constData())] = {text.constData(), text.size()};
}
