#pragma once

#include "platform/sorted_string_list.h"
#include "windows/controls/modal_dialog.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;

// "Słowa kluczowe": the document's tags as one "; "-separated text, with
// check boxes for the tags its categories offer. The editor sets the known
// tags, loads the document's tags, runs the dialog and reads Tags back
// whatever the result ("Zamknij" leaves the loaded text).
//
// Every list of tags is sorted without regard to letter case and holds each
// tag once (the first form met stays).
class TFormListaTagow : public ModalDialog {
    Q_OBJECT
public:
    explicit TFormListaTagow(QWidget* parent = nullptr);

    // The tags offered besides the document's own (the categories' keywords).
    void SetKnownTags(const QString& text);
    // Shows the tags text in the memo and rebuilds the check list.
    void LoadTags(const QString& text);

    // Splits a tags text into its distinct trimmed tags.
    void ParseTags(const QString& text, SortedStringList& target);
    // Offers the known tags and those of the text (building the check list
    // when it is empty) and checks every item the text names; the item named
    // by tagToUncheck (letter case ignored) ends unchecked.
    void RebuildChecks(const QString& tagsText, const QString& tagToUncheck);
    // The checked items' captions in list order, joined with "; ".
    QString CheckedTagsText() const;

    // A click on a check box: the memo then lists exactly the checked tags.
    void ListViewTagsItemChecked(QListWidgetItem* item);
    // "Zapisz": Tags = the memo's text, result 1.
    void Button1Click();
    // "Zamknij": result 2, Tags unchanged.
    void Button2Click();

    QString Tags;
    SortedStringList KnownTagList;
    SortedStringList ParseList;
    SortedStringList CurrentTagList;
    QString KnownTags;
    bool Updating = false;

    QLabel* Label1 = nullptr;
    QPlainTextEdit* MemoTagi = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* ListViewTags = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

private:
    QString LoadedTags;  // the text given to LoadTags
};

extern TFormListaTagow* FormListaTagow;
