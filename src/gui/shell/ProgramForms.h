#pragma once

namespace pel {

// Registers, under its form name, every form that the program opens by name (the hub, its
// screens and the dialogs other screens open without knowing their class). main() calls it once
// before the start-up; a test registers just the forms it drives, or calls it to have them all.
void RegisterProgramForms();

}  // namespace pel
