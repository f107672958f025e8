#include "data/archive_model.h"

_DA_Baza gModelInstance;
_DA_Baza* gModel = nullptr;

void ResetArchiveModel() {
    gModelInstance = _DA_Baza();
    gModel = nullptr;
}
