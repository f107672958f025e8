#include "data/shared_texts.h"

void SharedTexts::Share(QString& text) {
    if (text.isEmpty()) return;
    const auto found = pool_.constFind(text);
    if (found != pool_.cend()) {
        text = *found;
    } else {
        pool_.insert(text);
    }
}
