#include "core/platform/db/journal/FileLayer.h"
#include "core/platform/db/journal/Overlay.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <variant>
#include <vector>

using namespace pel;

namespace {

// An overlay reads as its base with what was written laid over it, whatever the writes' and cuts'
// bounds: written in part of a block (the rest of the block still the base's), across blocks, past
// the end (what lies between reads as zeros), cut in a block and grown again (nothing of the base,
// nor of what was written, shows past the cut). Checked byte for byte against the same steps made
// on the bytes themselves; the base is never written.

QByteArray pattern(int size, int seed) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + seed) % 251 + 1);
    return bytes;
}

struct Write {
    qint64 at;
    QByteArray bytes;
};
struct Cut {
    qint64 size;
};
using Step = std::variant<Write, Cut>;

// The bytes after the step, as a file's would be.
void apply(QByteArray& bytes, const Step& step) {
    if (const auto* write = std::get_if<Write>(&step)) {
        if (bytes.size() < write->at + write->bytes.size())
            bytes.resize(write->at + write->bytes.size(), '\0');
        bytes.replace(write->at, write->bytes.size(), write->bytes);
    } else {
        bytes.resize(std::get<Cut>(step).size, '\0');
    }
}

QByteArray readWhole(Overlay& overlay) {
    QByteArray bytes(qsizetype(overlay.size()), '\0');
    EXPECT_EQ(overlay.read(bytes.data(), int(bytes.size()), 0), SQLITE_OK);
    return bytes;
}

TEST(FileLayer, AnOverlayReadsAsItsBaseWithTheWritesLaidOverIt) {
    QTemporaryDir dir;
    const QByteArray base = pattern(5000, 3);  // ends inside a block
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"a few bytes inside a block", {Write{10, pattern(5, 9)}}},
        {"across a block's end", {Write{500, pattern(30, 11)}}},
        {"whole blocks", {Write{1024, pattern(1024, 13)}}},
        {"over the base's end", {Write{4990, pattern(40, 17)}}},
        {"past the end", {Write{6000, pattern(100, 19)}}},
        {"cut inside a block, then written past the cut",
         {Write{2600, pattern(200, 23)}, Cut{2700}, Write{3500, pattern(10, 29)}}},
        {"cut, then grown by a cut", {Write{600, pattern(100, 31)}, Cut{650}, Cut{4000}}},
        {"cut to nothing, then written", {Cut{0}, Write{100, pattern(50, 37)}}},
        {"written over a cut block", {Cut{1500}, Write{1400, pattern(300, 41)}, Write{1450, pattern(3, 43)}}},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        int baseReads = 0;
        Overlay overlay(
            [&](sqlite3_int64 at, int length, char* into) {
                EXPECT_LE(at + length, base.size());
                std::memcpy(into, base.constData() + at, size_t(length));
                ++baseReads;
                return true;
            },
            base.size());
        const QByteArray side = QFile::encodeName(dir.filePath(QStringLiteral("side-%1").arg(++n)));
        ASSERT_EQ(overlay.create(sqlite3_vfs_find(nullptr), side, SQLITE_OPEN_MAIN_DB), SQLITE_OK);
        EXPECT_EQ(readWhole(overlay), base);
        EXPECT_TRUE(overlay.sameAsBase());
        QByteArray expected = base;
        for (const Step& step : k.steps) {
            if (const auto* write = std::get_if<Write>(&step)) {
                ASSERT_EQ(overlay.write(write->bytes.constData(), int(write->bytes.size()), write->at), SQLITE_OK);
            } else {
                ASSERT_EQ(overlay.truncate(std::get<Cut>(step).size), SQLITE_OK);
            }
            apply(expected, step);
            ASSERT_EQ(overlay.size(), expected.size());
            EXPECT_EQ(readWhole(overlay), expected);
        }
        EXPECT_FALSE(overlay.sameAsBase());
        // Past the end a read is short, filled with zeros, as SQLite's file methods have it.
        QByteArray past(64, 'x');
        EXPECT_EQ(overlay.read(past.data(), int(past.size()), overlay.size() - 8), SQLITE_IOERR_SHORT_READ);
        EXPECT_EQ(past, expected.right(8) + QByteArray(56, '\0'));
        EXPECT_GT(baseReads, 0);
        EXPECT_FALSE(overlay.baseUnreadable());
    }
}

// What was written back as the base has it leaves an overlay as its base; the side file holds the
// blocks written and no more (it is sparse where nothing was written); a base that cannot be read
// is said, and the read fails as a file's that cannot be read.
TEST(FileLayer, AnOverlayHoldsOnlyWhatWasWritten) {
    QTemporaryDir dir;
    const QByteArray base = pattern(4 << 20, 5);
    bool readable = true;
    Overlay overlay(
        [&](sqlite3_int64 at, int length, char* into) {
            std::memcpy(into, base.constData() + at, size_t(length));
            return readable;
        },
        base.size());
    const QString side = dir.filePath(QStringLiteral("side"));
    ASSERT_EQ(overlay.create(sqlite3_vfs_find(nullptr), QFile::encodeName(side), SQLITE_OPEN_MAIN_DB), SQLITE_OK);
    const qint64 far = 3 << 20;
    ASSERT_EQ(overlay.write(base.constData() + far, 4096, far), SQLITE_OK);
    EXPECT_TRUE(overlay.sameAsBase());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(side).constData(), &st), 0);
    EXPECT_LE(qint64(st.st_blocks) * 512, 64 << 10);
    // The side file is made anew: never through a name that stands.
    Overlay again([](sqlite3_int64, int, char*) { return true; }, 0);
    EXPECT_NE(again.create(sqlite3_vfs_find(nullptr), QFile::encodeName(side), SQLITE_OPEN_MAIN_DB), SQLITE_OK);

    readable = false;
    char page[4096];
    EXPECT_EQ(overlay.read(page, sizeof page, far), SQLITE_OK);  // written: the side file's
    EXPECT_FALSE(overlay.baseUnreadable());
    EXPECT_EQ(overlay.read(page, sizeof page, 0), SQLITE_IOERR_READ);
    EXPECT_TRUE(overlay.baseUnreadable());
}

}  // namespace
