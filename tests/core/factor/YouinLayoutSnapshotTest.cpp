// The factor grid of every configuration the screens lay out, one line per grid row, compared
// with the texts under tests/core/factor/snapshots. Set PEL_UPDATE_SNAPSHOTS=1 to write them anew
// (then review the difference: each change of a line is a change of what the appraiser sees).

#include "YouinLayoutFixture.h"

#include "core/platform/grid/GridColor.h"
#include "core/records/MduPelvaro.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTextStream>

namespace pel {
namespace {

using test::YouinLayoutTest;

// A cell's kind, lock and background: e edit, n number, c list, b button; L locked, U open;
// G light grey, B light blue, Y yellow, - anything else.
QString cellState(const GridModel& grid, int col, int row) {
    const GridCellType& type = grid.cellType(col, row);
    QString state;
    switch (type.kind) {
    case GridCellKind::Edit: state = QStringLiteral("e"); break;
    case GridCellKind::Float: state = QStringLiteral("n"); break;
    case GridCellKind::Combo: state = QStringLiteral("c"); break;
    case GridCellKind::Button: state = QStringLiteral("b"); break;
    default: state = QString::number(int(type.kind)); break;
    }
    state += grid.cellLock(col, row) ? QLatin1Char('L') : QLatin1Char('U');
    switch (grid.cellBackColor(col, row)) {
    case RGB(234, 234, 234): state += QLatin1Char('G'); break;
    case RGB(216, 235, 254): state += QLatin1Char('B'); break;
    case RGB(255, 255, 0): state += QLatin1Char('Y'); break;
    default: state += QLatin1Char('-'); break;
    }
    return state;
}

// A cell's type with its limits or entries: "n 9999.9/-9999.9/1", "e 20", "c* 有|無" (a star:
// other texts may be typed), "b 計算表".
QString cellType(const GridModel& grid, int col, int row) {
    const GridCellType& type = grid.cellType(col, row);
    switch (type.kind) {
    case GridCellKind::Float:
        return QStringLiteral("n %1/%2/%3").arg(type.maxText, type.minText).arg(type.decimals);
    case GridCellKind::Edit: return QStringLiteral("e %1").arg(type.maxLength);
    case GridCellKind::Combo:
        return QStringLiteral("c%1 %2").arg(type.editable ? QStringLiteral("*") : QString(),
                                            type.items.join(QLatin1Char('|')));
    case GridCellKind::Button: return QStringLiteral("b %1").arg(type.caption);
    default: return QString::number(int(type.kind));
    }
}

struct Mode {
    qint32 santei;
    const char* file;
};
const Mode kModes[] = {
    {1, "kobetsu-mode1"},
    {2, "kobetsu-mode2"},
    {4, "kobetsu-mode4"},
    {3, "chiiki-mode3"},
};

class YouinLayoutSnapshotTest : public YouinLayoutTest, public ::testing::WithParamInterface<Mode> {
protected:
    // The grid of the mode for every region kind and each use whose title rows differ from
    // those of the kind's earlier uses.
    QStringList snapshot(qint32 santei) {
        QStringList lines;
        lines << QStringLiteral("# Factor grid, calculation mode %1, %2 factors.").arg(santei).arg(
                     santei == 3 ? QStringLiteral("regional") : QStringLiteral("individual"))
              << QStringLiteral("# keys | content type | rank type | standard row: content rank decided table "
                                "| each comparable (row kind): the same four")
              << QStringLiteral("# cells: e edit, n number, c list, b button; L locked, U open; G grey, B blue, "
                                "Y yellow, - other");
        for (qint16 kbn = 1; kbn <= 8; ++kbn) {
            QSet<QString> seenRows;
            for (qint16 i = GetYoutoStartIndex(kbn); i <= GetYoutoEndIndex(kbn); ++i) {
                const QString youto = GetYoutoName(kbn, i);
                auto youin = laidOut(santei, kbn, youto);
                QStringList keys;
                for (int r = 1; r <= grid.MaxRows(); ++r)
                    keys << grid.cellText(4, r);
                if (seenRows.contains(keys.join(QLatin1Char('|'))))
                    continue;
                seenRows.insert(keys.join(QLatin1Char('|')));
                lines << QString() << QStringLiteral("## %1 %2").arg(kbn).arg(youto);
                lines << describe(*youin);
            }
        }
        return lines;
    }

    QStringList describe(ClsYouinAll& youin) {
        QStringList lines;
        for (int r = 1; r <= grid.MaxRows(); ++r) {
            const int data = youin.DataColFromIndex(1);
            const int rank = youin.RankColFromIndex(1);
            QStringList parts{grid.cellText(3, r) + QLatin1Char('/') + grid.cellText(4, r), cellType(grid, data, r),
                              cellType(grid, rank, r)};
            for (qint32 t = 1; t <= youin.TreeCnt(); ++t) {
                const int col = youin.DataColFromIndex(t);
                const QString cells = QStringList{cellState(grid, col, r), cellState(grid, col + 2, r),
                                                  cellState(grid, col + 3, r), cellState(grid, col + 4, r)}
                                          .join(QLatin1Char(' '));
                parts << (t == 1 ? cells : QStringLiteral("%1: %2").arg(youin.DataKbn(t)).arg(cells));
            }
            lines << parts.join(QStringLiteral(" | "));
        }
        return lines;
    }
};

TEST_P(YouinLayoutSnapshotTest, TheGridOfEveryRegionKindMatchesItsReviewedSnapshot) {
    const Mode mode = GetParam();
    const QStringList lines = snapshot(mode.santei);
    const QString path = QStringLiteral(PEL_TESTS_SOURCE_DIR "/core/factor/snapshots/YouinLayout-%1.txt")
                             .arg(QLatin1String(mode.file));
    if (qEnvironmentVariableIsSet("PEL_UPDATE_SNAPSHOTS")) {
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        return;
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
    const QStringList expected = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
    const qsizetype common = std::min(expected.size() - 1, lines.size());
    for (qsizetype i = 0; i < common; ++i)
        ASSERT_EQ(lines[i], expected[i]) << "line " << i + 1 << " of " << path.toStdString();
    EXPECT_EQ(lines.size(), expected.size() - 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, YouinLayoutSnapshotTest, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             return QString::fromLatin1(info.param.file).remove(QLatin1Char('-')).toStdString();
                         });

}  // namespace
}  // namespace pel
