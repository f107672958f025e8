/*
 * Drives the record dialogs (person or company, object, category and multi-category) through
 * scripted modal runs on an archive fixture. Each test loads a record into a global form and
 * queues a handler that checks the shown fields, edits them, and clicks Button1 to save
 * (kModalConfirm) or Button2 to close (kModalClose). The test then checks the record. The photo
 * box tests run once per dialog, feed file picks through the scripted file queue, and check which
 * files remain in the archive's folder. Texts are stored exactly as typed, surrounding spaces
 * included.
 */
#include "data/archive_model.h"
#include "data/archive_object.h"
#include "data/category.h"
#include "data/person.h"
#include "output/image_drawing.h"
#include "support/gui/archive_program_fixture.h"
#include "windows/controls/drop_down_combo_box.h"
#include "windows/controls/labelled_edit.h"
#include "windows/controls/paint_box.h"
#include "windows/form_kategorie.h"
#include "windows/form_kategorie_mulit.h"
#include "windows/form_obiekt.h"
#include "windows/form_osoba_firma.h"

#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class RecordDialogsTest : public ArchiveProgramFixture {
protected:
    // Queues a handler typed for the form's class, then runs the form modally. The handler's
    // checks therefore see the loaded state, and its clicks decide the result returned here.
    template <class Form>
    int Run(Form* form, std::function<void(Form&)> handler) {
        Scripted->OnModal<Form>(std::move(handler));
        return ui().RunModal(form);
    }

    // The preview as drawn on screen.
    static QImage Preview(PhotoRecordDialog& form) { return form.PaintBoxGlowneZdjecie->grab().toImage(); }
};

// Builds a person with every field filled, including all five custom label and value pairs and
// names padded with spaces. This lets tests see that the dialog neither trims nor drops any field.
_DA_Osoba FullPerson() {
    _DA_Osoba person;
    person.AssignId(QString());
    person.Company = 1;
    person.CompanyName = "  Kowalski sp. z o.o. ";
    person.FirstName = " Jan";
    person.Surname = "Kowalski ";
    person.Address = "ul. Polna 1, Łódź";
    person.Phone = "600 100 200";
    person.Email = "jan@example.org";
    person.Www = "https://example.org";
    person.Notes = "pierwsza linia\ndruga linia";
    for (int n = 0; n < 5; ++n) {
        person.CustomLabels[n] = QStringLiteral("Pole %1").arg(n + 1);
        person.CustomValues[n] = QStringLiteral("wartość %1 ").arg(n + 1);
    }
    return person;
}

TEST_F(RecordDialogsTest, PersonDialogShowsEveryFieldAndZapiszStoresThemAsTyped) {
    _DA_Osoba person = FullPerson();
    // A copy taken before the run, to compare the shown fields and the final Id against.
    const _DA_Osoba before = person;
    FormOsobaFirma->LoadPerson(&person);
    const int result = Run<TFormOsobaFirma>(FormOsobaFirma, [&](TFormOsobaFirma& form) {
        // The form holds a pointer to the caller's record rather than a copy, so Zapisz writes
        // straight into person.
        EXPECT_EQ(form.EditedPerson, &person);
        EXPECT_EQ(form.AdvEditImie->text(), " Jan");
        EXPECT_EQ(form.AdvEditNazwisko->text(), "Kowalski ");
        EXPECT_TRUE(form.AdvOfficeCheckBoxFirma->isChecked());
        EXPECT_TRUE(form.AdvEditNazwaFirmy->isEnabled());
        EXPECT_EQ(form.AdvEditNazwaFirmy->text(), "  Kowalski sp. z o.o. ");
        EXPECT_EQ(form.AdvEditAdres->text(), before.Address);
        EXPECT_EQ(form.AdvEditTelefon->text(), before.Phone);
        EXPECT_EQ(form.AdvEditMail->text(), before.Email);
        EXPECT_EQ(form.AdvEditWWW->text(), before.Www);
        EXPECT_EQ(form.MemoNotatki->toPlainText(), before.Notes);
        EXPECT_EQ(form.AdvEditWlPole3_L->text(), "Pole 3");
        EXPECT_EQ(form.AdvEditWlPole5_V->text(), "wartość 5 ");
        // The delete-photo button stays hidden because FullPerson sets no photo.
        EXPECT_FALSE(form.SpeedButtonUsunZdjecie->isVisible());

        form.AdvEditImie->setText("  Anna  ");
        form.AdvEditTelefon->setText(" 123 ");
        form.AdvEditWlPole2_L->setText("Kolor");
        form.AdvEditWlPole2_V->setText(" zielony ");
        form.MemoNotatki->setPlainText("nowe\n notatki ");
        form.Button1->click();
    });
    EXPECT_EQ(result, kModalConfirm);
    EXPECT_EQ(person.FirstName, "  Anna  ");
    EXPECT_EQ(person.Phone, " 123 ");
    EXPECT_EQ(person.CustomLabels[1], "Kolor");
    EXPECT_EQ(person.CustomValues[1], " zielony ");
    // Custom pair 4 was never edited and keeps its loaded label; only pair 1 changed.
    EXPECT_EQ(person.CustomLabels[4], "Pole 5");
    EXPECT_EQ(person.Notes, "nowe\n notatki ");
    EXPECT_EQ(person.Company, 1);
    EXPECT_EQ(person.CompanyName, "  Kowalski sp. z o.o. ");
    EXPECT_EQ(person.Surname, "Kowalski ");
    EXPECT_EQ(person.Id, before.Id);
}

TEST_F(RecordDialogsTest, ZamknijLeavesThePersonUnchanged) {
    _DA_Osoba person = FullPerson();
    FormOsobaFirma->LoadPerson(&person);
    const int result = Run<TFormOsobaFirma>(FormOsobaFirma, [](TFormOsobaFirma& form) {
        form.AdvEditImie->setText("inne");
        // Both a text edit and the company box change before Zamknij, yet neither change reaches
        // the record.
        form.AdvOfficeCheckBoxFirma->click();
        form.Button2->click();
    });
    EXPECT_EQ(result, kModalClose);
    EXPECT_EQ(person.FirstName, " Jan");
    EXPECT_EQ(person.Company, 1);
    EXPECT_EQ(person.CompanyName, "  Kowalski sp. z o.o. ");
}

// The company check box decides both the flag and whether the company name
// is kept; a disabled edit still shows its text.
TEST_F(RecordDialogsTest, CompanyNameIsKeptOnlyForACompany) {
    // company is the loaded flag and clickCheckBox toggles the box before saving. enabledAfter is
    // the expected state of the name edit, and the stored fields are what Zapisz must write.
    struct Case {
        int company;
        bool clickCheckBox;
        bool enabledAfter;
        int storedCompany;
        QString storedName;
    };
    // Tracing the second row: a company (1) is loaded and the click unchecks the box. The name
    // edit is then disabled but still shows "Firma X", and Zapisz stores 0 with an empty name.
    const Case cases[] = {
        {1, false, true, 1, "Firma X"},
        {1, true, false, 0, ""},
        {0, false, false, 0, ""},
        {0, true, true, 1, "Firma X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "company " << c.company << " click " << c.clickCheckBox);
        _DA_Osoba person;
        person.Company = c.company;
        person.CompanyName = "Firma X";
        FormOsobaFirma->LoadPerson(&person);
        Run<TFormOsobaFirma>(FormOsobaFirma, [&](TFormOsobaFirma& form) {
            EXPECT_EQ(form.AdvOfficeCheckBoxFirma->isChecked(), c.company == 1);
            EXPECT_EQ(form.AdvEditNazwaFirmy->text(), "Firma X");
            if (c.clickCheckBox) form.AdvOfficeCheckBoxFirma->click();
            EXPECT_EQ(form.AdvEditNazwaFirmy->isEnabled(), c.enabledAfter);
            EXPECT_EQ(form.AdvEditNazwaFirmy->text(), "Firma X");
            form.Button1->click();
        });
        EXPECT_EQ(person.Company, c.storedCompany);
        EXPECT_EQ(person.CompanyName, c.storedName);
    }
}

// The same form object is reused. Loading an empty person after a full one must clear every field
// and the photo, while the chosen tab stays as it was.
TEST_F(RecordDialogsTest, ANewPersonOpensEmptyWithoutPhotoAndKeepsTheLastTab) {
    _DA_Osoba full = FullPerson();
    full.Photo = "{OLD}.png";
    FormOsobaFirma->LoadPerson(&full);
    // The tab is switched on the form while the first person is loaded, and is expected to survive
    // the second load.
    FormOsobaFirma->PageControl1->setCurrentIndex(1);

    _DA_Osoba fresh;
    FormOsobaFirma->LoadPerson(&fresh);
    Run<TFormOsobaFirma>(FormOsobaFirma, [](TFormOsobaFirma& form) {
        EXPECT_FALSE(form.AdvOfficeCheckBoxFirma->isChecked());
        EXPECT_FALSE(form.AdvEditNazwaFirmy->isEnabled());
        for (LabelledEdit* edit :
             {form.AdvEditImie, form.AdvEditNazwisko, form.AdvEditNazwaFirmy, form.AdvEditAdres, form.AdvEditMail,
              form.AdvEditTelefon, form.AdvEditWWW, form.AdvEditWlPole1_L, form.AdvEditWlPole5_V})
            EXPECT_TRUE(edit->text().isEmpty()) << edit->objectName().toStdString();
        EXPECT_TRUE(form.MemoNotatki->toPlainText().isEmpty());
        // No stored photo name is carried over from the previous person.
        EXPECT_TRUE(form.PhotoFile.StoredName.isEmpty());
        EXPECT_FALSE(form.SpeedButtonUsunZdjecie->isVisible());
        EXPECT_EQ(form.PageControl1->currentIndex(), 1);
    });
}

// The photo box behaves the same in the person dialog (0) and the object dialog (1).
class PhotoBoxTest : public RecordDialogsTest, public testing::WithParamInterface<int> {
protected:
    // Loads a fresh record with `photo` into the dialog of the parameter.
    PhotoRecordDialog* LoadWithPhoto(const QString& photo) {
        // Parameter 0 uses the person form and PersonRecord, parameter 1 the object form and
        // ObjectRecord. Both records are fixture members, so they outlive the run that edits them.
        if (GetParam() == 0) {
            PersonRecord.Photo = photo;
            FormOsobaFirma->LoadPerson(&PersonRecord);
            return FormOsobaFirma;
        }
        ObjectRecord.Photo = photo;
        FormObiekt->LoadObject(&ObjectRecord);
        return FormObiekt;
    }
    // Reads the photo field of the record that matches the parameter, once the run is over.
    QString RecordPhoto() const { return GetParam() == 0 ? PersonRecord.Photo : ObjectRecord.Photo; }
    static void Save(PhotoRecordDialog& form) {
        // Only the cast matching the shown form's class gives a pointer, and that form's Button1
        // is clicked; Close below does the same with Button2.
        if (auto* person = qobject_cast<TFormOsobaFirma*>(&form)) person->Button1->click();
        if (auto* object = qobject_cast<TFormObiekt*>(&form)) object->Button1->click();
    }
    static void Close(PhotoRecordDialog& form) {
        if (auto* person = qobject_cast<TFormOsobaFirma*>(&form)) person->Button2->click();
        if (auto* object = qobject_cast<TFormObiekt*>(&form)) object->Button2->click();
    }
    int RunPhoto(PhotoRecordDialog* form, std::function<void(PhotoRecordDialog&)> handler) {
        // The handler goes straight onto the modal queue and casts the shown window to
        // PhotoRecordDialog. One handler thus serves either form through their shared base.
        Scripted->modals.push_back([handler](QWidget* window) { handler(*qobject_cast<PhotoRecordDialog*>(window)); });
        return ui().RunModal(form);
    }

    _DA_Osoba PersonRecord;
    _DA_Obiekt ObjectRecord;
};

TEST_P(PhotoBoxTest, WstawCopiesThePictureAndZapiszStoresItsNewName) {
    const QString oldPhoto = "{OLD-PHOTO}.png";
    // The old picture is blue and the new pick red, so a preview pixel shows which of them is
    // drawn.
    QFile::copy(SourcePicture("old.png", qRgb(0, 0, 255)), FilesFolder + oldPhoto);
    const QString picked = SourcePicture("nowe zdjęcie.PNG", qRgb(255, 0, 0));
    PhotoRecordDialog* dialog = LoadWithPhoto(oldPhoto);
    // Queues the answer to the next file pick: a single path.
    Scripted->files.push_back({picked});

    RunPhoto(dialog, [&](PhotoRecordDialog& form) {
        EXPECT_TRUE(form.SpeedButtonUsunZdjecie->isVisible());
        EXPECT_EQ(form.PhotoFile.StoredName, oldPhoto);
        // SpeedButton10 copies the queued pick into the archive at once under a new name. The name
        // keeps the extension's upper case, and the delete button stays visible.
        form.SpeedButton10->click();
        EXPECT_TRUE(form.SpeedButtonUsunZdjecie->isVisible());
        EXPECT_NE(form.PhotoFile.StoredName, oldPhoto);
        EXPECT_TRUE(form.PhotoFile.StoredName.endsWith(".PNG"));
        const QImage shown = Preview(form);
        // A red centre pixel shows the preview already draws the new copy.
        EXPECT_EQ(shown.pixel(shown.width() / 2, shown.height() / 2), qRgb(255, 0, 0));
        Save(form);
    });
    EXPECT_NE(RecordPhoto(), oldPhoto);
    EXPECT_TRUE(RecordPhoto().startsWith('{'));
    // The expected list is sorted so that it can be compared with the listing StoredFiles gives.
    QStringList expected{oldPhoto, RecordPhoto()};
    expected.sort();
    EXPECT_EQ(StoredFiles(), expected);  // the old picture stays on disk
}

TEST_P(PhotoBoxTest, WstawThenZamknijKeepsTheRecordsPhotoButLeavesTheCopy) {
    const QString picked = SourcePicture("a.png", qRgb(0, 255, 0));
    PhotoRecordDialog* dialog = LoadWithPhoto("");
    Scripted->files.push_back({picked});
    RunPhoto(dialog, [](PhotoRecordDialog& form) {
        form.SpeedButton10->click();
        Close(form);
    });
    // Zamknij leaves the record without a photo, but the copy made by Wstaw stays in the folder:
    // one file.
    EXPECT_EQ(RecordPhoto(), "");
    EXPECT_EQ(StoredFiles().size(), 1);
}

TEST_P(PhotoBoxTest, UsunThenZapiszStoresNoPhotoAndDeletesNoFile) {
    const QString oldPhoto = "{OLD-PHOTO}.png";
    QFile::copy(SourcePicture("old.png", qRgb(0, 0, 255)), FilesFolder + oldPhoto);
    PhotoRecordDialog* dialog = LoadWithPhoto(oldPhoto);
    RunPhoto(dialog, [](PhotoRecordDialog& form) {
        form.SpeedButtonUsunZdjecie->click();
        // Usun hides its own button. Zapisz then stores an empty photo, while the old file stays
        // on disk.
        EXPECT_FALSE(form.SpeedButtonUsunZdjecie->isVisible());
        Save(form);
    });
    EXPECT_EQ(RecordPhoto(), "");
    EXPECT_EQ(StoredFiles(), QStringList{oldPhoto});
}

TEST_P(PhotoBoxTest, ACancelledOrFailedPickLeavesThePhotoAsItWas) {
    const QString oldPhoto = "{OLD-PHOTO}.png";
    QFile::copy(SourcePicture("old.png", qRgb(0, 0, 255)), FilesFolder + oldPhoto);
    PhotoRecordDialog* dialog = LoadWithPhoto(oldPhoto);
    Scripted->files.push_back({});                                   // cancelled
    Scripted->files.push_back({Root.path() + "/nie-istnieje.png"});  // cannot be copied
    // The first click takes the empty pick (cancelled) and the second takes the missing path;
    // neither changes the stored name.
    RunPhoto(dialog, [&](PhotoRecordDialog& form) {
        form.SpeedButton10->click();
        EXPECT_EQ(form.PhotoFile.StoredName, oldPhoto);
        form.SpeedButton10->click();
        EXPECT_EQ(form.PhotoFile.StoredName, oldPhoto);
        Save(form);
    });
    EXPECT_EQ(RecordPhoto(), oldPhoto);
    EXPECT_EQ(StoredFiles(), QStringList{oldPhoto});
    // Only the failed copy shows a message; the cancelled pick is silent.
    ASSERT_EQ(Scripted->Messages().size(), 1);  // which file, and why
    EXPECT_TRUE(Scripted->Messages()[0].startsWith("Nie można skopiować pliku do archiwum:\n\n" + Root.path() +
                                                   "/nie-istnieje.png ("));
}

INSTANTIATE_TEST_SUITE_P(PersonAndObject, PhotoBoxTest, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) {
                             // The parameter is named in the test names, so a failure says which
                             // dialog it came from.
                             return std::string(info.param == 0 ? "Person" : "Object");
                         });

// Without a photo the person dialog keeps a 10-pixel margin of background
// round the placeholder; the object dialog's placeholder reaches the edge.
TEST_F(RecordDialogsTest, PreviewWithoutPhotoUsesEachDialogsMargin) {
    _DA_Osoba person;
    _DA_Obiekt object;
    // With alpha 255 the background colour is opaque, as pixels of a grabbed widget are.
    const QRgb background = ColorToArgb(kPreviewBackground, 255);
    QImage personPreview, objectPreview;
    FormOsobaFirma->LoadPerson(&person);
    Run<TFormOsobaFirma>(FormOsobaFirma, [&](TFormOsobaFirma& form) { personPreview = Preview(form); });
    FormObiekt->LoadObject(&object);
    Run<TFormObiekt>(FormObiekt, [&](TFormObiekt& form) { objectPreview = Preview(form); });
    // In the 150×158 person preview, points 5 pixels in from the left and top edges lie inside the
    // margin. In the object preview the same left point is already placeholder.
    ASSERT_EQ(personPreview.size(), QSize(150, 158));
    EXPECT_EQ(personPreview.pixel(5, 80), background);
    EXPECT_EQ(personPreview.pixel(75, 5), background);
    EXPECT_NE(objectPreview.pixel(5, 80), background);
}

TEST_F(RecordDialogsTest, ObjectDialogStoresItsFieldsAndOffersTheTypesInUse) {
    // The case rules these types cover: "Samochód" differs from "samochód" only in case, and
    // "Lampa" has no type. The offered list below leaves out both that spelling and the empty
    // type, and it is sorted.
    for (const auto& [name, type] : {std::pair{"Auto", "samochód"},
                                     {"Dom", "nieruchomość"},
                                     {"Fiat", "samochód"},
                                     {"Lampa", ""},
                                     {"Audi", "Samochód"}}) {
        _DA_Obiekt object;
        object.AssignId(QString());
        object.Name = name;
        object.Type = type;
        gModel->Objects.Add(object);
    }
    _DA_Obiekt edited;
    edited.Name = "Rower ";
    edited.Type = "jednoślad";
    edited.Address = "garaż";
    edited.IdentNumber = " WX 123";
    edited.Notes = "rama 21\"";
    FormObiekt->LoadObject(&edited);
    const int result = Run<TFormObiekt>(FormObiekt, [&](TFormObiekt& form) {
        EXPECT_EQ(form.AdvEditNazwa->text(), "Rower ");
        EXPECT_EQ(form.AdvComboBoxTyp->currentText(), "jednoślad");
        EXPECT_EQ(form.AdvEditAdres->text(), "garaż");
        EXPECT_EQ(form.AdvEditNumer->text(), " WX 123");
        EXPECT_EQ(form.MemoNotatki->toPlainText(), "rama 21\"");

        // Showing the popup refills the list from the objects in the model. The edited object is
        // not there yet, so "jednoślad" is not offered.
        form.AdvComboBoxTyp->showPopup();
        QStringList offered;
        for (int i = 0; i < form.AdvComboBoxTyp->count(); ++i) offered << form.AdvComboBoxTyp->itemText(i);
        EXPECT_EQ(offered, (QStringList{"nieruchomość", "samochód"}));
        EXPECT_EQ(form.AdvComboBoxTyp->currentText(), "jednoślad");  // the typed text survives the refill
        form.AdvComboBoxTyp->hidePopup();

        form.AdvComboBoxTyp->setEditText("rower górski ");
        form.AdvEditNumer->setText("123");
        form.Button1->click();
    });
    EXPECT_EQ(result, kModalConfirm);
    EXPECT_EQ(edited.Type, "rower górski ");
    EXPECT_EQ(edited.IdentNumber, "123");
    EXPECT_EQ(edited.Name, "Rower ");

    // Once the saved object is in the model, its type joins the list. Sorting puts "rower górski "
    // second of three, between "nieruchomość" and "samochód", with its trailing space kept.
    gModel->Objects.Add(edited);
    // Calling the drop-down handler directly refills the list without showing the popup.
    FormObiekt->AdvComboBoxTypDropDown();
    EXPECT_EQ(FormObiekt->AdvComboBoxTyp->count(), 3);
    EXPECT_EQ(FormObiekt->AdvComboBoxTyp->itemText(1), "rower górski ");
}

TEST_F(RecordDialogsTest, CategoryDialogWritesNameAndKeywordsOnlyOnZapisz) {
    _DA_Kategoria category;
    category.Name = "Faktury";
    category.Keywords = "faktura;rachunek";
    FormKategorie->LoadCategory(&category);
    EXPECT_EQ(Run<TFormKategorie>(FormKategorie,
                                  [](TFormKategorie& form) {
                                      EXPECT_EQ(form.AdvEditNazwa->text(), "Faktury");
                                      EXPECT_EQ(form.MemoSlowaKluczowe->toPlainText(), "faktura;rachunek");
                                      form.AdvEditNazwa->setText("x");
                                      form.Button2->click();
                                  }),
              kModalClose);
    EXPECT_EQ(category.Name, "Faktury");

    // Loading again resets the edits from the record, which still holds the name that the Zamknij
    // run discarded.
    FormKategorie->LoadCategory(&category);
    EXPECT_EQ(Run<TFormKategorie>(FormKategorie,
                                  [](TFormKategorie& form) {
                                      form.AdvEditNazwa->setText(" Rachunki ");
                                      form.MemoSlowaKluczowe->setPlainText("prąd; gaz ");
                                      form.Button1->click();
                                  }),
              kModalConfirm);
    EXPECT_EQ(category.Name, " Rachunki ");
    EXPECT_EQ(category.Keywords, "prąd; gaz ");
}

TEST_F(RecordDialogsTest, MultiCategoryDialogStartsEmptyAndLeavesItsTextsForTheCaller) {
    // Old texts are set before Prepare to show that Prepare clears both memos.
    FormKategorieMulit->MemoLista->setPlainText("stare");
    FormKategorieMulit->MemoSlowaKluczowe->setPlainText("stare");
    FormKategorieMulit->Prepare();
    const int result = Run<TFormKategorieMulit>(FormKategorieMulit, [](TFormKategorieMulit& form) {
        EXPECT_TRUE(form.MemoLista->toPlainText().isEmpty());
        EXPECT_TRUE(form.MemoSlowaKluczowe->toPlainText().isEmpty());
        form.MemoLista->setPlainText("A\nB");
        form.Button1->click();
    });
    EXPECT_EQ(result, kModalConfirm);
    // After Zapisz the typed list stays in the form, where the caller reads it.
    EXPECT_EQ(FormKategorieMulit->MemoLista->toPlainText(), "A\nB");
}

}  // namespace
