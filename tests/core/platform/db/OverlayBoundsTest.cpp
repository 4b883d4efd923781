#include "core/platform/db/journal/Overlay.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>
#include <vector>

using namespace pel;

namespace {

// What a trial's overlay keeps in memory grows with the writes made to it, never with where they
// are made: a journal may name a page, or a file size, far past any file's end. And an overlay
// given the largest size its file may reach refuses to grow past it as a file grown past what the
// place allows, so that such a journal fails its trial.

constexpr qint64 kFar = qint64(1) << 36;  // 64 GiB: far past the base, sparse on every place

QByteArray page(char fill) {
    return QByteArray(4096, fill);
}

class OverlayBounds : public ::testing::Test {
protected:
    // An overlay of a base of 8 KiB, its side file made anew.
    Overlay& made() {
        overlay = std::make_unique<Overlay>(
            [this](sqlite3_int64 at, int n, char* into) {
                std::memcpy(into, base.constData() + at, size_t(n));
                return true;
            },
            base.size());
        const QByteArray side = QFile::encodeName(dir.filePath(QStringLiteral("side-%1").arg(++sides)));
        EXPECT_EQ(overlay->create(sqlite3_vfs_find(nullptr), side, SQLITE_OPEN_MAIN_DB), SQLITE_OK);
        return *overlay;
    }
    QTemporaryDir dir;
    const QByteArray base = QByteArray(8192, 'b');
    std::unique_ptr<Overlay> overlay;
    int sides = 0;
};

TEST_F(OverlayBounds, WhatAnOverlayKeepsGrowsWithItsWritesNotWithTheirOffsets) {
    struct Write {
        qint64 at;
        char fill;
    };
    std::vector<Write> everyOther;
    for (int i = 0; i < 1000; ++i)
        everyOther.push_back({qint64(i) * 8192, char('a' + i % 26)});
    struct Case {
        const char* what;
        std::vector<Write> writes;
        qint64 cut;  // the size cut to after the writes; -1 for none
        size_t runs;
    };
    const Case cases[] = {
        {"a page at the start", {{0, 'x'}}, -1, 1},
        {"a page far past the file's end", {{0, 'x'}, {kFar, 'y'}}, -1, 2},
        {"pages side by side, written out of order", {{8192, 'x'}, {0, 'y'}, {4096, 'z'}}, -1, 1},
        {"a page written over another", {{4096, 'x'}, {4096, 'y'}}, -1, 1},
        {"a thousand pages, every other one", everyOther, -1, 1000},
        {"cut through a run, the far page cut off", {{0, 'x'}, {4096, 'y'}, {kFar, 'z'}}, 6000, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Overlay& o = made();
        QByteArray expectedFar;
        for (const Write& w : k.writes) {
            const QByteArray bytes = page(w.fill);
            ASSERT_EQ(o.write(bytes.constData(), int(bytes.size()), w.at), SQLITE_OK);
        }
        if (k.cut >= 0)
            ASSERT_EQ(o.truncate(k.cut), SQLITE_OK);
        EXPECT_EQ(o.writtenRuns(), k.runs);
        // What was written reads back where it was written (the last write of each place).
        for (const Write& w : k.writes) {
            if (k.cut >= 0 && w.at >= k.cut)
                continue;
            QByteArray read(4096, '\0');
            const int n = int(std::min<qint64>(4096, o.size() - w.at));
            ASSERT_EQ(o.read(read.data(), n, w.at), SQLITE_OK);
            char last = w.fill;
            for (const Write& later : k.writes)
                if (later.at == w.at)
                    last = later.fill;
            EXPECT_EQ(read.left(n), page(last).left(n)) << "at " << w.at;
        }
        // Between the base's end and a far page, zeros.
        if (o.size() > kFar) {
            QByteArray gap(4096, 'x');
            ASSERT_EQ(o.read(gap.data(), int(gap.size()), kFar - 4096), SQLITE_OK);
            EXPECT_EQ(gap, QByteArray(4096, '\0'));
        }
    }
}

TEST_F(OverlayBounds, GrowingPastItsLimitIsRefusedAsAFileTooLargeNothingWritten) {
    const qint64 limit = 8192 + 4096;
    struct Case {
        const char* what;
        qint64 writeAt;  // a page written there; -1 for a cut
        qint64 cutTo;
        bool allowed;
    };
    const Case cases[] = {
        {"a page ending at the limit", 8192, 0, true},
        {"a page ending past it", 8193, 0, false},
        {"a page far past it", kFar, 0, false},
        {"a cut to the limit", -1, limit, true},
        {"a cut growing the file past it", -1, limit + 1, false},
        {"a cut to far past it", -1, kFar, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Overlay& o = made();
        o.limitSize(limit);
        const QByteArray bytes = page('w');
        ASSERT_EQ(o.write(bytes.constData(), int(bytes.size()), 0), SQLITE_OK);
        const int rc = k.writeAt >= 0 ? o.write(bytes.constData(), int(bytes.size()), k.writeAt) : o.truncate(k.cutTo);
        if (k.allowed) {
            EXPECT_EQ(rc, SQLITE_OK);
            EXPECT_EQ(o.sideFailure(), 0);
            EXPECT_EQ(o.size(), limit);
            continue;
        }
        EXPECT_EQ(rc, k.writeAt >= 0 ? SQLITE_IOERR_WRITE : SQLITE_IOERR_TRUNCATE);
        EXPECT_EQ(o.sideFailure(), EFBIG);
        EXPECT_EQ(o.size(), base.size());
        EXPECT_EQ(o.writtenRuns(), 1u);
        QByteArray read(8192, '\0');
        ASSERT_EQ(o.read(read.data(), int(read.size()), 0), SQLITE_OK);
        EXPECT_EQ(read, page('w') + base.mid(4096));
    }
}

}  // namespace
