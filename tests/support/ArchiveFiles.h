#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace pel::test {

// Archives made byte by byte or entry by entry, as other programs wrote them: the kinds the program
// itself never writes (LZH, hostile names, links).

struct ArchiveItem {
    QByteArray name;  // as stored: CP932 bytes in an LZH, UTF-8 in a ZIP
    QByteArray data;
    enum Kind { File, Folder, SymLink } kind = File;  // a link's target is its data
};

// An LZH archive of level-0 headers, every file stored ("-lh0-") with its CRC-16.
QByteArray lh0Archive(const QList<ArchiveItem>& files);

// A ZIP archive holding the items as given, names unchecked.
void writeRawZip(const QString& path, const QList<ArchiveItem>& items);

}  // namespace pel::test
