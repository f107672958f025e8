#include "support/gui/program_fixture.h"

#include "windows/program_bootstrap.h"

void ProgramFixture::SetUp() {
    Scripted = &InstallScriptedUi();
    CreateProgramInstances();
}

void ProgramFixture::TearDown() {
    DestroyProgramInstances();
    TakeUi();
    Scripted = nullptr;
}
