#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace pel::test {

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
