#pragma once

#include "core/platform/db/journal/RunLeftovers.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace pel {

// Where tests stand in the journal's room: each hook is called at a moment a test needs to act
// at (a run killed there, another program changing the place), and does nothing until set. The
// program itself sets none of them.

// Called each time a journal has passed its trial, while the file is still held and before the
// first read plays the journal into it.
void setJournalTrialHook(std::function<void()> hook);

// Told every file operation a run makes outside SQLite before it is made (fileStep,
// RunLeftovers.h); what it answers is the error the place gives the operation (0: it is made).
void setFileStepHook(std::function<int(FileStep step, const QString& path)> hook);

// The machine's name (as the system gives it, byte for byte) that this process's runs mark what
// they keep with, and judge others' marks by, from now on: a computer renamed, or given another name
// by the network. None gives the system's back.
void setMachineName(std::optional<QByteArray> hostName);

// Called with each entry's path as removeLeftoversOfDeadRuns has listed it and is about to remove
// it.
void setLeftoverRemovalHook(std::function<void(const QString& path)> hook);

}  // namespace pel
