/*
 * Forks a child to do the work and carries its text back through a pipe, which the parent reads
 * under one deadline. End of file on the pipe marks the child as done; only then, and with exit
 * status 0, is the text returned. The child is reaped on success and on timeout alike.
 */
#include "support/BoundedChild.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <cerrno>
#include <csignal>
#include <exception>
#include <grp.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pel::test {

std::optional<QString> saidInChild(const std::function<QString()>& work, std::optional<uid_t> uid, int seconds) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        ::close(pipeEnds[0]);
        // The groups change first, since giving up the root user also gives up the right to change
        // them.
        if (uid && (::setgroups(0, nullptr) != 0 || ::setresgid(*uid, *uid, *uid) != 0 ||
                    ::setresuid(*uid, *uid, *uid) != 0))
            _exit(5);
        QByteArray said;
        try {
            said = work().toUtf8();
        } catch (const std::exception& e) {
            // An exception still ends with status 0, so the caller gets this text and not an empty
            // optional.
            said = QByteArray("raised: ") + e.what();
        }
        for (qsizetype done = 0; done < said.size();) {
            const ssize_t n = ::write(pipeEnds[1], said.constData() + done, size_t(said.size() - done));
            if (n <= 0)
                _exit(6);
            done += n;
        }
        // Leaves without running the exit handlers and static destructors inherited from the
        // parent.
        _exit(0);
    }
    ::close(pipeEnds[1]);
    QByteArray said;
    QElapsedTimer waited;
    waited.start();
    bool ended = false;
    for (;;) {
        // Worked out anew each turn, so pieces and signals don't extend the wait: 2 seconds into
        // 60, poll gets 58000.
        const qint64 left = qint64(seconds) * 1000 - waited.elapsed();
        if (left <= 0)
            break;
        pollfd readable{pipeEnds[0], POLLIN, 0};
        const int ready = ::poll(&readable, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        char piece[4096];
        const ssize_t n = ::read(pipeEnds[0], piece, sizeof piece);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Zero is end of file, which can come only because the parent closed its own write
            // end.
            ended = n == 0;
            break;
        }
        said.append(piece, n);
    }
    ::close(pipeEnds[0]);
    if (!ended)
        ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return QString::fromUtf8(said);
}

}  // namespace pel::test
