#include "support/FullDisk.h"

#include <sqlite3.h>

namespace pel::test {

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
    return m_full && (m_part.isEmpty() || fileName.contains(m_part)) ? SQLITE_FULL : SQLITE_OK;
}

}  // namespace pel::test
