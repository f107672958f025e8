/*
 * Orders two objects by name with CompareText, true when a sorts first.
 */
#include "data/archive_object.h"

#include "platform/text_compare.h"

bool LessObiektByName(const _DA_Obiekt& a, const _DA_Obiekt& b) {
    return CompareText(a.Name, b.Name) < 0;
}
