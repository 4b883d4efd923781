#pragma once

#include <QByteArray>
#include <QString>

namespace pel::test {

// Writes the bytes to the path, making the missing folders; fails the test when it cannot.
void writeFile(const QString& path, const QByteArray& bytes);
// The file's bytes, "<unreadable>" when it is missing or cannot be opened.
QByteArray readFile(const QString& path);

}  // namespace pel::test
