#pragma once

#include <QString>

namespace pel {

// What a run of the program makes for a while and removes when it is done (the copies a journal is
// tried on, the copy a repair works on) carries the run in its name: a run killed meanwhile leaves
// it behind, and a later run removes what a run that died left, never what a live one still uses.
//
// The mark is the process id and the machine's name ("12345@host"): a folder on a share may be
// used from several machines at once, and only a run of this machine can be seen to have died.

// This run's mark.
QString runMark();

// Removes the entries of the folder (files, and folders with what they hold; links are removed,
// never followed) whose names hold `marker` followed by the mark of a run of this machine that is no
// longer running. Never raises; what cannot be removed stays.
void removeLeftoversOfDeadRuns(const QString& folder, const QString& marker);

}  // namespace pel
