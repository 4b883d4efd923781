/*
 * Describes the title page's row, fills a new one with its usual values and answers questions
 * about its valuation date. The date is spread over four columns, an era name and three numbers.
 * setDefaults fills them from today's date through setTodaysKakakuJiten; hasKakakuJiten tells
 * whether all four are entered, and kakakuJitenWareki joins the three numbers into one fixed-width
 * text. That text does not carry the era, so a reader needs F_JITEN_ERA beside it and should ask
 * hasKakakuJiten first, as the joining itself checks nothing.
 */
#include "core/records/case/ClsTOMTitle.h"

#include "core/common/MduMain.h"
#include "core/platform/vb/VbFormat.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/MduTBL.h"

namespace pel {

const TableDef& ClsTOMTitle::definition() {
    static const TableDef def("T_TITLE", {
                                             {"F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0},
                                             {"F_JIMUSHO_NAME", "事務所名", "String", 250, 255},
                                             {"F_ROSEN_NAME", "路線(河川)名", "String", 250, 255},
                                             {"F_KOUJI_KASHO", "工事箇所", "String", 250, 255},
                                             {"F_KOUJI_BANGO", "工事番号", "String", 250, 255},
                                             {"F_JITEN_ERA", "価格時点（元号）号", "String", 250, 255},
                                             {"F_JITEN_YEAR", "価格時点-年", "Integer", 0, 0},
                                             {"F_JITEN_MONTH", "価格時点-月", "Integer", 0, 0},
                                             {"F_JITEN_DAY", "価格時点-日", "Integer", 0, 0},
                                             {"F_SAKUSEI", "作成者", "String", 250, 255},
                                             {"F_ADDRESS", "住所", "String", 250, 255},
                                             {"F_TENPU01", "添付図書01", "String", 250, 255},
                                             {"F_TENPU02", "添付図書02", "String", 250, 255},
                                             {"F_TENPU03", "添付図書03", "String", 250, 255},
                                             {"F_TENPU04", "添付図書04", "String", 250, 255},
                                             {"F_TENPU05", "添付図書05", "String", 250, 255},
                                             {"F_TENPU06", "添付図書06", "String", 250, 255},
                                             {"F_TENPU07", "添付図書07", "String", 250, 255},
                                             {"F_TENPU08", "添付図書08", "String", 250, 255},
                                             {"F_TENPU09", "添付図書09", "String", 250, 255},
                                             {"F_TENPU10", "添付図書10", "String", 250, 255},
                                             {"F_KAMI3", "上3桁丸め区分", "Long", 0, 0},
                                             {"F_MARUME_KBN", "丸め区分", "Long", 0, 0},
                                             {"F_M1", "丸め1", "Long", 0, 0},
                                             {"F_M2", "丸め2", "Long", 0, 0},
                                             {"F_M3", "丸め3", "Long", 0, 0},
                                             {"F_M4", "丸め4", "Long", 0, 0},
                                             {"F_M5", "丸め5", "Long", 0, 0},
                                             {"F_M6", "丸め6", "Long", 0, 0},
                                             {"F_M7", "丸め7", "Long", 0, 0},
                                             {"F_OPTION_PRINT01", "地目別印刷物使用可不可", "Long", 0, 0},
                                             {"F_OPTION_PRINT02", "印刷物タイトル変更する", "Long", 0, 0},
                                             {"F_PRINT02_TITLE1", "地域名", "String", 250, 255},
                                             {"F_PRINT02_TITLE2", "用途", "String", 250, 255},
                                             {"F_OPTION_PRINT03", "最寄り駅名印刷物要因項目変更する", "Long", 0, 0},
                                             {"F_PRINT03_TITLE1", "最寄り駅名タイトル１", "String", 250, 255},
                                             {"F_RYAKUZU_NAME", "略図ファイル名", "String", 250, 255},
                                             {"F_CHOSHO_SONOTA", "標準地評価調書その他", "Memo", 0, 0},
                                         });
    return def;
}

ClsTOMTitle::ClsTOMTitle() : TableRecord(definition()) {}

// Year, month and day are converted before the comparison, so the test works on numbers read from
// the table and on the two-character texts setDefaults leaves: "05" counts as 5 and is present,
// "00" counts as 0 and is missing. The era is tested first, and with an empty era the numbers are
// not converted at all.
bool ClsTOMTitle::hasKakakuJiten() const {
    return !CStr(COLDATA(QStringLiteral("F_JITEN_ERA"))).isEmpty() &&
           CDbl(COLDATA(QStringLiteral("F_JITEN_YEAR"))) != 0 && CDbl(COLDATA(QStringLiteral("F_JITEN_MONTH"))) != 0 &&
           CDbl(COLDATA(QStringLiteral("F_JITEN_DAY"))) != 0;
}

// Year 6, month 4, day 1 give "060401". The leading zeros keep the parts at fixed positions;
// without them 6, 11, 1 and 6, 1, 11 would both read "6111". Parts that are not entered are not
// caught here: a 0 gives "00".
QString ClsTOMTitle::kakakuJitenWareki() const {
    return Format(COLDATA(QStringLiteral("F_JITEN_YEAR")), QStringLiteral("00")) +
           Format(COLDATA(QStringLiteral("F_JITEN_MONTH")), QStringLiteral("00")) +
           Format(COLDATA(QStringLiteral("F_JITEN_DAY")), QStringLiteral("00"));
}

void ClsTOMTitle::setTodaysKakakuJiten() {
    EraDate today;
    // The western date has to be in place before SeirekiToWareki is called, which works on this
    // one structure and leaves the era name and the era date in it.
    today.SeirekiYMD = QString::number(GetTodayYMD());
    SeirekiToWareki(today);
    setCOLDATA(QStringLiteral("F_JITEN_ERA"), today.EraName);
    // Cuts the era date by position, the reverse of kakakuJitenWareki: "060401" gives "06", "04"
    // and "01". A change to the width of either form has to be made in both methods.
    setCOLDATA(QStringLiteral("F_JITEN_YEAR"), today.WarekiYMD.mid(0, 2));
    setCOLDATA(QStringLiteral("F_JITEN_MONTH"), today.WarekiYMD.mid(2, 2));
    setCOLDATA(QStringLiteral("F_JITEN_DAY"), today.WarekiYMD.mid(4, 2));
}

// Only the columns named here get a value; the sixth to tenth attached documents and the remaining
// rounding settings stay as Clear left them. The date comes from the clock, so two records cleared
// on different days start with different valuation dates.
void ClsTOMTitle::setDefaults() {
    setTodaysKakakuJiten();
    setCOLDATA(QStringLiteral("F_SAKUSEI"), GetCompanyName());
    setCOLDATA(QStringLiteral("F_ADDRESS"), GetCompanyAddress());
    // The leading number is part of the stored text and is not derived from the column. Moving a
    // document to another column, or adding one in between, means changing the numbers in the
    // texts too.
    setCOLDATA(QStringLiteral("F_TENPU01"), QStringLiteral("１　標準地評価調書（別記様式及び付表）"));
    setCOLDATA(QStringLiteral("F_TENPU02"), QStringLiteral("２　同一状況地域区分図（縮尺１／２，５００程度）"));
    setCOLDATA(QStringLiteral("F_TENPU03"), QStringLiteral("３　事例地等略図（縮尺１／５００程度）"));
    setCOLDATA(QStringLiteral("F_TENPU04"), QStringLiteral("４　用地実測平面図（縮尺１／２５０～縮尺１／５００程度）"));
    setCOLDATA(QStringLiteral("F_TENPU05"),
               QStringLiteral("５　都市計画図（縮尺１／５，０００～縮尺１／２０，０００程度）"));
    setCOLDATA(QStringLiteral("F_KAMI3"), 1);
}

}  // namespace pel
