/*
 * Builds the list text; trimming drops the blank when one name part is empty.
 */
#include "data/person.h"

#include "platform/text_helpers.h"

QString _DA_Osoba::DisplayText() const {
    if (Company == 1) return CompanyName;
    return TrimBlanks(Surname + QLatin1Char(' ') + FirstName);
}
