// The explanation texts of the direct income worksheet's computed columns.

#include "core/records/worksheets/ClsTOMShuekiChoku.h"

#include "core/platform/vb/VbValue.h"

#include <QHash>
#include <QVector>

namespace pel {

namespace {

using Choku = ClsTOMShuekiChoku;

// The conditions that choose among a column's wordings by the current values.
enum class When {
    // Closes every column's list in the table below, so a column with conditional wordings still
    // has one to fall back on. An entry placed after it for the same column would not be reached.
    Always,
    // Tested before F_YUKOU8's general wording, which divides by F_YUKAM2_8.
    RatioUndefined,
    // Covers the case where the divisor of the long F_KENRI_RITSU formula, (1 + rate) ^ years - 1,
    // is 0. That happens with a rate of 0 or with 0 years.
    KeyMoneyShort,
    // With F_R or F_NA at 0 the power in the F_KUTAI formula is 1, so its divisor Ｂ = 1 - 1 would
    // be 0.
    FrameUndefined,
    // Tests F_G alone and relies on FrameUndefined having been tried first. With F_G at 0 the
    // growth formula reduces to the plain one, so the shorter wording serves there.
    FrameWithGrowth,
    // The counterpart of FrameUndefined for F_SETSUBI, with F_NB in place of F_NA.
    EquipmentUndefined,
    EquipmentWithGrowth
};

// One wording of a column's explanation, used when its condition holds. In the text a column
// written between backticks is a reference (its title in words, its value in numbers), everything
// else is literal, and a line break separates lines. '#' stands for the row or case number, for
// each n from first to last.
struct Entry {
    // A column name as definition() spells it, or a pattern with '#', such as "F_KENRI#".
    const char* column;
    // The range is read only when the column name holds '#'; the other entries carry 0, 0.
    int first;
    int last;
    When when;
    // Backticks must come in pairs, because guideText takes every second piece between them as a
    // column name. In a numbered entry each '#' of the text is replaced, so a literal '#' cannot
    // be shown there.
    const char* text;
};

// Every computed column's wordings, each column's in the order they are tried. The characters are
// the sheet's own: "＋", "－", "～", "Ａ" to "Ｄ" and "３" full width, "-", "+" and digits half width.
const Entry kEntries[] = {
    // The rental cases' trial rents.
    {"F_SHISANJISSHITSU#", 1, 3, When::Always,
     "Ａ = `F_JISSHITSU#` × 100 ÷ `F_JIJYO#` × `F_JITEN#` ÷ 100\n"
     "Ｂ = Ａ × 100 ÷ `F_HYOJUN#` × 100 ÷ `F_TATE#`\n"
     "Ｃ = Ｂ × 100 ÷ `F_CHIIKI#`(ｽﾗｯｼｭの場合は100) × 100 ÷ `F_KIJUNKAI#`\n"
     "`F_SHISANJISSHITSU#`(小数点第1位四捨五入) = Ｃ(補正率が0の場合は0)"},
    {"F_SHISANSHIHARAI#", 1, 3, When::Always,
     "Ａ = `F_SHIHARAI#` × 100 ÷ `F_JIJYO#` × `F_JITEN#` ÷ 100\n"
     "Ｂ = Ａ × 100 ÷ `F_HYOJUN#` × 100 ÷ `F_TATE#`\n"
     "Ｃ = Ｂ × 100 ÷ `F_CHIIKI#`(ｽﾗｯｼｭの場合は100) × 100 ÷ `F_KIJUNKAI#`\n"
     "`F_SHISANSHIHARAI#`(小数点第1位四捨五入) = Ｃ(補正率が0の場合は0)"},
    // The floor rows and their totals.
    {"F_YUKOUM2_#", 1, 7, When::Always, "`F_YUKOUM2_#`(小数点第2位四捨五入) = `F_YUKAM2_#` × `F_YUKOU#` ÷ 100"},
    {"F_SHIHARAI_#", 1, 7, When::Always, "`F_SHIHARAI_#`(小数点第1位四捨五入) = `F_YUKOUM2_#` × `F_SHIHARAIM2_#`"},
    {"F_HOSHO#", 1, 7, When::Always,
     "`F_HOSHO#`(小数点第1位四捨五入) = `F_SHIHARAI_#` × `F_HOSHO_MONTH#`(手入力の場合は関係なし)"},
    {"F_KENRI#", 1, 7, When::Always,
     "`F_KENRI#`(小数点第1位四捨五入) = `F_SHIHARAI_#` × `F_KENRI_MONTH#`(手入力の場合は関係なし)"},
    {"F_YUKAM2_8", 0, 0, When::Always, "`F_YUKAM2_8` = `F_YUKAM2_1` ～ `F_YUKAM2_7`の合計(『駐車』の場合は集計しない)"},
    {"F_YUKOUM2_8", 0, 0, When::Always,
     "`F_YUKOUM2_8` = `F_YUKOUM2_1` ～ `F_YUKOUM2_7`の合計(『駐車』の場合は集計しない)"},
    {"F_SHIHARAI_8", 0, 0, When::Always,
     "`F_SHIHARAI_8` = `F_SHIHARAI_1` ～ `F_SHIHARAI_7`の合計(『駐車』の場合は集計しない)"},
    {"F_HOSHO8", 0, 0, When::Always, "`F_HOSHO8` = `F_HOSHO1` ～ `F_HOSHO7`の合計(『駐車』の場合は集計しない)"},
    {"F_KENRI8", 0, 0, When::Always, "`F_KENRI8` = `F_KENRI1` ～ `F_KENRI7`の合計(『駐車』の場合は集計しない)"},
    {"F_YUKOU8", 0, 0, When::RatioUndefined, "`F_YUKOU8`が0または `F_YUKOUM2_8`の時は0"},
    {"F_YUKOU8", 0, 0, When::Always,
     "`F_YUKOU8`(小数点第2位四捨五入) = `F_YUKOUM2_8` ÷ `F_YUKAM2_8` × 100の合計(『駐車』の場合は集計しない)"},
    // Gross income.
    {"F_NOBEM2_YUKO", 0, 0, When::Always, "`F_NOBEM2_YUKO` = `F_YUKAM2_8`"},
    {"F_YUKOU", 0, 0, When::Always, "`F_YUKOU` = `F_YUKOU8`"},
    {"F_NEN_SHIHARAI", 0, 0, When::Always, "`F_NEN_SHIHARAI` = `F_SHIHARAI_8` × 12"},
    {"F_HOSHO_UNYOEKI", 0, 0, When::Always,
     "`F_HOSHO_UNYOEKI`(小数点第1位四捨五入) = `F_HOSHO8` × `F_HOSHO_UNYO_RITSU` ÷ 100"},
    {"F_KENRI_RITSU", 0, 0, When::KeyMoneyShort, "`F_KENRI_RITSU`(小数点第5位四捨五入) = `F_UNYO_RIMAWARI` ÷ 100"},
    {"F_KENRI_RITSU", 0, 0, When::Always,
     "`F_KENRI_RITSU`(小数点第5位四捨五入) =  ( `F_UNYO_RIMAWARI` ÷ 100 ) ＋ (( `F_UNYO_RIMAWARI` ÷ 100 ) ÷ "
     "((1 +  ( `F_UNYO_RIMAWARI` ÷ 100 )) ^ `F_SHOKYAKUNEN` － 1 )"},
    {"F_UNYOEKI", 0, 0, When::Always, "`F_UNYOEKI`(小数点第1位四捨五入) = `F_KENRI8` × `F_KENRI_RITSU`"},
    {"F_SOU_SHUEKI", 0, 0, When::Always,
     "`F_SOU_SHUEKI` = `F_NEN_SHIHARAI` ＋ `F_HOSHO_UNYOEKI` ＋ `F_UNYOEKI` ＋ `F_ETC_SHUNYU`"},
    {"F_SOU_SHUEKI_M2", 0, 0, When::Always, "`F_SOU_SHUEKI_M2`(小数点第1位四捨五入) = `F_SOU_SHUEKI` ÷ `F_CHISEKI`"},
    // The return on the building.
    {"F_B", 0, 0, When::Always, "`F_B` = 100 － `F_A`"},
    {"F_ALPHA", 0, 0, When::Always,
     "Ａ = (1 ＋ `F_G` ÷ 100) ÷ (1 ＋ `F_R` ÷ 100)\n"
     "Ｂ = Ａ ^ `F_M`\n"
     "Ｃ = 1 - Ａ ^ `F_NA`\n"
     "Ｄ = 1 - Ａ ^ (`F_NA` ＋ `F_M`)\n"
     "`F_ALPHA`(小数点第5位四捨五入) = Ｂ × Ｃ ÷ Ｄ"},
    {"F_KUTAI", 0, 0, When::FrameUndefined, "`F_R`=0または`F_NA`=0の時算定不能"},
    {"F_KUTAI", 0, 0, When::FrameWithGrowth,
     "Ａ = (( `F_R` ÷ 100 ) － (`F_G` ÷ 100 ))\n"
     "Ｂ = (1 - ((1 ＋`F_G`÷ 100) ÷ (1 ＋`F_R`÷ 100)) ^ `F_NA` )\n"
     "`F_KUTAI`(小数点第5位四捨五入) = Ａ ÷ Ｂ"},
    {"F_KUTAI", 0, 0, When::Always,
     "Ａ = `F_R` ÷ 100\n"
     "Ｂ = ( 1 - ( 1 ÷ (1 ＋`F_R`÷ 100)) ^ `F_NA` )\n"
     "`F_KUTAI`(小数点第5位四捨五入) = Ａ ÷ Ｂ"},
    {"F_SETSUBI", 0, 0, When::EquipmentUndefined, "`F_R`=0または`F_NB`=0の時算定不能"},
    {"F_SETSUBI", 0, 0, When::EquipmentWithGrowth,
     "Ａ = (( `F_R` ÷ 100 ) － (`F_G` ÷ 100 ))\n"
     "Ｂ = (1 - ((1 ＋`F_G`÷ 100) ÷ (1 ＋`F_R`÷ 100)) ^ `F_NB` )\n"
     "`F_SETSUBI`(小数点第5位四捨五入) = Ａ ÷ Ｂ"},
    {"F_SETSUBI", 0, 0, When::Always,
     "Ａ = `F_R` ÷ 100\n"
     "Ｂ = ( 1 - ( 1 ÷ (1 ＋`F_R`÷ 100)) ^ `F_NB` )\n"
     "`F_SETSUBI`(小数点第5位四捨五入) = Ａ ÷ Ｂ"},
    {"F_SHOKAN", 0, 0, When::Always,
     "`F_SHOKAN`(小数点第5位四捨五入) = (`F_A` × `F_KUTAI` ÷ 100) ＋ (`F_B` × `F_SETSUBI` ÷ 100)"},
    {"F_RIMAWARI", 0, 0, When::Always, "`F_RIMAWARI` = `F_R` － `F_G`"},
    {"F_TOUSHI", 0, 0, When::Always,
     "Ａ = `F_NOBEM2_YUKO` ＋ 総収益算出内訳の『駐車』の床面積集計値\n"
     "Ｂ = 100 ＋ `F_KANRI`\n"
     "`F_TOUSHI`(上３桁丸め) = `F_TOUSHI_M2` × Ａ × Ｂ ÷ 100"},
    {"F_TATE_JUN_SHUEKI", 0, 0, When::Always, "`F_TATE_JUN_SHUEKI`(小数点第1位四捨五入) = `F_SHOKAN` × `F_TOUSHI`"},
    {"F_TATE_M2JUN_SHUEKI", 0, 0, When::Always,
     "`F_TATE_M2JUN_SHUEKI`(小数点第1位四捨五入) = `F_TATE_JUN_SHUEKI` ÷ `F_CHISEKI`"},
    // Expenses.
    {"F_SHUZEN", 0, 0, When::Always, "`F_SHUZEN`(小数点第1位四捨五入) = `F_SOU_SHUEKI` × `F_SHUZEN_RITSU` ÷ 100"},
    {"F_IJIKANRI", 0, 0, When::Always,
     "`F_IJIKANRI`(小数点第1位四捨五入) = `F_NEN_SHIHARAI` × `F_IJIKANRI_RITSU` ÷ 100"},
    {"F_KOUSO_TATE", 0, 0, When::Always,
     "`F_KOUSO_TATE`(100円未満切り捨て) = `F_TOUSHI` × ( `F_KOUSO_TATE_RITSU1` ÷ 100 ) × ( `F_KOUSO_TATE_RITSU2` ÷ "
     "1000 )"},
    {"F_SONGAI", 0, 0, When::Always, "`F_SONGAI`(小数点第1位四捨五入) = `F_TOUSHI` × ( `F_SONGAI_RITSU` ÷ 100 )"},
    {"F_KUSHITSU", 0, 0, When::Always,
     "`F_KUSHITSU`(小数点第1位四捨五入) = `F_SOU_SHUEKI` × ( 1 ÷ `F_KUSHITSU_RITSU` )"},
    {"F_TORIKOWASHI", 0, 0, When::Always,
     "`F_TORIKOWASHI`(小数点第1位四捨五入) = `F_TOUSHI` × ( `F_TORIKOWASHI_RITSU` ÷ 100 )"},
    {"F_SOU_HIYOU", 0, 0, When::Always,
     "`F_SOU_HIYOU` = `F_SHUZEN` ＋ `F_IJIKANRI` ＋ `F_KOUSO_TOCHI`\n"
     " ＋ `F_KOUSO_TATE` ＋ `F_SONGAI` ＋ `F_JUNBI`\n"
     " ＋ `F_KUSHITSU` ＋ `F_TORIKOWASHI` ＋ `F_ETC_HIYOU`"},
    {"F_SOU_HIYOUM2", 0, 0, When::Always, "`F_SOU_HIYOUM2`(小数点第1位四捨五入) = `F_SOU_HIYOU` ÷ `F_CHISEKI`"},
    {"F_KEIHI_RITSU", 0, 0, When::Always,
     "`F_KEIHI_RITSU`(小数点第2位四捨五入) = `F_SOU_HIYOUM2` ÷ `F_SOU_SHUEKI_M2` × 100"},
    // Net income and capitalisation.
    {"F_JUN_SHUEKI", 0, 0, When::Always, "`F_JUN_SHUEKI` = `F_SOU_SHUEKI` － `F_SOU_HIYOU`"},
    {"F_TOCHI_JUN_SHUEKI", 0, 0, When::Always, "`F_TOCHI_JUN_SHUEKI` = `F_JUN_SHUEKI` － `F_TATE_JUN_SHUEKI`"},
    {"F_MISHUTOCHI_JUNSHUEKI", 0, 0, When::Always,
     "`F_MISHUTOCHI_JUNSHUEKI`(小数点第1位四捨五入) = `F_TOCHI_JUN_SHUEKI` × `F_ALPHA`"},
    {"F_MISHUTOCHI_JUNSHUEKI_M2", 0, 0, When::Always,
     "`F_MISHUTOCHI_JUNSHUEKI_M2`(小数点第1位四捨五入) = `F_MISHUTOCHI_JUNSHUEKI` ÷ `F_CHISEKI`"},
    {"F_MISHUTOCHI_JUNSHUEKI_RITSU", 0, 0, When::Always, "`F_MISHUTOCHI_JUNSHUEKI_RITSU` = `F_ALPHA`"},
    {"F_TOCHI_SHUEKI", 0, 0, When::Always,
     "`F_TOCHI_SHUEKI`(小数点第1位四捨五入) = `F_MISHUTOCHI_JUNSHUEKI` ÷ ( `F_RIMAWARI` ÷ 100 )"},
    {"F_TOCHI_SHUEKIM2", 0, 0, When::Always, "`F_TOCHI_SHUEKIM2`(上3桁丸め) = `F_TOCHI_SHUEKI` ÷ `F_CHISEKI`"},
};

// An Entry after numbering: the column name has become the hash key, and the text is already a
// QString for one definite row or case.
struct Variant {
    When when;
    QString text;
};

// The wordings by column name, '#' replaced by each number.
const QHash<QString, QVector<Variant>>& wordings() {
    // Built on the first call and shared by every worksheet object afterwards. It holds only texts
    // and conditions, no values of a row, so it never needs rebuilding.
    static const QHash<QString, QVector<Variant>> byColumn = [] {
        QHash<QString, QVector<Variant>> h;
        for (const Entry& e : kEntries) {
            const QString column = QString::fromUtf8(e.column);
            const QString text = QString::fromUtf8(e.text);
            if (!column.contains(QLatin1Char('#'))) {
                // Appending keeps the order of kEntries within a column. guideText takes the first
                // wording that holds, so this order decides the result.
                h[column].append({e.when, text});
                continue;
            }
            // "F_KENRI#" with 1 to 7 becomes F_KENRI1 to F_KENRI7, and for n = 3 the reference
            // F_KENRI_MONTH# in its text becomes F_KENRI_MONTH3. Row 8 holds totals and has
            // entries of its own.
            for (int n = e.first; n <= e.last; ++n) {
                const QString digit = QString::number(n);
                // QString::replace changes the string it is called on, so each pass works on a
                // copy; otherwise the '#' would be gone after the first number.
                h[QString(column).replace(QLatin1Char('#'), digit)].append(
                    {e.when, QString(text).replace(QLatin1Char('#'), digit)});
            }
        }
        return h;
    }();
    return byColumn;
}

}  // namespace

// The titles do not depend on the row, but the wording does: with F_G at 0 F_KUTAI is explained by
// the plain formula, otherwise by the one with growth.
QString ClsTOMShuekiChoku::GuideJP(const QString& szFieldName) const {
    return guideText(szFieldName, false);
}

// Gives the same wording as GuideJP for the same row; only the pieces between backticks differ.
QString ClsTOMShuekiChoku::GuideNum(const QString& szFieldName) const {
    return guideText(szFieldName, true);
}

double ClsTOMShuekiChoku::GuideResult(const QString&) const {
    return 0;
}

// Looks up the column's wordings, picks the first whose condition holds for the current row, and
// replaces its references by titles or values. The computed column is not recalculated here: its
// stored value is shown as it stands.
QString ClsTOMShuekiChoku::guideText(const QString& szFieldName, bool bValues) const {
    // The name must match exactly, including case. Input columns and keys have no entry, so they
    // leave through the empty text below.
    const auto found = wordings().constFind(szFieldName);
    if (found == wordings().constEnd())
        return QString();
    // Covers both the choice of wording and the assembly, so a failing read or power drops a
    // half-built text instead of returning it. Only exceptions derived from std::exception are
    // caught.
    try {
        // Both texts read the values that choose a wording the same way, so they always agree.
        const auto holds = [this](When when) {
            switch (when) {
            case When::Always: return true;
            case When::RatioUndefined:
                return num(QStringLiteral("F_YUKOUM2_8")) == 0 || num(QStringLiteral("F_YUKAM2_8")) == 0;
            case When::KeyMoneyShort:
                // A rate of 2 over 10 years gives 1.02 ^ 10 - 1 = about 0.219, so the long formula
                // is shown. A rate of 0 over 30 years gives 1 - 1 = 0, so the short one is.
                return power(1 + num(QStringLiteral("F_UNYO_RIMAWARI")) / 100, num(QStringLiteral("F_SHOKYAKUNEN"))) -
                           1 ==
                       0;
            case When::FrameUndefined: return num(QStringLiteral("F_R")) == 0 || num(QStringLiteral("F_NA")) == 0;
            case When::EquipmentUndefined: return num(QStringLiteral("F_R")) == 0 || num(QStringLiteral("F_NB")) == 0;
            case When::FrameWithGrowth:
            case When::EquipmentWithGrowth: return num(QStringLiteral("F_G")) != 0;
            }
            // Reached only by a value outside the enum, as each enumerator returns above. A new
            // condition needs its own case, or its wording would never be chosen.
            return false;
        };
        // The first wording that holds wins, so the narrower conditions must stand before the
        // wider ones in kEntries.
        for (const Variant& v : *found) {
            if (!holds(v.when))
                continue;
            // Between backticks a column: its title, or its value as plain text.
            const QStringList pieces = v.text.split(QLatin1Char('`'));
            QString out;
            // "`F_B` = 100 － `F_A`" splits into "", "F_B", " = 100 － ", "F_A" and "". Even
            // positions are literal text and odd ones columns; the empty first piece is kept by
            // split and preserves this parity when a text begins with a reference. With F_A at 60
            // and F_B at 40 the values read "40 = 100 － 60".
            for (qsizetype i = 0; i < pieces.size(); ++i) {
                if (i % 2 == 0)
                    out += pieces.at(i);
                else
                    out += bValues ? CStr(COLDATA(pieces.at(i))) : ColTitle(pieces.at(i));
            }
            return out.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        }
    } catch (const std::exception&) {
    }
    // In practice reached after an exception, since the last wording of every column holds
    // unconditionally.
    return QString();
}

}  // namespace pel
