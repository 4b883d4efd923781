/*
 * Builds archives for tests in two ways: an LZH assembled by hand into a byte array, with the
 * checksum and little-endian helpers, and a ZIP written through libarchive straight to a path.
 * Both take the same item list and keep its order. The LZH side reads names and data only, so an
 * item's kind matters to the ZIP alone.
 */
#include "support/ArchiveFiles.h"

#include <QFile>
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

namespace pel::test {

namespace {

// Reflected CRC-16 that starts at zero and shifts the low bit out first: the single byte 0x01
// gives 0xC0C1.
quint16 crc16(const QByteArray& data) {
    quint16 crc = 0;
    for (const char c : data) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

void appendLe(QByteArray& out, quint32 value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

}  // namespace

QByteArray lh0Archive(const QList<ArchiveItem>& files) {
    QByteArray out;
    for (const ArchiveItem& file : files) {
        // The explicit length keeps the two leading zeros, which hold the places of the header
        // size and checksum until both are known.
        QByteArray header("\0\0-lh0-", 7);
        appendLe(header, quint32(file.data.size()), 4);  // stored size
        appendLe(header, quint32(file.data.size()), 4);  // original size
        appendLe(header, 0x5A210000, 4);                  // MS-DOS time: 2025-01-01 00:00
        header.append(char(0x20));                        // archive attribute
        header.append(char(0));                           // header level 0
        header.append(char(file.name.size()));
        header.append(file.name);
        appendLe(header, crc16(file.data), 2);
        // The size leaves out its own byte and the checksum's: a five-byte name makes a header of
        // 29 bytes, stored as 27. It must fit one byte, so a name can have at most 233.
        header[0] = char(header.size() - 2);
        quint8 sum = 0;
        for (qsizetype i = 2; i < header.size(); ++i)
            sum = quint8(sum + quint8(header.at(i)));
        header[1] = char(sum);
        out += header + file.data;
    }
    // A zero where the next header size would stand ends the archive; an empty list gives this
    // byte alone.
    out.append(char(0));
    return out;
}

void writeRawZip(const QString& path, const QList<ArchiveItem>& items) {
    struct archive* zip = archive_write_new();
    archive_write_set_format_zip(zip);
    ASSERT_EQ(archive_write_open_filename(zip, QFile::encodeName(path).constData()), ARCHIVE_OK);
    for (const ArchiveItem& item : items) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, item.name.constData());
        archive_entry_set_perm(entry, 0644);
        switch (item.kind) {
        case ArchiveItem::File:
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_size(entry, item.data.size());
            break;
        case ArchiveItem::Folder: archive_entry_set_filetype(entry, AE_IFDIR); break;
        case ArchiveItem::SymLink:
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, item.data.constData());
            break;
        }
        EXPECT_EQ(archive_write_header(zip, entry), ARCHIVE_OK) << archive_error_string(zip);
        // A link's data has already gone into its entry as the target, so only a file has a body.
        if (item.kind == ArchiveItem::File)
            archive_write_data(zip, item.data.constData(), size_t(item.data.size()));
        archive_entry_free(entry);
    }
    archive_write_close(zip);
    archive_write_free(zip);
}

}  // namespace pel::test
