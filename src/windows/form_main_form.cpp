/*
 * Builds the program's main window (a white banner, a category filter tree beside a document table
 * with its toolbar, and the menu bar) and opens, shows or clears the archive it displays. The
 * builders run in constructor order because each parents its widgets to panels made earlier, and
 * the menu wiring needs the toolbar and the table. The first show or activation queues
 * FormActivate, which picks the command-line or remembered archive and loops through OpenDatabase
 * and the chooser until one is shown or the user gives up. OpenDatabase, ShowArchive,
 * ReturnToArchive and ClearArchive keep the window from showing an archive it is not connected to.
 */
#include "windows/form_main_form.h"

#include "data/archive_model.h"
#include "data/baza_dm.h"
#include "data/program_settings.h"
#include "lang/failure_reason.h"
#include "lang/lang_admin.h"
#include "platform/private_files.h"
#include "platform/ui.h"
#include "windows/busy_cursor.h"
#include "windows/controls/clickable_image.h"
#include "windows/controls/filter_tree_widget_sink.h"
#include "windows/controls/layout_tab_order.h"
#include "windows/document_list_model.h"
#include "windows/dropped_files_hook.h"
#include "windows/form_zmiana_bazy_danych.h"
#include "windows/handler_guard.h"
#include "windows/menu_mnemonics.h"
#include "windows/program_images.h"
#include "windows/program_paths.h"
#include "windows/settings_file.h"
#include "windows/update_check.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <exception>
#include <stdexcept>

TFormMainForm* FormMainForm = nullptr;

namespace {

// Sets the object name from Latin-1 text and hands the widget back, so creating and naming fit in
// one expression.
template <class Widget>
Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QWidget* panel(QWidget* parent, const char* name) {
    return named(new QWidget(parent), name);
}

// Adds a captioned action to the menu and names it as the widgets are named.
QAction* menuItem(QMenu* menu, const char* name, const QString& caption) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    return item;
}

QString mainCaption() {
    return gLangAdmin.Text(QStringLiteral("MF"), QStringLiteral("Dokarium"));
}

// What the user is told when the archive at path cannot be opened, with
// the cause when one is known (a damaged file, one that cannot be read).
QString ConnectFailureMessage(const QString& path, const FailureCause& cause) {
    // Example: for the path /x/a.dkf the text is the cause-qualified message, a colon, a blank
    // line, then /x/a.dkf.
    return WithFailureCause(gLangAdmin.Text(QStringLiteral("KOM"), QStringLiteral("Nie można połączyć się z bazą")),
                            cause) +
           QStringLiteral(":\n\n") + path;
}

// Why no archive can be opened at path: not found, or a folder; nothing
// known when a file is there.
FailureCause MissingArchiveCause(const QString& path) {
    const QFileInfo file(path);
    // An existing file gives an empty cause, whose Known() is false, so the caller shows nothing
    // before trying it.
    if (file.isFile()) return {};
    // Anything present that is not a file counts as a folder; nothing at the path counts as not
    // found.
    return {file.exists() ? FailureReason::IsAFolder : FailureReason::NotFound, QString()};
}

QString MissingArchiveMessage(const QString& path, const FailureCause& cause) {
    return WithFailureCause(gLangAdmin.Text(QStringLiteral("KOM"), QStringLiteral("Nie można otworzyć bazy danych")),
                            cause) +
           QStringLiteral(":\n\n") + path;
}

}  // namespace

// The update checker is created with the window and owned by it.
TFormMainForm::TFormMainForm(QWidget* parent) : QMainWindow(parent), UpdateChecker(std::make_unique<UpdateCheck>()) {
    setObjectName(QStringLiteral("FormMainForm"));
    gProgramVersion = QStringLiteral("1.1.2.0");
    InstallProgramImageProvider();
    setWindowTitle(QStringLiteral("Dokarium"));
    setWindowIcon(QIcon(ProgramLogo(48)));

    auto* central = panel(this, "MainFormClient");
    // Set before BuildBanner, which parents the banner to centralWidget().
    setCentralWidget(central);
    BuildBanner();
    // Made before the two builders below, which parent their panels to it.
    AdvPanel2 = panel(central, "AdvPanel2");
    BuildFilterPanel();
    BuildDocumentPanel();
    AdvSplitter1 = named(new QSplitter(Qt::Horizontal, AdvPanel2), "AdvSplitter1");
    AdvSplitter1->setHandleWidth(8);
    AdvSplitter1->setChildrenCollapsible(false);
    AdvSplitter1->addWidget(AdvPanelKategorie);
    AdvSplitter1->addWidget(AdvPanelItems);
    // Extra width goes to the document panel; the filter panel keeps its width.
    AdvSplitter1->setStretchFactor(0, 0);
    AdvSplitter1->setStretchFactor(1, 1);
    // Widths for a 1008-pixel client: 217 for the filters, 8 for the handle, and 1008 - 217 - 8 =
    // 783 for the documents.
    AdvSplitter1->setSizes({217, 1008 - 217 - 8});
    auto* rest = new QVBoxLayout(AdvPanel2);
    rest->setContentsMargins(0, 0, 0, 0);
    rest->addWidget(AdvSplitter1);

    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(AdvPanel1);
    layout->addWidget(AdvPanel2, 1);

    // After the panels: the menu wiring connects the toolbar buttons and the document table, which
    // must exist by then.
    BuildMainMenu();
    ConnectBrowsing();

    // Client area 1008 x 613 below the menu, centred on the screen.
    resize(1008, 613 + MainMenu1->sizeHint().height());
    // With no primary screen the window keeps its default position.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    OrderTabsByLayout(this);
    TreeViewKat->setFocus();
}

TFormMainForm::~TFormMainForm() = default;

void TFormMainForm::BuildBanner() {
    AdvPanel1 = panel(centralWidget(), "AdvPanel1");
    AdvPanel1->setFixedHeight(57);
    // Without auto-fill the panel would not paint the white Window colour set in its palette.
    AdvPanel1->setAutoFillBackground(true);
    QPalette colours = AdvPanel1->palette();
    colours.setColor(QPalette::Window, Qt::white);
    AdvPanel1->setPalette(colours);

    Image1 = named(new QLabel(AdvPanel1), "Image1");
    Image1->setPixmap(ProgramLogo(48));
    HTMLabel1 = named(new QLabel(QStringLiteral("Dokarium"), AdvPanel1), "HTMLabel1");
    QFont title = HTMLabel1->font();
    title.setPointSize(16);
    title.setBold(true);
    HTMLabel1->setFont(title);

    // The language switch stays hidden: the program runs in Polish.
    AdvPanel6 = panel(AdvPanel1, "AdvPanel6");
    // The fixed size holds the flags, which move() places at fixed points inside it rather than a
    // layout.
    AdvPanel6->setFixedSize(119, 55);
    AdvPanel6->setAutoFillBackground(true);
    Image2 = new ClickableImage(QStringLiteral("Image2"), 1, AdvPanel6);
    Image2->SetPicture(LanguageFlag(QStringLiteral("PL")));
    Image2->move(86, 10);
    Image3 = new ClickableImage(QStringLiteral("Image3"), 2, AdvPanel6);
    Image3->SetPicture(LanguageFlag(QStringLiteral("EN")));
    Image3->move(86, 29);
    // Each lambda captures its own flag, so Image2Click learns which of the two was clicked.
    for (ClickableImage* flag : {Image2, Image3})
        ConnectHandler(flag, &ClickableImage::Clicked, this, [this, flag] { Image2Click(flag); });
    AdvPanel6->hide();

    auto* row = new QHBoxLayout(AdvPanel1);
    row->setContentsMargins(8, 4, 0, 1);
    row->setSpacing(10);
    row->addWidget(Image1);
    row->addWidget(HTMLabel1);
    // The stretch pushes the hidden flag panel to the right edge.
    row->addStretch();
    row->addWidget(AdvPanel6);
}

void TFormMainForm::BuildFilterPanel() {
    AdvPanelKategorie = panel(AdvPanel2, "AdvPanelKategorie");
    // The splitter never collapses its children, so this is the narrowest the filter panel gets.
    AdvPanelKategorie->setMinimumWidth(120);

    TreeViewKat = named(new QTreeWidget(AdvPanelKategorie), "TreeViewKat");
    TreeViewKat->setHeaderHidden(true);
    TreeViewKat->setColumnCount(1);
    TreeViewKat->setIndentation(19);
    TreeViewKat->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeViewKat->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeViewKat->setIconSize(QSize(16, 16));
    // The sink is handed the tree to work on and lives as long as the window.
    TreeSink = std::make_unique<FilterTreeWidgetSink>(TreeViewKat);

    AdvPanel3 = panel(AdvPanelKategorie, "AdvPanel3");
    AdvPanel3->setFixedHeight(41);
    SpeedButton2 = named(new QToolButton(AdvPanel3), "SpeedButton2");
    SpeedButton2->setText(QStringLiteral("Odśwież listę filtrów"));
    SpeedButton2->setAutoRaise(true);
    auto* strip = new QHBoxLayout(AdvPanel3);
    strip->setContentsMargins(4, 4, 4, 4);
    strip->addWidget(SpeedButton2);
    strip->addStretch();

    auto* column = new QVBoxLayout(AdvPanelKategorie);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The tree takes all the height left above the 41-pixel button strip.
    column->addWidget(TreeViewKat, 1);
    column->addWidget(AdvPanel3);
}

void TFormMainForm::BuildDocumentPanel() {
    AdvPanelItems = panel(AdvPanel2, "AdvPanelItems");

    AdvPanelItemsHeader = panel(AdvPanelItems, "AdvPanelItemsHeader");
    AdvPanelItemsHeader->setFixedHeight(25);
    HTMLabelHomeLabel = named(new QLabel(AdvPanelItemsHeader), "HTMLabelHomeLabel");
    HTMLabelHomeLabel->setTextFormat(Qt::RichText);
    // Links in the rich text react to the mouse; the text itself cannot be selected.
    HTMLabelHomeLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    auto* header = new QHBoxLayout(AdvPanelItemsHeader);
    header->setContentsMargins(6, 0, 6, 0);
    header->addWidget(HTMLabelHomeLabel, 1);

    // Both builders parent their widgets to AdvPanelItems, made just above.
    BuildToolbar();
    BuildDocumentList();

    auto* column = new QVBoxLayout(AdvPanelItems);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(AdvPanelItemsHeader);
    column->addWidget(PanelItemsMenuRight);
    column->addWidget(ListViewItems, 1);
}

void TFormMainForm::BuildToolbar() {
    PanelItemsMenuRight = panel(AdvPanelItems, "PanelItemsMenuRight");
    PanelItemsMenuRight->setFixedHeight(30);

    auto button = [this](const char* name, const QString& caption, int picture) {
        auto* speedButton = named(new QToolButton(PanelItemsMenuRight), name);
        speedButton->setText(caption);
        speedButton->setIcon(ProgramIcon(picture));
        // An empty caption gives an icon-only button, as for SpeedButton3.
        speedButton->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
        speedButton->setAutoRaise(true);
        return speedButton;
    };
    int bevels = 0;
    // Each call numbers its line from the counter, so the four separators in the row below are
    // named Bevel1 to Bevel4 from left to right.
    auto bevel = [this, &bevels] {
        auto* line = new QFrame(PanelItemsMenuRight);
        line->setObjectName(QStringLiteral("Bevel%1").arg(++bevels));
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    };

    SpeedButtonDodaj = button("SpeedButtonDodaj", QStringLiteral("Dodaj"), 3);
    SpeedButton1 = button("SpeedButton1", QStringLiteral("Skanuj"), 15);
    SpeedButtonEdytuj = button("SpeedButtonEdytuj", QStringLiteral("Edytuj"), 9);
    SpeedButtonUsun = button("SpeedButtonUsun", QStringLiteral("Usuń"), 12);
    SpeedButtonPDF = button("SpeedButtonPDF", QStringLiteral("Opis"), 17);
    SpeedButtonPDFZdjecia = button("SpeedButtonPDFZdjecia", QStringLiteral("Zdjęcia"), 18);
    ButtonedEditFiltr = named(new QLineEdit(PanelItemsMenuRight), "ButtonedEditFiltr");
    ButtonedEditFiltr->setFixedWidth(209);
    // The trailing action serves as the edit's right-hand button.
    ButtonedEditFiltrRightButton = ButtonedEditFiltr->addAction(ProgramIcon(11), QLineEdit::TrailingPosition);
    ButtonedEditFiltrRightButton->setObjectName(QStringLiteral("ButtonedEditFiltrRightButton"));
    SpeedButton3 = button("SpeedButton3", QString(), 16);

    auto* row = new QHBoxLayout(PanelItemsMenuRight);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    // The leading stretch right-aligns the whole toolbar.
    row->addStretch();
    row->addWidget(SpeedButtonDodaj);
    row->addWidget(SpeedButton1);
    row->addWidget(bevel());
    row->addWidget(SpeedButtonEdytuj);
    row->addWidget(bevel());
    row->addWidget(SpeedButtonUsun);
    row->addWidget(bevel());
    row->addWidget(SpeedButtonPDF);
    row->addWidget(SpeedButtonPDFZdjecia);
    row->addWidget(bevel());
    row->addWidget(ButtonedEditFiltr);
    row->addWidget(SpeedButton3);

    TimerFiltr = named(new QTimer(this), "TimerFiltr");
    // Only the interval is set here; the timer is not started.
    TimerFiltr->setInterval(500);
    // Created empty; no items are added here.
    PopupMenuListaKategorii = named(new QMenu(this), "PopupMenuListaKategorii");
}

void TFormMainForm::BuildDocumentList() {
    ListViewItems = named(new QTableView(AdvPanelItems), "ListViewItems");
    ListViewItemsModel = new DocumentListModel(ListViewItems);
    ListViewItems->setModel(ListViewItemsModel);
    ListViewItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewItems->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListViewItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListViewItems->setShowGrid(true);
    ListViewItems->setWordWrap(false);
    ListViewItems->setTabKeyNavigation(false);
    ListViewItems->verticalHeader()->hide();
    // Fixed row heights: the view never measures rows, so a list of any
    // length costs only its visible rows.
    ListViewItems->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height is the font's line height plus 6, e.g. 16 + 6 = 22 pixels.
    ListViewItems->verticalHeader()->setDefaultSectionSize(ListViewItems->fontMetrics().height() + 6);
    QHeaderView* columns = ListViewItems->horizontalHeader();
    columns->setSectionsClickable(true);
    columns->setSortIndicatorShown(false);
    columns->setHighlightSections(false);
    columns->setStretchLastSection(false);
    // A minimum of 0 lets the user drag any column down to nothing.
    columns->setMinimumSectionSize(0);
    columns->setSectionResizeMode(QHeaderView::Interactive);
    for (int column = 0; column < DocumentListModel::kColumnCount; ++column)
        ListViewItems->setColumnWidth(column, DocumentListModel::ColumnWidth(column));
    // Column 0 stays in the model but is not shown.
    ListViewItems->setColumnHidden(0, true);
    // The table's events pass through this window's eventFilter.
    ListViewItems->installEventFilter(this);
    // Files dropped on the list or on the open editor.
    QCoreApplication::instance()->installEventFilter(new DroppedFilesHook(this));
}

void TFormMainForm::BuildMainMenu() {
    MainMenu1 = named(new QMenuBar(this), "MainMenu1");
    setMenuBar(MainMenu1);

    // A parent that is not a menu bar is taken to be a menu.
    auto menu = [](QWidget* parent, const char* name, const QString& caption) {
        auto* submenu = named(new QMenu(caption, parent), name);
        if (auto* bar = qobject_cast<QMenuBar*>(parent))
            bar->addMenu(submenu);
        else
            static_cast<QMenu*>(parent)->addMenu(submenu);
        return submenu;
    };

    Plik1 = menu(MainMenu1, "Plik1", QStringLiteral("&Plik"));
    Otwrz1 = menuItem(Plik1, "Otwrz1", QStringLiteral("&Zmień bazę danych..."));
    Plik1->addSeparator();
    Backup1 = menu(Plik1, "Backup1", QStringLiteral("&Kopia danych"));
    Utwrzkopi1 = menuItem(Backup1, "Utwrzkopi1", QStringLiteral("&Utwórz kopię..."));
    Backup1->addSeparator();
    Wczytajdanezkopii1 = menuItem(Backup1, "Wczytajdanezkopii1", QStringLiteral("&Odtwórz dane z kopii..."));
    Plik1->addSeparator();
    Wylijemail1 = menuItem(Plik1, "Wylijemail1", QStringLiteral("&Wyślij e-mail..."));
    Wylijzaznaczonydokumentpocztemail1 = menuItem(Plik1, "Wylijzaznaczonydokumentpocztemail1",
                                                  QStringLiteral("Wyślij zaznaczony &dokument pocztą e-mail..."));
    Plik1->addSeparator();
    Koniec1 = menuItem(Plik1, "Koniec1", QStringLiteral("Z&akończ"));

    Edycja1 = menu(MainMenu1, "Edycja1", QStringLiteral("&Dokumenty"));
    SpeedButtonDodajM = menuItem(Edycja1, "SpeedButtonDodajM", QStringLiteral("&Dodaj..."));
    SpeedButtonEdytujM = menuItem(Edycja1, "SpeedButtonEdytujM", QStringLiteral("&Edytuj..."));
    Edycja1->addSeparator();
    SpeedButtonUsunM = menuItem(Edycja1, "SpeedButtonUsunM", QStringLiteral("&Usuń"));
    Edycja1->addSeparator();
    SpeedButtonPDFM = menuItem(Edycja1, "SpeedButtonPDFM", QStringLiteral("&Wydruk..."));
    Edycja1->addSeparator();
    Sowniki1 = menu(Edycja1, "Sowniki1", QStringLiteral("&Słowniki"));
    SownikOsoby1 = menuItem(Sowniki1, "SownikOsoby1", QStringLiteral("&Osoby..."));
    SownikObiekty1 = menuItem(Sowniki1, "SownikObiekty1", QStringLiteral("O&biekty..."));
    SownikKategorie1 = menuItem(Sowniki1, "SownikKategorie1", QStringLiteral("&Kategorie..."));

    Ustawienia2 = menu(MainMenu1, "Ustawienia2", QStringLiteral("&Ustawienia"));
    Ustawieniaprogramu1 = menuItem(Ustawienia2, "Ustawieniaprogramu1", QStringLiteral("&Ustawienia programu..."));

    Pomoc1 = menu(MainMenu1, "Pomoc1", QStringLiteral("Pomo&c"));
    Pomocdoprogramu1 = menuItem(Pomoc1, "Pomocdoprogramu1", QStringLiteral("&Pomoc do programu"));
    PomocformatPDF1 = menuItem(Pomoc1, "PomocformatPDF1", QStringLiteral("Pomoc [&format PDF]"));
    Pomoc1->addSeparator();
    Sprawdczyjestnowawersja1 =
        menuItem(Pomoc1, "Sprawdczyjestnowawersja1", QStringLiteral("&Sprawdź czy jest nowa wersja"));
    Pomoc1->addSeparator();
    Oprogramie1 = menuItem(Pomoc1, "Oprogramie1", QStringLiteral("&O programie ..."));

    // Both helpers wrap a parameterless member-function pointer in a lambda, so each action or
    // button is wired in one line.
    auto on = [this](QAction* item, void (TFormMainForm::*handler)()) {
        ConnectHandler(item, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    auto click = [this](QToolButton* button, void (TFormMainForm::*handler)()) {
        ConnectHandler(button, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    on(Otwrz1, &TFormMainForm::Otwrz1Click);
    on(Utwrzkopi1, &TFormMainForm::Utwrzkopi1Click);
    on(Wczytajdanezkopii1, &TFormMainForm::Wczytajdanezkopii1Click);
    on(Wylijemail1, &TFormMainForm::Wylijemail1Click);
    on(Wylijzaznaczonydokumentpocztemail1, &TFormMainForm::Wylijzaznaczonydokumentpocztemail1Click);
    on(Koniec1, &TFormMainForm::Koniec1Click);
    on(SpeedButtonDodajM, &TFormMainForm::SpeedButtonDodajClick);
    // Menu item, toolbar button and double click all lead to EdycjaDokumentu.
    on(SpeedButtonEdytujM, &TFormMainForm::EdycjaDokumentu);
    on(SpeedButtonUsunM, &TFormMainForm::SpeedButtonUsunClick);
    on(SpeedButtonPDFM, &TFormMainForm::EksportDoPDF);
    on(SownikOsoby1, &TFormMainForm::SownikOsoby1Click);
    on(SownikObiekty1, &TFormMainForm::SownikObiekty1Click);
    on(SownikKategorie1, &TFormMainForm::SownikKategorie1Click);
    on(Ustawieniaprogramu1, &TFormMainForm::Ustawieniaprogramu1Click);
    on(Pomocdoprogramu1, &TFormMainForm::Pomocdoprogramu1Click);
    on(PomocformatPDF1, &TFormMainForm::PomocformatPDF1Click);
    on(Oprogramie1, &TFormMainForm::Oprogramie1Click);
    // The menu passes true; the automatic check in FormActivate passes false.
    ConnectHandler(Sprawdczyjestnowawersja1, &QAction::triggered, this,
                   [this] { Sprawdczyjestnowawersja1Click(true); });
    click(SpeedButtonDodaj, &TFormMainForm::SpeedButtonDodajClick);
    click(SpeedButton1, &TFormMainForm::SpeedButton1Click);
    click(SpeedButtonEdytuj, &TFormMainForm::EdycjaDokumentu);
    click(SpeedButtonUsun, &TFormMainForm::SpeedButtonUsunClick);
    click(SpeedButtonPDF, &TFormMainForm::EksportDoPDF);
    click(SpeedButtonPDFZdjecia, &TFormMainForm::SpeedButton3Click);
    // The clicked index is dropped; EdycjaDokumentu is called without it.
    ConnectHandler(ListViewItems, &QTableView::doubleClicked, this, [this] { EdycjaDokumentu(); });
    MarkMenuMnemonics(MainMenu1);
}

// --- activation ---

bool TFormMainForm::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
        case QEvent::WindowActivate:
            // The first activation opens the archive once the window is up
            // and the message loop runs (it may show the chooser modally).
            // Showing counts as well: without a window manager the window is
            // never activated.
            if (FirstActivation) {
                // A spontaneous Show comes from the window system rather than from show(), and
                // does not start anything. Both events may queue a call; the FirstActivation
                // checks let only the first one act.
                if (event->type() == QEvent::WindowActivate || !event->spontaneous())
                    QTimer::singleShot(0, this, [this] { FirstActivateWhenOnScreen(); });
            } else if (event->type() == QEvent::WindowActivate && LostToOwnWindow) {
                // A later activation: back from a window of the program (a
                // dialog), not from another program.
                LostToOwnWindow = false;
                RunHandler([this] { FormActivate(); });
            }
            break;
        case QEvent::WindowDeactivate: {
            const QWidget* active = QApplication::activeWindow();
            // True when a modal dialog is up or another window of the program is active; when
            // another program takes the focus, activeWindow() is null and this stays false.
            LostToOwnWindow = QApplication::activeModalWidget() || (active && active != this);
            break;
        }
        default:
            break;
    }
    // Every event still reaches QMainWindow's own handling.
    return QMainWindow::event(event);
}

void TFormMainForm::FirstActivateWhenOnScreen() {
    // A second queued call finds the flag already cleared and stops here.
    if (!FirstActivation) return;
    // Not before the window is on the screen: it is painted then, and shows
    // its menu, panels and an empty list while the archive loads instead of
    // an unpainted area. The window's exposure (eventFilter) comes back here.
    QWindow* const window = windowHandle();
    // Without a native window there is nothing to wait for, so the archive opens at once.
    if (window != nullptr && !window->isExposed()) {
        window->installEventFilter(this);
        return;
    }
    RunHandler([this] {
        if (FirstActivation) FormActivate();
    });
}

void TFormMainForm::FormActivate() {
    // A dialog closing during the activation hands the focus back, which
    // must not start a second activation inside this one.
    if (Activating) return;
    Activating = true;
    // The guard clears Activating on every exit, also when a handler throws.
    const auto done = qScopeGuard([this] { Activating = false; });

    if (FirstActivation) {
        InitPaths();
        // An archive the program was started with wins over the remembered
        // one (which stays remembered until another opens). When it is not
        // there, the user hears so before the chooser.
        const QString archive = gCommandLineArchive.isEmpty() ? gDatabasePath : gCommandLineArchive;
        if (!gCommandLineArchive.isEmpty()) {
            // The message only informs; OpenDatabase then skips the missing path and goes straight
            // to the chooser.
            if (const FailureCause missing = MissingArchiveCause(gCommandLineArchive); missing.Known())
                ui().ShowMessage(MissingArchiveMessage(gCommandLineArchive, missing));
        }
        // OpenDatabase and ShowArchive write the archive's paths through gModel, so it is set
        // first.
        gModel = &gModelInstance;
        // Shown empty at once rather than left unpainted while the archive
        // loads.
        repaint();
        // A failed open (-1) falls back to the chooser, as "Zmień bazę
        // danych..." does, so an error that recurs with the same file cannot
        // repeat without end.
        int result = OpenDatabase(archive);
        while (result != 1 && result != 2) result = OpenDatabase(QString());
        // Result 2 means the chooser was given up on before any archive was shown; the program
        // ends once control returns to the event loop.
        if (result == 2) {
            TerminatingFlag = true;
            QCoreApplication::exit(0);
        }
    }
    // Cleared also when the program is terminating, so no later event repeats the start.
    FirstActivation = false;
    if (!TerminatingFlag && gMaximizeAtStart) {
        setWindowState(windowState() | Qt::WindowMaximized);
        StretchNameColumn();
    }
    if (!TerminatingFlag && gCheckForUpdates) Sprawdczyjestnowawersja1Click(false);
}

void TFormMainForm::InitPaths() {
    InitPathsAndSettings();
}

void TFormMainForm::LoadSaveSettings(bool load) {
    LoadSaveSettingsFile(load);
}

// --- opening a database ---

int TFormMainForm::OpenDatabase(QString path) {
    // The archive on screen, which a failure brings back: the window never
    // shows an archive it is not connected to.
    const QString shown = BazaDM->ADOConnection.IsOpen() ? gModel->DatabasePath : QString();
    try {
        for (;;) {
            bool connected = false;
            // An empty path, or one that names no file, skips connecting and goes straight to the
            // chooser.
            const bool exists = !path.isEmpty() && QFileInfo(path).isFile();
            if (exists) {
                {
                    // The busy cursor covers only the connect and is gone before any message
                    // shows.
                    const BusyCursor busy;
                    // Its pages are checked while ShowArchive reads it.
                    connected = BazaDM->Connect(path, TBazaDM::PageCheck::Meanwhile);
                }
                if (!connected) {
                    // The attempt closed the connection of the archive on
                    // screen; the user may still give up in the chooser.
                    const FailureCause cause = BazaDM->LastFailure();
                    // Restored before the message, so the window behind it shows the previous
                    // archive or an empty list.
                    ReturnToArchive(shown);
                    ui().ShowMessage(ConnectFailureMessage(path, cause));
                }
            }
            if (connected) break;
            // The chooser is offered a file named dokarium.dkf in the documents folder.
            FormZmianaBazyDanych->AdvEditBazaDanych->setText(gDocumentsFolder + QStringLiteral("dokarium.dkf"));
            ui().RunModal(FormZmianaBazyDanych);
            // An Outcome of -1 ends the attempts: 2 is returned and nothing further is opened.
            if (FormZmianaBazyDanych->Outcome == -1) return 2;
            path = FormZmianaBazyDanych->DatabasePath;
        }
        const QString remembered = gDatabasePath;
        ShowArchive(path);
        // Another archive is remembered at once, not only when the window
        // closes: the session may end the program in other ways.
        if (gDatabasePath != remembered) LoadSaveSettings(false);
        return 1;
    } catch (const std::exception& error) {
        ReturnToArchive(shown);
        ui().ShowMessage(ExceptionText(&error));
        return -1;
    }
}

void TFormMainForm::ShowArchive(const QString& path) {
    const BusyCursor busy;
    Loading = true;
    // Loading is reset on every exit, including the throws below.
    const auto loaded = qScopeGuard([this] { Loading = false; });
    const QFileInfo file(path);
    // Example: the path /d/a.dkf gives DataFolder /d/ and FilesFolder /d/DK_Files/.
    gModel->DataFolder = file.absolutePath() + QLatin1Char('/');
    gModel->DatabasePath = path;
    gModel->FilesFolder = gModel->DataFolder + QStringLiteral("DK_Files/");
    // The throw ends in OpenDatabase's catch, which returns -1.
    if (!CreatePrivateFolderPath(gModel->FilesFolder))
        throw std::runtime_error((gLangAdmin.Text(QStringLiteral("KOM"), QStringLiteral("Nie można utworzyć folderu")) +
                                  QLatin1Char(' ') + gModel->FilesFolder)
                                     .toStdString());
    AcceptDroppedFiles();
    // A file found damaged by the check Connect started is refused as if the
    // connect had failed, whatever reading it gave meanwhile.
    const auto refuseDamaged = [&path] {
        if (!BazaDM->FinishPageCheck())
            throw std::runtime_error(ConnectFailureMessage(path, BazaDM->LastFailure()).toStdString());
    };
    // When reading fails, a damaged file is reported through the page check instead of the reading
    // error; otherwise that error is rethrown.
    try {
        ReloadDocuments(true);
    } catch (...) {
        refuseDamaged();
        throw;
    }
    refuseDamaged();
    FillTreeView();
    // Remembered only after the archive is fully shown; OpenDatabase compares against it to decide
    // whether to save the settings.
    gDatabasePath = gModel->DatabasePath;
    setWindowTitle(mainCaption() + QStringLiteral(" [") + path + QStringLiteral("]"));
}

void TFormMainForm::ReturnToArchive(const QString& path) {
    // This reconnect uses Connect's default page checking; an empty path goes straight to
    // clearing.
    if (!path.isEmpty() && BazaDM->Connect(path)) {
        try {
            ShowArchive(path);
            return;
        } catch (const std::exception&) {
            // It cannot be shown again either: the window is cleared below.
        }
    }
    ClearArchive();
}

void TFormMainForm::ClearArchive() {
    // The query is closed before its connection.
    BazaDM->ADOQuery.Close();
    BazaDM->ADOConnection.Close();
    // Loading is set while the tree and list are refilled empty.
    Loading = true;
    // As at the first start, but the search and filter the user set stay.
    const _DA_Filtr filter = gModel->Documents.Filter;
    *gModel = _DA_Baza();
    gModel->Documents.Filter = filter;
    FillTreeView();
    RefreshDocumentList(QString());
    Loading = false;
    // Drops stay refused until ShowArchive accepts them again.
    ListViewItems->viewport()->setAcceptDrops(false);
    setWindowTitle(mainCaption());
}

void TFormMainForm::Otwrz1Click() {
    int result;
    // With an empty path each round opens the chooser directly; giving up there (2) leaves the
    // archive on screen as it was.
    do {
        result = OpenDatabase(QString());
    } while (result != 1 && result != 2);
}

void TFormMainForm::AcceptDroppedFiles() {
    ListViewItems->viewport()->setAcceptDrops(true);
}

// --- window events ---

void TFormMainForm::closeEvent(QCloseEvent* event) {
    // The event is accepted whatever FormClose does, so the window closes.
    RunHandler([this] { FormClose(); });
    event->accept();
}
