/*
 * Ties temporary entries to the process that made them: runMark writes a mark into their names,
 * and removeLeftoversOfDeadRuns parses it back and deletes those whose process has ended, so
 * format and pattern must change together.
 */
#include "core/platform/db/RunLeftovers.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace pel {

namespace {

// The machine's name as a mark holds it: letters and digits only, so that the mark ends where they do.
QString machineInMark() {
    // Worked out once per process; "my-pc.lan" becomes "my_pc_lan".
    static const QString name = [] {
        QString host = QSysInfo::machineHostName();
        static const QRegularExpression other(QStringLiteral("[^A-Za-z0-9]"));
        host.replace(other, QStringLiteral("_"));
        return host;
    }();
    return name;
}

bool runIsGone(qint64 pid) {
    // A number too long for toLongLong arrives as 0 and counts as running.
    if (pid <= 0 || pid == qint64(::getpid()))
        return false;
    // Signal 0 only probes; EPERM means the process exists under another user, so ESRCH alone
    // proves it gone.
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

QString runMark() {
    return QStringLiteral("%1@%2").arg(qint64(::getpid())).arg(machineInMark());
}

void removeLeftoversOfDeadRuns(const QString& folder, const QString& marker) {
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return;
    // With marker ".pelrepair-", "a.db.pelrepair-123@my_pc-k7" gives "123" and "my_pc": the dash
    // ends the host.
    const QRegularExpression marked(QRegularExpression::escape(marker) + QStringLiteral("([0-9]+)@([A-Za-z0-9_]*)"));
    const QFileInfoList entries = dir.entryInfoList({QLatin1Char('*') + marker + QLatin1Char('*')},
                                                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QRegularExpressionMatch match = marked.match(entry.fileName());
        if (!match.hasMatch() || match.captured(2) != machineInMark() || !runIsGone(match.captured(1).toLongLong()))
            continue;
        // isDir follows links, so without the second test a linked folder's contents would be
        // deleted.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

}  // namespace pel
