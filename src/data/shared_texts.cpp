#include "data/shared_texts.h"

void SharedTexts::Share(QString& text) {
    if (text.isEmpty()) return;
    // Characters that are shared already (a copy handed out by a reader's
    // pool to every row, a literal) stay as they are: pooling them would
    // cost a lookup and save nothing.
    if (!text.isDetached()) return;
    const auto found = pool_.constFind(text);
    if (found != pool_.cend()) {
        text = *found;
    } else {
        pool_.insert(text);
    }
}
