/*
 * Forks a child that gives up root for good, runs the steps and reports their answer through its
 * exit status.
 */
#include "support/OtherAccount.h"

#include <QFile>

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pel::test {

bool anotherAccountCanBeTaken() {
    return ::geteuid() == 0;
}

bool asAnotherAccount(const QString& folder, const std::function<bool(int folder)>& steps, gid_t group) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const pid_t child = ::fork();
    if (child == 0) {
        // Groups go first, since setuid takes away the right to change them; the last call must
        // fail, proving root cannot be regained.
        const bool became = ::setgroups(0, nullptr) == 0 && ::setgid(group) == 0 && ::setuid(kOtherAccount) == 0 &&
                            ::geteuid() == kOtherAccount && ::setuid(0) != 0;
        _exit(became && steps(fd) ? 0 : 1);
    }
    ::close(fd);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace pel::test
