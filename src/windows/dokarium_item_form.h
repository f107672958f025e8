#pragma once

#include "data/doc_files.h"
#include "data/id_list.h"
#include "platform/ui.h"
#include "windows/controls/modal_dialog.h"

#include <QString>

class _DA_Item;
class HtmlImageLabel;
class LabelledComboBox;
class LabelledEdit;
class LengthLimitedMemo;
class P_Object;
class QAction;
class QFrame;
class QKeyEvent;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QWheelEvent;
class PaintBox;
class QTabWidget;
class QToolButton;
class QTreeWidget;

// The document editor: shows one document modally and stores it.
//
// The caller's protocol: OpenDocument(record), Saved = false, a modal run
// (ui().RunModal), then Saved tells whether the record was stored. While the
// user edits, the editor works on copies of the record's lists and IDs; it
// writes everything back into the record only when it saves
// (SaveDocument), which also stores it through the data module. Every way of
// closing (the three buttons, the close box, Escape) passes FormClose, which
// asks about unsaved changes.
//
// The photos and files tabs and the main-photo panel are built in
// dokarium_item_form_photos.cpp and dokarium_item_form_files.cpp.
class TDokariumItemForm : public ModalDialog {
    Q_OBJECT
public:
    explicit TDokariumItemForm(QWidget* parent = nullptr);
    ~TDokariumItemForm() override;

    // The record protocol.
    void OpenDocument(_DA_Item* document);
    void FormActivate() override;

    // Writes the description PDF of `document` (see WriteDocumentPdf) into
    // the export folder, named after the document, and opens it. Uses
    // nothing of the editor. Throws PdfError when it cannot be written.
    void ExportDocumentToPdf(const _DA_Item& document);
    void FillControls();
    void SetModified(bool flag);
    void UpdateTabCaptions();
    // Validates, then stores the record with the controls and working copies
    // written into it, and only then changes Document. False, with a message
    // shown, when a check fails or the database refused the record: Document
    // stays as it was, the controls keep the user's input, and
    // FilesOfFailedSave lists the attachments the refused record held.
    bool SaveDocument();
    // The close question; true when the window may close.
    bool FormClose();
    // Every close passes FormClose first.
    void done(int result) override;

    void ButtonZapiszClick();
    void ButtonZapiszZamknijClick();
    void ButtonZamknijClick();

    // Upper panel.
    void ShowFavourite(bool on);
    void HTMLabelUlubioneAnchorClick(const QString& href);
    void FillPersonsList();
    void FillObjectsList();
    void FillCategoryEdits();
    // The four small list buttons: pops the list menu up for the button's Tag
    // (1 persons, 2 objects, 3 category 1, 4 category 2).
    void WyborZListy(QToolButton* sender);
    void PopupMenuFunkcjeListyPopup();
    void Dodajdolisty1Click();
    void Usu1Click();
    void AdvEditKat1DblClick();
    void AdvEditKat2DblClick();
    void ListViewOsobyDblClick();
    void ListViewObiektyDblClick();

    // General tab.
    void SpeedButton2Click();
    void AdvComboBoxTypChange();
    void AdvComboBoxDokMiejsceDropDown();
    void AdvComboBoxDokAutorDropDown();
    // The change handler of every edit, memo and combo of the record.
    void AdvEditDokNumerChange();

    // Photos and files tabs.
    void RefreshPhotoStrip();
    void FillFileRows(int indexToSelect);
    // Copies the file into the attachment folder and adds it to the photos
    // (an image) or the files; a path that does not exist is ignored.
    void AddFileByPath(const QString& path);

    // Photos tab: the strip (drawn by FormImageTools) and its buttons.
    void UpdatePhotoButtons();
    void DodajZdjcia();
    void UsunZdjecie();
    void PodgladZdjec();
    void UstawJakoZdjecieGlowne();
    void SpeedButton1Click();
    void SpeedButtonPdfClick();
    void PaintBoxImagePaint();
    void PaintBoxImageMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& point);
    void ScrollBox2MouseDown(Qt::KeyboardModifiers modifiers);
    void ScrollBox2MouseWheelDown();
    void ScrollBox2MouseWheelUp();
    // A wheel turn anywhere in the editor scrolls the strip while its tab shows.
    void FormMouseWheel(int angleDelta);
    // The strip from the keyboard while it has the focus: Left/Up and
    // Right/Down move the current photo (Home, End to the ends) and select
    // it alone, with Shift select from the anchor to it, with Ctrl move
    // without selecting; Space selects the current photo (Ctrl+Space toggles
    // it, as a Ctrl+click does); Enter opens the photos' preview as "Podgląd
    // zdjęć" does; Delete removes as "Usuń" does. True when the key was used.
    bool PhotoStripKey(const QKeyEvent& key);
    // The photo the keyboard works on (framed while the strip has the
    // focus); -1 before the strip has had the focus or a photo was clicked.
    int CurrentPhoto = -1;
    // The strip's height: ScrollBox2's less 30.
    int StripHeight() const;
    // Copies of the selected photos in strip order.
    P_DocFiles SelectedPhotos() const;

    // Main photo.
    void PaintBoxGlowneZdjeciePaint();
    void WstawZdjcieDomyslne();
    void SpeedButtonUsunZdjecieClick();

    // Files tab.
    // The row buttons follow the selection event: enabled when it selected a
    // row, disabled when it only deselected (a Ctrl+click on a selected row).
    void AdvListViewDokumentySelectItem(bool selected);
    void SpeedButtonDokDodajClick();
    void EdytujDanePliku();
    void PodgladPliku();
    void SpeedButtonDokUsunClick();
    // Index into Files of the first selected row, -1 when none is selected.
    int FirstSelectedFileRow() const;

    // E-mail: the attachment lists of a mail menu item's Tag (2 everything,
    // 3 the selected photos and file rows, 1 nothing).
    struct MailAttachments {
        P_DocFiles Documents;
        P_DocFiles Photos;
    };
    void SendMail();
    void Doczzaznaczonydokumentyorazskanyzdjcia1Click(int tag);
    MailAttachments PrepareMailAttachments(int tag) const;

    // Working copies and state.
    P_DocFiles Photos;
    P_DocFiles Files;
    int OpenOnPhotosTab = 0;
    QString MainPhoto;
    QString Category1;
    QString Category2;
    P_ListaID Persons;
    P_ListaID Objects;
    bool Saved = false;
    bool Modified = false;
    _DA_Item* Document = nullptr;  // not owned
    // The photos and files of the record the last save tried to store, when
    // the database refused it; emptied by OpenDocument and by a save that
    // succeeds. A new document given up after that failure leaves no copies
    // behind: its caller deletes these.
    P_DocFiles FilesOfFailedSave;
    int Favourite = 0;
    bool ReloadPending = false;

    // Upper panel.
    QFrame* AdvPanelDaneglowne = nullptr;
    QLabel* Label1 = nullptr;
    QPlainTextEdit* AdvEditNazwa = nullptr;
    HtmlImageLabel* HTMLabelUlubione = nullptr;
    QTreeWidget* ListViewOsoby = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QTreeWidget* ListViewObiekty = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    LabelledComboBox* AdvComboBoxPriorytet = nullptr;
    LabelledEdit* AdvEditKat1 = nullptr;
    QToolButton* SpeedButtonKat1 = nullptr;
    LabelledEdit* AdvEditKat2 = nullptr;
    QToolButton* SpeedButtonKat2 = nullptr;
    QFrame* AdvPanel5 = nullptr;  // the main photo

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheetOgolne = nullptr;
    // "Zdarzenia": a tab the editor keeps hidden, with its three buttons; it
    // is there for its texts only.
    QWidget* TabSheet3 = nullptr;
    QToolButton* SpeedButton7 = nullptr;
    QToolButton* SpeedButton8 = nullptr;
    QToolButton* SpeedButton9 = nullptr;
    QWidget* TabSheetSkany = nullptr;
    QWidget* TabSheetSkanyZdjecia = nullptr;
    QWidget* TabSheet6 = nullptr;

    // General tab.
    LabelledEdit* AdvEditDokNumer = nullptr;
    LabelledEdit* AdvEditDokData = nullptr;
    LabelledComboBox* AdvComboBoxDokMiejsce = nullptr;
    LabelledComboBox* AdvComboBoxDokAutor = nullptr;
    LabelledComboBox* AdvComboBoxTyp = nullptr;
    LabelledEdit* AdvEditDataWaznosci = nullptr;
    QPushButton* Button3 = nullptr;  // hidden
    QLabel* Label2 = nullptr;
    LengthLimitedMemo* MemoTagi = nullptr;
    QToolButton* SpeedButton2 = nullptr;

    // Custom-fields tab.
    QLabel* Label5 = nullptr;
    QPlainTextEdit* MemoWlUwagi = nullptr;
    LabelledEdit* AdvEditWlPole1_L = nullptr;
    LabelledEdit* AdvEditWlPole2_L = nullptr;
    LabelledEdit* AdvEditWlPole3_L = nullptr;
    LabelledEdit* AdvEditWlPole4_L = nullptr;
    LabelledEdit* AdvEditWlPole5_L = nullptr;
    LabelledEdit* AdvEditWlPole1_V = nullptr;
    LabelledEdit* AdvEditWlPole2_V = nullptr;
    LabelledEdit* AdvEditWlPole3_V = nullptr;
    LabelledEdit* AdvEditWlPole4_V = nullptr;
    LabelledEdit* AdvEditWlPole5_V = nullptr;

    // Photos tab.
    QScrollArea* ScrollBox2 = nullptr;
    PaintBox* PaintBoxImage = nullptr;
    QWidget* AdvPanel10 = nullptr;
    QToolButton* SpeedButton13 = nullptr;
    QToolButton* SpeedButtonZdjUsun = nullptr;
    QToolButton* SpeedButtonPodglad = nullptr;
    QToolButton* SpeedButtonZdjGlowne = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButtonPdf = nullptr;

    // Main photo, inside AdvPanel5.
    QFrame* AdvPanelZdjecie = nullptr;
    PaintBox* PaintBoxGlowneZdjecie = nullptr;
    QToolButton* SpeedButton6 = nullptr;
    QToolButton* SpeedButtonUsunZdjecie = nullptr;

    // Files tab.
    QTableWidget* AdvListViewDokumenty = nullptr;
    QWidget* AdvPanel9 = nullptr;
    QToolButton* SpeedButtonDokDodaj = nullptr;
    QToolButton* SpeedButtondokEdytuj = nullptr;
    QToolButton* SpeedButtonDokPodglad = nullptr;
    QToolButton* SpeedButtonDokUsun = nullptr;
    FileDialogOptions OpenDialog1;

    // The mail menu.
    QMenu* PopupMenuMail = nullptr;
    QAction* Doczwszystkiedokumentyiskanyzdjcia1 = nullptr;
    QAction* Doczzaznaczonydokumentyorazskanyzdjcia1 = nullptr;
    QAction* Wiadomobezzacznikw1 = nullptr;

    // Bottom bar.
    QPushButton* ButtonMail = nullptr;
    QPushButton* ButtonZapiszZamknij = nullptr;
    QPushButton* ButtonZapisz = nullptr;
    QPushButton* ButtonZamknij = nullptr;

    // The persons, objects and categories menu; its Tag says which list it
    // serves (PopupMenuFunkcjeListyTag).
    QMenu* PopupMenuFunkcjeListy = nullptr;
    QAction* Dodajdolisty1 = nullptr;
    QAction* N1 = nullptr;
    QAction* Usu1 = nullptr;
    QAction* Pokasownik1 = nullptr;  // a separator; hidden at the menu's end
    QAction* Pokasownik2 = nullptr;  // "Pokaż słownik", hidden
    int PopupMenuFunkcjeListyTag = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QWidget* BuildUpperPanel();
    void BuildGeneralTab();
    void BuildCustomFieldsTab();
    void BuildEventsTab();
    QWidget* BuildBottomBar();
    void BuildPhotosTab();
    void BuildMainPhotoPanel();
    void BuildFilesTab();
    void BuildMailMenu();
    // The photos tab's share of the editor's event filter: presses and wheel
    // turns on the strip's scroll box, its resizing. True when handled.
    bool PhotoStripEvent(QObject* watched, QEvent* event);
    // Makes the photo at index current, selecting as PhotoStripKey tells,
    // and scrolls it into view.
    void MoveCurrentPhoto(int index, Qt::KeyboardModifiers modifiers);
    // Where a Shift+arrow selection starts: the photo last made current
    // without Shift.
    int PhotoAnchor = -1;
    // One row's cells and colour.
    void ShowFileRow(int row);
    // The files list's name column takes the width the date and the path
    // leave, but no less than its caption and its longest name need (up to
    // half the list's width).
    void StretchFileNameColumn();
    void ConnectChangeHandlers();

    // The choose step of the list menu for its Tag.
    void ChooseForTag(int tag);
    // Lets the user pick a person (1), object (2) or category (3, 4) from the
    // dictionary window; null when nothing was chosen.
    P_Object* ChooseFromDictionary(int tag);

    LabelledEdit* CustomLabelEdit(int number) const;
    LabelledEdit* CustomValueEdit(int number) const;
};

// The one document editor of the run (created by the program's bootstrap).
extern TDokariumItemForm* DokariumItemForm;
