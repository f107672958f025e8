/*
 * Builds the about box: a logo on the left, a word-wrapped rich-text label with the program's
 * purpose and the maker's page, and a "Zamknij" button that closes the dialog with kModalConfirm.
 * The constructor sets a fixed Polish caption. FormActivate then replaces it with the name looked
 * up through gLangAdmin, followed by " v." and gProgramVersion.
 */
#include "windows/form_o_programie.h"

#include "data/program_settings.h"
#include "lang/lang_admin.h"
#include "platform/ui.h"
#include "windows/handler_guard.h"
#include "windows/program_images.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormOProgramie* FormOProgramie = nullptr;

namespace {

// The maker's web page, shown and linked in the about text.
const char kMakerWebPage[] = "https://dokarium.example/";

// The page constant fills both %1 places, so the visible address and the link's target are always
// the same text.
QString aboutText() {
    const QString page = QString::fromLatin1(kMakerWebPage);
    return QStringLiteral(
               "<p><span style=\"font-size:10pt; font-weight:bold\">Dokarium</span> to polski program "
               "komputerowy, za pomocą którego w prosty i przejrzysty sposób zarchiwizujesz w formie cyfrowej "
               "wszelkiego rodzaju dokumenty, takie jak:</p>"
               "<ul style=\"margin-left:16px\">"
               "<li>paragony, faktury zakupowe;</li>"
               "<li>świadectwa, licencje, dyplomy;</li>"
               "<li>polisy ubezpieczeniowe;</li>"
               "<li>akty notarialne, umowy;</li>"
               "<li>inne wg własnych kategorii.</li>"
               "</ul>"
               "<p style=\"margin-left:16px\"><a href=\"%1\">%1</a></p>")
        .arg(page);
}

}  // namespace

TFormOProgramie::TFormOProgramie(QWidget* parent) : ModalDialog(parent) {
    setObjectName(QStringLiteral("FormOProgramie"));
    setWindowTitle(QStringLiteral("O programie"));
    SetClientSize(619, 271);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(ProgramLogo(96));
    Image1->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    HTMLabel1 = new QLabel(aboutText(), this);
    HTMLabel1->setObjectName(QStringLiteral("HTMLabel1"));
    HTMLabel1->setTextFormat(Qt::RichText);
    HTMLabel1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    HTMLabel1->setWordWrap(true);
    // A click on the link is handed to the system's URL handler by QLabel itself, so no
    // linkActivated handler is connected here.
    HTMLabel1->setOpenExternalLinks(true);

    Button1 = new QPushButton(QStringLiteral("Zamknij"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Being the default button, Enter anywhere in the box closes it with the confirm code.
    Button1->setDefault(true);

    auto* content = new QHBoxLayout;
    content->setSpacing(20);
    content->addWidget(Image1);
    // Stretch 1 gives the text all the width the logo does not use, so wrapping follows the box's
    // width.
    content->addWidget(HTMLabel1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 12);
    // The content row takes the spare height, which keeps the button row at the bottom edge.
    layout->addLayout(content, 1);
    layout->addLayout(buttons);

    // Only the button returns kModalConfirm; closing the box any other way goes through QDialog's
    // own reject path.
    ConnectHandler(Button1, &QPushButton::clicked, this, [this] { done(kModalConfirm); });
}

void TFormOProgramie::FormActivate() {
    // The caption is rebuilt on every call, so after a language switch the next activation shows
    // the name in the new language.
    setWindowTitle(gLangAdmin.Text(QStringLiteral("MF"), QStringLiteral("Dokarium")) + QStringLiteral(" v.") +
                   gProgramVersion);
}
