#pragma once

#include "data/doc_files.h"
#include "data/id_list.h"
#include "windows/modal_dialog.h"

#include <QString>

class _DA_Item;
class HtmlImageLabel;
class LabelledComboBox;
class LabelledEdit;
class LengthLimitedMemo;
class P_Object;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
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
    void FillControls();
    void SetModified(bool flag);
    void UpdateTabCaptions();
    // Validates, writes the controls and working copies back into Document
    // and stores it. False, with a message shown, when a check fails (nothing
    // is written) or the database refused the record.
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
    int PopupMenuFunkcjeListyTag = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildUpperPanel();
    void BuildGeneralTab();
    void BuildCustomFieldsTab();
    QWidget* BuildBottomBar();
    void BuildPhotosTab();
    void BuildFilesTab();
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
