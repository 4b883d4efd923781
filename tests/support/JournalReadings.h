#pragma once

#include "core/platform/db/journal/JournalImage.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace pel::test {

// Every way a journal is read: whole in memory, and a piece at a time, from memory and from its
// file, with pieces smaller than one record, records straddling two pieces, and a piece larger than
// the journal. Each reading must give the same verdict.
template <typename Verdict>
void expectInEveryReading(const QByteArray& journal, const std::function<Verdict(const JournalSource&)>& verdict,
                          const Verdict& expected, const std::string& what) {
    for (const qint64 piece : {qint64(100), qint64(700), qint64(1500), qint64(5000), kJournalPiece}) {
        SCOPED_TRACE(what + ", read in pieces of " + std::to_string(piece) + " bytes");
        EXPECT_TRUE(verdict(JournalBytes(journal, piece)) == expected);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("journal"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(journal) == journal.size());
    file.close();
    for (const qint64 piece : {qint64(1500), kJournalPiece}) {
        SCOPED_TRACE(what + ", read from its file in pieces of " + std::to_string(piece) + " bytes");
        const JournalFile fromFile(path, piece);
        EXPECT_TRUE(verdict(fromFile) == expected);
        EXPECT_FALSE(fromFile.readFailed());
    }
}

}  // namespace pel::test
