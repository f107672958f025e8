#include "data/category.h"

#include "platform/text_compare.h"

// Orders two categories by name with CompareText, true when a sorts first.
bool LessKategoriaByName(const _DA_Kategoria& a, const _DA_Kategoria& b) {
    return CompareText(a.Name, b.Name) < 0;
}
