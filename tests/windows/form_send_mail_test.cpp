// The mail window against a real local SMTP server (aiosmtpd with its own CA,
// STARTTLS and a login); what arrived is read back with Python's email
// package.

#include "windows/form_send_mail.h"

#include "data/archive_model.h"
#include "data/document.h"
#include "data/program_settings.h"
#include "support/full_filesystem.h"
#include "support/gui/archive_program_fixture.h"
#include "support/local_smtp_server.h"
#include "support/pdf_reading.h"
#include "support/private_home.h"
#include "support/qt_printers.h"
#include "support/unresolvable_host.h"
#include "windows/controls/labelled_edit.h"
#include "windows/dokarium_item_form.h"
#include "windows/form_slownik.h"
#include "windows/form_ustawienia_programu.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QGroupBox>
#include <QJsonArray>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The longest time, in milliseconds, that any wait here allows for a transfer to end or make
// progress.
constexpr int kSendWaitMs = 60000;

// Reads one string field of the parsed mail. A missing key gives an empty string, so a failed
// check shows an empty value and does not throw.
QString Text(const QJsonObject& object, const char* key) {
    return object.value(QLatin1String(key)).toString();
}

// Collects the filename of each entry in the mail's attachments array, in the order they arrived,
// so the naming can be compared with an exact list.
QStringList AttachmentNames(const QJsonObject& mail) {
    QStringList names;
    for (const QJsonValue& part : mail.value(QStringLiteral("attachments")).toArray())
        names << Text(part.toObject(), "filename");
    return names;
}

class FormSendMailTest : public ArchiveProgramFixture {
protected:
    // Gives the settings and temporary folders their own directories under Root, so TempFiles sees
    // only what a send leaves behind. In the templates, {name} stands for the document name that
    // Prepare puts in.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ArchiveProgramFixture::SetUp());
        gSettingsFolder = Root.path() + QStringLiteral("/ustawienia/");
        gTempFolder = Root.path() + QStringLiteral("/Temp/");
        ASSERT_TRUE(QDir().mkpath(gSettingsFolder));
        ASSERT_TRUE(QDir().mkpath(gTempFolder));
        gSmtpSenderName = QStringLiteral("Kancelaria Żółw");
        gSmtpSenderAddress = QStringLiteral("kancelaria@example.org");
        gEmailSubject = QStringLiteral("Informacja dotycząca dokumentu: {name}");
        // The body template uses CRLF line breaks; PrepareFillsTheFieldsFromTheTemplates expects
        // them in MemoBody as plain \n.
        gEmailBody = QStringLiteral("Witam,\r\n\r\nW załączeniu dokument: {name}.\r\n({name})\r\nPozdrawiam,");
        // The window is the program's shared instance, so state it keeps, such as the PDF boxes,
        // carries from one run to the next within a test.
        form = FormSendMail;
        ASSERT_NE(form, nullptr);
    }

    // Points the settings at the server; "Użyj SSL" on a port other than 465
    // asks for STARTTLS.
    void UseServer(const LocalSmtpServer& server) {
        // Every value comes from the running server: its chosen port, its generated user and
        // password, and the CA file that signed its certificate, which the window is told to trust
        // through TrustedCaFile.
        ASSERT_TRUE(server.Started());
        gSmtpServer = QStringLiteral("127.0.0.1");
        gSmtpPort = server.Port();
        gSmtpUser = server.User();
        gSmtpPassword = server.Password();
        gSmtpUseSsl = true;
        form->TrustedCaFile = server.CaFile();
    }

    // Writes the content into the archive's files folder under storedName and returns an entry
    // pointing at it. The display name is what the attachment is named after, so umowa is sent as
    // umowa_1.pdf.
    P_DocFile StoredFile(const QString& storedName, const QString& displayName, const QByteArray& content) {
        EXPECT_TRUE(WriteFileBytes(FilesFolder + storedName, content));
        P_DocFile file;
        file.StoredName = storedName;
        file.DisplayName = displayName;
        return file;
    }

    // The document "Faktura/03": two files and three photos.
    void FillFakturaLists(int photos = 3) {
        // Both lists are cleared first, so each call gives exactly two files and `photos` photos
        // whatever an earlier case left. `photos` must be at most 3, the size of the name and
        // colour arrays.
        form->Documents.Clear();
        form->Photos.Clear();
        form->Documents.Add(StoredFile(QStringLiteral("{D1}.PDF"), QStringLiteral("umowa"), "%PDF umowa"));
        form->Documents.Add(StoredFile(QStringLiteral("{D2}.docx"), QStringLiteral("skan"), "docx skan"));
        const QString names[] = {QStringLiteral("{P1}.jpg"), QStringLiteral("{P2}.png"), QStringLiteral("{P3}.JPG")};
        const QRgb colours[] = {qRgb(200, 40, 40), qRgb(40, 200, 40), qRgb(40, 40, 200)};
        for (int i = 0; i < photos; ++i) form->Photos.Add(StoredPicture(names[i], colours[i]));
    }

    // Clicks "Wyślij" and waits until the outcome has been shown.
    void SendAndWait(TFormSendMail& f) {
        // The spy is made before the click because a send that fails at once can emit SendingDone
        // during the click. Waiting only when nothing has been caught avoids blocking for
        // kSendWaitMs on a signal that has already come.
        QSignalSpy done(&f, &TFormSendMail::SendingDone);
        QTest::mouseClick(f.Button2, Qt::LeftButton);
        if (done.isEmpty()) {
            ASSERT_TRUE(done.wait(kSendWaitMs));
        }
    }

    // Runs the window modally as the program does, `actions` acting in it.
    int Run(const std::function<void(TFormSendMail&)>& actions) {
        // The handler holds actions by reference, so it must run within this call, before Run
        // returns.
        Scripted->OnModal<TFormSendMail>([&actions](TFormSendMail& f) { actions(f); });
        return ui().RunModal(form);
    }

    // Every file and folder under the temporary folder, by its path there
    // (a folder's ends in "/").
    QStringList TempFiles() const {
        QStringList entries;
        // Hidden and system entries are included and subfolders are walked, so a copy left
        // anywhere under gTempFolder shows up.
        QDirIterator it(gTempFolder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The folder prefix is cut off, so with gTempFolder at /r/Temp/, the file
            // /r/Temp/d/a.pdf becomes d/a.pdf and the folder d becomes d/. The trailing slash
            // marks a folder.
            entries << path.mid(gTempFolder.size()) + (it.fileInfo().isDir() ? QStringLiteral("/") : QString());
        }
        // Sorting makes the result comparable with an exact expected list, and it puts a folder
        // before the entries inside it.
        entries.sort();
        return entries;
    }

    // Clicks "Wyślij" and expects it refused with `message` alone, before
    // anything was copied or sent.
    void ExpectRefusedBeforeCopying(TFormSendMail& f, const QString& message) {
        // Earlier messages are dropped so that the check sees only what this click showed.
        Scripted->shown.clear();
        QTest::mouseClick(f.Button2, Qt::LeftButton);
        // Together, a window that is not sending, an empty temporary folder and a hidden bar show
        // that the refusal came before any copy was made or any progress began.
        EXPECT_FALSE(f.Sending());
        EXPECT_EQ(Scripted->Messages(), QStringList{message});
        EXPECT_EQ(TempFiles(), QStringList());
        EXPECT_TRUE(f.ProgressBar1->isHidden());
    }

    // The shared FormSendMail, set in SetUp; it is nullptr before then.
    TFormSendMail* form = nullptr;
};

TEST_F(FormSendMailTest, PrepareFillsTheFieldsFromTheTemplates) {
    // The copy field is filled from gSmtpCopyTo each time Prepare runs.
    gSmtpCopyTo = QStringLiteral("archiwum@example.org");
    FillFakturaLists();
    // A recipient left from an earlier use must be cleared by Prepare.
    form->AdvEditSendto->setText(QStringLiteral("stary@example.org"));
    form->Prepare(QStringLiteral("Faktura/03"), false);
    EXPECT_EQ(form->AdvEditSendto->text(), QString());
    EXPECT_EQ(form->AdvEditKopia->text(), QStringLiteral("archiwum@example.org"));
    EXPECT_EQ(form->AdvEditTemat->text(), QStringLiteral("Informacja dotycząca dokumentu: Faktura/03"));
    EXPECT_EQ(form->MemoBody->toPlainText(),
              QStringLiteral("Witam,\n\nW załączeniu dokument: Faktura/03.\n(Faktura/03)\nPozdrawiam,"));
    // The title counts files and photos together: 2 documents and 3 photos give (5).
    EXPECT_EQ(form->AdvGroupBoxZalaczniki->title(), QStringLiteral(" Załączniki (5) "));
    EXPECT_EQ(form->DocumentName, QStringLiteral("Faktura/03"));

    // Without attachments the subject stays as it was; the body is refilled.
    form->AdvEditTemat->setText(QStringLiteral("Mój temat"));
    form->Documents.Clear();
    form->Photos.Clear();
    form->Prepare(QStringLiteral("Umowa"), true);
    EXPECT_EQ(form->AdvEditTemat->text(), QStringLiteral("Mój temat"));
    EXPECT_EQ(form->MemoBody->toPlainText(),
              QStringLiteral("Witam,\n\nW załączeniu dokument: Umowa.\n(Umowa)\nPozdrawiam,"));
    EXPECT_EQ(form->AdvGroupBoxZalaczniki->title(), QStringLiteral(" Załączniki (0) "));
}

TEST_F(FormSendMailTest, ThePdfChoicesFollowTheConversionBoxAndKeepTheirMarks) {
    // At the start the conversion box is clear, so the two PDF options under it are disabled; A4
    // is checked even so.
    EXPECT_FALSE(form->AdvOfficeCheckBoxDoPlikuPDF->isChecked());
    EXPECT_FALSE(form->AdvOfficeCheckBoxJedenPDF->isEnabled());
    EXPECT_FALSE(form->AdvOfficeCheckBoxA4->isEnabled());
    EXPECT_TRUE(form->AdvOfficeCheckBoxA4->isChecked());
    Run([](TFormSendMail& f) {
        QTest::mouseClick(f.AdvOfficeCheckBoxDoPlikuPDF, Qt::LeftButton);
        EXPECT_TRUE(f.AdvOfficeCheckBoxJedenPDF->isEnabled());
        EXPECT_TRUE(f.AdvOfficeCheckBoxA4->isEnabled());
        // JedenPDF is ticked while it is enabled, then conversion is cleared: the option is greyed
        // out but keeps its tick. The last click ticks conversion again before the window closes.
        QTest::mouseClick(f.AdvOfficeCheckBoxJedenPDF, Qt::LeftButton);
        QTest::mouseClick(f.AdvOfficeCheckBoxDoPlikuPDF, Qt::LeftButton);
        EXPECT_FALSE(f.AdvOfficeCheckBoxJedenPDF->isEnabled());
        EXPECT_TRUE(f.AdvOfficeCheckBoxJedenPDF->isChecked());
        QTest::mouseClick(f.AdvOfficeCheckBoxDoPlikuPDF, Qt::LeftButton);
    });
    // The next use finds them as they were left.
    form->Prepare(QString(), true);
    // Prepare does not reset the boxes. Conversion and JedenPDF come back ticked, and JedenPDF is
    // enabled because conversion is.
    EXPECT_TRUE(form->AdvOfficeCheckBoxDoPlikuPDF->isChecked());
    EXPECT_TRUE(form->AdvOfficeCheckBoxJedenPDF->isChecked());
    EXPECT_TRUE(form->AdvOfficeCheckBoxJedenPDF->isEnabled());
}

TEST_F(FormSendMailTest, OpensOnTheRecipientAndTabsInLayoutOrder) {
    form->Prepare(QString(), true);
    Run([](TFormSendMail& f) {
        // The window is made active, so focus is real and Tab moves it as it would for a user.
        QApplication::setActiveWindow(&f);
        EXPECT_EQ(QApplication::focusWidget(), f.AdvEditSendto);
        // setChecked emits no click, so the click handler is called directly to enable the two PDF
        // options; only then can they take part in the Tab order.
        f.AdvOfficeCheckBoxDoPlikuPDF->setChecked(true);
        f.AdvOfficeCheckBoxDoPlikuPDFClick();
        // The focus expected after each Tab, starting from AdvEditSendto. Button3 (the dictionary)
        // comes right after the recipient, the PDF options follow the body, and the last Tab wraps
        // back to AdvEditSendto.
        const std::vector<QWidget*> order = {f.Button3,
                                             f.AdvEditKopia,
                                             f.AdvEditTemat,
                                             f.MemoBody,
                                             f.AdvOfficeCheckBoxDoPlikuPDF,
                                             f.AdvOfficeCheckBoxJedenPDF,
                                             f.AdvOfficeCheckBoxA4,
                                             f.Button4,
                                             f.Button2,
                                             f.Button1,
                                             f.AdvEditSendto};
        for (QWidget* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
        }
        // Conversion is cleared the same way, through setChecked and then the handler, before
        // Escape ends the modal run; the title and labels are checked after it.
        f.AdvOfficeCheckBoxDoPlikuPDF->setChecked(false);
        f.AdvOfficeCheckBoxDoPlikuPDFClick();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Wyślij wiadomość"));
    EXPECT_EQ(form->AdvEditSendto->EditLabel()->text(), QStringLiteral("Wyślij do"));
    // Button5 (Stop) is shown only while a message is going out.
    EXPECT_TRUE(form->Button5->isHidden());
}

TEST_F(FormSendMailTest, TheMessageArrivesAsTyped) {
    LocalSmtpServer server;
    UseServer(server);
    form->Documents.Clear();
    form->Photos.Clear();
    form->Prepare(QString(), true);
    Run([&](TFormSendMail& f) {
        // The name is set and the address typed key by key, so the edit also takes the angle
        // brackets as real input.
        f.AdvEditSendto->setText(QStringLiteral("Józef Wąs "));
        QTest::keyClicks(f.AdvEditSendto, QStringLiteral("<jozef@example.org>"));
        f.AdvEditKopia->setText(QStringLiteral("kopia@example.org"));
        f.AdvEditTemat->setText(QStringLiteral("Zażółć gęślą jaźń — ŻÓŁĆ"));
        f.MemoBody->setPlainText(QStringLiteral("Dzień dobry,\n\nłąka, źdźbło, Łódź.\n  wcięcie i spacja na końcu "));
        SendAndWait(f);
        EXPECT_TRUE(f.isVisible());  // the window stays for another message
    });
    // Each message sent shows one success message.
    EXPECT_EQ(Scripted->Messages(), QStringList{QStringLiteral("Wiadomość została wysłana pomyślnie!")});
    ASSERT_EQ(server.MessageCount(), 1);
    const QJsonObject mail = server.Parse(0);
    EXPECT_EQ(Text(mail, "subject"), QStringLiteral("Zażółć gęślą jaźń — ŻÓŁĆ"));
    // The Polish letters, the dash, the indented line and the trailing blank all survive the
    // encoding unchanged.
    EXPECT_EQ(Text(mail, "body"), QStringLiteral("Dzień dobry,\n\nłąka, źdźbło, Łódź.\n  wcięcie i spacja na końcu "));
    EXPECT_EQ(Text(mail, "to"), QStringLiteral("Józef Wąs <jozef@example.org>"));
    EXPECT_EQ(Text(mail, "cc"), QStringLiteral("kopia@example.org"));
    EXPECT_EQ(Text(mail, "from_name"), QStringLiteral("Kancelaria Żółw"));
    EXPECT_EQ(Text(mail, "from_address"), QStringLiteral("kancelaria@example.org"));
    // With no attachments the message goes out as plain text, not as a multipart message.
    EXPECT_EQ(Text(mail, "content_type"), QStringLiteral("text/plain"));
    // The envelope holds the bare addresses of To and Cc; the display name Józef Wąs appears only
    // in the header.
    EXPECT_EQ(server.Envelope(0).value(QStringLiteral("rcpt_tos")).toArray(),
              QJsonArray({QStringLiteral("jozef@example.org"), QStringLiteral("kopia@example.org")}));
    EXPECT_TRUE(form->ProgressBar1->isHidden());
}

// One send in the naming table: the document name and photo count, the two PDF boxes, the exact
// attachment names expected, and the page count of each PDF made from photos.
struct NamingCase {
    const char* name;
    const char* documentName;
    int photos;
    bool toPdf;
    bool onePdf;
    std::vector<const char*> attachments;
    std::vector<int> pdfPages;  // pages of each PDF attachment, in order
};

TEST_F(FormSendMailTest, AttachmentsAreNamedAfterTheDocumentAndNumberedInOneRun) {
    LocalSmtpServer server;
    UseServer(server);
    // The two files always come first, named after their display names, numbered 1 and 2, with the
    // extension lower-cased ({D1}.PDF gives umowa_1.pdf). Photos continue the numbering under the
    // document name, with '/' turned into '_'. A lone photo PDF or one combined PDF has no number
    // unless that name is already taken: with the name umowa_1 the photo becomes umowa_1_3.pdf. An
    // empty name gives załącznik.pdf.
    const NamingCase cases[] = {
        {"as they are",
         "Faktura/03",
         3,
         false,
         false,
         {"umowa_1.pdf", "skan_2.docx", "Faktura_03_3.jpg", "Faktura_03_4.png", "Faktura_03_5.jpg"},
         {}},
        {"one PDF", "Faktura/03", 3, true, true, {"umowa_1.pdf", "skan_2.docx", "Faktura_03.pdf"}, {3}},
        {"a PDF a photo",
         "Faktura/03",
         3,
         true,
         false,
         {"umowa_1.pdf", "skan_2.docx", "Faktura_03_3.pdf", "Faktura_03_4.pdf", "Faktura_03_5.pdf"},
         {1, 1, 1}},
        {"a single photo", "Faktura/03", 1, true, false, {"umowa_1.pdf", "skan_2.docx", "Faktura_03.pdf"}, {1}},
        {"no document name", "", 1, true, false, {"umowa_1.pdf", "skan_2.docx", "załącznik.pdf"}, {1}},
        {"a name a file took", "umowa_1", 1, true, false, {"umowa_1.pdf", "skan_2.docx", "umowa_1_3.pdf"}, {1}},
    };
    // The server keeps every message, so sent counts them across cases and each case reads the
    // newest one at index sent - 1.
    int sent = 0;
    for (const NamingCase& c : cases) {
        SCOPED_TRACE(c.name);
        FillFakturaLists(c.photos);
        form->Prepare(QString::fromUtf8(c.documentName), false);
        Run([&](TFormSendMail& f) {
            // The conversion box sets JedenPDF's enabled state through the click handler, so
            // conversion is set and its handler run before JedenPDF is set.
            f.AdvOfficeCheckBoxDoPlikuPDF->setChecked(c.toPdf);
            f.AdvOfficeCheckBoxDoPlikuPDFClick();
            f.AdvOfficeCheckBoxJedenPDF->setChecked(c.onePdf);
            f.AdvEditSendto->setText(QStringLiteral("jan@example.org"));
            SendAndWait(f);
        });
        ASSERT_EQ(server.MessageCount(), ++sent);
        const QJsonObject mail = server.Parse(sent - 1);
        QStringList expected;
        for (const char* name : c.attachments) expected << QString::fromUtf8(name);
        EXPECT_EQ(AttachmentNames(mail), expected);
        EXPECT_EQ(Text(mail, "subject"),
                  QStringLiteral("Informacja dotycząca dokumentu: ") + QString::fromUtf8(c.documentName));

        // Files go as they are stored; photos as they are, or in PDFs.
        EXPECT_EQ(LocalSmtpServer::AttachmentBytes(mail, 0), ReadFileBytes(FilesFolder + "{D1}.PDF"));
        EXPECT_EQ(LocalSmtpServer::AttachmentBytes(mail, 1), ReadFileBytes(FilesFolder + "{D2}.docx"));
        // pdf indexes pdfPages and moves on only for photo attachments that are PDFs. In "a PDF a
        // photo" the three PDFs are checked against 1, 1 and 1; in "one PDF" the single PDF is
        // checked against 3.
        size_t pdf = 0;
        for (int i = 2; i < expected.size(); ++i) {
            // The server helper gives each attachment's content as the path of a saved file, which
            // ReadFileBytes and the PDF readers open.
            const QString received = mail.value(QStringLiteral("attachments"))
                                         .toArray()
                                         .at(i)
                                         .toObject()
                                         .value(QStringLiteral("file"))
                                         .toString();
            if (!c.toPdf) {
                // An unconverted photo must arrive byte for byte as stored. Attachment i is photo
                // i - 2, since the two files come first.
                EXPECT_EQ(ReadFileBytes(received), ReadFileBytes(form->Photos.Item(i - 2)->FullPath()));
                continue;
            }
            ASSERT_LT(pdf, c.pdfPages.size());
            // Each page holds one image, so both the page count and the image count of the PDF
            // must equal the expected number.
            EXPECT_EQ(static_cast<int>(PdfPageSizes(received).size()), c.pdfPages[pdf++]);
            EXPECT_EQ(PdfImages(received).size(), static_cast<size_t>(c.pdfPages[pdf - 1]));
        }
        // The copies made for a send are gone once it ends, in every case.
        EXPECT_EQ(TempFiles(), QStringList()) << "copies left behind";
        // One success message per send, so the count of messages equals sent.
        EXPECT_EQ(Scripted->Messages().size(), static_cast<qsizetype>(sent));
    }
}

// When the cache folder cannot be made, the temporary folder is the
// documents folder, where the user keeps files of their own, some perhaps
// of the names the copies take. Not one of them is replaced or deleted, and
// the message carries the archive's files.
TEST_F(FormSendMailTest, TheUsersOwnFilesInTheTemporaryFolderAreNeverTouched) {
    LocalSmtpServer server;
    UseServer(server);
    // A temporary folder that holds the user's own files, some of them named exactly as the
    // attachments will be.
    gTempFolder = Root.path() + QStringLiteral("/Dokumenty/Dokarium/");
    ASSERT_TRUE(QDir().mkpath(gTempFolder));
    // umowa_1.pdf, skan_2.docx and Faktura_03_3.jpg match what the unconverted run sends;
    // Faktura_03.pdf matches what the one-PDF run sends.
    const std::pair<QString, QByteArray> own[] = {{QStringLiteral("umowa_1.pdf"), "moja umowa"},
                                                  {QStringLiteral("skan_2.docx"), "mój skan"},
                                                  {QStringLiteral("Faktura_03_3.jpg"), "moje zdjęcie"},
                                                  {QStringLiteral("Faktura_03.pdf"), "moja faktura"}};
    QStringList ownNames;
    for (const auto& [name, content] : own) {
        ASSERT_TRUE(WriteFileBytes(gTempFolder + name, content));
        ownNames << name;
    }
    ownNames.sort();

    int sent = 0;
    // First one photo sent as it is, then three photos in one PDF. Both runs must send the
    // archive's bytes and not the look-alike files.
    for (const bool onePdf : {false, true}) {
        SCOPED_TRACE(onePdf ? "one PDF" : "as they are");
        FillFakturaLists(onePdf ? 3 : 1);
        form->Prepare(QStringLiteral("Faktura/03"), false);
        Run([&](TFormSendMail& f) {
            f.AdvOfficeCheckBoxDoPlikuPDF->setChecked(onePdf);
            f.AdvOfficeCheckBoxDoPlikuPDFClick();
            f.AdvOfficeCheckBoxJedenPDF->setChecked(onePdf);
            f.AdvEditSendto->setText(QStringLiteral("jan@example.org"));
            SendAndWait(f);
        });
        EXPECT_EQ(Scripted->Messages().size(), ++sent);
        EXPECT_EQ(Scripted->Messages().back(), QStringLiteral("Wiadomość została wysłana pomyślnie!"));
        ASSERT_EQ(server.MessageCount(), sent);
        const QJsonObject mail = server.Parse(sent - 1);
        // The names are the same as they would be in an empty folder: the user's files do not push
        // the numbering on.
        EXPECT_EQ(AttachmentNames(mail).mid(0, 3),
                  QStringList({QStringLiteral("umowa_1.pdf"), QStringLiteral("skan_2.docx"),
                               onePdf ? QStringLiteral("Faktura_03.pdf") : QStringLiteral("Faktura_03_3.jpg")}));
        EXPECT_EQ(LocalSmtpServer::AttachmentBytes(mail, 0), ReadFileBytes(FilesFolder + "{D1}.PDF"));
        EXPECT_EQ(LocalSmtpServer::AttachmentBytes(mail, 1), ReadFileBytes(FilesFolder + "{D2}.docx"));
        if (onePdf) {
            EXPECT_TRUE(LocalSmtpServer::AttachmentBytes(mail, 2).startsWith("%PDF"));
        } else {
            EXPECT_EQ(LocalSmtpServer::AttachmentBytes(mail, 2), ReadFileBytes(form->Photos.Item(0)->FullPath()));
        }

        // The folder ends up holding exactly the user's files, with no send folder left, and each
        // file keeps its content.
        EXPECT_EQ(TempFiles(), ownNames);
        for (const auto& [name, content] : own)
            EXPECT_EQ(ReadFileBytes(gTempFolder + name), content) << name.toStdString();
    }
}

// The start of the refusal that lists the files that could not be attached. Each file then follows
// on its own line: its display name, then the reason in brackets.
const QString kNotAttached =
    QStringLiteral("Wiadomość nie została wysłana, bo nie udało się dołączyć tych plików:\n\n");

// A stored name that is not one the program made never reaches a file: it
// counts as a missing file, and the message does not go without it.
TEST_F(FormSendMailTest, OnlyStoredNamesAreCopied) {
    LocalSmtpServer server;
    UseServer(server);
    FillFakturaLists(1);
    const QString outside = Root.path() + QStringLiteral("/poza.txt");
    ASSERT_TRUE(WriteFileBytes(outside, "poza folderem"));
    P_DocFile escaping;
    // A stored name that climbs out of the files folder to a real file beside it; it must count as
    // missing and must never be read.
    escaping.StoredName = QStringLiteral("../poza.txt");
    escaping.DisplayName = QStringLiteral("poza");
    // The entry is put first, so it is the first file the send handles.
    form->Documents.Items.insert(form->Documents.Items.begin(), escaping);
    form->Prepare(QStringLiteral("Faktura/03"), false);
    Run([&](TFormSendMail& f) {
        f.AdvEditSendto->setText(QStringLiteral("jan@example.org"));
        QTest::mouseClick(f.Button2, Qt::LeftButton);
        EXPECT_FALSE(f.Sending());
    });
    // Only this entry is listed, with the reason given for a file that does not exist, although
    // poza.txt does exist.
    EXPECT_EQ(Scripted->Messages(), QStringList{kNotAttached + QStringLiteral("poza (plik lub folder nie istnieje)")});
    // Not one SMTP command was sent, so the check came before any connection.
    EXPECT_EQ(server.Commands(), QStringList());
    EXPECT_EQ(TempFiles(), QStringList());
}

// Clicks "Wyślij" and waits for the outcome of a transfer, if one started.
void ClickSend(TFormSendMail& f) {
    QSignalSpy done(&f, &TFormSendMail::SendingDone);
    QTest::mouseClick(f.Button2, Qt::LeftButton);
    // Unlike SendAndWait, this waits only when the click left a transfer running, so a click
    // refused before any transfer does not hold the test for kSendWaitMs.
    if (f.Sending()) {
        EXPECT_TRUE(done.wait(kSendWaitMs));
    }
}

// The two ways the temporary folder can refuse writes.
enum class TempFolderFailure { Full, ReadOnly };

class FormSendMailTempFolder : public FormSendMailTest, public ::testing::WithParamInterface<TempFolderFailure> {};

// The temporary folder takes no copy and no PDF: nothing is sent, and the
// user learns which files were left out and why.
TEST_P(FormSendMailTempFolder, SendsNothingAndNamesEveryFileLeftOut) {
    LocalSmtpServer server;
    UseServer(server);
    FullFilesystem disk;
    // The temporary folder is the folder disk provides, which each case then fills or makes
    // read-only.
    gTempFolder = disk.Path();
    FillFakturaLists(2);
    form->Prepare(QStringLiteral("Faktura/03"), false);
    QString reason;
    if (GetParam() == TempFolderFailure::Full) {
        disk.Fill();
        reason = QStringLiteral("brak miejsca na dysku");
    } else {
        disk.MakeReadOnly();
        reason = QStringLiteral("dysk jest tylko do odczytu");
    }
    // Not run as root, the failure is injected: every write fails as too large.
    if (!disk.Mounted()) reason = QStringLiteral("plik jest za duży");
    Run([&](TFormSendMail& f) {
        // Both PDF boxes are ticked, so the send needs copies of the two files and one PDF of the
        // two photos, all written into the broken folder.
        f.AdvOfficeCheckBoxDoPlikuPDF->setChecked(true);
        f.AdvOfficeCheckBoxDoPlikuPDFClick();
        f.AdvOfficeCheckBoxJedenPDF->setChecked(true);
        f.AdvEditSendto->setText(QStringLiteral("jan@example.org"));
        ClickSend(f);
        EXPECT_TRUE(f.ProgressBar1->isHidden());
    });
    // The folder is released before TempFiles walks it.
    disk.Release();
    EXPECT_EQ(Scripted->Messages(),
              QStringList{kNotAttached + QStringLiteral("umowa (%1)\nskan (%1)\nFaktura_03.pdf (%1)").arg(reason)});
    EXPECT_EQ(server.Commands(), QStringList());
    EXPECT_EQ(TempFiles(), QStringList());
}

// Names the two instances Full and ReadOnly in the test list.
INSTANTIATE_TEST_SUITE_P(Failures, FormSendMailTempFolder,
                         ::testing::Values(TempFolderFailure::Full, TempFolderFailure::ReadOnly), [](const auto& info) {
                             return std::string(info.param == TempFolderFailure::Full ? "Full" : "ReadOnly");
                         });

// A photo gone from the archive cannot be copied, a damaged one cannot be put
// into a PDF: either way nothing is sent and the photo is named.
TEST_F(FormSendMailTest, APhotoThatCannotBeReadSendsNothingAndIsNamed) {
    LocalSmtpServer server;
    UseServer(server);
    // The photo is made as a real picture and its file is then removed, so only the archive entry
    // remains.
    P_DocFile gone = StoredPicture(QStringLiteral("{P8}.jpg"), qRgb(1, 2, 3));
    gone.DisplayName = QStringLiteral("paragon");
    ASSERT_TRUE(QFile::remove(FilesFolder + gone.StoredName));
    // A .jpg name over bytes that are no image: a plain copy succeeds, but drawing it into a PDF
    // cannot.
    P_DocFile damaged = StoredFile(QStringLiteral("{P9}.jpg"), QStringLiteral("rachunek"), "to nie jest obraz");

    struct Case {
        const char* name;
        bool toPdf;
        bool onePdf;
        P_DocFile photo;
        QString listed;  // its line, or its start when the reason is the image reader's
    };
    // Unconverted, the missing photo fails to copy; converted alone or into one PDF, the damaged
    // photo fails to be drawn. listed is compared as a prefix, because the image reader's reason
    // follows it.
    const Case cases[] = {
        {"copied as it is", false, false, gone, QStringLiteral("paragon (plik lub folder nie istnieje)")},
        {"a PDF a photo", true, false, damaged, QStringLiteral("rachunek")},
        {"one PDF", true, true, damaged, QStringLiteral("rachunek")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillFakturaLists(1);
        form->Photos.Add(c.photo);
        form->Prepare(QStringLiteral("Faktura/03"), false);
        Scripted->shown.clear();
        Run([&](TFormSendMail& f) {
            f.AdvOfficeCheckBoxDoPlikuPDF->setChecked(c.toPdf);
            f.AdvOfficeCheckBoxDoPlikuPDFClick();
            f.AdvOfficeCheckBoxJedenPDF->setChecked(c.onePdf);
            f.AdvEditSendto->setText(QStringLiteral("jan@example.org"));
            ClickSend(f);
        });
        ASSERT_EQ(Scripted->Messages().size(), 1);
        EXPECT_TRUE(Scripted->Messages()[0].startsWith(kNotAttached + c.listed))
            << Scripted->Messages()[0].toStdString();
        // The heading ends in two line breaks, so each further listed file would add one more.
        EXPECT_EQ(Scripted->Messages()[0].count(QLatin1Char('\n')), 2) << "one file listed";
        EXPECT_EQ(TempFiles(), QStringList());
    }
    // None of the three cases opened a connection.
    EXPECT_EQ(server.Commands(), QStringList());
}

TEST_F(FormSendMailTest, AWrongPasswordIsShownAndARetryWorks) {
    LocalSmtpServer server;
    UseServer(server);
    // A password the server turns away with 535.
    gSmtpPassword = QStringLiteral("złe hasło");
    FillFakturaLists();
    form->Prepare(QStringLiteral("Faktura/03"), false);
    Run([&](TFormSendMail& f) {
        f.AdvEditSendto->setText(QStringLiteral("jan@example.org"));
        SendAndWait(f);
        ASSERT_EQ(Scripted->Messages().size(), 1);
        EXPECT_TRUE(Scripted->Messages()[0].startsWith(QStringLiteral("Wiadomość nie została wysłana.\n\n")));
        EXPECT_TRUE(Scripted->Messages()[0].contains(QStringLiteral("535"))) << Scripted->Messages()[0].toStdString();
        EXPECT_EQ(TempFiles(), QStringList());
        EXPECT_TRUE(f.ProgressBar1->isHidden());
        EXPECT_TRUE(f.isVisible());

        // The right password is set while the window stays open, and the same window sends again
        // with the same attachments.
        gSmtpPassword = server.Password();
        SendAndWait(f);
    });
    EXPECT_EQ(Scripted->Messages().size(), 2);
    EXPECT_EQ(Scripted->Messages().back(), QStringLiteral("Wiadomość została wysłana pomyślnie!"));
    // Only the retry reached the server.
    EXPECT_EQ(server.MessageCount(), 1);
    EXPECT_EQ(TempFiles(), QStringList());
}

struct FailureCase {
    const char* name;
    // Options of the server this case runs against.
    LocalSmtpServer::Options server;
    // Changes the settings (or the trusted CA) from those that work.
    std::function<void(TFormSendMail&, const LocalSmtpServer&)> change;
    const char* reason;  // what the user is told after "Wiadomość nie została wysłana."
};

// Lets gtest show a case by its name rather than by its bytes.
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class FormSendMailFailure : public FormSendMailTest, public ::testing::WithParamInterface<FailureCase> {};

// Each failure is named in Polish, whatever libcurl says, and nothing is left
// behind.
TEST_P(FormSendMailFailure, ShowsTheReasonAndLeavesNoCopies) {
    LocalSmtpServer server(GetParam().server);
    UseServer(server);
    // A server without a login or without TLS gets settings that ask for neither, so the only
    // fault is the one the case brings.
    if (!GetParam().server.Login) gSmtpUser.clear();
    if (!GetParam().server.Tls) gSmtpUseSsl = false;
    // The case's change runs after UseServer, so it overrides one setting that would otherwise
    // work.
    GetParam().change(*form, server);
    FillFakturaLists();
    // Adds a 3 MiB photo, so the message carries a large data part.
    form->Photos.Add(StoredFile(QStringLiteral("{duzy}.jpg"), QString(), QByteArray(3 * 1024 * 1024, 'j')));
    form->Prepare(QStringLiteral("Faktura/03"), false);
    Run([&](TFormSendMail& f) {
        f.AdvEditSendto->setText(QStringLiteral("jan@example.org"));
        SendAndWait(f);
    });
    ASSERT_EQ(Scripted->Messages().size(), 1);
    const QString expected =
        QStringLiteral("Wiadomość nie została wysłana.\n\n") + QString::fromUtf8(GetParam().reason);
    // Compared as a prefix, because the Polish reason may be followed by more detail.
    EXPECT_TRUE(Scripted->Messages()[0].startsWith(expected)) << Scripted->Messages()[0].toStdString();
    EXPECT_EQ(server.MessageCount(), 0);
    EXPECT_EQ(TempFiles(), QStringList());
}

// A server with no TLS and no login that drops the connection during DATA; the test clears the
// user and SSL to match.
LocalSmtpServer::Options DroppingServer() {
    LocalSmtpServer::Options options;
    options.DropInData = true;
    options.Tls = false;
    options.Login = false;
    return options;
}

LocalSmtpServer::Options RefusingServer() {
    LocalSmtpServer::Options options;
    options.Refused = {QStringLiteral("jan@example.org")};
    return options;
}

// No change: the fault lies only in the server's options.
void AsItIs(TFormSendMail&, const LocalSmtpServer&) {}

// The cases are an unused port, a host name that does not resolve, a trusted CA that has been
// cleared, and a wrong password, followed by the two server-side faults. Where the server refused,
// its reply code (535, 550) follows the Polish reason.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormSendMailFailure,
    ::testing::Values(
        FailureCase{"RefusedConnection",
                    {},
                    [](TFormSendMail&, const LocalSmtpServer&) { gSmtpPort = UnusedLocalPort(); },
                    "Serwer odmówił połączenia."},
        FailureCase{"UnknownHost",
                    {},
                    [](TFormSendMail&, const LocalSmtpServer&) { gSmtpServer = UnresolvableHost(); },
                    "Nie znaleziono serwera."},
        FailureCase{"UntrustedCertificate",
                    {},
                    [](TFormSendMail& f, const LocalSmtpServer&) { f.TrustedCaFile.clear(); },
                    "Certyfikat serwera nie jest zaufany."},
        FailureCase{"RefusedLogin",
                    {},
                    [](TFormSendMail&, const LocalSmtpServer&) { gSmtpPassword = QStringLiteral("złe hasło"); },
                    "Serwer odrzucił login lub hasło.\nOdpowiedź serwera: 535"},
        FailureCase{"RefusedRecipient", RefusingServer(), AsItIs,
                    "Serwer odrzucił adres odbiorcy: jan@example.org.\nOdpowiedź serwera: 550"},
        FailureCase{"ClosedInTheMiddleOfData", DroppingServer(), AsItIs, "Połączenie zostało przerwane."}),
    [](const auto& info) { return std::string(info.param.name); });

// "Użyj SSL" off (as it starts) and a login set, against a server that
// takes a login in the clear and offers no STARTTLS: nothing goes out.
TEST_F(FormSendMailTest, ALoginIsNotSentWithoutEncryption) {
    LocalSmtpServer::Options options;
    // Without TLS the server offers no STARTTLS but still accepts AUTH.
    options.Tls = false;
    LocalSmtpServer server(options);
    UseServer(server);
    // SSL is off but the user from UseServer is still set, so the window must refuse rather than
    // send the login unencrypted.
    gSmtpUseSsl = false;
    form->Documents.Clear();
    form->Photos.Clear();
    form->Prepare(QString(), true);
    Run([&](TFormSendMail& f) {
        f.AdvEditSendto->setText(QStringLiteral("jan@example.org"));
        SendAndWait(f);
    });
    EXPECT_EQ(Scripted->Messages(),
              QStringList{QStringLiteral("Wiadomość nie została wysłana.\n\nSerwer nie oferuje szyfrowanego "
                                         "połączenia, a bez niego nie można wysłać loginu i hasła.")});
    // The server never saw AUTH, so the login never left the program.
    EXPECT_FALSE(server.Commands().contains(QStringLiteral("AUTH"))) << server.Commands().join(' ').toStdString();
    EXPECT_EQ(server.MessageCount(), 0);
}

// "Użyj SSL" off and no login, as for a relay in the office: the relay's
// self-signed certificate, which the user has no way to make the system
// trust, does not stop the message; with a login it does.
TEST_F(FormSendMailTest, ARelaysSelfSignedCertificateStopsOnlyALogin) {
    LocalSmtpServer::Options options;
    // A self-signed certificate, with the trusted CA cleared below, so the certificate cannot be
    // verified at all.
    options.SelfSigned = true;
    options.Login = false;
    LocalSmtpServer server(options);
    UseServer(server);
    form->TrustedCaFile.clear();
    gSmtpUseSsl = false;
    FillFakturaLists(1);
    form->Prepare(QStringLiteral("Faktura/03"), false);
    Run([&](TFormSendMail& f) {
        f.AdvEditSendto->setText(QStringLiteral("jan@example.org"));
        // The first send, with no user, goes through; the user is then set, and the second send is
        // refused on the certificate.
        gSmtpUser.clear();
        SendAndWait(f);
        gSmtpUser = server.User();
        SendAndWait(f);
    });
    EXPECT_EQ(Scripted->Messages(),
              QStringList({QStringLiteral("Wiadomość została wysłana pomyślnie!"),
                           QStringLiteral("Wiadomość nie została wysłana.\n\nCertyfikat serwera nie jest zaufany.")}));
    ASSERT_EQ(server.MessageCount(), 1);
    // Two files and one photo arrived.
    EXPECT_EQ(AttachmentNames(server.Parse(0)).size(), 3);
    // STARTTLS was used on both connections even with SSL off. The server offered it, and only the
    // send with a login failed on the certificate.
    EXPECT_EQ(server.Commands().count(QStringLiteral("STARTTLS")), 2);
    EXPECT_FALSE(server.Commands().contains(QStringLiteral("AUTH")));
    EXPECT_EQ(TempFiles(), QStringList());
}

// The settings start with "zwrotny adres e-mail" as the sender's address;
// that, an empty one or a whole "name <address>" text never reaches a server.
TEST_F(FormSendMailTest, ASenderAddressThatIsNotOneSendsNothingAndPointsToTheSettings) {
    LocalSmtpServer server;
    UseServer(server);
    FillFakturaLists();
    form->Prepare(QStringLiteral("Faktura/03"), false);
    // Every refusal of the sender ends with this pointer to the setting.
    const QString pointer = QStringLiteral(
        "\nWpisz go w polu „Adres e-mail nadawcy” w ustawieniach poczty (przycisk „Ustawienia poczty e-mail ...”).");
    const std::pair<const char*, QString> cases[] = {
        {"zwrotny adres e-mail",
         QStringLiteral("Adres e-mail nadawcy „zwrotny adres e-mail” nie jest poprawnym adresem e-mail.") + pointer},
        {"", QStringLiteral("Brak adresu e-mail nadawcy.") + pointer},
        {"Biuro <biuro@example.org>",
         QStringLiteral("Adres e-mail nadawcy „Biuro <biuro@example.org>” nie jest poprawnym adresem e-mail.") +
             pointer},
    };
    Run([&](TFormSendMail& f) {
        f.AdvEditSendto->setText(QStringLiteral("jan@example.org"));
        for (const auto& [sender, message] : cases) {
            SCOPED_TRACE(sender);
            gSmtpSenderAddress = QString::fromUtf8(sender);
            // Each sender is refused before anything is copied, all while the same window stays
            // open.
            ExpectRefusedBeforeCopying(f, message);
        }
        // Blanks around a good address are no reason to refuse it.
        gSmtpSenderAddress = QStringLiteral(" kancelaria@example.org ");
        Scripted->shown.clear();
        SendAndWait(f);
        EXPECT_EQ(Scripted->Messages(), QStringList{QStringLiteral("Wiadomość została wysłana pomyślnie!")});
    });
    ASSERT_EQ(server.MessageCount(), 1);
    // The blanks are trimmed in both the envelope sender and the From header.
    EXPECT_EQ(server.Envelope(0).value(QStringLiteral("mail_from")).toString(),
              QStringLiteral("kancelaria@example.org"));
    EXPECT_EQ(Text(server.Parse(0), "from_address"), QStringLiteral("kancelaria@example.org"));
    EXPECT_EQ(server.Commands().count(QStringLiteral("STARTTLS")), 1);  // one connection only
}

TEST_F(FormSendMailTest, RecipientCopyOrSubjectWithALineBreakIsRefusedBeforeCopying) {
    LocalSmtpServer server;
    UseServer(server);
    FillFakturaLists();
    form->Prepare(QStringLiteral("Faktura/03"), false);
    Run([&](TFormSendMail& f) {
        // Each of the three fields in turn gets a CRLF and a Bcc line appended while the other two
        // are valid. The refusal names the field by its label and comes before any copy.
        for (LabelledEdit* edit : {f.AdvEditSendto, f.AdvEditKopia, f.AdvEditTemat}) {
            SCOPED_TRACE(edit->objectName().toStdString());
            // All three are reset on every pass, so only the current edit carries the line break.
            f.AdvEditSendto->setText(QStringLiteral("jan@example.org"));
            f.AdvEditKopia->clear();
            f.AdvEditTemat->setText(QStringLiteral("Temat"));
            edit->setText(edit->text() + QStringLiteral("\r\nBcc: ukryty@example.org"));
            ExpectRefusedBeforeCopying(
                f, QStringLiteral("Pole [%1] nie może zawierać znaku nowej linii.").arg(edit->EditLabel()->text()));
        }
    });
    EXPECT_EQ(server.MessageCount(), 0);
}

TEST_F(FormSendMailTest, AnEmptyRecipientIsAskedForButBlanksAreTried) {
    LocalSmtpServer server;
    UseServer(server);
    FillFakturaLists();
    form->Prepare(QStringLiteral("Faktura/03"), false);
    Run([&](TFormSendMail& f) {
        QApplication::setActiveWindow(&f);
        // Focus starts on the subject, so the test can see the refusal move it to the recipient.
        f.AdvEditTemat->setFocus();
        QTest::mouseClick(f.Button2, Qt::LeftButton);
        EXPECT_EQ(Scripted->Messages(), QStringList{QStringLiteral("Wypełnij pole: [Wyślij do]")});
        EXPECT_EQ(QApplication::focusWidget(), f.AdvEditSendto);
        EXPECT_FALSE(f.Sending());
        EXPECT_EQ(TempFiles(), QStringList());

        // Blanks alone do not count as empty: the send is tried and fails, and no message arrives.
        f.AdvEditSendto->setText(QStringLiteral("   "));
        SendAndWait(f);
    });
    ASSERT_EQ(Scripted->Messages().size(), 2);
    EXPECT_TRUE(Scripted->Messages()[1].startsWith(QStringLiteral("Wiadomość nie została wysłana.")));
    EXPECT_EQ(server.MessageCount(), 0);
}

// A server that takes the message and never answers keeps the transfer
// running as long as the test needs.
LocalSmtpServer::Options SilentServer() {
    LocalSmtpServer::Options options;
    options.SilentInData = true;
    return options;
}

// The question asked when leaving the window during a send.
const QString kStopQuestion = QStringLiteral("Trwa wysyłanie wiadomości. Czy przerwać wysyłanie?");

// While a message goes out, the other commands do nothing, and leaving the
// window asks first: "No" (or a closed question) leaves it sending.
TEST_F(FormSendMailTest, WhileSendingTheWindowRefusesItsCommandsAndAsksBeforeLeaving) {
    LocalSmtpServer server(SilentServer());
    UseServer(server);
    gSmtpUser.clear();
    gSmtpUseSsl = false;
    FillFakturaLists();
    // A 2 MiB photo gives the transfer a long data part and sets the floor for the bar's maximum.
    form->Photos.Add(StoredFile(QStringLiteral("{duzy}.jpg"), QString(), QByteArray(2 * 1024 * 1024, 'j')));
    form->Prepare(QStringLiteral("Faktura/03"), false);
    Run([&](TFormSendMail& f) {
        QApplication::setActiveWindow(&f);
        f.AdvEditSendto->setText(QStringLiteral("jan@example.org"));
        EXPECT_FALSE(f.Button5->isVisible());
        QTest::mouseClick(f.Button2, Qt::LeftButton);
        ASSERT_TRUE(f.Sending());
        EXPECT_TRUE(f.ProgressBar1->isVisible());
        EXPECT_TRUE(f.Button5->isVisible());  // "Stop"
        // The bar counts KiB of the whole message, which is larger than the
        // attachments' bytes in base64; the message is all out when the
        // server falls silent.
        QTRY_VERIFY_WITH_TIMEOUT(f.ProgressBar1->maximum() > 0 && f.ProgressBar1->value() == f.ProgressBar1->maximum(),
                                 kSendWaitMs);
        // The 2 MiB photo is 2048 KiB, or 2730 KiB in base64 (2*1024*4/3 in integers); the whole
        // message must be larger than that.
        EXPECT_GT(f.ProgressBar1->maximum(), 2 * 1024 * 4 / 3);
        // The copies are in a folder of the send's own.
        const QStringList copies = TempFiles();
        // Seven entries: the send's own folder and six copies in it, two files and four photos
        // (three from FillFakturaLists plus the large one).
        ASSERT_EQ(copies.size(), 7) << copies.join(' ').toStdString();
        // Sorted, the poczta- folder comes first, and every other entry starts with its path.
        EXPECT_TRUE(copies[0].startsWith(QStringLiteral("poczta-")) && copies[0].endsWith('/'));
        for (const QString& copy : copies.mid(1)) EXPECT_TRUE(copy.startsWith(copies[0])) << copy.toStdString();

        // Three answers for the three ways of leaving that follow; none of them stops the send.
        Scripted->answers = {2, 2, 0};
        // Zamknij, Escape and the close box each ask the same question.
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        QTest::keyClick(&f, Qt::Key_Escape);
        f.close();
        EXPECT_EQ(Scripted->Questions(), QStringList(3, kStopQuestion));
        // Dictionary, settings and Wyślij are then clicked and must do nothing: no dialog opens
        // and no message is shown.
        QTest::mouseClick(f.Button3, Qt::LeftButton);
        QTest::mouseClick(f.Button4, Qt::LeftButton);
        QTest::mouseClick(f.Button2, Qt::LeftButton);
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(f.Sending());
        EXPECT_EQ(Scripted->unexpected, 0);  // no dictionary, no settings
        EXPECT_EQ(Scripted->Messages(), QStringList());

        server.Stop();  // the connection breaks: the transfer ends
        QSignalSpy done(&f, &TFormSendMail::SendingDone);
        ASSERT_TRUE(done.wait(kSendWaitMs));
        EXPECT_FALSE(f.Sending());
        EXPECT_FALSE(f.Button5->isVisible());
        // Once the transfer has ended, Zamknij closes without asking.
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(Scripted->Questions().size(), 3);  // none once the transfer had ended
    EXPECT_EQ(TempFiles(), QStringList());
}

// A server that takes the message and then answers a line a second, never
// finishing: it would hold the transfer until the limit of the whole.
LocalSmtpServer::Options TricklingServer() {
    LocalSmtpServer::Options options;
    options.TrickleAfterData = true;
    return options;
}

// Starts sending a message to a trickling server and waits until all of it
// is out and the server has trickled for a while.
void StartSendingToATricklingServer(TFormSendMail& f) {
    QApplication::setActiveWindow(&f);
    f.AdvEditSendto->setText(QStringLiteral("jan@example.org"));
    QTest::mouseClick(f.Button2, Qt::LeftButton);
    ASSERT_TRUE(f.Sending());
    QTRY_VERIFY_WITH_TIMEOUT(f.ProgressBar1->maximum() > 0 && f.ProgressBar1->value() == f.ProgressBar1->maximum(),
                             kSendWaitMs);
    // Waits 1.5 s, so the server has sent a line or more after the data, then checks the send is
    // still running, so leaving happens in the middle of a transfer.
    QTest::qWait(1500);
    ASSERT_TRUE(f.Sending());
}

// One way of leaving the window, with a name used to label the instance.
struct LeavingCase {
    const char* name;
    std::function<void(TFormSendMail&)> leave;
};

// Lets gtest show a case by its name.
void PrintTo(const LeavingCase& c, std::ostream* out) {
    *out << c.name;
}

class FormSendMailLeaving : public FormSendMailTest, public ::testing::WithParamInterface<LeavingCase> {};

// Leaving while the server holds the transfer: "Yes" to the question stops
// it at once and closes the window, with nothing more to answer.
TEST_P(FormSendMailLeaving, YesStopsTheTransferAtOnceAndCloses) {
    LocalSmtpServer server(TricklingServer());
    UseServer(server);
    gSmtpUser.clear();
    gSmtpUseSsl = false;
    FillFakturaLists(1);
    form->Prepare(QStringLiteral("Faktura/03"), false);
    const int result = Run([&](TFormSendMail& f) {
        ASSERT_NO_FATAL_FAILURE(StartSendingToATricklingServer(f));
        // The one answer for the single question, which must stop the transfer.
        Scripted->answers.push_back(1);
        GetParam().leave(f);
        // The window must close within 5 seconds, far sooner than the trickling server would
        // release it.
        QTRY_VERIFY_WITH_TIMEOUT(!f.isVisible(), 5000);
        EXPECT_FALSE(f.Sending());
    });
    EXPECT_EQ(result, kModalClose);
    EXPECT_EQ(Scripted->Questions(), QStringList{kStopQuestion});
    EXPECT_EQ(Scripted->Messages(), QStringList());
    EXPECT_EQ(TempFiles(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FormSendMailLeaving,
    ::testing::Values(LeavingCase{"CloseBox", [](TFormSendMail& f) { f.close(); }},
                      LeavingCase{"Zamknij", [](TFormSendMail& f) { QTest::mouseClick(f.Button1, Qt::LeftButton); }},
                      LeavingCase{"Escape", [](TFormSendMail& f) { QTest::keyClick(&f, Qt::Key_Escape); }}),
    [](const auto& info) { return std::string(info.param.name); });

// "Stop" ends the transfer at once without a question; the window stays for
// another try. While the message goes out the commands that could do nothing
// are disabled; from the keyboard alone the keys are on "Stop" meanwhile,
// never left on "Zamknij", and on "Wyślij" again after.
class FormSendMailStop : public FormSendMailTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FormSendMailStop, EndsTheTransferAndTheWindowStays) {
    // true drives the whole test from the keyboard, false uses the mouse.
    const bool keyboard = GetParam();
    LocalSmtpServer server(TricklingServer());
    UseServer(server);
    gSmtpUser.clear();
    gSmtpUseSsl = false;
    FillFakturaLists(1);
    form->Prepare(QStringLiteral("Faktura/03"), false);
    Run([&](TFormSendMail& f) {
        if (keyboard) {
            QApplication::setActiveWindow(&f);
            // The address is typed, focus is put on Wyślij and Space presses it. Focus must then
            // sit on Stop, so the next Space stops the send.
            QTest::keyClicks(f.AdvEditSendto, QStringLiteral("jan@example.org"));
            f.Button2->setFocus();
            ASSERT_TRUE(f.Button2->hasFocus());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            ASSERT_TRUE(f.Sending());
            EXPECT_TRUE(f.Button5->hasFocus());
        } else {
            ASSERT_NO_FATAL_FAILURE(StartSendingToATricklingServer(f));
        }
        // While the message is going out, Wyślij, the dictionary and the settings are disabled.
        for (QPushButton* inert : {f.Button2, f.Button3, f.Button4}) EXPECT_FALSE(inert->isEnabled());
        if (keyboard)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        else
            QTest::mouseClick(f.Button5, Qt::LeftButton);
        // The send is polled for up to 5 seconds to end.
        QTRY_VERIFY_WITH_TIMEOUT(!f.Sending(), 5000);
        EXPECT_TRUE(f.isVisible());
        EXPECT_FALSE(f.Button5->isVisible());
        EXPECT_TRUE(f.ProgressBar1->isHidden());
        EXPECT_EQ(TempFiles(), QStringList());
        // After the stop all three commands work again, and keyboard focus is back on Wyślij.
        for (QPushButton* command : {f.Button2, f.Button3, f.Button4}) EXPECT_TRUE(command->isEnabled());
        if (keyboard) {
            EXPECT_TRUE(f.Button2->hasFocus());
        }
    });
    // Stop asks nothing and shows no message, unlike leaving the window.
    EXPECT_EQ(Scripted->Questions(), QStringList());
    EXPECT_EQ(Scripted->Messages(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Ways, FormSendMailStop, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Keyboard" : "Mouse"); });

// The time limits are the window's to set: a server that falls silent after
// the message is given up at the stall limit, with the reason.
TEST_F(FormSendMailTest, ASilentServerIsGivenUpAtTheStallLimit) {
    LocalSmtpServer server(SilentServer());
    UseServer(server);
    gSmtpUser.clear();
    gSmtpUseSsl = false;
    // A stall limit of 1 second, so the silent server is given up after about a second and does
    // not hold the transfer.
    form->TimeLimits.StallSeconds = 1;
    FillFakturaLists(1);
    form->Prepare(QStringLiteral("Faktura/03"), false);
    Run([&](TFormSendMail& f) {
        f.AdvEditSendto->setText(QStringLiteral("jan@example.org"));
        SendAndWait(f);
    });
    EXPECT_EQ(
        Scripted->Messages(),
        QStringList{QStringLiteral("Wiadomość nie została wysłana.\n\nSerwer nie odpowiada w wyznaczonym czasie.")});
    EXPECT_EQ(TempFiles(), QStringList());
}

// Closing the program in the middle of a transfer: the transfer is cancelled
// and waited for, and no copy stays behind.
TEST_F(FormSendMailTest, ClosingTheProgramWhileSendingIsSafe) {
    LocalSmtpServer server(SilentServer());
    UseServer(server);
    gSmtpUser.clear();
    gSmtpUseSsl = false;
    FillFakturaLists();
    form->Prepare(QStringLiteral("Faktura/03"), false);
    Run([&](TFormSendMail& f) {
        f.AdvEditSendto->setText(QStringLiteral("jan@example.org"));
        QTest::mouseClick(f.Button2, Qt::LeftButton);
        // The bar has a maximum once the transfer is under way.
        QTRY_VERIFY_WITH_TIMEOUT(f.ProgressBar1->maximum() > 0, kSendWaitMs);
        Scripted->answers.push_back(2);  // the window is left open while sending
    });
    // After the run the transfer is still going and its copies are on disk.
    ASSERT_TRUE(form->Sending());
    EXPECT_FALSE(TempFiles().isEmpty());
    // Deleting the window must cancel the transfer, wait for it and remove the copies before it
    // returns; the checks follow at once. The global is cleared so that nothing later uses the
    // deleted window.
    delete FormSendMail;
    FormSendMail = nullptr;
    EXPECT_EQ(TempFiles(), QStringList());
    // The cancelled message never arrived.
    EXPECT_EQ(server.MessageCount(), 0);
}

TEST_F(FormSendMailTest, ChoosingAPersonTakesTheirAddress) {
    // One person with an address is added to the model, so that person is the top item of the
    // dictionary.
    _DA_Osoba person;
    person.AssignId(QString());
    person.FirstName = QStringLiteral("Anna");
    person.Surname = QStringLiteral("Żak");
    person.Email = QStringLiteral("anna.zak@example.org");
    gModel->Persons.Add(person);
    form->Prepare(QString(), true);
    Run([&](TFormSendMail& f) {
        f.AdvEditSendto->setText(QStringLiteral("ktos@example.org"));
        Scripted->OnModal<TFormSlownik>([](TFormSlownik& s) {
            EXPECT_TRUE(s.ButtonWybierzZListy->isVisible());
            EXPECT_EQ(s.Kind, 1);
            s.ListViewItems->setCurrentItem(s.ListViewItems->topLevelItem(0));
            QTest::mouseClick(s.ButtonWybierzZListy, Qt::LeftButton);
        });
        // Button3 opens the person dictionary; choosing from the list replaces the recipient with
        // that person's address.
        QTest::mouseClick(f.Button3, Qt::LeftButton);
        EXPECT_EQ(f.AdvEditSendto->text(), QStringLiteral("anna.zak@example.org"));

        // Closing the dictionary changes nothing.
        Scripted->OnModal<TFormSlownik>([](TFormSlownik& s) { s.reject(); });
        f.AdvEditSendto->setText(QStringLiteral("ktos@example.org"));
        QTest::mouseClick(f.Button3, Qt::LeftButton);
        EXPECT_EQ(f.AdvEditSendto->text(), QStringLiteral("ktos@example.org"));

        // Button4 opens the program settings on the TabSheetOdtwarzanie page.
        Scripted->OnModal<TFormUstawieniaProgramu>(
            [](TFormUstawieniaProgramu& s) { EXPECT_EQ(s.PageControl1->currentWidget(), s.TabSheetOdtwarzanie); });
        QTest::mouseClick(f.Button4, Qt::LeftButton);
    });
    EXPECT_EQ(Scripted->unexpected, 0);
}

TEST_F(FormSendMailTest, TheEditorsMenuItemsHandTheirAttachmentsOver) {
    _DA_Item document;
    document.Name = QStringLiteral("Umowa najmu");
    document.Files.Add(StoredFile(QStringLiteral("{F1}.pdf"), QStringLiteral("umowa"), "umowa"));
    document.Files.Add(StoredFile(QStringLiteral("{F2}.pdf"), QStringLiteral("aneks"), "aneks"));
    document.Photos.Add(StoredPicture(QStringLiteral("{Z1}.png"), qRgb(200, 40, 40)));
    // The editor holds the document, so its mail menu items have its files, photos and name to
    // hand over.
    DokariumItemForm->OpenDocument(&document);
    // An earlier subject that both menu items must replace.
    form->AdvEditTemat->setText(QStringLiteral("poprzedni temat"));

    struct Case {
        const char* item;
        int documents;
        int photos;
        const char* subject;
    };
    // One item hands over both files and the photo and the other hands over nothing, yet both set
    // the document name and the subject built from it.
    const Case cases[] = {
        {"Doczwszystkiedokumentyiskanyzdjcia1", 2, 1, "Informacja dotycząca dokumentu: Umowa najmu"},
        {"Wiadomobezzacznikw1", 0, 0, "Informacja dotycząca dokumentu: Umowa najmu"},
    };
    Scripted->OnModal<TDokariumItemForm>([&](TDokariumItemForm& editor) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.item);
            // Queued for the next menu shown: it picks the action that has this object name.
            Scripted->menus.push_back([&c](QMenu* menu) { return menu->findChild<QAction*>(c.item); });
            Scripted->OnModal<TFormSendMail>([&](TFormSendMail& f) {
                EXPECT_EQ(f.Documents.Count(), c.documents);
                EXPECT_EQ(f.Photos.Count(), c.photos);
                EXPECT_EQ(f.DocumentName, QStringLiteral("Umowa najmu"));
                EXPECT_EQ(f.AdvEditTemat->text(), QString::fromUtf8(c.subject));
                EXPECT_EQ(f.AdvGroupBoxZalaczniki->title(),
                          QStringLiteral(" Załączniki (%1) ").arg(c.documents + c.photos));
            });
            // ButtonMail shows the menu, and the chosen item opens the send window, which the
            // handler queued above checks.
            QTest::mouseClick(editor.ButtonMail, Qt::LeftButton);
        }
    });
    ui().RunModal(DokariumItemForm);
    EXPECT_EQ(Scripted->unexpected, 0);
}

}  // namespace
