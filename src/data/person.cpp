#include "data/person.h"

#include "platform/text_compare.h"
#include "platform/text_helpers.h"

QString _DA_Osoba::DisplayText() const {
    if (Company == 1) return CompanyName;
    return TrimBlanks(Surname + QLatin1Char(' ') + FirstName);
}

bool LessOsobaByName(const _DA_Osoba& a, const _DA_Osoba& b) {
    return CompareText(a.DisplayText(), b.DisplayText()) < 0;
}
