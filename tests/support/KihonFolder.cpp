/*
 * Builds the databases once in a temporary folder, then copies them file by file into each program
 * folder that asks.
 */
#include "support/KihonFolder.h"

#include "core/shell/MduStartUp.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <stdexcept>

namespace pel::test {

QString builtKihonFolder() {
    static ProcessTemporaryDir dir;
    // The result is kept for the whole process: after a failed build every later call throws too,
    // without another try.
    static const bool built = buildKihonFolder(dir.filePath(QStringLiteral("Kihon")));
    if (!built)
        throw std::runtime_error("the Kihon databases could not be built");
    return dir.filePath(QStringLiteral("Kihon"));
}

void installKihon(const QString& programFolder, const QStringList& leaveOut) {
    const QDir source(builtKihonFolder());
    const QString target = QDir(programFolder).filePath(QStringLiteral("Kihon"));
    QDir().mkpath(target);
    for (const QString& name : {QStringLiteral("Mst.MDB"), QStringLiteral("Hijun.MDB"), QStringLiteral("ZanchiRitu.MDB")}) {
        if (leaveOut.contains(name))
            continue;
        // QFile::copy does not overwrite, so a second install of the same file into one folder
        // throws.
        if (!QFile::copy(source.filePath(name), QDir(target).filePath(name)))
            throw std::runtime_error("a Kihon database could not be copied");
    }
}

}  // namespace pel::test
