#include "windows/program_bootstrap.h"

#include "data/archive_model.h"
#include "data/baza_dm.h"
#include "data/program_settings.h"
#include "windows/dokarium_item_form.h"
#include "windows/form_ustawienia_programu.h"

#include <functional>
#include <stdexcept>
#include <vector>

namespace {

// How to destroy each instance made, in the order of making.
std::vector<std::function<void()>>& destroyers() {
    static std::vector<std::function<void()>> list;
    return list;
}

template <class Instance>
void create(Instance*& global) {
    global = new Instance();
    destroyers().push_back([&global] {
        delete global;
        global = nullptr;
    });
}

}  // namespace

void CreateProgramInstances() {
    if (!destroyers().empty()) throw std::logic_error("the program's instances exist already");

    // The fixed order. Each instance is added in its place when it exists.
    //  1. BazaDM                  TBazaDM, the data module — first, before any window
    create(BazaDM);
    //  2. FormMainForm            TFormMainForm, the application's main window
    //  3. FormImageTools          TFormImageTools
    //  4. FormListaTagow          TFormListaTagow
    //  5. FormSlownik             TFormSlownik
    //  6. DokariumItemForm        TDokariumItemForm
    create(DokariumItemForm);
    //  7. FormObiekt              TFormObiekt
    //  8. FormKategorieMulit      TFormKategorieMulit
    //  9. FormZmianaBazyDanych    TFormZmianaBazyDanych
    // 10. FormOProgramie          TFormOProgramie
    // 11. FormOsobaFirma          TFormOsobaFirma
    // 12. FormUstawieniaProgramu  TFormUstawieniaProgramu
    create(FormUstawieniaProgramu);
    // 13. FormKategorie           TFormKategorie
    // 14. FormBackup              TFormBackup
    // 15. FormDrukuj              TFormDrukuj
    // 16. FormSkanuj              TFormSkanuj
    // 17. FormPlikInfo            TFormPlikInfo
    // 18. FormSendMail            TFormSendMail
}

void DestroyProgramInstances() {
    auto& list = destroyers();
    while (!list.empty()) {
        list.back()();
        list.pop_back();
    }
    ResetProgramSettings();
    ResetArchiveModel();
}
