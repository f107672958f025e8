#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class ClickableImage;
class DocumentListModel;
class FilterTreeWidgetSink;
class QAction;
class QFrame;
class QItemSelection;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QObject;
class QSplitter;
class QTableView;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class UpdateCheck;
class _DA_Item;
class _DA_Kategory;

// The main window: banner, filter tree, breadcrumb, toolbar, search box and
// the virtual document list, with the main menu. Its first activation works
// out the folders, loads the settings and opens the archive (or lets the user
// create or choose one); the program ends when the user gives up.
//
// The code is split by concern:
//   form_main_form.cpp                 layout, menu, activation, database opening
//   main_form_browsing.cpp             filter tree, breadcrumb, list, sorting, search
//   main_form_document_commands.cpp   add, edit, delete, dropped files, closing
//   main_form_tool_commands.cpp       scan, PDF, mail, dictionaries, settings,
//                                      backup, help, about, update check
//   main_form_language.cpp             the language switch
class TFormMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormMainForm(QWidget* parent = nullptr);
    ~TFormMainForm() override;

    // --- start and database (form_main_form.cpp) ---

    // The activation handler. The first time: folders and settings, gModel,
    // then the database (or the chooser; giving up ends the program). Every
    // time: maximise when the settings ask for it and run the automatic
    // update check when they ask for that.
    void FormActivate();
    // The first activation, once the window is on the screen.
    void FirstActivateWhenOnScreen();
    // 1 the database is open and loaded, 2 the user gave up in the chooser,
    // -1 an error was raised while opening (its message has been shown).
    // An empty or missing path goes straight to the chooser. Whenever an
    // archive cannot be opened, the archive shown before is connected and
    // loaded again (or, when there was none or it fails too, the window is
    // cleared as at the first start), so the window never shows an archive
    // it is not connected to.
    int OpenDatabase(QString path);
    // "Zmień bazę danych...": the chooser until an archive opens or the user
    // gives up (the archive on screen then stays).
    void Otwrz1Click();
    void InitPaths();
    void LoadSaveSettings(bool load);

    // True once the user gave up at the start: the program is ending.
    bool Terminating() const { return TerminatingFlag; }

    // --- filter tree, list and search (main_form_browsing.cpp) ---

    // Reloads the documents with the current filter (full: dictionaries and
    // the filter tree's entries too), sorts them, shows them without
    // reselecting.
    void ReloadDocuments(bool full);
    // Shows the current display order again and selects the document with
    // the ID ("" selects nothing). Disables the commands that need a
    // selection until a row is selected.
    void RefreshDocumentList(const QString& id);
    // The selected tree entry's value when it is a category entry (level 2,
    // kind 3, a value longer than 10 characters: a category's ID), else "".
    QString SelectedCategoryId() const;
    void ShowHomeLabel(int entryId);
    // The name column takes the list's free width, at least 100 pixels. The
    // other columns are never narrower than their captions need (with the
    // sort mark when they show it), nor the columns of numbers and dates than
    // their content. When the name is left narrower than its starting 200,
    // first the validity, count and date columns give up their spare width,
    // then the category, persons and objects columns (down to what their
    // captions need), so that every column still shows whole; with room
    // again they take back their widths.
    void StretchNameColumn();
    // The "LP" column fits the largest number shown (at least its 40 pixels).
    void FitNumberColumn();

    // Handlers of the window's controls.
    bool TreeViewKatChanging(QTreeWidgetItem* node);
    // Puts the tree's highlight on its current node.
    void SelectCurrentTreeNode();
    void TreeViewKatChange(QTreeWidgetItem* node);
    void SpeedButton2Click();
    void HTMLabelHomeLabelAnchorClick(const QString& anchor);
    void WybranoKategorie(QAction* item);
    void ListViewItemsColumnClick(int column);
    void ListViewItemsSelectItem(bool selected);
    void ListViewItemsChange();
    void ButtonedEditFiltrChange();
    void ButtonedEditFiltrRightButtonClick();
    void TimerFiltrTimer();
    void Pomocdowyszukiwania();
    // Runs whenever the window's size changes the list's width.
    void FormResize();

    // The tree entry a node shows (null for a null node).
    static _DA_Kategory* EntryOfNode(const QTreeWidgetItem* node);
    // The documents of the selected rows, in list order.
    QList<_DA_Item*> SelectedDocuments() const;
    // The selected document that a command acts on; without one the user is
    // told "Zaznacz dokument na liście!" and the result is null.
    _DA_Item* SelectedDocumentOrSay() const;
    // Runs the document editor on the record (on its photos tab when asked);
    // true when the user saved it.
    bool EditDocument(_DA_Item* document, bool onPhotosTab = false);
    // The list after a saved edit of a listed document: its display texts,
    // the places and issuers, the sort, the row selected.
    void ShowEditedDocument(_DA_Item* document);

    // --- document commands (main_form_document_commands.cpp) ---
    void SpeedButtonDodajClick();
    void EdycjaDokumentu();
    void SpeedButtonUsunClick();
    void Koniec1Click();
    void FormClose();
    // The session ends the program (SIGTERM at a logout or shutdown, SIGINT,
    // SIGHUP): the window closes as through "Zakończ", writing the settings,
    // and the program ends. No one is there to answer a question, so a modal
    // window open meanwhile (a dialog, a message, a file dialog) is left as
    // its "Zamknij" would leave it: every message loop ends, the modal ones
    // included, each modal run returning without a confirmation, and every
    // later one returning at once; work in progress stops as at any end
    // (aboutToQuit).
    void EndInOrder();
    // Files dropped on the document list or on the open editor (the window
    // they were dropped on: activeForm), as local paths in drop order. The
    // drops reach it through the application-wide DroppedFilesHook.
    void ApplicationEvents1Message(const QStringList& droppedFiles, QWidget* activeForm);

    // --- tool commands (main_form_tool_commands.cpp) ---
    void SpeedButton1Click();
    void EksportDoPDF();
    void SpeedButton3Click();
    void Wylijemail1Click();
    void Wylijzaznaczonydokumentpocztemail1Click();
    void Utwrzkopi1Click();
    void Wczytajdanezkopii1Click();
    void SownikOsoby1Click();
    void SownikObiekty1Click();
    void SownikKategorie1Click();
    void Ustawieniaprogramu1Click();
    void Pomocdoprogramu1Click();
    void PomocformatPDF1Click();
    void Oprogramie1Click();
    // From the menu (fromMenu) opens the update page; otherwise the
    // automatic check, which asks the maker's host only when it is due.
    void Sprawdczyjestnowawersja1Click(bool fromMenu);
    UpdateCheck& Updates() { return *UpdateChecker; }

    // --- language switch (main_form_language.cpp) ---

    // A click on a flag of the language panel: Tag 1 switches to "PL", Tag 2
    // to "EN" (writing the language left behind into its file), then every
    // window's texts are looked up again.
    void Image2Click(QObject* sender);
    // Looks up the fixed texts of every window under the current language
    // and shows them; the main caption keeps the open archive's path.
    void ApplyLanguage();

    bool FirstActivation = true;
    bool Loading = false;
    // The widths the columns after the name take when the list has room,
    // by column: their starting widths, or what the user dragged them to.
    std::array<int, 10> RoomyColumnWidths{};
    bool StretchingColumns = false;  // the widths above are being applied

    // Banner.
    QWidget* AdvPanel1 = nullptr;
    QLabel* HTMLabel1 = nullptr;
    QLabel* Image1 = nullptr;
    QWidget* AdvPanel6 = nullptr;      // language switch, hidden
    ClickableImage* Image2 = nullptr;  // Polish flag, Tag 1
    ClickableImage* Image3 = nullptr;  // British flag, Tag 2

    QWidget* AdvPanel2 = nullptr;
    QSplitter* AdvSplitter1 = nullptr;
    // Filter tree side.
    QWidget* AdvPanelKategorie = nullptr;
    QTreeWidget* TreeViewKat = nullptr;
    QWidget* AdvPanel3 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    // Document side.
    QWidget* AdvPanelItems = nullptr;
    QWidget* AdvPanelItemsHeader = nullptr;
    QLabel* HTMLabelHomeLabel = nullptr;
    QWidget* PanelItemsMenuRight = nullptr;
    QToolButton* SpeedButtonDodaj = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButtonEdytuj = nullptr;
    QToolButton* SpeedButtonUsun = nullptr;
    QToolButton* SpeedButtonPDF = nullptr;
    QToolButton* SpeedButtonPDFZdjecia = nullptr;
    QLineEdit* ButtonedEditFiltr = nullptr;
    QAction* ButtonedEditFiltrRightButton = nullptr;  // the box's right button
    QToolButton* SpeedButton3 = nullptr;
    QTableView* ListViewItems = nullptr;
    DocumentListModel* ListViewItemsModel = nullptr;

    QMenu* PopupMenuListaKategorii = nullptr;
    QTimer* TimerFiltr = nullptr;

    // MainMenu1.
    QMenuBar* MainMenu1 = nullptr;
    QMenu* Plik1 = nullptr;
    QAction* Otwrz1 = nullptr;
    QMenu* Backup1 = nullptr;
    QAction* Utwrzkopi1 = nullptr;
    QAction* Wczytajdanezkopii1 = nullptr;
    QAction* Wylijemail1 = nullptr;
    QAction* Wylijzaznaczonydokumentpocztemail1 = nullptr;
    QAction* Koniec1 = nullptr;
    QMenu* Edycja1 = nullptr;
    QAction* SpeedButtonDodajM = nullptr;
    QAction* SpeedButtonEdytujM = nullptr;
    QAction* SpeedButtonUsunM = nullptr;
    QAction* SpeedButtonPDFM = nullptr;
    QMenu* Sowniki1 = nullptr;
    QAction* SownikOsoby1 = nullptr;
    QAction* SownikObiekty1 = nullptr;
    QAction* SownikKategorie1 = nullptr;
    QMenu* Ustawienia2 = nullptr;
    QAction* Ustawieniaprogramu1 = nullptr;
    QMenu* Pomoc1 = nullptr;
    QAction* Pomocdoprogramu1 = nullptr;
    QAction* PomocformatPDF1 = nullptr;
    QAction* Sprawdczyjestnowawersja1 = nullptr;
    QAction* Oprogramie1 = nullptr;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildBanner();
    void BuildFilterPanel();
    void BuildDocumentPanel();
    void BuildToolbar();
    void BuildDocumentList();
    void BuildMainMenu();
    void ConnectBrowsing();
    // Fills the filter tree from the model's entries and widens its panel
    // when the program's own entries (the groups and their fixed entries, not
    // the user's categories, persons and objects) need more to show whole.
    void FillTreeView();
    void FitFilterPanel();
    void SetSelectionCommandsEnabled(bool enabled);
    void SetDeleteCommandsEnabled(bool enabled);
    void OnListSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void OnTreeCurrentChanged(QTreeWidgetItem* current);
    void AcceptDroppedFiles();
    // The connected archive at path into the model and the window (folders,
    // full reload, filter tree, title); throws when it cannot be loaded.
    void ShowArchive(const QString& path);
    // Connects and shows the archive at path again after a failed open;
    // clears the window when path is "" or that fails too.
    void ReturnToArchive(const QString& path);
    // No archive: connection closed, model and views empty, plain title.
    void ClearArchive();

    std::unique_ptr<FilterTreeWidgetSink> TreeSink;
    std::unique_ptr<UpdateCheck> UpdateChecker;
    bool TerminatingFlag = false;
    bool Activating = false;
    bool LostToOwnWindow = false;  // the last deactivation went to a window of the program
};

// The one main window of the run (created by the program's bootstrap).
extern TFormMainForm* FormMainForm;
