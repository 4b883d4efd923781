/*
 * Checks what was entered for one neighbourhood area, converts between that entry and the area's
 * record, and saves it. WriteJyokyo repeats none of the tests in CheckJyokyo, so the check has to
 * come first. A save also pushes the lot size, road width and road type into factor rows of two
 * further record types, found by owner, condition and item name. Record and factor rows share one
 * transaction, so a failed push also undoes the area's update.
 */
#include "core/areas/JyokyoSave.h"

#include "core/common/MduMain.h"
#include "core/platform/VbError.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMJyokyoChiiki.h"
#include "core/records/case/ClsTOMJyokyoHyojun.h"

namespace pel {

namespace {

// The entry's values in their columns of the area record.
void FillJyokyoRecord(ClsTOMJyokyo& obRec, const JyokyoEntry& entry) {
    // CheckJyokyo and WriteJyokyo both fill their record here, so the texts measured are the texts
    // saved. Check boxes go in as 1 or 0, and JyokyoEntryFromRecord reads a non-zero value as
    // ticked.
    const auto set = [&](const char* column, const QVariant& value) {
        obRec.setCOLDATA(QLatin1String(column), value);
    };
    set("F_CHIIKI_KBN", entry.chiikiKbn);
    set("F_YOUTO_NAME", entry.youtoName);
    set("F_TOKUCHO", entry.tokucho);
    set("F_SAIYOUKO_HANTEI", entry.saiyoukoHantei);
    set("F_KINRIN_HANI", entry.kinrinHani);
    set("F_JYOKYO_KBN", entry.jyokyoKbn);
    set("F_HYOJUN_SHOZAI", entry.hyojunShozai);
    set("F_HYOJUN_SHOYU", entry.hyojunShoyu);
    set("F_HYOJUN_SHOYU_ADDR", entry.hyojunShoyuAddr);
    set("F_SETUMEN_DOURO", entry.setumenDouro);
    set("F_SETUMEN_ETC", entry.setumenEtc);
    set("F_BIKO", entry.biko);
    set("F_RUIKEI", entry.ruikei);
    set("F_TOCHI_SYURUI", entry.tochiSyurui);
    set("F_KOUBO_CHIMOKU", entry.kouboChimoku);
    set("F_GENKYOU_CHIMOKU", entry.genkyouChimoku);
    set("F_KEIJYOU", entry.keijyou);
    set("F_SETUMEN_HOUI", entry.setumenHoui);
    set("F_SETUMEN_SYURUI", entry.setumenSyurui);
    set("F_SETUMEN_HOSOU", entry.setumenHosou);
    set("F_KOTEI", entry.kotei);
    set("F_SOZOKU", entry.sozoku);
    set("F_CHISEKI", entry.chiseki);
    set("F_SETUMEN_FUKUIN", entry.setumenFukuin);
    set("F_CHISEKI_CHECK", entry.chisekiCheck ? 1 : 0);
    set("F_SETUMEN_FUKUIN_YAKU", entry.setumenFukuinYaku ? 1 : 0);
}

}  // namespace

std::optional<JyokyoRefusal> CheckJyokyo(Database& obDB, qint32 lnOpenCode, const JyokyoEntry& entry) {
    using Field = JyokyoRefusal::Field;
    // Code 0 passes at once, even with an empty entry.
    if (lnOpenCode == 0)
        return std::nullopt;
    if (entry.chiikiKbn == 0)
        return JyokyoRefusal{QStringLiteral("地域が選択されていません。"), Field::ChiikiKbn};
    if (entry.youtoName.isEmpty())
        return JyokyoRefusal{QStringLiteral("用途が選択されていません。"), Field::YoutoName};
    if (entry.hyojunFugou == 0)
        return JyokyoRefusal{QStringLiteral("標準地の符号が未入力です。入力を行ってください。"), Field::HyojunFugou};
    // The open area's own row is left out, so keeping its number passes: with area 12 open, number
    // 5 is refused only if another area has F_FUGOU 5.
    const RecordsetPtr rs = obDB.openSnapshot(
        QStringLiteral("SELECT F_CODE FROM T_JYOKYO WHERE F_FUGOU = ? AND F_CODE <> ?"), {entry.hyojunFugou, lnOpenCode});
    if (!rs->eof())
        return JyokyoRefusal{QStringLiteral("既に同じ符号が登録されています。"), Field::None};
    // A scratch record that is filled but not written; it gives TextTooLongRefusal the entry's
    // texts in their columns.
    ClsTOMJyokyo rec;
    rec.Clear();
    FillJyokyoRecord(rec, entry);
    if (const QString tooLong = TextTooLongRefusal(rec); !tooLong.isEmpty())
        return JyokyoRefusal{tooLong, Field::None};
    return std::nullopt;
}

JyokyoEntry JyokyoEntryFromRecord(const ClsTOMJyokyo& obRec) {
    // Null columns come back as empty text or 0, so a record with gaps still gives a usable entry.
    const auto text = [&](const char* column) { return NzStr(obRec.COLDATA(QLatin1String(column))).toString(); };
    const auto number = [&](const char* column) { return NzVal(obRec.COLDATA(QLatin1String(column))); };
    JyokyoEntry entry;
    entry.chiikiKbn = CLng(number("F_CHIIKI_KBN"));
    entry.youtoName = text("F_YOUTO_NAME");
    entry.hyojunFugou = CLng(number("F_HYOJUN_FUGOU"));
    entry.jyokyoKbn = text("F_JYOKYO_KBN");
    entry.tochiSyurui = text("F_TOCHI_SYURUI");
    entry.tokucho = text("F_TOKUCHO");
    entry.saiyoukoHantei = text("F_SAIYOUKO_HANTEI");
    entry.kinrinHani = text("F_KINRIN_HANI");
    entry.hyojunShozai = text("F_HYOJUN_SHOZAI");
    entry.kouboChimoku = text("F_KOUBO_CHIMOKU");
    entry.genkyouChimoku = text("F_GENKYOU_CHIMOKU");
    entry.keijyou = text("F_KEIJYOU");
    entry.chiseki = number("F_CHISEKI");
    entry.chisekiCheck = number("F_CHISEKI_CHECK") != 0;
    entry.setumenDouro = text("F_SETUMEN_DOURO");
    entry.setumenHoui = text("F_SETUMEN_HOUI");
    entry.setumenFukuin = number("F_SETUMEN_FUKUIN");
    entry.setumenFukuinYaku = number("F_SETUMEN_FUKUIN_YAKU") != 0;
    entry.setumenHosou = text("F_SETUMEN_HOSOU");
    entry.setumenSyurui = text("F_SETUMEN_SYURUI");
    entry.setumenEtc = text("F_SETUMEN_ETC");
    entry.biko = text("F_BIKO");
    entry.hyojunShoyu = text("F_HYOJUN_SHOYU");
    entry.hyojunShoyuAddr = text("F_HYOJUN_SHOYU_ADDR");
    entry.ruikei = text("F_RUIKEI");
    entry.kotei = number("F_KOTEI");
    entry.sozoku = number("F_SOZOKU");
    return entry;
}

// For kinds 7 and 8 an area of 12300 goes to RoundValue as 123; for other kinds it is returned as
// 12300.
double HyojunChisekiData(qint32 chiikiKbn, double chiseki) {
    if (chiikiKbn == 7 || chiikiKbn == 8)
        return RoundValue(chiseki / 100, 2, -2);
    return chiseki;
}

bool PutFactorData(Database& obDB, FactorRowRecord& obRow, const QVariant& vOwner, const QString& szJyoken,
                   const QString& szKomoku, const QString& szData, bool bKeepExisting) {
    // WriteJyokyo passes the same record object for several rows, so the values of the previous
    // row are cleared before the new key goes in.
    obRow.Clear();
    obRow.setCOLDATA(QStringLiteral("F_PARENT_CODE"), vOwner);
    obRow.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), szJyoken);
    obRow.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), szKomoku);
    const bool found = obRow.ReadOtherKey(obDB);
    // A row that is kept counts as success, and its F_DATA stays as stored.
    if (found && bKeepExisting)
        return true;
    obRow.setCOLDATA(QStringLiteral("F_DATA"), szData);
    return found ? obRow.UpdateRec(obDB) : obRow.InsertRec(obDB);
}

bool WriteJyokyo(Database& obDB, ClsTOMJyokyo& obRec, const JyokyoEntry& entry) {
    FillJyokyoRecord(obRec, entry);

    // The factor rows hang on this code, so the caller must pass a record that already holds its
    // F_CODE.
    const qint32 owner = CLng(obRec.COLDATA(QStringLiteral("F_CODE")));
    const QString fukuin = CStr(entry.setumenFukuin);
    const QString keitou = entry.setumenSyurui;
    ClsTOMJyokyoHyojun hyojun;
    ClsTOMJyokyoChiiki chiiki;
    struct Push {
        FactorRowRecord& rows;
        const char* jyoken;
        const char* komoku;
        QString data;
    };
    // The first row takes the lot size through HyojunChisekiData, the chiiki row as entered: kind
    // 7 with 12300 stores 123 in one and 12300 in the other. The road width goes to three rows and
    // the road type to two, which keeps them in step with the area.
    const Push pushes[] = {
        {hyojun, "画地条件", "地積", CStr(HyojunChisekiData(entry.chiikiKbn, entry.chiseki))},
        {hyojun, "街路条件", "幅員", fukuin},
        {hyojun, "街路条件", "系統及び連続性", keitou},
        {chiiki, "環境条件", "画地の標準的面積", CStr(entry.chiseki)},
        {chiiki, "街路条件", "幅員", fukuin},
        {chiiki, "交通・接近条件", "幅員", fukuin},
        {chiiki, "街路条件", "系統及び連続性", keitou},
    };
    try {
        // Each early return below leaves the transaction uncommitted, so neither the area's update
        // nor earlier pushes stay.
        Transaction trans(obDB);
        if (!obRec.UpdateRec(obDB))
            return false;
        // The last argument is false, so values already in the factor rows are overwritten on each
        // save.
        for (const Push& push : pushes) {
            if (!PutFactorData(obDB, push.rows, owner, QString::fromUtf8(push.jyoken), QString::fromUtf8(push.komoku),
                               push.data, false))
                return false;
        }
        trans.commit();
        return true;
    } catch (const VbError&) {
        // A VbError ends in the same false as a refused write; other exceptions reach the caller.
        return false;
    }
}

}  // namespace pel
