#include "support/gui/program_fixture.h"

#include "windows/program_bootstrap.h"

void ProgramFixture::SetUp() {
    Scripted = &InstallScriptedUi();
    CreateProgramInstances();
}

void ProgramFixture::TearDown() {
    if (!Scripted) return;  // a derived set-up failed before this one ran
    DestroyProgramInstances();
    TakeUi();
    Scripted = nullptr;
}
