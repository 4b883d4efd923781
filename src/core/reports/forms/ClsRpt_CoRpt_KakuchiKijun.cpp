// Form 10-3 (画地の格差認定基準表): an area's parcel criteria table as the criteria editor keeps it.

#include "core/reports/ClsRpt_CoRpt.h"

#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/text/StrConv.h"
#include "core/platform/vb/VbFormat.h"
#include "core/platform/vb/VbString.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/case/ClsTKijunNintei_Kakuchi.h"
#include "core/records/case/KijunKakuchiPanels.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMJyokyoHyojun.h"
#include "core/reports/forms/FormUchiwake.h"

#include <array>

namespace pel {

using namespace uchiwake;

namespace {

// The condition name lookUpHyojun puts into every key. Each lookup on this form is thus tied to
// the parcel conditions of the standard land, whichever item name it asks for.
const QString kKakuchi = QStringLiteral("画地条件");

QString textOf(const TableRecord& record, const QString& column) {
    return CStr(NzStr(record.COLDATA(column)));
}

// Decides two things: whether the item 地積 is shown in ｱｰﾙ or ㎡, and whether PrintKakuchiKijun puts
// thousands separators into its bounds. The other area items, such as 地積過大, stay in ㎡ for every
// kind.
bool measuredInAres(qint32 lnChiikiKbn) {
    return lnChiikiKbn == 7 || lnChiikiKbn == 8;
}

// Val alone would read "12a" as 12, so IsNumeric comes first. Text that is no plain number, and
// zero, is left as entered instead of being reformatted.
bool readsAsNonZero(const QString& szValue) {
    return IsNumeric(szValue) && Val(szValue) != 0;
}

// The standard land's 画地条件 row of the item; empty when there is none.
bool lookUpHyojun(Database& db, const QVariant& vCode, const QString& szKomoku, QString& szData) {
    ClsTOMJyokyoHyojun row;
    row.Clear();
    row.setCOLDATA(QStringLiteral("F_PARENT_CODE"), vCode);
    row.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), kKakuchi);
    row.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), szKomoku);
    if (!row.ReadOtherKey(db)) {
        // Emptied so that the caller's string cannot carry over an earlier value. The false result
        // tells a missing row from a row whose F_DATA is empty.
        szData.clear();
        return false;
    }
    szData = textOf(row, QStringLiteral("F_DATA"));
    return true;
}

}  // namespace

// Gives the ending of one bound: the item's unit, then 以上 for a lower bound ("S") or 未満 for any
// other kind. For 間口狭小 with "8" and "E" it returns ｍ未満, which the caller appends to the 8. Items
// not listed here get no ending at all, not even 以上 or 未満.
QString ClsRpt_CoRpt::KakuchiKijunUnit(qint32 lnChiikiKbn, const QString& szKomoku, const QString& szValue,
                                       const QString& szKind) {
    // A blank bound must not leave a unit or 未満 standing alone in the cell.
    if (szValue.isEmpty())
        return QString();
    static const QStringList square{QStringLiteral("地積過大"), QStringLiteral("面大増価"), QStringLiteral("地積過小"),
                                    QStringLiteral("高圧線下地")};
    static const QStringList metre{QStringLiteral("間口狭小"),
                                   QStringLiteral("奥行逓減"),
                                   QStringLiteral("奥行短小"),
                                   QStringLiteral("道路の位置・規模・系統等"),
                                   QStringLiteral("画地の形状・間口・奥行等-間口"),
                                   QStringLiteral("画地の形状・間口・奥行等-奥行")};
    // Stays empty for 奥行長大, the one listed item without a unit: it is a ratio, so a lower bound of
    // 3 reads 3以上.
    QString unit;
    if (szKomoku == QStringLiteral("地積"))
        unit = measuredInAres(lnChiikiKbn) ? QStringLiteral("ｱｰﾙ") : QStringLiteral("㎡");
    else if (square.contains(szKomoku))
        unit = QStringLiteral("㎡");
    else if (metre.contains(szKomoku))
        unit = QStringLiteral("ｍ");
    else if (szKomoku == QStringLiteral("高圧線下地-総面積に対し"))
        unit = QStringLiteral("％");
    else if (szKomoku == QStringLiteral("傾斜の程度") || szKomoku == QStringLiteral("傾斜の角度"))
        unit = QStringLiteral("度");
    else if (szKomoku != QStringLiteral("奥行長大"))
        return QString();
    return unit + (szKind == QStringLiteral("S") ? QStringLiteral("以上") : QStringLiteral("未満"));
}

// Builds the text of the 標準地 column for one item. Some items are stored for the standard land
// under another name, so a branch may look up a different row than the one asked for. The database
// pointer is used unchecked here; PrintKakuchiKijun tests it first.
QString ClsRpt_CoRpt::KakuchiKijunHyojun(const QVariant& vCode, const QString& szKomoku, qint32 lnChiikiKbn) {
    Database& db = *m_dbOsmira;
    QString value;
    QString unit;
    // A copy, because some branches replace it with the stored name: 間口狭小 becomes 間口. The
    // formatting tests at the end see the replaced name.
    QString item = szKomoku;
    // Drops the found flag: a missing row reads as empty text, which ends as an empty cell.
    const auto lookUp = [&](const QString& name) {
        QString data;
        lookUpHyojun(db, vCode, name, data);
        return data;
    };
    static const QStringList chiseki{QStringLiteral("地積"), QStringLiteral("地積過大"), QStringLiteral("面大増価"),
                                     QStringLiteral("地積過小")};
    if (chiseki.contains(item)) {
        unit = item == QStringLiteral("地積") && measuredInAres(lnChiikiKbn) ? QStringLiteral("ｱｰﾙ") : QStringLiteral("㎡");
        value = lookUp(item);
    } else if (item == QStringLiteral("間口狭小")) {
        item = QStringLiteral("間口");
        unit = QStringLiteral("ｍ");
        value = lookUp(item);
    } else if (item == QStringLiteral("奥行逓減") || item == QStringLiteral("奥行短小")) {
        item = QStringLiteral("奥行");
        unit = QStringLiteral("ｍ");
        value = lookUp(item);
    } else if (item == QStringLiteral("道路の位置・規模・系統等") || item == QStringLiteral("画地の形状・間口・奥行等-間口") ||
               item == QStringLiteral("画地の形状・間口・奥行等-奥行")) {
        unit = QStringLiteral("ｍ");
        value = lookUp(item);
    } else if (item == QStringLiteral("傾斜の角度")) {
        unit = QStringLiteral("度");
        value = lookUp(item);
    } else if (item == QStringLiteral("高低")) {
        // The height needs two rows, the direction and the distance. 高い with a distance of 1.5
        // gives 1.5ｍ高い, while 等高 stands alone. Any other direction, or no distance row, leaves the
        // cell empty.
        const QString h = lookUp(item);
        QString distance;
        if (h == QStringLiteral("等高"))
            value = h;
        else if ((h == QStringLiteral("高い") || h == QStringLiteral("低い")) &&
                 lookUpHyojun(db, vCode, QStringLiteral("高低-接面距離"), distance))
            value = distance + QStringLiteral("ｍ") + h;
    } else if (item == QStringLiteral("奥行長大")) {
        // No row holds this ratio, so it is worked out from depth and frontage: 30 over 12 gives
        // 2.5. A missing or zero frontage reads as 0 and gives "0" instead of a division, and the
        // last line of the method blanks that.
        const double depth = Val(lookUp(QStringLiteral("奥行")));
        const double frontage = Val(lookUp(QStringLiteral("間口")));
        value = frontage == 0 ? QStringLiteral("0")
                              : CStr(QVariant::fromValue(RoundCurrency(Currency::fromDouble(depth / frontage), 3, 1)));
    } else if (item == QStringLiteral("接面街路との関係")) {
        value = lookUp(QStringLiteral("接面道路との関係-方路"));
    } else if (item == QStringLiteral("管理の程度")) {
        value = lookUp(QStringLiteral("価格水準が低い地域"));
    } else {
        value = lookUp(item);
    }
    if (item == QStringLiteral("地積") && readsAsNonZero(value))
        value = Format(Val(value), QStringLiteral("#,##0"));
    // Returned ahead of the zero test below, so a level parcel shows 0度 where other items would
    // show nothing.
    if (item == QStringLiteral("傾斜の角度"))
        return value.isEmpty() ? value : value + QStringLiteral("度");
    // The comparison is with the text "0", not with the number. Blank and zero values return
    // without their unit.
    return value == QStringLiteral("0") || value.isEmpty() ? QString() : value + unit;
}

// Walks the area's criteria rows in F_ROW order and lays them out by F_ROW_CNT: 0 is a heading, 1
// starts an item, and higher counts continue the item above. The titles, the cell texts, the item
// name and the row position m carry over from one record to the next, so the order of the records
// matters.
void ClsRpt_CoRpt::PrintKakuchiKijun(ClsTOMJyokyo& obTFmt, qint32) {
    if (!m_dbOsmira)
        return;
    // Declared outside the try block so that it can still be closed after an exception.
    RecordsetPtr rows;
    try {
        const qint32 kind = CLng(NzVal(obTFmt.COLDATA(QStringLiteral("F_CHIIKI_KBN"))));
        const QString youto = textOf(obTFmt, QStringLiteral("F_YOUTO_NAME"));
        const QVariant code = obTFmt.COLDATA(QStringLiteral("F_CODE"));
        // The use is bound: a name with a quote finds its rows like any other.
        rows = m_dbOsmira->openSnapshot(
            QStringLiteral("SELECT * FROM %1 WHERE F_CHIIKI_KBN = ? AND F_PARENT_CODE = ? AND F_YOUTO_NAME = ? "
                           "ORDER BY F_ROW")
                .arg(ClsTKijunNintei_Kakuchi::definition().name()),
            {kind, code, youto});
        if (rows->eof()) {
            CloseRecordset(rows);
            return;
        }
        // The rows the criteria editor hides for the use (the 高低 block of some uses) are not
        // part of the table the appraiser sees, nor of the printed one.
        const QList<int> hidden = KijunKakuchiHiddenRows(KijunKakuchiPanel(kind, youto), youto);

        const FormSheet form = kakuchiKijun();
        if (openTemplate(form.stem + reportFileExtension(), form.sheet) && addBarePage()) {
            const QString symbol = toWide(textOf(obTFmt, QStringLiteral("F_HYOJUN_FUGOU")));
            const QString chiiki = QStringLiteral("（標－") + symbol + QStringLiteral("）");
            const QString suffix = QStringLiteral("(標") + symbol + QLatin1Char(')');
            // A reference, not a copy: after a page change, writes through it go to the sheet
            // m_job holds by then.
            const ExcelSheet& page = m_job.obOutSheet;
            qint32 p = 1;
            const auto namePage = [&] {
                SetRangeValue(m_job.obOutSheet, QStringLiteral("F_CHIIKI"), chiiki);
                // Further pages as form 9-1 names them: the page number before the area suffix.
                const QString name = m_job.obOutSheet.sheet().name();
                m_job.obOutBook->renameSheet(m_job.obOutSheet.index(),
                                             p == 1 ? name + suffix : name + QStringLiteral("(%1)").arg(p) + suffix);
            };
            namePage();
            // Kept after a heading has been written, because a new page repeats the latest titles.
            std::array<QString, kKijunColumns> titles;
            std::array<QString, kKijunColumns> texts;
            // The name from the item's first line. Continuation lines take their units from it,
            // not from their own F_KOMOKU_NAME.
            QString item;
            // Row 0 stands for the page's own heading cells, any other m for a row inside the
            // table.
            const auto writeTitles = [&](int m) {
                for (int u = 1; u <= kKijunColumns; ++u)
                    SetRangeValue(page, m == 0 ? QStringLiteral("F_DATA0_%1").arg(u) : kijunData(m, u),
                                  titles[size_t(u - 1)]);
            };
            ClsTKijunNintei_Kakuchi rec;
            // The next free table row, counted from 1.
            qint32 m = 1;
            for (; !rows->eof(); rows->moveNext()) {
                rec.RsToObj(*rows);
                // Skipped before m moves, so a hidden row leaves no gap. An item's continuation
                // lines have to be hidden along with it, or they would join whatever row was
                // printed before.
                if (hidden.contains(CLng(NzVal(rec.COLDATA(QStringLiteral("F_ROW"))))))
                    continue;
                const qint32 rowCnt = CLng(NzVal(rec.COLDATA(QStringLiteral("F_ROW_CNT"))));
                const QString komoku = textOf(rec, QStringLiteral("F_KOMOKU_NAME"));
                // A continuation line joins the row above it and never opens a page.
                if (m > kKijunRows && rowCnt < 2) {
                    if (!addBarePage())
                        break;
                    ++p;
                    namePage();
                    writeTitles(0);
                    m = 1;
                }
                if (rowCnt == 0) {
                    for (int u = 1; u <= kKijunColumns; ++u)
                        titles[size_t(u - 1)] = textOf(rec, QStringLiteral("F_DATA%1_S").arg(u));
                    // At the top of a page the titles fit into the page's heading cells and use up
                    // no table row. Further down, a heading takes two: at m = 5 it fills rows 5
                    // and 6, and the next item goes to 7.
                    if (m == 1) {
                        writeTitles(0);
                        continue;
                    }
                    // A heading block of two table rows: the captions, then the rank titles.
                    MergeRange(page, kijunKomoku(m), kijunKomoku(m + 1));
                    MergeRange(page, kijunHyojun(m), kijunHyojun(m + 1));
                    MergeRange(page, kijunData(m, 1), kijunData(m, kKijunColumns));
                    SetRangeBorders(page, kijunKomoku(m), kijunData(m, kKijunColumns), QString(), true, false, false,
                                    false, xl::kContinuous, xl::kThin, false, false);
                    SetRangeBorders(page, kijunKomoku(m + 1), kijunData(m + 1, kKijunColumns), QString(), false, true,
                                    false, false, xl::kContinuous, xl::kThin, false, false);
                    SetRangeValue(page, kijunKomoku(m), QStringLiteral("比較項目"));
                    SetRangeHAlign(page, kijunKomoku(m), xl::kHAlignCenter);
                    SetRangeValue(page, kijunHyojun(m), QStringLiteral("標準地"));
                    SetRangeHAlign(page, kijunHyojun(m), xl::kHAlignCenter);
                    SetRangeValue(page, kijunData(m, 1), QStringLiteral("区分"));
                    ++m;
                    writeTitles(m);
                    ++m;
                    continue;
                }
                if (rowCnt == 1) {
                    item = komoku;
                    texts.fill(QString());
                    QString value = KakuchiKijunHyojun(code, komoku, kind);
                    const QString trimmed = Trim(komoku);
                    // For area kind 7 these two items show the text kept in the criteria row
                    // itself, replacing the value just looked up. Trimming serves the comparison
                    // only; the name is printed as stored.
                    if (kind == 7 && (trimmed == QStringLiteral("障害物による障害度") ||
                                      trimmed == QStringLiteral("管理の程度")))
                        value = textOf(rec, QStringLiteral("F_HYOUJUN_DATA"));
                    SetRangeValue(page, kijunKomoku(m), komoku);
                    SetRangeValue(page, kijunHyojun(m), value);
                } else {
                    // Steps back to the row just written, which is then written again with the
                    // longer text. Every column gets the line break, even an empty one, so that
                    // the lines of one record stay level across the columns.
                    --m;
                    for (QString& text : texts)
                        text += QStringLiteral("\r\n");
                }
                for (int u = 1; u <= kKijunColumns; ++u) {
                    const auto bound = [&](const char* end) {
                        QString v = textOf(rec, QStringLiteral("F_DATA%1_%2").arg(u).arg(QLatin1String(end)));
                        if (v == QStringLiteral("0"))
                            v.clear();
                        if (item == QStringLiteral("地積") && readsAsNonZero(v) && !measuredInAres(kind))
                            v = Format(Val(v), QStringLiteral("#,##0"));
                        return v;
                    };
                    const QString start = bound("S");
                    const QString end = bound("E");
                    QString& text = texts[size_t(u - 1)];
                    // The lower bound carries its unit only when there is no upper one. For 地積 in
                    // ㎡, 100 alone gives 100㎡以上, and 100 with 200 gives 100～200㎡未満.
                    if (!start.isEmpty())
                        text += start + (end.isEmpty() ? KakuchiKijunUnit(kind, item, start, QStringLiteral("S")) : QString());
                    if (!end.isEmpty()) {
                        if (!text.isEmpty())
                            text += QStringLiteral("～");
                        text += end + KakuchiKijunUnit(kind, item, end, QStringLiteral("E"));
                    }
                    // Only the written copy loses its trailing breaks; texts keeps them for the
                    // lines still to come.
                    SetRangeValue(page, kijunData(m, u), TrimEndCrLf(text));
                }
                ++m;
            }
        }
    } catch (const std::exception& e) {
        // The error is shown and goes no further, so the template and the recordset are still
        // closed below.
        ShowUnknownError(e, kContactText);
    }
    closeTemplate();
    CloseRecordset(rows);
}

// PrintKakuchiKijun returns nothing and reports its own errors, so success is read from the page
// count: true means that at least one page was added. The count is taken beforehand, so pages
// already in the job do not matter.
bool ClsRpt_CoRpt::Print18(ClsTOMJyokyo& obTFmt, qint32 ePrintMode) {
    m_singlePrint = true;
    const qint32 before = reportPageCount();
    PrintKakuchiKijun(obTFmt, ePrintMode);
    return reportPageCount() > before;
}

}  // namespace pel
