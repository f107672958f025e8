#pragma once

#include "data/record_base.h"

// A user category (table DOK_KATEGORIE). Photo is not used.
class _DA_Kategoria : public P_Object {
public:
    QString Name;
    QString Keywords;  // separated by ";", offered as tags for its documents
    int Status = 1;    // loaded and stored, no other use

    QString DisplayText() const override { return Name; }
};
