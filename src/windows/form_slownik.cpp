/*
 * Shows one dictionary of the archive model (persons and companies, objects, or categories) as a
 * flat, filterable list, and adds, edits or deletes its records. Setup fixes the kind, columns and
 * caption. FillList rebuilds the rows from the model through a TreeRowSink, and SortList then
 * orders them by SortColumn and SortAscending. The filter edit and the list pass their key presses
 * to eventFilter, which routes them to the key handlers. Add, edit and delete open the kind's own
 * dialog or ask for confirmation, store the change through BazaDM, update gModel only when BazaDM
 * succeeds, and then refill the list.
 */
#include "windows/form_slownik.h"
#include "windows/controls/flat_button.h"

#include "data/archive_model.h"
#include "data/baza_dm.h"
#include "lang/lang_admin.h"
#include "platform/text_compare.h"
#include "platform/text_helpers.h"
#include "platform/ui.h"
#include "windows/controls/grid_lines_delegate.h"
#include "windows/controls/tree_row_sink.h"
#include "windows/form_kategorie.h"
#include "windows/form_kategorie_mulit.h"
#include "windows/form_obiekt.h"
#include "windows/form_osoba_firma.h"
#include "windows/handler_guard.h"
#include "windows/program_images.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <vector>

TFormSlownik* FormSlownik = nullptr;

namespace {

// Program image shown on the filter's trailing button while the filter edit is empty; 12 replaces
// it once the edit holds text.
constexpr int kFilterEmptyImage = 11;
constexpr int kFilterTextImage = 12;
// Header images for the sort column: 13 when ascending, 14 when descending.
constexpr int kSortAscendingImage = 13;
constexpr int kSortDescendingImage = 14;
// The first column after the hidden column 0 and the "LP" column 1; it is "Nazwa" in every kind,
// so Setup sorts by name.
constexpr int kNameColumn = 2;

// Converts both UTF-8 literals and looks the text up in the given section of the language
// catalogue.
QString Text(const char* section, const char* text) {
    return gLangAdmin.Text(QString::fromUtf8(section), QString::fromUtf8(text));
}

// Both the main Return key and the keypad Enter count as Enter.
bool IsEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

TFormSlownik::TFormSlownik(QWidget* parent) : ModalDialog(parent) {
    setObjectName(QStringLiteral("FormSlownik"));
    setWindowTitle(QStringLiteral("Lista obiektów"));
    SetClientSize(702, 495);

    SpeedButton10 =
        NewFlatButton(QStringLiteral("SpeedButton10"), QStringLiteral("Dodaj"), this, Qt::ToolButtonIconOnly);
    SpeedButton11 =
        NewFlatButton(QStringLiteral("SpeedButton11"), QStringLiteral("Edytuj"), this, Qt::ToolButtonIconOnly);
    SpeedButton12 =
        NewFlatButton(QStringLiteral("SpeedButton12"), QStringLiteral("Usuń"), this, Qt::ToolButtonIconOnly);
    ButtonedEditFiltr = new QLineEdit(this);
    ButtonedEditFiltr->setObjectName(QStringLiteral("ButtonedEditFiltr"));
    ButtonedEditFiltr->setFixedWidth(220);
    // The filter's clear button; SetRightButtonImage and ButtonedEditFiltrChange keep its icon in
    // step with the edit's text.
    ButtonedEditFiltrRightButton = ButtonedEditFiltr->addAction(QIcon(), QLineEdit::TrailingPosition);
    ButtonedEditFiltrRightButton->setObjectName(QStringLiteral("ButtonedEditFiltrRightButton"));
    SetRightButtonImage(kFilterEmptyImage);
    // Key presses in the filter edit reach eventFilter before the edit handles them.
    ButtonedEditFiltr->installEventFilter(this);

    ListViewItems = new QTreeWidget(this);
    ListViewItems->setObjectName(QStringLiteral("ListViewItems"));
    ListViewItems->setRootIsDecorated(false);
    ListViewItems->setItemsExpandable(false);
    ListViewItems->setUniformRowHeights(true);
    ListViewItems->setAllColumnsShowFocus(true);
    ListViewItems->setSelectionMode(QAbstractItemView::SingleSelection);
    ListViewItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewItems->setItemDelegate(new GridLinesDelegate(ListViewItems));
    // The list's background takes the palette's tooltip base colour.
    QPalette palette = ListViewItems->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    ListViewItems->setPalette(palette);
    // A minimum of 0 lets column 0 stay at the width 0 that Setup gives it.
    ListViewItems->header()->setMinimumSectionSize(0);
    // The last column does not stretch by itself; Setup widens it to fill the free width.
    ListViewItems->header()->setStretchLastSection(false);
    ListViewItems->header()->setSectionsClickable(true);
    ListViewItems->header()->setSectionsMovable(false);
    // Enter in the list reaches eventFilter, which chooses or edits the row.
    ListViewItems->installEventFilter(this);
    // The layout's columns until Setup makes the dictionary's own.
    ListViewItems->setHeaderLabels({QStringLiteral("LP"), QStringLiteral("Nazwa")});

    ButtonWybierzZListy = new QPushButton(QStringLiteral("Wybierz z listy"), this);
    ButtonWybierzZListy->setObjectName(QStringLiteral("ButtonWybierzZListy"));
    Button2 = new QPushButton(QStringLiteral("Zamknij"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setFixedHeight(25);
    // Without auto-default, no button becomes the dialog's default and takes Enter away from
    // eventFilter.
    for (QPushButton* button : {ButtonWybierzZListy, Button2}) button->setAutoDefault(false);

    auto* tools = new QHBoxLayout;
    tools->setContentsMargins(6, 4, 6, 4);
    tools->addWidget(SpeedButton10);
    tools->addWidget(SpeedButton11);
    tools->addWidget(SpeedButton12);
    tools->addStretch();
    tools->addWidget(ButtonedEditFiltr);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(6, 6, 6, 6);
    buttons->addStretch();
    buttons->addWidget(ButtonWybierzZListy);
    buttons->addWidget(Button2);
    auto* list = new QHBoxLayout;
    list->setContentsMargins(1, 0, 1, 0);
    list->addWidget(ListViewItems);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(tools);
    layout->addLayout(list, 1);
    layout->addLayout(buttons);
    // The list's width is known from the start (Setup spreads the columns over it).
    layout->activate();

    ConnectHandler(SpeedButton10, &QToolButton::clicked, this, &TFormSlownik::DodajDoListy);
    ConnectHandler(SpeedButton11, &QToolButton::clicked, this, &TFormSlownik::EdytujPozycje);
    ConnectHandler(SpeedButton12, &QToolButton::clicked, this, &TFormSlownik::UsunPozycjeSlownika);
    ConnectHandler(ButtonedEditFiltr, &QLineEdit::textChanged, this, &TFormSlownik::ButtonedEditFiltrChange);
    ConnectHandler(ButtonedEditFiltrRightButton, &QAction::triggered, this,
                   &TFormSlownik::ButtonedEditFiltrRightButtonClick);
    ConnectHandler(ListViewItems->header(), &QHeaderView::sectionClicked, this,
                   &TFormSlownik::ListViewItemsColumnClick);
    // A double-click acts like the button: in choose mode it chooses the row, in browse mode it
    // edits it.
    ConnectHandler(ListViewItems, &QTreeWidget::itemDoubleClicked, this, &TFormSlownik::ButtonWybierzZListyClick);
    ConnectHandler(ButtonWybierzZListy, &QPushButton::clicked, this, &TFormSlownik::ButtonWybierzZListyClick);
    // "Zamknij" closes without a result, so SelectedRecord keeps the null that Setup gave it.
    ConnectHandler(Button2, &QPushButton::clicked, this, &TFormSlownik::reject);
}

// Appends one column after the existing ones. An empty section shows the caption as given, with no
// translation. A tag above 0 makes the column sortable on a header click, and the header image
// starts as none (-1).
void TFormSlownik::AddColumn(const QString& section, const QString& caption, int width, Qt::Alignment alignment,
                             int tag) {
    const int column = ListViewItems->columnCount();
    ListViewItems->setColumnCount(column + 1);
    QTreeWidgetItem* header = ListViewItems->headerItem();
    header->setText(column, section.isEmpty() ? caption : gLangAdmin.Text(section, caption));
    header->setTextAlignment(column, alignment | Qt::AlignVCenter);
    header->setData(column, kColumnTagRole, tag);
    header->setData(column, kHeaderImageRole, -1);
    ListViewItems->setColumnWidth(column, width);
}

// Must run before each modal run. It rebuilds all columns, so a previous use's kind leaves no
// columns behind.
void TFormSlownik::Setup(int kind, QLineEdit* targetEdit, bool choose) {
    ButtonWybierzZListy->setVisible(choose);
    Kind = kind;
    // Cleared so that a choice from the previous use is not returned again.
    SelectedRecord = nullptr;
    TargetEdit = targetEdit;

    ListViewItems->clear();
    ListViewItems->setColumnCount(0);
    const QString os = QStringLiteral("FormOsobaFirma");
    const QString ob = QStringLiteral("FormObiekt");
    const QString name = QStringLiteral("Nazwa");
    // Hidden column 0: width 0, no caption, and tag -1 so a click on it does not sort.
    AddColumn(QString(), QString(), 0, Qt::AlignRight, -1);
    // "LP" holds row numbers that SortList writes; tag -1 keeps it from being sorted on.
    AddColumn(QStringLiteral("MF"), QStringLiteral("LP"), 80, Qt::AlignRight, -1);
    switch (kind) {
        case 1:
            AddColumn(ob, name, 180, Qt::AlignLeft, 1);
            AddColumn(os, QStringLiteral("Telefon"), 110, Qt::AlignLeft, 1);
            AddColumn(os, QStringLiteral("E-mail"), 150, Qt::AlignLeft, 1);
            AddColumn(os, QStringLiteral("Adres"), 150, Qt::AlignLeft, 1);
            setWindowTitle(Text("KOM_OS", "Osoby"));
            break;
        case 2:
            AddColumn(ob, name, 250, Qt::AlignLeft, 1);
            AddColumn(os, QStringLiteral("Adres"), 200, Qt::AlignLeft, 1);
            setWindowTitle(Text("KOM_OB", "Obiekty"));
            break;
        case 3:
        case 4:
            AddColumn(ob, name, 300, Qt::AlignLeft, 1);
            setWindowTitle(Text("KOM_KAT", "Kategorie"));
            break;
        // Any other kind keeps only the two fixed columns, and FillList then adds no rows.
        default:
            break;
    }

    // Gives the last column whatever width the list has left over. The list's width is known
    // because the constructor activates the layout. Button2's fixed height of 25 is kept back as a
    // margin. For kind 2, the columns take 0+80+250+200 = 530; in a list 700 wide, free =
    // 700-25-530 = 145, and "Adres" grows to 345. When free is 0 or less, nothing changes.
    int used = 0;
    for (int column = 0; column < ListViewItems->columnCount(); ++column) used += ListViewItems->columnWidth(column);
    const int freeWidth = ListViewItems->width() - Button2->height() - used;
    const int last = ListViewItems->columnCount() - 1;
    if (freeWidth > 0) ListViewItems->setColumnWidth(last, ListViewItems->columnWidth(last) + freeWidth);

    // FillList does not sort, so the rows are sorted by name, ascending, right after it.
    FillList(kind, QString());
    SortAscending = true;
    SortColumn = kNameColumn;
    SortList();
}

// Clears the rows first, even when there is no model. The kind's collection writes the rows that
// match the filter text and selects the row of idToSelect. Kinds 3 and 4 both read the categories.
void TFormSlownik::FillList(int kind, const QString& idToSelect) {
    ListViewItems->clear();
    if (!gModel) return;
    TreeRowSink rows(ListViewItems);
    const QString filter = ButtonedEditFiltr->text();
    switch (kind) {
        case 1:
            gModel->Persons.FillListView(rows, filter, idToSelect);
            break;
        case 2:
            gModel->Objects.FillListView(rows, filter, idToSelect);
            break;
        case 3:
        case 4:
            gModel->Categories.FillListView(rows, filter, idToSelect);
            break;
        default:
            break;
    }
}

// Descending flips only the sign of CompareText's result. Equal texts stay at 0, so the stable
// sort keeps their order in either direction.
int TFormSlownik::ListViewItemsCompare(const QTreeWidgetItem* item1, const QTreeWidgetItem* item2) const {
    const int result = CompareText(item1->text(SortColumn), item2->text(SortColumn));
    if (SortAscending) return result;
    return result > 0 ? -1 : (result < 0 ? 1 : 0);
}

// Takes every row out, sorts them stably and puts them back, then numbers "LP" from 1 in the new
// order. With fewer than two rows, or no sort column, the rows stay as they are, but the header
// images are still updated.
void TFormSlownik::SortList() {
    const int count = ListViewItems->topLevelItemCount();
    if (count > 1 && SortColumn >= 0) {
        // Taking the rows out loses the current item and the selection, so both are saved here and
        // restored after the rows are put back.
        QTreeWidgetItem* current = ListViewItems->currentItem();
        QTreeWidgetItem* selected = SelectedRow();
        std::vector<QTreeWidgetItem*> rows;
        rows.reserve(count);
        while (ListViewItems->topLevelItemCount() > 0) rows.push_back(ListViewItems->takeTopLevelItem(0));
        std::stable_sort(rows.begin(), rows.end(), [this](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
            return ListViewItemsCompare(a, b) < 0;
        });
        for (QTreeWidgetItem* row : rows) ListViewItems->addTopLevelItem(row);
        for (int i = 0; i < count; ++i) ListViewItems->topLevelItem(i)->setText(1, QString::number(i + 1));
        // NoUpdate restores the current item without touching the selection, which the next line
        // sets again.
        if (current) ListViewItems->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
        if (selected) selected->setSelected(true);
    }
    // Every header image is cleared first, so only the sort column shows one.
    QTreeWidgetItem* header = ListViewItems->headerItem();
    for (int column = 0; column < ListViewItems->columnCount(); ++column) {
        header->setIcon(column, QIcon());
        header->setData(column, kHeaderImageRole, -1);
    }
    // The bounds check covers a SortColumn that the current kind's columns do not reach. For
    // example, a kind with only the two fixed columns has no column 2, so no image is set.
    if (SortColumn >= 0 && SortColumn < ListViewItems->columnCount()) {
        const int image = SortAscending ? kSortAscendingImage : kSortDescendingImage;
        header->setIcon(SortColumn, ProgramIcon(image));
        header->setData(SortColumn, kHeaderImageRole, image);
    }
}

// Only columns with a tag above 0 sort. A click on the current sort column flips the direction; a
// click on another column starts it ascending. On "Nazwa" ascending, a click on "Nazwa" gives
// descending, and a click on "Adres" then gives ascending.
void TFormSlownik::ListViewItemsColumnClick(int column) {
    if (ListViewItems->headerItem()->data(column, kColumnTagRole).toInt() <= 0) return;
    SortAscending = column != SortColumn || !SortAscending;
    SortColumn = column;
    SortList();
}

// The image number is also stored as the action's data, so it can be read back later.
void TFormSlownik::SetRightButtonImage(int image) {
    ButtonedEditFiltrRightButton->setIcon(ProgramIcon(image));
    ButtonedEditFiltrRightButton->setData(image);
}

void TFormSlownik::ButtonedEditFiltrChange() {
    SetRightButtonImage(ButtonedEditFiltr->text().isEmpty() ? kFilterEmptyImage : kFilterTextImage);
}

// Only a carriage return (13) acts. It refills with no row to select, sorts, and sets the key to 0
// to tell eventFilter that the key was handled.
void TFormSlownik::ButtonedEditFiltrKeyPress(QChar& key) {
    if (key != QChar(13)) return;
    FillList(Kind, QString());
    SortList();
    key = QChar(0);
}

// Down acts only when the list has rows; it moves the focus to the list and selects the first row.
void TFormSlownik::ButtonedEditFiltrKeyDown(int key) {
    if (key != Qt::Key_Down || ListViewItems->topLevelItemCount() < 1) return;
    ListViewItems->setFocus();
    QTreeWidgetItem* first = ListViewItems->topLevelItem(0);
    ListViewItems->setCurrentItem(first);
    first->setSelected(true);
}

// clear() emits textChanged, so ButtonedEditFiltrChange also resets the icon to the empty-filter
// image before the list is refilled.
void TFormSlownik::ButtonedEditFiltrRightButtonClick() {
    ButtonedEditFiltr->clear();
    FillList(Kind, QString());
    SortList();
}

void TFormSlownik::ListViewItemsKeyDown(int key) {
    if (IsEnter(key)) ButtonWybierzZListyClick();
}

// Only key presses are handled here. The handlers run inside RunHandler. When taken stays empty,
// the event goes on to the base class, and the widget still receives the key.
bool TFormSlownik::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return ModalDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    std::optional<bool> taken;
    RunHandler([&] {
        // Down is passed to ButtonedEditFiltrKeyDown but is not taken, so the edit also sees it.
        // Enter becomes character 13 for ButtonedEditFiltrKeyPress, and it is taken only if that
        // handler set the character to 0.
        if (watched == ButtonedEditFiltr) {
            ButtonedEditFiltrKeyDown(key);
            if (IsEnter(key)) {
                QChar typed(13);
                ButtonedEditFiltrKeyPress(typed);
                taken = typed == QChar(0);
            }
        } else if (watched == ListViewItems && IsEnter(key)) {
            taken = true;  // before the handler: a failing one has still had the key
            ListViewItemsKeyDown(key);
        }
    });
    return taken ? *taken : ModalDialog::eventFilter(watched, event);
}

// Returns the first selected row, or null; the list allows single selection only, so there is at
// most one.
QTreeWidgetItem* TFormSlownik::SelectedRow() const {
    const QList<QTreeWidgetItem*> selected = ListViewItems->selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

// Whether the button is visible to the dialog tells choose mode from browse mode. It does not
// depend on whether the dialog itself is shown yet. Without a selected row, nothing happens.
void TFormSlownik::ButtonWybierzZListyClick() {
    QTreeWidgetItem* row = SelectedRow();
    if (!row) return;
    if (!ButtonWybierzZListy->isVisibleTo(this)) {
        EdytujPozycje();
        return;
    }
    // The dialog closes with confirm even if the row carries no record; SelectedRecord is then
    // null and the target edit keeps its text.
    SelectedRecord = TreeRowSink::RecordOf(row);
    if (TargetEdit && SelectedRecord) TargetEdit->setText(SelectedRecord->DisplayText());
    done(kModalConfirm);
}

// The new record reaches the model only when its dialog is confirmed and BazaDM saves it with
// true. The list is then refilled with that record's row selected. If gModel is null, nothing
// opens.
void TFormSlownik::DodajDoListy() {
    if (!gModel) return;
    switch (Kind) {
        case 1: {
            _DA_Osoba person;
            person.AssignId(QString());
            FormOsobaFirma->LoadPerson(&person);
            if (ui().RunModal(FormOsobaFirma) == kModalConfirm && BazaDM->SavePerson(&person, true)) {
                gModel->Persons.Add(person);
                FillList(Kind, person.Id);
            }
            break;
        }
        case 2: {
            _DA_Obiekt object;
            object.AssignId(QString());
            FormObiekt->LoadObject(&object);
            if (ui().RunModal(FormObiekt) == kModalConfirm && BazaDM->SaveObject(&object, true)) {
                gModel->Objects.Add(object);
                FillList(Kind, object.Id);
            }
            break;
        }
        case 3:
        case 4:
            AddCategories();
            break;
        default:
            break;
    }
}

// Each line of the memo that is not blank after trimming becomes one category with status 1, and
// every new category gets the same trimmed keyword text. A failed save skips that line and is not
// counted. The lines "A", "" and " B " give two categories, "A" and "B", and the message ends in
// "[2]". The first saved category's row is selected after the refill. When nothing is saved, no
// message appears and the list is not refilled.
void TFormSlownik::AddCategories() {
    FormKategorieMulit->Prepare();
    if (ui().RunModal(FormKategorieMulit) != kModalConfirm) return;
    const QStringList lines = FormKategorieMulit->MemoLista->toPlainText().split(QLatin1Char('\n'));
    const QString keywords = TrimBlanks(FormKategorieMulit->MemoSlowaKluczowe->toPlainText());
    int count = 0;
    QString firstId;
    for (const QString& line : lines) {
        const QString name = TrimBlanks(line);
        if (name.isEmpty()) continue;
        _DA_Kategoria category;
        category.Status = 1;
        category.AssignId(QString());
        category.Name = name;
        category.Keywords = keywords;
        if (!BazaDM->SaveCategory(&category, true)) continue;
        if (count == 0) firstId = category.Id;
        gModel->Categories.Add(category);
        ++count;
    }
    if (count <= 0) return;
    ui().ShowMessage(Text("KOM", "Nowe kategorie zostały dodane") + QStringLiteral(" [") + QString::number(count) +
                     QLatin1Char(']'));
    FillList(Kind, firstId);
}

// Without a selected row, the user is asked to select one and nothing opens.
void TFormSlownik::EdytujPozycje() {
    QTreeWidgetItem* row = SelectedRow();
    if (!row) {
        ui().ShowMessage(Text("KOM", "Zaznacz pozycję na liście!"));
        return;
    }
    EditRecord(TreeRowSink::RecordOf(row));
}

// Casts the record to the kind's type, the type of the rows that FillList wrote for that kind.
// BazaDM saves it with false. The list is refilled with the same row selected only when the dialog
// is confirmed and the save succeeds. Unknown kinds return without opening anything.
void TFormSlownik::EditRecord(P_Object* record) {
    if (!record) return;
    bool stored = false;
    switch (Kind) {
        case 1: {
            auto* person = static_cast<_DA_Osoba*>(record);
            FormOsobaFirma->LoadPerson(person);
            stored = ui().RunModal(FormOsobaFirma) == kModalConfirm && BazaDM->SavePerson(person, false);
            break;
        }
        case 2: {
            auto* object = static_cast<_DA_Obiekt*>(record);
            FormObiekt->LoadObject(object);
            stored = ui().RunModal(FormObiekt) == kModalConfirm && BazaDM->SaveObject(object, false);
            break;
        }
        case 3:
        case 4: {
            auto* category = static_cast<_DA_Kategoria*>(record);
            FormKategorie->LoadCategory(category);
            stored = ui().RunModal(FormKategorie) == kModalConfirm && BazaDM->SaveCategory(category, false);
            break;
        }
        default:
            return;
    }
    if (stored) FillList(Kind, record->Id);
}

// Only the answer 1 from AskYesNoCancel goes on; any other answer leaves the record alone.
void TFormSlownik::UsunPozycjeSlownika() {
    QTreeWidgetItem* row = SelectedRow();
    if (!row) {
        ui().ShowMessage(Text("KOM", "Zaznacz pozycję na liście!"));
        return;
    }
    if (BazaDM->AskYesNoCancel(Text("KOM", "Czy usunąć zaznaczoną pozycje?")) != 1) return;
    P_Object* record = TreeRowSink::RecordOf(row);
    if (!record || !gModel) return;
    const QString id = record->Id;  // the record goes with the list entry
    bool deleted = false;
    switch (Kind) {
        case 1:
            deleted = BazaDM->DeletePerson(id);
            if (deleted) {
                // The photo file is deleted only after the database delete succeeds, and before
                // DeleteById removes the record from the model. Categories have no photo file.
                record->DeletePhotoFile();
                gModel->Persons.DeleteById(id);
            }
            break;
        case 2:
            deleted = BazaDM->DeleteObject(id);
            if (deleted) {
                record->DeletePhotoFile();
                gModel->Objects.DeleteById(id);
            }
            break;
        case 3:
        case 4:
            deleted = BazaDM->DeleteCategory(id);
            if (deleted) gModel->Categories.DeleteById(id);
            break;
        default:
            break;
    }
    // Refilled with no row to select, since the deleted row is gone.
    if (deleted) FillList(Kind, QString());
}
