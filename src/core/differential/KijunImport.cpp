/*
 * Copies the criteria texts of one rank row per item from a case's Hijun.MDB into a criteria grid,
 * steered by a constant table. ImportKijunFutsu takes the lines of the region kind from
 * KijunImportItems, opens the database, finds each line's head record by region kind, use,
 * condition and item, and then reads that record's criteria through its F_CODE. The texts go
 * straight into the grid that the caller passes in; nothing is written back to the database here.
 * An item whose head record is not found is passed over and the run goes on with the next one.
 */
#include "core/differential/KijunImport.h"

#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/differential/KijunHikakuLayouts.h"
#include "core/platform/grid/GridModel.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/reference/ClsTHijunJyoken.h"
#include "core/records/reference/ClsTHijunMain.h"

#include <memory>

namespace pel {

namespace {

// The texts are UTF-8 literals and become QString only in KijunImportItems. For example {7, 2,
// "交通・接近条件", "幅員", 3} fills row 2 of the region kind 7 grid, shown there as 農道の状態, from rank row 3
// of the item 幅員.
struct ImportLine {
    qint32 chiikiKbn;
    // Counted from 1 as the grid counts. Rows without a line, such as rows 5 and 6 of region kind
    // 5, are not touched by the import.
    int gridRow;
    // This and komoku are search keys and must match the comparison table's wording, not the
    // grid's: the table is searched for その他条件 where the grid shows その他.
    const char* jyoken;
    const char* komoku;
    qint32 hijunRow;
};

// The 普通 row of each item is the rank row named last.
const ImportLine kImport[] = {
    {1, 1, "街路条件", "系統及び連続性", 3},
    {1, 2, "街路条件", "幅員", 3},
    {1, 3, "街路条件", "舗装", 3},
    {1, 4, "交通・接近条件", "最寄駅への接近性", 3},
    {1, 5, "交通・接近条件", "最寄商業施設への接近性", 3},
    {1, 6, "交通・接近条件", "公共施設等の接近性", 3},
    {1, 8, "画地条件", "地積", 1},
    {1, 9, "画地条件", "高低", 3},

    {3, 1, "街路条件", "系統及び連続性", 2},
    {3, 2, "街路条件", "幅員", 3},
    {3, 3, "街路条件", "舗装", 2},
    {3, 4, "街路条件", "歩道", 2},
    {3, 5, "交通・接近条件", "商業地域の中心への接近性", 3},
    {3, 6, "交通・接近条件", "最寄駅への接近性", 3},
    {3, 7, "画地条件", "地積", 1},
    {3, 8, "画地条件", "高低", 3},

    {4, 1, "街路条件", "系統及び連続性", 3},
    {4, 2, "街路条件", "幅員", 3},
    {4, 3, "街路条件", "舗装", 3},
    {4, 4, "交通・接近条件", "最寄交通機関との接近性", 3},
    {4, 5, "画地条件", "地積", 1},
    {4, 6, "行政的条件", "行政上の規制の程度", 2},

    {5, 1, "画地条件", "道路の位置・規模・系統等", 2},
    {5, 2, "画地条件", "画地の形状・間口・奥行等", 1},
    {5, 3, "画地条件", "高圧線下地", 1},
    {5, 4, "行政的条件", "用途地域等の地域・地区等", 3},
    {5, 7, "その他条件", "地盤の高低等", 2},

    {6, 1, "交通・接近条件", "最寄駅への接近性", 2},
    {6, 2, "交通・接近条件", "最寄集落への接近性", 2},
    {6, 3, "交通・接近条件", "搬出施設の構造", 2},
    {6, 4, "交通・接近条件", "搬出地点までの距離", 3},
    {6, 5, "交通・接近条件", "搬出地点から最寄市場までの距離", 3},
    {6, 6, "自然的条件", "標高", 3},
    {6, 7, "自然的条件", "方位", 3},
    {6, 8, "自然的条件", "傾斜", 2},
    {6, 9, "その他条件", "その他", 2},

    {7, 1, "交通・接近条件", "最寄集落への接近性", 3},
    {7, 2, "交通・接近条件", "幅員", 3},
    {7, 3, "自然的条件", "日照の良否", 3},
    {7, 4, "自然的条件", "土壌の良否", 3},
    {7, 5, "自然的条件", "礫の多少", 2},
    {7, 6, "自然的条件", "かんがいの良否", 3},
    {7, 7, "自然的条件", "排水の良否", 3},
    {7, 8, "自然的条件", "水害の危険性", 2},
    {7, 9, "自然的条件", "その他の災害の危険性", 2},
    {7, 10, "画地条件", "障害物による障害度", 2},
    {7, 11, "画地条件", "管理の程度", 2},
    {7, 12, "その他条件", "その他", 2},

    {8, 1, "交通・接近条件", "最寄集落への接近性", 3},
    {8, 2, "交通・接近条件", "幅員", 3},
    {8, 3, "自然的条件", "日照の良否", 3},
    {8, 4, "自然的条件", "土壌の良否", 3},
    {8, 5, "自然的条件", "礫の多少", 3},
    {8, 6, "自然的条件", "作土の深さ", 3},
    {8, 7, "自然的条件", "排水の良否", 2},
    {8, 8, "自然的条件", "災害の危険性", 2},
    {8, 9, "画地条件", "形状不整及び障害物による障害の程度", 1},
    {8, 10, "画地条件", "管理の程度", 2},
    {8, 11, "その他条件", "その他", 2},
};

}  // namespace

QList<KijunImportItem> KijunImportItems(qint32 lnChiikiKbn) {
    QList<KijunImportItem> items;
    // The lines come out in the order they are written in kImport, so the grid-row order the
    // header promises depends on keeping the table sorted.
    for (const ImportLine& l : kImport)
        if (l.chiikiKbn == lnChiikiKbn)
            items.push_back(
                {l.chiikiKbn, l.gridRow, QString::fromUtf8(l.jyoken), QString::fromUtf8(l.komoku), l.hijunRow});
    return items;
}

bool ImportKijunFutsu(const QString& szPath, qint32 lnChiikiKbn, const QString& szYoutoName, GridModel& grid) {
    const QList<KijunImportItem> items = KijunImportItems(lnChiikiKbn);
    // Tested before anything is opened, so a region kind without lines ends here without touching
    // Hijun.MDB.
    if (items.isEmpty())
        return false;
    // Declared before the closer, which holds its address: locals are destroyed in reverse order,
    // so the closer runs while db still exists.
    DatabasePtr db;
    // Closed however the import ends.
    const std::unique_ptr<DatabasePtr, void (*)(DatabasePtr*)> closer(&db, [](DatabasePtr* p) { CloseDatabase(*p); });
    if (!OpenCheckedDatabase(db, AddBackslash(szPath) + QStringLiteral("Hijun.MDB"), false, false, true))
        return false;
    const QString hijunName = GetFolderHijunName(szPath);
    for (const KijunImportItem& item : items) {
        // The grid belongs to the caller and may have fewer rows than the import table names.
        if (item.lnGridRow > grid.MaxRows())
            continue;
        // A new record for each item, so no key column or F_CODE of the previous item carries
        // over. The nine columns set below form the search key for ReadOtherKey; F_CODE is usable
        // only after it succeeds.
        ClsTHijunMain head;
        head.Clear();
        head.setCOLDATA(QStringLiteral("F_KBN"), 1);
        head.setCOLDATA(QStringLiteral("F_JR_KBN"), 0);
        head.setCOLDATA(QStringLiteral("F_JYOKYO_FUGOU"), 0);
        head.setCOLDATA(QStringLiteral("F_RUIJI_FUGOU"), QString());
        head.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), lnChiikiKbn);
        head.setCOLDATA(QStringLiteral("F_YOUTO_NAME"), szYoutoName);
        head.setCOLDATA(QStringLiteral("F_HIJUN_NAME"), hijunName);
        head.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), item.szJyokenName);
        head.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), item.szKomokuName);
        if (!head.ReadOtherKey(*db))
            continue;
        RecordsetPtr rs = db->openSnapshot(
            QStringLiteral("SELECT * FROM %1 WHERE F_PARENT_CODE = ? AND F_ROW = ?")
                .arg(ClsTHijunJyoken::definition().name()),
            {head.COLDATA(QStringLiteral("F_CODE")), item.lnHijunRow});
        // The criteria column picks the grid column. For 幅員 of region kind 1, the F_COL 1 text
        // goes to column 4 of row 2 and the F_COL 2 text to column 6; other F_COL values are
        // ignored.
        for (; !rs->eof(); rs->moveNext()) {
            const qint32 col = CLng(NzVal(rs->value(QStringLiteral("F_COL"))));
            const QString value = NzStr(rs->value(QStringLiteral("F_VALUE"))).toString();
            if (col == 1)
                grid.setCellText(kKijunHikakuData1Col, item.lnGridRow, value);
            else if (col == 2)
                grid.setCellText(kKijunHikakuData2Col, item.lnGridRow, value);
        }
        CloseRecordset(rs);
    }
    MsgBox(QString::fromUtf8("基準表より取得しました。"), vbInformation);
    return true;
}

}  // namespace pel
