#pragma once

#include <memory>

class TerminationSignals;

// The program's single instances. The message catalogue (gLangAdmin), the
// archive model (gModelInstance, gModel) and the settings values exist from
// program start as globals. CreateProgramInstances() then makes the data
// module and one object per window, in the program's fixed order, each
// reached through its global pointer (named like the class without the
// leading T: FormUstawieniaProgramu). The executable calls it once before the
// message loop; GUI tests call it in their set-up.
void CreateProgramInstances();

// Destroys what CreateProgramInstances() made, in reverse order, sets the
// window globals back to null, and puts the settings values and the archive
// model back to their initial values. The executable calls it after the
// message loop; GUI tests call it in their tear-down.
void DestroyProgramInstances();

// From now until the returned watch is destroyed, SIGTERM, SIGINT and SIGHUP
// end the program in order from its message loop: the main window's
// EndInOrder (or, before there is one, the end of the message loop). The
// executable watches for its whole run.
std::unique_ptr<TerminationSignals> EndInOrderOnTerminationSignals();
