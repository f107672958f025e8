#pragma once

#include "support/scripted_ui.h"

#include <gtest/gtest.h>

// A GUI test with the program's single instances: each test starts with a
// fresh ScriptedUi and freshly made windows (CreateProgramInstances), and
// ends with them destroyed and the settings values and the archive model
// back at their initial values (DestroyProgramInstances).
class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ScriptedUi* Scripted = nullptr;
};
