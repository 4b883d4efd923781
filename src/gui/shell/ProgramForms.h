#pragma once

namespace pel {

// Registers, under its form name, every form that the program opens by name (the hub, its
// screens and the dialogs other screens open without knowing their class), and installs what core
// routines reach through a seam (the time-adjustment calculator of ReCalcJitenShusei). main()
// calls it once before the start-up; a test registers just what it drives, or calls it for all.
void RegisterProgramForms();
// Takes back every form RegisterProgramForms registered, so that a test starts from a program
// whose screens are not there.
void UnregisterProgramForms();

}  // namespace pel
