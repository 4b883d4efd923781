#include "core/shell/MduHijunVP.h"

#include "core/common/MduDBCom.h"
#include "core/common/KnownErrors.h"
#include "core/common/MduMain.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/DbError.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/TableRecord.h"
#include "core/records/reference/ClsTHijunKakusa.h"
#include "core/records/reference/ClsTHijunMain.h"
#include "core/records/reference/ClsTHijunMidashi.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace pel {

namespace {

constexpr qint32 kIndividual = 1;  // factor kind: individual factors
constexpr qint32 kRegional = 2;    // factor kind: regional factors

struct Cell {
    qint16 row;
    qint16 col;
    double kakusa;
};

struct Heading {
    qint16 row;
    const char* title;
};

// The cells and headings of one item.
struct ItemFix {
    const char* item;
    std::vector<Cell> cells;
    std::vector<Heading> headings = {};
};

// Corrections of one condition, applied for each use in turn, and within a use for each item in
// turn.
struct Correction {
    qint32 chiikiKbn;
    qint32 kbn;
    std::vector<const char*> uses;
    const char* condition;
    std::vector<ItemFix> items;
};

// The same cells corrected in several items.
const std::vector<Cell> kHoui = {{2, 3, 8.5}, {3, 2, -8}, {3, 4, -8}, {4, 3, 8.5}};
const std::vector<Cell> kShamen = {{2, 1, 10}, {2, 3, -10}, {3, 1, 22}, {3, 2, 11}};
const std::vector<Heading> kMendaiZouka = {{2, "やや優る"}, {3, "優る"}, {4, "相当に優る"}, {5, "特に優る"}};

// The errata of "六次改訂", group by group (region kinds 1 to 7), in the order they are applied.
const std::vector<Correction>& corrections() {
    static const std::vector<Correction> table = {
        // 1 住宅地域
        {1,
         kRegional,
         {"優良住宅地域"},
         "環境条件",
         {{"洪水・地すべり等", {{5, 1, 5}, {5, 2, 4}, {5, 3, 2.5}, {5, 4, 1}}}}},
        {1,
         kRegional,
         {"農家集落地域"},
         "環境条件",
         {{"眺望・景観・地勢・地盤等", {{1, 2, -2}, {1, 3, -4}, {2, 1, 2}, {2, 3, -2}, {3, 1, 4}, {3, 2, 2}}}}},
        // 2 別荘地域
        {2, kIndividual, {"別荘地域"}, "環境条件", {{"洪水・地すべり等災害発生の危険性", {{2, 3, -2.5}}}}},
        // 3 商業地域
        {3, kRegional, {"高度商業地域"}, "街路条件", {{"勾配", {{2, 3, -0.5}}}}},
        {3, kRegional, {"郊外路線商業地域"}, "交通・接近条件", {{"都市中心部への接近性", {{4, 5, -1}, {1, 5, -8}}}}},
        {3,
         kIndividual,
         {"準高度商業地域"},
         "画地条件",
         {{"奥行短小", {{3, 2, 2}}}, {"奥行長大", {{3, 2, 2}, {4, 1, 8}}}}},
        {3, kIndividual, {"普通商業地域"}, "画地条件", {{"三角地", {{2, 5, -8}}}, {"二方路", {{5, 1, -7}}}}},
        {3, kIndividual, {"近隣商業地域"}, "画地条件", {{"地積過大", {{4, 3, 4}}}, {"二方路", {{5, 1, -7}}}}},
        {3, kIndividual, {"郊外路線商業地域"}, "画地条件", {{"二方路", {{5, 1, -7}}}}},
        {3,
         kIndividual,
         {"高度商業地域", "準高度商業地域", "普通商業地域"},
         "画地条件",
         {{"面大増価", {}, kMendaiZouka}}},
        // 4 工業地域
        {4, kIndividual, {"大工場地域"}, "環境条件", {{"地勢・地質・地盤等", {{4, 2, 5}}}}},
        // 5 宅地見込地地域
        {5,
         kRegional,
         {"大中規模開発地域", "小規模開発地域"},
         "環境条件",
         {{"日照・温度・湿度・通風等", {{1, 3, -2.5}, {3, 1, 2.5}}},
          {"眺望・景観・地勢・地盤等", {{1, 3, -2.5}, {3, 1, 2.5}}},
          {"住宅地域等の性格規模等", {{3, 5, -8.5}}}}},
        // 6 林地地域
        {6,
         kRegional,
         {"山村奥地林地地域"},
         "自然的条件",
         {{"降雨量・霧", {{1, 2, -5}, {1, 3, -10}, {2, 1, 5}, {2, 3, -5}, {3, 1, 10}, {3, 2, 5}}}}},
        {6, kIndividual, {"農村林地地域"}, "自然的条件", {{"方位-スギ", kHoui}, {"方位-ヒノキ", kHoui}}},
        {6,
         kIndividual,
         {"山村奥地林地地域"},
         "自然的条件",
         {{"傾斜", kShamen}, {"斜面の位置", kShamen}, {"斜面の型", kShamen}}},
        // 7 田地地域
        {7, kRegional, {"田地地域"}, "交通・接近条件", {{"幅員", {{5, 2, 9.5}}}}},
    };
    return table;
}

// The "六次改訂" rows of T_MAIN with one key, as a condition on F_PARENT_CODE.
struct MainRows {
    QString sql;
    QVariantList params;
};

MainRows mainRows(qint32 kbn, qint32 chiikiKbn, const char* use, const char* condition, const char* item) {
    return {QStringLiteral("F_PARENT_CODE IN (SELECT F_CODE FROM %1 WHERE F_KBN = ? AND F_CHIIKI_KBN = ? "
                           "AND F_HIJUN_NAME = ? AND F_YOUTO_NAME = ? AND F_JYOKEN_NAME = ? "
                           "AND F_KOMOKU_NAME = ? AND F_CODE > 0)")
                .arg(ClsTHijunMain::definition().name()),
            {kbn, chiikiKbn, QStringLiteral("六次改訂"), QString::fromUtf8(use), QString::fromUtf8(condition),
             QString::fromUtf8(item)}};
}

// Runs one correction in a transaction of its own: a failure abandons that correction only, unless
// it is a known cause of the file (it cannot be written, the disk is full, another program holds
// it), which would fail every correction alike: that ends the whole run, raised.
void fixOne(Database& obDB, const std::function<void()>& work) {
    if (inOneTransaction(obDB, work))
        return;
    if (const std::exception_ptr cause = takeWriteFailure()) {
        try {
            std::rethrow_exception(cause);
        } catch (const std::exception& e) {
            if (isKnownCause(e))
                throw;
        }
    }
}

// One cell in every matching table; a failure abandons this cell only.
void FixKakusaCell(Database& obDB, const MainRows& rows, const Cell& cell) {
    fixOne(obDB, [&] {
        obDB.execute(QStringLiteral("UPDATE %1 SET F_KAKUSA = ? WHERE F_ROW = ? AND F_COL = ? AND %2")
                         .arg(ClsTHijunKakusa::definition().name(), rows.sql),
                     QVariantList{cell.kakusa, cell.row, cell.col} + rows.params);
    });
}

// One heading in every matching table; a failure abandons this heading only.
void FixMidashiTitle(Database& obDB, const MainRows& rows, const Heading& heading) {
    fixOne(obDB, [&] {
        obDB.execute(QStringLiteral("UPDATE %1 SET F_ROW_TITLE = ? WHERE F_ROW = ? AND %2")
                         .arg(ClsTHijunMidashi::definition().name(), rows.sql),
                     QVariantList{QString::fromUtf8(heading.title), heading.row} + rows.params);
    });
}

QString question(double dVersion) {
    const QString edition = dVersion == 6.16 ? QStringLiteral("（六次改訂16版）") : QStringLiteral("（六次改訂3版）");
    return QStringLiteral("比準表") + edition + QStringLiteral("のデータを修正します。\r\nよろしいですか？");
}

}  // namespace

void ApplyHijun6Corrections(Database& obDB) {
    Transaction transaction(obDB);
    for (const Correction& correction : corrections()) {
        for (const char* use : correction.uses) {
            for (const ItemFix& fix : correction.items) {
                const MainRows rows =
                    mainRows(correction.kbn, correction.chiikiKbn, use, correction.condition, fix.item);
                for (const Cell& cell : fix.cells)
                    FixKakusaCell(obDB, rows, cell);
                for (const Heading& heading : fix.headings)
                    FixMidashiTitle(obDB, rows, heading);
            }
        }
    }
    transaction.commit();
}

void CorrectHijun6Kaitei(const QString& szFolder, bool bAsk, double dVersion) {
    const QString file = AddBackslash(szFolder) + QStringLiteral("Hijun.MDB");
    if (!FileExists(file))
        return;
    // Asked for by the user, a file the corrections cannot go into is said, naming it: one that is
    // damaged (through and through, or only inside, where every correction would fail on its own
    // without a word), held by another program or another program's.
    if (bAsk) {
        if (const QString problem = CheckDatabaseFile(file); !problem.isEmpty()) {
            MsgBox(problem, vbExclamation);
            return;
        }
    }
    DatabasePtr db;
    try {
        if (OpenCheckedDatabase(db, file, false, false, bAsk)) {
            if (!bAsk || MsgBox(question(dVersion), vbYesNo | vbQuestion | vbDefaultButton1) == vbYes)
                ApplyHijun6Corrections(*db);
        }
    } catch (const std::exception& e) {
        // The corrections are a repair the user may run again; a file that refuses them is left as
        // it was, and the user who asked for them is told why, naming it.
        if (bAsk)
            ShowUnknownError(e, kContactText);
    }
    CloseDatabase(db);
}

}  // namespace pel
