/*
 * The editor dialog for one document. The constructor builds an upper panel (name, favourite mark,
 * persons and objects lists, priority and categories) and five tab sheets, one of them hidden. It
 * then builds the bottom bar and the popup menu, and connects every field's change signal. Double
 * clicks on the category edits and the two lists are caught by this dialog's eventFilter, which
 * also gives resize events of the file list's viewport and the photo strip's events to their
 * handlers. Buttons and signals go through ConnectHandler and RunHandler, so handler exceptions
 * stop at the handler boundary.
 */
#include "windows/dokarium_item_form.h"

#include "windows/controls/flat_button.h"
#include "windows/controls/html_image_label.h"
#include "windows/controls/labelled_combo_box.h"
#include "windows/controls/labelled_edit.h"
#include "windows/controls/length_limited_memo.h"
#include "windows/editor_images.h"
#include "windows/handler_guard.h"
#include "windows/menu_mnemonics.h"
#include "windows/program_images.h"
#include "windows/record_dialog_parts.h"
#include "windows/record_look.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Global pointer to the editor, null until the program assigns it; dialogs are created once and
// shown repeatedly.
TDokariumItemForm* DokariumItemForm = nullptr;

namespace {

// Background of the read-only category edits: RGB (243, 243, 243).
const QColor kReadOnlyBackground(243, 243, 243);

// Glyphs of the small buttons, from the program's picture list.
constexpr int kPersonsImage = 8;
constexpr int kObjectsImage = 7;
constexpr int kCategoryImage = 4;
constexpr int kTagsImage = 9;

// A 22 by 22 picture button. The "Tag" property lets buttons that share one handler be told apart.
// Tags used here are 1 (persons), 2 (objects), 3 and 4 (the categories) and 0 (keywords).
QToolButton* newListButton(const QString& name, int tag, int image, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setProperty("Tag", tag);
    button->setIcon(ProgramIcon(image));
    button->setFixedSize(22, 22);
    return button;
}

// A flat, single-column list. Rows are selected whole, one at a time, and cannot be edited in
// place.
QTreeWidget* newIdList(const QString& name, const QString& column, QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setColumnCount(1);
    list->setHeaderLabels({column});
    list->header()->resizeSection(0, 220);
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return list;
}

// Only the Active and Inactive colour groups get the grey base, so a disabled edit keeps the
// style's own colour.
void makeReadOnlyLook(LabelledEdit* edit) {
    edit->setReadOnly(true);
    QPalette palette = edit->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Base, kReadOnlyBackground);
    edit->setPalette(palette);
}

}  // namespace

TDokariumItemForm::TDokariumItemForm(QWidget* parent) : ModalDialog(parent) {
    setObjectName(QStringLiteral("DokariumItemForm"));
    setWindowTitle(QStringLiteral("DokariumItemForm"));
    SetClientSize(811, 572);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheetOgolne = new QWidget(PageControl1);
    TabSheetOgolne->setObjectName(QStringLiteral("TabSheetOgolne"));
    TabSheet3 = new QWidget(PageControl1);
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    TabSheetSkany = new QWidget(PageControl1);
    TabSheetSkany->setObjectName(QStringLiteral("TabSheetSkany"));
    TabSheetSkanyZdjecia = new QWidget(PageControl1);
    TabSheetSkanyZdjecia->setObjectName(QStringLiteral("TabSheetSkanyZdjecia"));
    TabSheet6 = new QWidget(PageControl1);
    TabSheet6->setObjectName(QStringLiteral("TabSheet6"));
    // Tabs are added in display order, which differs from creation order: the events sheet,
    // TabSheet3, goes last.
    PageControl1->addTab(TabSheetOgolne, QStringLiteral("Ogólne"));
    PageControl1->addTab(TabSheetSkany, QStringLiteral("Pliki"));
    PageControl1->addTab(TabSheetSkanyZdjecia, QStringLiteral("Skany i zdjęcia"));
    PageControl1->addTab(TabSheet6, QStringLiteral("Dane własne"));
    PageControl1->addTab(TabSheet3, QStringLiteral("Zdarzenia"));
    // The events sheet stays in the tab widget, but hidden, so its widgets still exist and are
    // built below.
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet3), false);

    // The sheets must exist before the builders run, because each tab builder lays its fields out
    // on one of them.
    QWidget* upper = BuildUpperPanel();
    BuildGeneralTab();
    BuildFilesTab();
    BuildPhotosTab();
    BuildCustomFieldsTab();
    BuildEventsTab();
    QWidget* bottom = BuildBottomBar();
    BuildMailMenu();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 0);
    layout->setSpacing(4);
    layout->addWidget(upper);
    // Stretch factor 1 gives all extra height to the tab widget; the upper panel and the bottom
    // bar keep their own heights.
    layout->addWidget(PageControl1, 1);
    layout->addWidget(bottom);

    PopupMenuFunkcjeListy = new QMenu(this);
    PopupMenuFunkcjeListy->setObjectName(QStringLiteral("PopupMenuFunkcjeListy"));
    // In Qt menu texts, & marks the letter that acts as the action's accelerator.
    Dodajdolisty1 = PopupMenuFunkcjeListy->addAction(QStringLiteral("&Wybierz ze słownika"));
    Dodajdolisty1->setObjectName(QStringLiteral("Dodajdolisty1"));
    N1 = PopupMenuFunkcjeListy->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    Usu1 = PopupMenuFunkcjeListy->addAction(QStringLiteral("&Usuń"));
    Usu1->setObjectName(QStringLiteral("Usu1"));
    Pokasownik1 = PopupMenuFunkcjeListy->addSeparator();
    Pokasownik1->setObjectName(QStringLiteral("Pokasownik1"));
    Pokasownik2 = PopupMenuFunkcjeListy->addAction(QStringLiteral("&Pokaż słownik"));
    Pokasownik2->setObjectName(QStringLiteral("Pokasownik2"));
    Pokasownik2->setVisible(false);
    MarkMenuMnemonics(PopupMenuFunkcjeListy);
    ConnectHandler(Dodajdolisty1, &QAction::triggered, this, &TDokariumItemForm::Dodajdolisty1Click);
    ConnectHandler(Usu1, &QAction::triggered, this, &TDokariumItemForm::Usu1Click);

    // Runs after all builders because it connects a signal of every field they create; the custom
    // fields come from NewCustomFieldGrid.
    ConnectChangeHandlers();

    PageControl1->setCurrentWidget(TabSheetOgolne);
    // Files dropped on the editor join the open document (DroppedFilesHook).
    setAcceptDrops(true);
}

TDokariumItemForm::~TDokariumItemForm() = default;

QWidget* TDokariumItemForm::BuildUpperPanel() {
    AdvPanelDaneglowne = new QFrame(this);
    AdvPanelDaneglowne->setObjectName(QStringLiteral("AdvPanelDaneglowne"));
    QWidget* panel = AdvPanelDaneglowne;

    Label1 = NewNamedLabel(QStringLiteral("Label1"), QStringLiteral("Nazwa"), panel);
    AdvEditNazwa = NewRecordMemo(QStringLiteral("AdvEditNazwa"), panel);
    AdvEditNazwa->setFixedHeight(46);
    Label1->setBuddy(AdvEditNazwa);

    HTMLabelUlubione = new HtmlImageLabel(panel);
    HTMLabelUlubione->setObjectName(QStringLiteral("HTMLabelUlubione"));
    HTMLabelUlubione->setToolTip(QStringLiteral("Włącz/Wyłącz status Ulubione"));
    HTMLabelUlubione->SetImages(EditorImageList());
    // The HTML refers to an image of the picture list set on the line above.
    HTMLabelUlubione->SetHTMLText(QStringLiteral(" <IMG src=\"idx:0\">"));

    ListViewOsoby = newIdList(QStringLiteral("ListViewOsoby"), QStringLiteral("Dotyczy osób"), panel);
    SpeedButton3 = newListButton(QStringLiteral("SpeedButton3"), 1, kPersonsImage, panel);
    ListViewObiekty = newIdList(QStringLiteral("ListViewObiekty"), QStringLiteral("Dotyczy obiektów"), panel);
    SpeedButton4 = newListButton(QStringLiteral("SpeedButton4"), 2, kObjectsImage, panel);

    AdvComboBoxPriorytet =
        new LabelledComboBox(QStringLiteral("AdvComboBoxPriorytet"), QStringLiteral("Priorytet"), panel);
    AdvComboBoxPriorytet->addItems({QStringLiteral("wysoki"), QStringLiteral("normalny"), QStringLiteral("niski")});
    // Index 1 makes "normalny" the starting priority.
    AdvComboBoxPriorytet->setCurrentIndex(1);
    AdvEditKat1 = new LabelledEdit(QStringLiteral("AdvEditKat1"), QStringLiteral("Kategoria #1"), panel);
    SpeedButtonKat1 = newListButton(QStringLiteral("SpeedButtonKat1"), 3, kCategoryImage, panel);
    AdvEditKat2 = new LabelledEdit(QStringLiteral("AdvEditKat2"), QStringLiteral("Kategoria #2"), panel);
    SpeedButtonKat2 = newListButton(QStringLiteral("SpeedButtonKat2"), 4, kCategoryImage, panel);

    AdvPanel5 = new QFrame(panel);
    AdvPanel5->setObjectName(QStringLiteral("AdvPanel5"));
    AdvPanel5->setFixedWidth(170);

    ApplyRecordLook(AdvComboBoxPriorytet);
    for (LabelledEdit* edit : {AdvEditKat1, AdvEditKat2}) {
        ApplyRecordLook(edit);
        makeReadOnlyLook(edit);
        // The category edits are read-only; this dialog filters their events to catch double
        // clicks (see eventFilter).
        edit->installEventFilter(this);
    }
    for (QTreeWidget* list : {ListViewOsoby, ListViewObiekty}) {
        list->setFixedHeight(72);
        // A tree widget receives mouse events on its viewport, not on itself, so the filter is
        // installed there.
        list->viewport()->installEventFilter(this);
    }
    for (QToolButton* button : {SpeedButton3, SpeedButton4, SpeedButtonKat1, SpeedButtonKat2})
        ConnectHandler(button, &QToolButton::clicked, this, [this, button] { WyborZListy(button); });
    ConnectHandler(HTMLabelUlubione, &HtmlImageLabel::AnchorClick, this,
                   &TDokariumItemForm::HTMLabelUlubioneAnchorClick);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(AdvEditNazwa, 1);
    // Top alignment keeps the favourite picture level with the first line of the taller name memo.
    nameRow->addWidget(HTMLabelUlubione, 0, Qt::AlignTop);

    auto* lists = new QGridLayout;
    lists->setHorizontalSpacing(4);
    lists->addWidget(ListViewOsoby, 0, 0);
    lists->addWidget(SpeedButton3, 0, 1, Qt::AlignTop);
    lists->addWidget(ListViewObiekty, 0, 2);
    lists->addWidget(SpeedButton4, 0, 3, Qt::AlignTop);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(4);
    // Labels are in row 0 above their fields in row 1. Columns 2 and 4 hold the category picker
    // buttons, and only the two category columns stretch.
    fields->addWidget(AdvComboBoxPriorytet->EditLabel(), 0, 0);
    fields->addWidget(AdvComboBoxPriorytet, 1, 0);
    fields->addWidget(AdvEditKat1->EditLabel(), 0, 1);
    fields->addWidget(AdvEditKat1, 1, 1);
    fields->addWidget(SpeedButtonKat1, 1, 2);
    fields->addWidget(AdvEditKat2->EditLabel(), 0, 3);
    fields->addWidget(AdvEditKat2, 1, 3);
    fields->addWidget(SpeedButtonKat2, 1, 4);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);

    auto* left = new QVBoxLayout;
    left->setSpacing(3);
    left->addWidget(Label1);
    left->addLayout(nameRow);
    left->addLayout(lists);
    left->addLayout(fields);

    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(left, 1);
    layout->addWidget(AdvPanel5);
    return panel;
}

void TDokariumItemForm::BuildGeneralTab() {
    QWidget* tab = TabSheetOgolne;
    AdvEditDokNumer = new LabelledEdit(QStringLiteral("AdvEditDokNumer"), QStringLiteral("Numer dokumentu"), tab);
    AdvEditDokData = new LabelledEdit(QStringLiteral("AdvEditDokData"), QStringLiteral("Data wystawienia"), tab);
    AdvComboBoxDokMiejsce =
        new LabelledComboBox(QStringLiteral("AdvComboBoxDokMiejsce"), QStringLiteral("Miejsce"), tab);
    AdvComboBoxDokMiejsce->setEditable(true);
    AdvComboBoxDokAutor = new LabelledComboBox(QStringLiteral("AdvComboBoxDokAutor"), QStringLiteral("Wystawca"), tab);
    AdvComboBoxDokAutor->setEditable(true);
    for (LabelledComboBox* combo : {AdvComboBoxDokMiejsce, AdvComboBoxDokAutor})
        combo->setInsertPolicy(QComboBox::NoInsert);
    AdvComboBoxTyp = new LabelledComboBox(QStringLiteral("AdvComboBoxTyp"), QStringLiteral("Ważny do"), tab);
    AdvComboBoxTyp->addItems(
        {QStringLiteral("nie dotyczy"), QStringLiteral("ważny bezterminowo"), QStringLiteral("ważny do dnia")});
    AdvEditDataWaznosci = new LabelledEdit(QStringLiteral("AdvEditDataWaznosci"),
                                           QStringLiteral("format: dd-mm-rrrr  (np. 12-04-2012)"), tab);
    AdvEditDataWaznosci->setFixedWidth(100);
    // The validity date edit starts hidden. AdvComboBoxTypChange handles each change of the
    // validity type.
    AdvEditDataWaznosci->setVisible(false);
    Button3 = new QPushButton(QStringLiteral("Button3"), tab);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->hide();
    Label2 = NewNamedLabel(QStringLiteral("Label2"), QStringLiteral("Słowa kluczowe"), tab);
    // The user can type or paste at most 200 characters of keywords.
    MemoTagi = new LengthLimitedMemo(QStringLiteral("MemoTagi"), 200, tab);
    MemoTagi->setMinimumHeight(40);
    Label2->setBuddy(MemoTagi);
    SpeedButton2 = newListButton(QStringLiteral("SpeedButton2"), 0, kTagsImage, tab);
    ConnectHandler(SpeedButton2, &QToolButton::clicked, this, &TDokariumItemForm::SpeedButton2Click);
    AdvComboBoxDokMiejsce->OnDropDown = [this] { AdvComboBoxDokMiejsceDropDown(); };
    AdvComboBoxDokAutor->OnDropDown = [this] { AdvComboBoxDokAutorDropDown(); };

    for (QWidget* field :
         std::initializer_list<QWidget*>{AdvEditDokNumer, AdvEditDokData, AdvComboBoxDokMiejsce, AdvComboBoxDokAutor,
                                         AdvComboBoxTyp, AdvEditDataWaznosci, MemoTagi})
        ApplyRecordLook(field);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    int row = 0;
    for (QWidget* field : std::initializer_list<QWidget*>{AdvEditDokNumer, AdvEditDokData}) {
        // The list holds only LabelledEdit fields, which this cast relies on.
        grid->addWidget(static_cast<LabelledEdit*>(field)->EditLabel(), row++, 0);
        grid->addWidget(field, row++, 0);
    }
    // Each field takes two grid rows, label above field: number in rows 0-1, date 2-3, place 4-5,
    // issuer 6-7 and validity type 8-9, which leaves row at 10.
    for (LabelledComboBox* combo : {AdvComboBoxDokMiejsce, AdvComboBoxDokAutor, AdvComboBoxTyp}) {
        grid->addWidget(combo->EditLabel(), row++, 0);
        grid->addWidget(combo, row++, 0);
    }
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(AdvEditDataWaznosci);
    dateRow->addWidget(AdvEditDataWaznosci->EditLabel());
    dateRow->addStretch();
    // row - 1 is 9, the validity type's row, so the date edit and its hint sit beside that combo
    // in column 1.
    grid->addLayout(dateRow, row - 1, 1);
    // Column 0 keeps at least 330 pixels, however narrow its fields are.
    grid->setColumnMinimumWidth(0, 330);

    auto* tagsHeader = new QHBoxLayout;
    tagsHeader->addWidget(Label2);
    tagsHeader->addStretch();
    tagsHeader->addWidget(SpeedButton2);

    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->addLayout(grid);
    layout->addSpacing(6);
    layout->addLayout(tagsHeader);
    layout->addWidget(MemoTagi, 1);
}

void TDokariumItemForm::BuildCustomFieldsTab() {
    QWidget* tab = TabSheet6;
    Label5 = NewNamedLabel(QStringLiteral("Label5"), QStringLiteral("Uwagi"), tab);
    MemoWlUwagi = NewRecordMemo(QStringLiteral("MemoWlUwagi"), tab);
    Label5->setBuddy(MemoWlUwagi);

    // NewCustomFieldGrid receives the addresses of the ten member pointers and assigns them.
    // CustomLabelEdit and CustomValueEdit later read them back by number.
    QGridLayout* grid = NewCustomFieldGrid(
        tab, {&AdvEditWlPole1_L, &AdvEditWlPole2_L, &AdvEditWlPole3_L, &AdvEditWlPole4_L, &AdvEditWlPole5_L},
        {&AdvEditWlPole1_V, &AdvEditWlPole2_V, &AdvEditWlPole3_V, &AdvEditWlPole4_V, &AdvEditWlPole5_V},
        QStringLiteral("Nazwa pola"), QString());
    grid->setVerticalSpacing(4);

    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->addWidget(Label5);
    layout->addWidget(MemoWlUwagi, 1);
    layout->addSpacing(8);
    layout->addLayout(grid);
}

void TDokariumItemForm::BuildEventsTab() {
    QWidget* tab = TabSheet3;
    SpeedButton7 = NewFlatButton(QStringLiteral("SpeedButton7"), QStringLiteral("Dodaj"), tab);
    SpeedButton8 = NewFlatButton(QStringLiteral("SpeedButton8"), QStringLiteral("Edytuj"), tab);
    SpeedButton9 = NewFlatButton(QStringLiteral("SpeedButton9"), QStringLiteral("Usuń"), tab);
    auto* layout = new QHBoxLayout(tab);
    for (QToolButton* button : {SpeedButton7, SpeedButton8, SpeedButton9}) layout->addWidget(button);
    layout->addStretch();
}

QWidget* TDokariumItemForm::BuildBottomBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("BottomPanel"));
    // The bar's height is fixed at 41 pixels, so the tab widget takes all the height that changes.
    bar->setFixedHeight(41);
    ButtonMail = new QPushButton(QStringLiteral("Wyślij e-mail ..."), bar);
    ButtonMail->setObjectName(QStringLiteral("ButtonMail"));
    ButtonZapiszZamknij = new QPushButton(QStringLiteral("Zapisz i zamknij"), bar);
    ButtonZapiszZamknij->setObjectName(QStringLiteral("ButtonZapiszZamknij"));
    ButtonZapisz = new QPushButton(QStringLiteral("Zapisz"), bar);
    ButtonZapisz->setObjectName(QStringLiteral("ButtonZapisz"));
    ButtonZamknij = new QPushButton(QStringLiteral("Zamknij"), bar);
    ButtonZamknij->setObjectName(QStringLiteral("ButtonZamknij"));
    for (QPushButton* button : {ButtonMail, ButtonZapiszZamknij, ButtonZapisz, ButtonZamknij})
        button->setAutoDefault(false);

    ConnectHandler(ButtonZapiszZamknij, &QPushButton::clicked, this, &TDokariumItemForm::ButtonZapiszZamknijClick);
    ConnectHandler(ButtonZapisz, &QPushButton::clicked, this, &TDokariumItemForm::ButtonZapiszClick);
    ConnectHandler(ButtonZamknij, &QPushButton::clicked, this, &TDokariumItemForm::ButtonZamknijClick);

    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->addWidget(ButtonMail);
    layout->addStretch();
    layout->addWidget(ButtonZapiszZamknij);
    layout->addWidget(ButtonZapisz);
    layout->addWidget(ButtonZamknij);
    return bar;
}

void TDokariumItemForm::ConnectChangeHandlers() {
    // Every field's change goes to AdvEditDokNumerChange, whichever field changed. Only the
    // validity type has a handler of its own.
    const auto changed = [this] { AdvEditDokNumerChange(); };
    // The cast gives the list a single element type, since MemoTagi is a LengthLimitedMemo.
    for (QPlainTextEdit* memo : {AdvEditNazwa, static_cast<QPlainTextEdit*>(MemoTagi), MemoWlUwagi})
        ConnectHandler(memo, &QPlainTextEdit::textChanged, this, changed);
    for (int number = 1; number <= 5; ++number)
        for (LabelledEdit* edit : {CustomLabelEdit(number), CustomValueEdit(number)})
            ConnectHandler(edit, &QLineEdit::textChanged, this, changed);
    for (LabelledEdit* edit : {AdvEditDokNumer, AdvEditDokData, AdvEditDataWaznosci})
        ConnectHandler(edit, &QLineEdit::textChanged, this, changed);
    for (LabelledComboBox* combo : {AdvComboBoxDokMiejsce, AdvComboBoxDokAutor})
        ConnectHandler(combo, &QComboBox::editTextChanged, this, changed);
    // The priority combo cannot be edited, so a change of the selected index is its only change.
    ConnectHandler(AdvComboBoxPriorytet, &QComboBox::currentIndexChanged, this, changed);
    ConnectHandler(AdvComboBoxTyp, &QComboBox::currentIndexChanged, this, &TDokariumItemForm::AdvComboBoxTypChange);
}

// The number must be from 1 to 5; 1 maps to the first field.
LabelledEdit* TDokariumItemForm::CustomLabelEdit(int number) const {
    LabelledEdit* const edits[] = {AdvEditWlPole1_L, AdvEditWlPole2_L, AdvEditWlPole3_L, AdvEditWlPole4_L,
                                   AdvEditWlPole5_L};
    return edits[number - 1];
}

LabelledEdit* TDokariumItemForm::CustomValueEdit(int number) const {
    LabelledEdit* const edits[] = {AdvEditWlPole1_V, AdvEditWlPole2_V, AdvEditWlPole3_V, AdvEditWlPole4_V,
                                   AdvEditWlPole5_V};
    return edits[number - 1];
}

// A single filter serves several widgets. The event is taken only when PhotoStripEvent takes it;
// otherwise the base filter decides. Returning true stops Qt from delivering the event to the
// watched widget.
bool TDokariumItemForm::eventFilter(QObject* watched, QEvent* event) {
    bool taken = false;
    RunHandler([&] {
        // AdvListViewDokumenty is tested for null before its viewport is used. A resize is never
        // taken, so the photo strip and the base filter still see it.
        if (AdvListViewDokumenty && watched == AdvListViewDokumenty->viewport() && event->type() == QEvent::Resize)
            StretchFileNameColumn();
        taken = PhotoStripEvent(watched, event);
        // An event taken by the photo strip, or any event other than a double click, skips the
        // double-click dispatch below.
        if (taken || event->type() != QEvent::MouseButtonDblClick) return;
        if (watched == AdvEditKat1) AdvEditKat1DblClick();
        if (watched == AdvEditKat2) AdvEditKat2DblClick();
        if (watched == ListViewOsoby->viewport()) ListViewOsobyDblClick();
        if (watched == ListViewObiekty->viewport()) ListViewObiektyDblClick();
    });
    return taken || ModalDialog::eventFilter(watched, event);
}
