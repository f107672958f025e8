#pragma once

#include "data/record_base.h"

#include <array>

// A person or a company (table DOK_OSOBY; Photo in column ZDJECIE).
class _DA_Osoba : public P_Object {
public:
    int Company = 0;  // 1: the record is a company, otherwise a person
    QString CompanyName;
    QString FirstName;
    QString Surname;
    QString Address;
    QString Phone;
    QString Email;
    QString Www;
    QString Notes;
    // The five user-defined fields: label and value of field n at index n - 1.
    std::array<QString, 5> CustomLabels;
    std::array<QString, 5> CustomValues;

    // CompanyName when Company is 1; otherwise Surname + " " + FirstName
    // without blanks and control characters at either end.
    QString DisplayText() const override;
};
