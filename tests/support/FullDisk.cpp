#include "support/FullDisk.h"

#include "core/platform/db/journal/FileLayer.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>

namespace pel::test {

namespace {
// The path past the temporary folder, where it lies there: what the folder's own name holds (one
// named after a test, say) is no part of the files a test names.
QByteArray belowTemporaryFolder(const QByteArray& path) {
    const QByteArray temporary[] = {QFile::encodeName(QDir::tempPath()),
                                           QFile::encodeName(QDir(QDir::tempPath()).canonicalPath())};
    for (const QByteArray& folder : temporary) {
        if (!folder.isEmpty() && path.startsWith(folder + '/'))
            return path.mid(folder.size());
    }
    return path;
}
}  // namespace

FullDisk::FullDisk()
    : m_layer("pel_full_disk",
              [this](SqliteFileLayer::Operation operation, const QByteArray& fileName) {
                  return refuse(operation, fileName);
              }) {}

FullDisk::~FullDisk() = default;

void FullDisk::full(const QString& fileNamePart) {
    std::lock_guard lock(m_mutex);
    m_full = true;
    m_part = fileNamePart.toUtf8();
}

void FullDisk::room() {
    std::lock_guard lock(m_mutex);
    m_full = false;
    m_part.clear();
}

int FullDisk::refuse(SqliteFileLayer::Operation operation, const QByteArray& fileName) {
    // Only what takes room fails on a full disk: a write, or growing a file ahead of its writes.
    if (operation != SqliteFileLayer::Operation::Write && operation != SqliteFileLayer::Operation::SizeHint)
        return SQLITE_OK;
    std::lock_guard lock(m_mutex);
    if (!m_full || (!m_part.isEmpty() && !belowTemporaryFolder(fileName).contains(m_part)))
        return SQLITE_OK;
    // As a write on a full disk meets ENOSPC.
    noteWriteMetFullDisk();
    return SQLITE_FULL;
}

}  // namespace pel::test
