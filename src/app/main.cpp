#include "data/archive_model.h"
#include "data/program_settings.h"
#include "platform/allocator_options.h"
#include "platform/termination_signals.h"
#include "windows/dokarium_application.h"
#include "windows/form_main_form.h"
#include "windows/handler_guard.h"
#include "windows/program_bootstrap.h"
#include "windows/program_paths.h"
#include "windows/qt_ui.h"

#include <exception>
#include <vector>

// Where the documents stay reachable at the end (see below): a pointer with
// external linkage, so that the store cannot be optimised away.
extern std::vector<_DA_Item>* gDocumentsLeftToTheSystem;
std::vector<_DA_Item>* gDocumentsLeftToTheSystem = nullptr;

int main(int argc, char** argv) {
    SetUpAllocator();
    DokariumApplication app(argc, argv);
    SetUi(std::make_unique<QtUi>());
    // Opening a .dkf file from a file manager starts the program on it.
    gCommandLineArchive = ArchiveFromArguments(QCoreApplication::arguments().mid(1));

    int result = 0;
    try {
        // A logout or shutdown (SIGTERM), Ctrl+C or a closed terminal closes
        // the main window as "Zakończ" does, so the settings are written.
        const auto endInOrder = EndInOrderOnTerminationSignals();
        CreateProgramInstances();

        // Its first activation opens the archive or ends the program.
        FormMainForm->show();
        result = app.exec();
    } catch (const std::exception& error) {
        ShowUncaughtException(ExceptionText(&error));
        result = 1;
    } catch (...) {
        ShowUncaughtException(ExceptionText(nullptr));
        result = 1;
    }
    // Freeing a large archive's documents one by one takes seconds; the
    // system takes back the program's memory at once when it ends. They are
    // kept where they stay reachable (so leak checkers do not count them).
    gDocumentsLeftToTheSystem = new std::vector<_DA_Item>(gModelInstance.Documents.TakeDocuments());
    DestroyProgramInstances();
    return result;
}
