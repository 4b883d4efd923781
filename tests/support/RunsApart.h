#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>
#include <sys/types.h>

namespace pel::test {

// Reads what the descriptor gives until it is closed (or a minute has gone).
QByteArray readToTheEnd(int fd);
// Writes the whole of the bytes to the descriptor (as far as it takes them).
void writeAll(int fd, const QByteArray& bytes);

// How a second run may be set apart from a run at work, as sandboxes set programs apart: a time
// namespace of its own keeps the boot and the process namespace, with a clock of processes' starts
// that runs a day ahead (every other run's start read shifted). On a computer renamed since (or
// given another name by the network), the run is the other's own in all but the machine's name.
enum class Apart { Unsandboxed, OwnProcessNamespace, AnotherBoot, WithoutProc, OwnTimeNamespace, RenamedMachine };

// Every way a run may be set apart from another that keeps it from seeing the other's end (a
// process namespace and /proc of its own, another boot id, no /proc, a time namespace of its own,
// the computer renamed), each with what it is called.
struct RunSetApart {
    const char* what;
    Apart apart;
};
const std::vector<RunSetApart>& runsSetApart();
// The same, after a run of the same boot and namespaces (Unsandboxed).
std::vector<RunSetApart> runsHereAndSetApart();

// Runs the work in a process forked for it (the first to enter the namespaces just taken), after
// `entering` there; what it says.
QString saidByAForkedProcess(const std::function<QString()>& work, const std::function<bool()>& entering = {});

// The name a renamed computer has: the system's with "-renamed" after it.
QByteArray renamedMachine();

// Runs the work as a run so set apart, with the temporary folder given, in a child; what it says,
// or why it could not be set apart ("no sandbox: …").
std::optional<QString> saidByARunApart(Apart apart, const QString& temporary, const std::function<QString()>& work);

// Runs the work in a child process, which stops where the work calls the pause it is given until
// it is let go: a run at work, as another run finds it. What the work answers is read once it ends.
class PausedRun {
public:
    explicit PausedRun(const std::function<QString(const std::function<void()>& pause)>& work);
    PausedRun(const PausedRun&) = delete;
    PausedRun& operator=(const PausedRun&) = delete;
    // Kills the run where it has not ended.
    ~PausedRun();
    // Whether it stopped at the pause (within a minute).
    bool stopped() const { return m_stopped; }
    // Lets it go on to its end; what its work answered (empty where it did not end).
    QString ended();

private:
    pid_t m_run = -1;
    int m_release = -1;
    int m_result = -1;
    bool m_stopped = false;
};

}  // namespace pel::test
