#pragma once

#include "data/record_base.h"

// An object a document concerns: a car, a flat, a device (table DOK_OBIEKTY;
// Photo in column ZDJECIE).
class _DA_Obiekt : public P_Object {
public:
    QString Name;
    QString Type;  // free text; the object dialog offers the types in use
    QString Address;
    QString Notes;
    QString IdentNumber;  // serial number, registration

    QString DisplayText() const override { return Name; }
};
