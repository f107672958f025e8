#pragma once

#include "windows/controls/modal_dialog.h"

class P_Object;
class QAction;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The dictionary window: the persons and companies (kind 1), objects (2) or
// categories (3 and 4, alike) of the archive model, in browse mode (add, edit,
// delete) or choose mode (the caller gets the chosen record with result 1).
// Each use is Setup followed by a modal run. The window lives for the whole
// run and keeps its filter text from one use to the next.
class TFormSlownik : public ModalDialog {
    Q_OBJECT
public:
    // Data roles of the list's header item, per column.
    static constexpr int kColumnTagRole = Qt::UserRole;         // > 0: the column sorts on a click
    static constexpr int kHeaderImageRole = Qt::UserRole + 1;  // the program image shown, -1 none

    explicit TFormSlownik(QWidget* parent = nullptr);

    // Prepares one use: the kind's columns, caption and rows, sorted by name.
    // A target edit, when given, receives the chosen record's display text.
    void Setup(int kind, QLineEdit* targetEdit, bool choose);

    // Rows of the kind's list matching the filter text, in the list's order;
    // the row of the ID (if any) selected and shown. Does not sort.
    void FillList(int kind, const QString& idToSelect);
    // Sorts the rows by SortColumn and direction, renumbers "LP", and shows
    // the sort image in the sort column's header.
    void SortList();
    // The two rows' texts in SortColumn, case-sensitive in the locale's order,
    // reversed when descending.
    int ListViewItemsCompare(const QTreeWidgetItem* item1, const QTreeWidgetItem* item2) const;

    void ListViewItemsColumnClick(int column);
    void ButtonedEditFiltrChange();
    // Enter refills and sorts the list and is swallowed (key set to 0).
    void ButtonedEditFiltrKeyPress(QChar& key);
    // The Down arrow moves into the list, on its first row.
    void ButtonedEditFiltrKeyDown(int key);
    void ButtonedEditFiltrRightButtonClick();
    void ListViewItemsKeyDown(int key);

    // Choose mode: the selected row's record is the result; browse mode: edit it.
    void ButtonWybierzZListyClick();
    void DodajDoListy();
    void EdytujPozycje();
    void UsunPozycjeSlownika();

    int Kind = 0;
    P_Object* SelectedRecord = nullptr;
    QLineEdit* TargetEdit = nullptr;
    int SortColumn = -1;
    bool SortAscending = true;

    QToolButton* SpeedButton10 = nullptr;
    QToolButton* SpeedButton11 = nullptr;
    QToolButton* SpeedButton12 = nullptr;
    QLineEdit* ButtonedEditFiltr = nullptr;
    QAction* ButtonedEditFiltrRightButton = nullptr;  // its data: the program image shown
    QTreeWidget* ListViewItems = nullptr;
    QPushButton* ButtonWybierzZListy = nullptr;
    QPushButton* Button2 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddColumn(const QString& section, const QString& caption, int width, Qt::Alignment alignment, int tag);
    void SetRightButtonImage(int image);
    QTreeWidgetItem* SelectedRow() const;
    void AddCategories();
    // Opens the kind's dialog on the record and stores it when confirmed.
    void EditRecord(P_Object* record);
};

extern TFormSlownik* FormSlownik;
