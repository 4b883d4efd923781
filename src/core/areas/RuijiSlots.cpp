/*
 * Moves the similar-area slots of one neighbourhood area between memory and T_RUIJI and keeps the
 * rules of the slot table. A slot's position is its row number less one, and its kind text decides
 * which of three column groups holds the case. LoadSlots and SaveSlots are the two directions; the
 * proposing, checking, swapping and clearing functions work on memory alone.
 */
#include "core/areas/RuijiSlots.h"

#include "core/areas/OwnedRowEdit.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/text/StrConv.h"
#include "core/platform/vb/VbString.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/case/ClsTOMRuiji.h"

#include <utility>

namespace pel {

namespace {

// A point slot's five columns, by prefix ("F_KOUJI" or "F_KIJUN").
void setPointColumns(ClsTOMRuiji& rec, const QString& prefix, const RuijiSlot* slot) {
    rec.setCOLDATA(prefix + QStringLiteral("_NO1"), slot ? slot->number1 : QString());
    rec.setCOLDATA(prefix + QStringLiteral("_NO2"), slot ? slot->number2 : 0);
    rec.setCOLDATA(prefix + QStringLiteral("_NO3"), slot ? slot->number3 : 0);
    rec.setCOLDATA(prefix + QStringLiteral("_JITEN"), slot ? slot->jiten : QString());
    rec.setCOLDATA(prefix + QStringLiteral("_FUGOU"), slot ? slot->fugou : QString());
}

void setTransactionColumns(ClsTOMRuiji& rec, const RuijiSlot* slot) {
    rec.setCOLDATA(QStringLiteral("F_TJIREI_01_NO1"), slot ? slot->number1 : QString());
    // The second column takes number 3, as a transaction slot has no place for number 2; LoadSlots
    // reads it back into number3.
    rec.setCOLDATA(QStringLiteral("F_TJIREI_01_NO2"), slot ? slot->number3 : 0);
    rec.setCOLDATA(QStringLiteral("F_TJIREI_01_FUGOU"), slot ? slot->fugou : QString());
}

QString text(Recordset& rs, const char* column) {
    return NzStr(rs.value(QLatin1String(column))).toString();
}

qint32 number(Recordset& rs, const char* column) {
    return CLng(NzVal(rs.value(QLatin1String(column))));
}

}  // namespace

RuijiJireiKbn RuijiJireiKbnFromText(const QString& kindText) {
    for (RuijiJireiKbn kind : {RuijiJireiKbn::Kouji, RuijiJireiKbn::Kijun, RuijiJireiKbn::ToriJirei}) {
        if (kindText == RuijiJireiKbnText(kind))
            return kind;
    }
    return RuijiJireiKbn::None;
}

QString RuijiJireiKbnText(RuijiJireiKbn kind) {
    switch (kind) {
    case RuijiJireiKbn::Kouji:
        return QStringLiteral("公示地");
    case RuijiJireiKbn::Kijun:
        return QStringLiteral("基準地");
    case RuijiJireiKbn::ToriJirei:
        return QStringLiteral("取引事例");
    default:
        return QString();
    }
}

// lnRow counts from 0 and F_GYO from 1, so row 2 is stored as 3. All three column groups are
// written on each call, those of the other kinds with a null slot, so a row changed from 公示地 to
// 基準地 loses its F_KOUJI values.
void SetRuijiSlotColumns(ClsTOMRuiji& obRec, const RuijiSlot& slot, qint32 lnRow, qint32 lnHyojunFugou) {
    const RuijiJireiKbn kind = RuijiJireiKbnFromText(slot.kindText);
    obRec.setCOLDATA(QStringLiteral("F_GYO"), lnRow + 1);
    obRec.setCOLDATA(QStringLiteral("F_HYOJUN_FUGOU"), CStr(lnHyojunFugou));
    obRec.setCOLDATA(QStringLiteral("F_TSAIYO01"), qint32(kind));
    setPointColumns(obRec, QStringLiteral("F_KOUJI"), kind == RuijiJireiKbn::Kouji ? &slot : nullptr);
    setPointColumns(obRec, QStringLiteral("F_KIJUN"), kind == RuijiJireiKbn::Kijun ? &slot : nullptr);
    setTransactionColumns(obRec, kind == RuijiJireiKbn::ToriJirei ? &slot : nullptr);
}

RuijiSlots LoadSlots(Database& obDB, qint32 lnJyokyoCode) {
    RuijiSlots slotRows;
    const RecordsetPtr rs = obDB.openSnapshot(
        QStringLiteral("SELECT * FROM T_RUIJI WHERE F_JYOKYO_CODE = ? ORDER BY F_GYO, F_CODE"), {lnJyokyoCode});
    for (; !rs->eof(); rs->moveNext()) {
        const qint32 gyo = number(*rs, "F_GYO");
        // Only 1 to 3 have a slot; the check also keeps the index below within 0 to 2.
        if (gyo < 1 || gyo > 3)
            continue;
        RuijiSlot& slot = slotRows[std::size_t(gyo - 1)];
        // With two rows of the same F_GYO the later F_CODE wins: codes 5 and 9 at row 2 leave
        // index 1 with 9, and the reset removes what 5 had filled in.
        slot = RuijiSlot{};
        slot.code = number(*rs, "F_CODE");
        const auto kind = RuijiJireiKbn(number(*rs, "F_TSAIYO01"));
        slot.kindText = RuijiJireiKbnText(kind);
        if (kind == RuijiJireiKbn::Kouji || kind == RuijiJireiKbn::Kijun) {
            const QString prefix = kind == RuijiJireiKbn::Kouji ? QStringLiteral("F_KOUJI") : QStringLiteral("F_KIJUN");
            slot.number1 = NzStr(rs->value(prefix + QStringLiteral("_NO1"))).toString();
            slot.number2 = CLng(NzVal(rs->value(prefix + QStringLiteral("_NO2"))));
            slot.number3 = CLng(NzVal(rs->value(prefix + QStringLiteral("_NO3"))));
            slot.jiten = NzStr(rs->value(prefix + QStringLiteral("_JITEN"))).toString();
            slot.fugou = NzStr(rs->value(prefix + QStringLiteral("_FUGOU"))).toString();
        } else if (kind == RuijiJireiKbn::ToriJirei) {
            slot.number1 = text(*rs, "F_TJIREI_01_NO1");
            slot.number3 = number(*rs, "F_TJIREI_01_NO2");
            slot.fugou = text(*rs, "F_TJIREI_01_FUGOU");
        }
    }
    return slotRows;
}

void SaveSlots(Database& obDB, qint32 lnJyokyoCode, qint32 lnHyojunFugou, RuijiSlots& slotRows) {
    for (qint32 i = 0; i < qint32(slotRows.size()); ++i) {
        RuijiSlot& slot = slotRows[std::size_t(i)];
        // A slot without a row needs a kind and a number 1 to be stored; one with a row is written
        // even when blank, so its emptied columns reach the table.
        if (slot.code == 0 && (Trim(slot.kindText).isEmpty() || Trim(slot.number1).isEmpty()))
            continue;
        ClsTOMRuiji rec;
        // This loads or clears rec, so the slot's columns must be set after it. A new row's code
        // comes back in slot.code, which makes the next save edit that row instead of adding
        // another.
        const RecordsetPtr rs = EditOrAddOwnedRow(obDB, rec, slot.code, QStringLiteral("F_JYOKYO_CODE"), lnJyokyoCode);
        SetRuijiSlotColumns(rec, slot, i, lnHyojunFugou);
        rec.ObjToRs(*rs);
        rs->update();
    }
}

QString ProposeRuijiFugou(RuijiJireiKbn kind, qint32 lnHyojunFugou, qint32 lnRow) {
    const QString number = lnHyojunFugou == 0 ? QString() : toWide(QString::number(lnHyojunFugou));
    switch (kind) {
    case RuijiJireiKbn::Kouji:
        return QStringLiteral("公－") + number;
    case RuijiJireiKbn::Kijun:
        return QStringLiteral("基－") + number;
    case RuijiJireiKbn::ToriJirei: {
        static const QString suffixes[] = {QStringLiteral("－イ"), QStringLiteral("－ロ"), QStringLiteral("－ハ")};
        // Number 3 in row 1 gives 取－, the wide 3 and －ロ; number 0 leaves the middle out, 取－－ロ, and
        // a row outside 0 to 2 gets no suffix.
        return QStringLiteral("取－") + number + (lnRow >= 0 && lnRow < 3 ? suffixes[lnRow] : QString());
    }
    default:
        return QString();
    }
}

QString RuijiKindRefusal(const RuijiSlots& slotRows, qint32 lnRow) {
    const QString kind = Trim(slotRows.at(std::size_t(lnRow)).kindText);
    if (kind != RuijiJireiKbnText(RuijiJireiKbn::Kouji) && kind != RuijiJireiKbnText(RuijiJireiKbn::Kijun))
        return QString();
    int holding = 0;
    // The row itself is counted, so 2 means that another slot has the same kind. One 公示地 beside
    // one 基準地 passes, and transactions are not limited.
    for (const RuijiSlot& slot : slotRows)
        holding += Trim(slot.kindText) == kind ? 1 : 0;
    return holding >= 2 ? kind + QStringLiteral("は一個のみを作ってください！") : QString();
}

void SwapSlotCases(RuijiSlots& slotRows, qint32 lnFrom, qint32 lnTo) {
    RuijiSlot& from = slotRows.at(std::size_t(lnFrom));
    RuijiSlot& to = slotRows.at(std::size_t(lnTo));
    std::swap(from, to);
    // The second swap puts the codes back: (5, A) and (9, B) become (5, B) and (9, A), so each
    // stored row keeps its position and only the cases trade places.
    std::swap(from.code, to.code);
}

// The deleted slot has to be passed as a copy, not as an element of slotRows: clearing that
// element would blank the values the later slots are compared with.
void ClearSlotsHoldingCase(RuijiSlots& slotRows, const RuijiSlot& deleted) {
    const RuijiJireiKbn kind = RuijiJireiKbnFromText(deleted.kindText);
    if (kind == RuijiJireiKbn::None)
        return;
    // A transaction slot keeps no 番号２.
    const bool point = kind != RuijiJireiKbn::ToriJirei;
    for (RuijiSlot& slot : slotRows) {
        if (RuijiJireiKbnFromText(slot.kindText) == kind && slot.number1 == deleted.number1 &&
            (!point || slot.number2 == deleted.number2) && slot.number3 == deleted.number3 &&
            slot.jiten == deleted.jiten)
            slot = RuijiSlot{};
    }
}

}  // namespace pel
