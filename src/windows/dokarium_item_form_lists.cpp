// The document editor's persons, objects and categories (the list menu and
// its double clicks) and the tags button.

#include "windows/dokarium_item_form.h"

#include "data/archive_model.h"
#include "lang/lang_admin.h"
#include "platform/ui.h"
#include "windows/controls/labelled_edit.h"
#include "windows/controls/length_limited_memo.h"
#include "windows/form_lista_tagow.h"
#include "windows/form_slownik.h"
#include "windows/menu_mnemonics.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Fetches a message from gLangAdmin in the "KOM" group, passing the Polish text given here.
QString kom(const char* text) {
    return gLangAdmin.Text(QStringLiteral("KOM"), QString::fromUtf8(text));
}

// Builds one row per ID, in list order, so that row i shows ids.Item(i); Usu1Click relies on this
// match to delete by row. An ID that the dictionary does not know shows an empty name.
void fillIdList(QTreeWidget* list, const P_ListaID& ids, const auto& dictionary) {
    list->clear();
    for (int i = 0; i < ids.Count(); ++i)
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{dictionary.NameById(ids.Item(i), QString())}));
}

// Index of the first selected row, -1 when none is selected.
int selectedRow(QTreeWidget* list) {
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.first());
}

}  // namespace

void TDokariumItemForm::FillPersonsList() {
    fillIdList(ListViewOsoby, Persons, gModel->Persons);
}

void TDokariumItemForm::FillObjectsList() {
    fillIdList(ListViewObiekty, Objects, gModel->Objects);
}

void TDokariumItemForm::FillCategoryEdits() {
    AdvEditKat1->setText(gModel->Categories.NameById(Category1, QString()));
    AdvEditKat2->setText(gModel->Categories.NameById(Category2, QString()));
}

// The Tag is read from the button's dynamic property, and the menu is prepared for it before
// showing. The popup corner is one pixel past the button's lower right, mapped through the parent
// because geometry() is in the parent's coordinates.
void TDokariumItemForm::WyborZListy(QToolButton* sender) {
    PopupMenuFunkcjeListyTag = sender->property("Tag").toInt();
    PopupMenuFunkcjeListyPopup();
    const QPoint corner = sender->geometry().bottomRight() + QPoint(1, 1);
    ui().PopupMenu(PopupMenuFunkcjeListy, sender->parentWidget()->mapToGlobal(corner));
}

// Sets the items' texts and enabled state for the current Tag; any other Tag leaves them as last
// set. Mnemonics are re-marked after the texts change.
void TDokariumItemForm::PopupMenuFunkcjeListyPopup() {
    switch (PopupMenuFunkcjeListyTag) {
        case 1:
            Usu1->setEnabled(selectedRow(ListViewOsoby) >= 0);
            Dodajdolisty1->setText(kom("Dodaj osobę z listy"));
            break;
        case 2:
            Usu1->setEnabled(selectedRow(ListViewObiekty) >= 0);
            Dodajdolisty1->setText(kom("Dodaj obiekt z listy"));
            break;
        case 3:
        case 4: {
            const QString& category = PopupMenuFunkcjeListyTag == 3 ? Category1 : Category2;
            Usu1->setEnabled(!category.isEmpty());
            // A category holds one value, so choosing again replaces it; the text changes to say
            // so.
            Dodajdolisty1->setText(category.isEmpty() ? kom("Wybierz kategorię z listy") : kom("Zmień kategorię"));
            break;
        }
        default:
            break;
    }
    MarkMenuMnemonics(PopupMenuFunkcjeListy);
}

void TDokariumItemForm::Dodajdolisty1Click() {
    ChooseForTag(PopupMenuFunkcjeListyTag);
}

// A cancelled dictionary returns null and changes nothing. Persons and objects gain an ID and are
// redrawn, while a category takes the chosen ID and shows the record's display text directly.
void TDokariumItemForm::ChooseForTag(int tag) {
    P_Object* chosen = ChooseFromDictionary(tag);
    if (!chosen) return;
    switch (tag) {
        case 1:
            Persons.Add(chosen->GetId());
            FillPersonsList();
            break;
        case 2:
            Objects.Add(chosen->GetId());
            FillObjectsList();
            break;
        case 3:
            Category1 = chosen->GetId();
            AdvEditKat1->setText(chosen->DisplayText());
            break;
        case 4:
            Category2 = chosen->GetId();
            AdvEditKat2->setText(chosen->DisplayText());
            break;
        default:
            break;
    }
    SetModified(true);
}

// Persons and objects are deleted by the selected row's index, which equals the ID's position in
// the working copy.
void TDokariumItemForm::Usu1Click() {
    switch (PopupMenuFunkcjeListyTag) {
        case 1:
            if (const int row = selectedRow(ListViewOsoby); row >= 0) {
                Persons.Delete(row);
                FillPersonsList();
            }
            break;
        case 2:
            if (const int row = selectedRow(ListViewObiekty); row >= 0) {
                Objects.Delete(row);
                FillObjectsList();
            }
            break;
        case 3:
            Category1.clear();
            AdvEditKat1->clear();
            break;
        case 4:
            Category2.clear();
            AdvEditKat2->clear();
            break;
        default:
            break;
    }
    SetModified(true);
}

// Records the Tag as the menu would, so a later menu action still refers to this list.
void TDokariumItemForm::ListViewOsobyDblClick() {
    PopupMenuFunkcjeListyTag = 1;
    ChooseForTag(1);
}

void TDokariumItemForm::ListViewObiektyDblClick() {
    PopupMenuFunkcjeListyTag = 2;
    ChooseForTag(2);
}

void TDokariumItemForm::AdvEditKat1DblClick() {
    PopupMenuFunkcjeListyTag = 3;
    ChooseForTag(3);
}

void TDokariumItemForm::AdvEditKat2DblClick() {
    PopupMenuFunkcjeListyTag = 4;
    ChooseForTag(4);
}

// The chosen record is returned only when the dictionary window was confirmed.
P_Object* TDokariumItemForm::ChooseFromDictionary(int tag) {
    FormSlownik->Setup(tag, nullptr, true);
    if (ui().RunModal(FormSlownik) != kModalConfirm) return nullptr;
    return FormSlownik->SelectedRecord;
}

// Offers the keywords of both chosen categories joined by ';'. For example, "a;b" and "c" become
// "a;b;c".
void TDokariumItemForm::SpeedButton2Click() {
    const _DA_Kategorie& categories = gModel->Categories;
    FormListaTagow->SetKnownTags(categories.KeywordsById(Category1) + QLatin1Char(';') +
                                 categories.KeywordsById(Category2));
    FormListaTagow->LoadTags(MemoTagi->toPlainText());
    ui().RunModal(FormListaTagow);
    // Tags holds the loaded text after a cancel: the memo is left as it was.
    if (FormListaTagow->Tags != MemoTagi->toPlainText()) MemoTagi->setPlainText(FormListaTagow->Tags);
}
