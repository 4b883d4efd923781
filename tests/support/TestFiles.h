#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/types.h>

namespace pel::test {

// A temporary folder kept for the whole of a test process (a template its tests copy), removed as
// it ends only by the process that made it: a child forked from it that ends through exit(), as a
// run ending normally does, leaves it to its parent.
class ProcessTemporaryDir {
public:
    ProcessTemporaryDir();
    ~ProcessTemporaryDir();
    ProcessTemporaryDir(const ProcessTemporaryDir&) = delete;
    ProcessTemporaryDir& operator=(const ProcessTemporaryDir&) = delete;
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    pid_t m_maker;
};

// Writes the bytes to the path, making the missing folders; fails the test when it cannot.
void writeFile(const QString& path, const QByteArray& bytes);
// The file's bytes, "<unreadable>" when it is missing or cannot be opened.
QByteArray readFile(const QString& path);
// Copies the folder's files and folders beneath it into to, made when missing; false on a failure.
bool copyFolder(const QString& from, const QString& to);
// The files this process holds open in the folder or beneath it (a file removed since shows as
// its path then); none once every database of theirs is closed.
QStringList filesHeldOpenUnder(const QString& folder);

}  // namespace pel::test
