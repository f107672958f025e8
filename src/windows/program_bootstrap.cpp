#include "windows/program_bootstrap.h"

#include "data/archive_model.h"
#include "data/baza_dm.h"
#include "data/program_settings.h"
#include "output/sane_session.h"
#include "platform/termination_signals.h"
#include "windows/dokarium_item_form.h"
#include "windows/form_backup.h"
#include "windows/form_drukuj.h"
#include "windows/form_image_tools.h"
#include "windows/form_kategorie.h"
#include "windows/form_kategorie_mulit.h"
#include "windows/form_lista_tagow.h"
#include "windows/form_main_form.h"
#include "windows/form_o_programie.h"
#include "windows/form_obiekt.h"
#include "windows/form_osoba_firma.h"
#include "windows/form_plik_info.h"
#include "windows/form_send_mail.h"
#include "windows/form_skanuj.h"
#include "windows/form_slownik.h"
#include "windows/form_ustawienia_programu.h"
#include "windows/form_zmiana_bazy_danych.h"
#include "windows/handler_guard.h"

#include <QCoreApplication>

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
    create(FormMainForm);
    //  3. FormImageTools          TFormImageTools
    create(FormImageTools);
    //  4. FormListaTagow          TFormListaTagow
    create(FormListaTagow);
    //  5. FormSlownik             TFormSlownik
    create(FormSlownik);
    //  6. DokariumItemForm        TDokariumItemForm
    create(DokariumItemForm);
    //  7. FormObiekt              TFormObiekt
    create(FormObiekt);
    //  8. FormKategorieMulit      TFormKategorieMulit
    create(FormKategorieMulit);
    //  9. FormZmianaBazyDanych    TFormZmianaBazyDanych
    create(FormZmianaBazyDanych);
    // 10. FormOProgramie          TFormOProgramie
    create(FormOProgramie);
    // 11. FormOsobaFirma          TFormOsobaFirma
    create(FormOsobaFirma);
    // 12. FormUstawieniaProgramu  TFormUstawieniaProgramu
    create(FormUstawieniaProgramu);
    // 13. FormKategorie           TFormKategorie
    create(FormKategorie);
    // 14. FormBackup              TFormBackup
    create(FormBackup);
    // 15. FormDrukuj              TFormDrukuj
    create(FormDrukuj);
    // 16. FormSkanuj              TFormSkanuj
    create(FormSkanuj);
    // 17. FormPlikInfo            TFormPlikInfo
    create(FormPlikInfo);
    // 18. FormSendMail            TFormSendMail
    create(FormSendMail);
}

void DestroyProgramInstances() {
    auto& list = destroyers();
    while (!list.empty()) {
        list.back()();
        list.pop_back();
    }
    // The windows are gone, and with them any read in progress: the scanner
    // library closes, once for the whole run.
    SaneSession::ReleaseProgramSession();
    ResetProgramSettings();
    ResetArchiveModel();
}

std::unique_ptr<TerminationSignals> EndInOrderOnTerminationSignals() {
    auto watch = std::make_unique<TerminationSignals>();
    ConnectHandler(watch.get(), &TerminationSignals::Requested, watch.get(), [] {
        if (FormMainForm)
            FormMainForm->EndInOrder();
        else
            QCoreApplication::exit(0);
    });
    return watch;
}
