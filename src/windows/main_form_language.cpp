/*
 * Sets the language chosen by a clicked flag image, then rewrites the window's texts in it.
 */
#include "data/program_settings.h"
#include "lang/lang_admin.h"
#include "windows/form_main_form.h"
#include "windows/window_texts.h"

#include <QVariant>

void TFormMainForm::Image2Click(QObject* sender) {
    // Tag 1 picks PL and tag 2 EN; any other tag, or no sender, only reapplies the texts.
    const int tag = sender ? sender->property("Tag").toInt() : 0;
    if (tag == 1) gLangAdmin.SetLanguage(gProgramFolder, QStringLiteral("PL"));
    if (tag == 2) gLangAdmin.SetLanguage(gProgramFolder, QStringLiteral("EN"));
    ApplyLanguage();
}

void TFormMainForm::ApplyLanguage() {
    ApplyWindowTexts();
}
