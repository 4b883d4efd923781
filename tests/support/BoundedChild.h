#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <sys/types.h>

namespace pel::test {

// Runs the work in a child process and gives what it says; none when the child did not end within
// the wait (it is then killed) or did not end as it should. For what may wait for good when it
// goes wrong (a named pipe read to its end waits for a writer): the test fails instead of hanging.
// Given `uid`, the child takes that user (its group the same number) before it works, as another
// account of the machine would, and holds none of root's rights.
std::optional<QString> saidInChild(const std::function<QString()>& work, std::optional<uid_t> uid = std::nullopt,
                                   int seconds = 60);

}  // namespace pel::test
