/*
 * Keeps a comparable and the similar-area slots that name it in step when the case is renumbered
 * or deleted, and registers new comparables. slotColumns, slotValues and holdsCase turn a case
 * into the columns, values and condition for T_RUIJI, and must agree on one order because the
 * values are bound by position. UpdateRuijiCase changes the slot rows; RenumberRuijiCase and
 * DeleteRuijiCase call it after handling the comparable, inside a transaction over both databases,
 * and turn a VbError into False.
 */
#include "core/areas/RuijiCase.h"

#include "core/platform/VbError.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/DbError.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/db/TransactionAcross.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "core/records/reference/ComparableRecord.h"
#include "core/records/reference/ClsTKijun.h"
#include "core/records/reference/ClsTKouji.h"
#include "core/records/reference/ClsTToriJirei.h"

#include <QStringList>
#include <memory>

namespace pel {

namespace {

// The slot columns of a kind that name a case, in the order number 1, the second number the slot
// keeps (a point's number 2, a transaction case's number 3), a point's number 3, the date; then
// the symbol.
struct SlotColumns {
    QString number1;
    QString number2;
    QString number3;  // empty for a transaction slot
    QString jiten;
    QString fugou;
};

std::optional<SlotColumns> slotColumns(RuijiJireiKbn kind) {
    switch (kind) {
    case RuijiJireiKbn::Kouji:
        return SlotColumns{QStringLiteral("F_KOUJI_NO1"), QStringLiteral("F_KOUJI_NO2"), QStringLiteral("F_KOUJI_NO3"),
                           QStringLiteral("F_KOUJI_JITEN"), QStringLiteral("F_KOUJI_FUGOU")};
    case RuijiJireiKbn::Kijun:
        return SlotColumns{QStringLiteral("F_KIJUN_NO1"), QStringLiteral("F_KIJUN_NO2"), QStringLiteral("F_KIJUN_NO3"),
                           QStringLiteral("F_KIJUN_JITEN"), QStringLiteral("F_KIJUN_FUGOU")};
    case RuijiJireiKbn::ToriJirei:
        return SlotColumns{QStringLiteral("F_TJIREI_01_NO1"), QStringLiteral("F_TJIREI_01_NO2"), QString(),
                           QStringLiteral("F_TJIREI_01_JITEN"), QStringLiteral("F_TJIREI_01_FUGOU")};
    default:
        return std::nullopt;
    }
}

// The values of a case in the order of its slot columns (number 1, number 2, number 3, date).
QVariantList slotValues(const RuijiCase& c) {
    // A transaction slot has only two number columns, so number 3 goes second, into
    // F_TJIREI_01_NO2, and number 2 is dropped: 3 values against the 4 of a point.
    if (c.kind == RuijiJireiKbn::ToriJirei)
        return {c.number1, c.number3, c.jiten};
    return {c.number1, c.number2, c.number3, c.jiten};
}

// "col = ? AND …" over the identity columns of the kind, texts read as "" where Null.
QString holdsCase(const SlotColumns& cols) {
    // The numbers are compared bare, so a Null number column matches no case, not even number 0.
    QStringList terms{QStringLiteral("IFNULL(%1, '') = ?").arg(cols.number1), QStringLiteral("%1 = ?").arg(cols.number2)};
    if (!cols.number3.isEmpty())
        terms << QStringLiteral("%1 = ?").arg(cols.number3);
    terms << QStringLiteral("IFNULL(%1, '') = ?").arg(cols.jiten);
    return terms.join(QStringLiteral(" AND "));
}

// The kind whose comparables a table holds (T_KOUJI, T_KIJUN, T_TORIJIREI).
RuijiJireiKbn kindOfTable(const QString& table) {
    for (RuijiJireiKbn kind : {RuijiJireiKbn::Kouji, RuijiJireiKbn::Kijun, RuijiJireiKbn::ToriJirei}) {
        // A blank record of each kind is asked for its table, so no table name has to be repeated
        // here.
        if (NewRuijiComparable(kind)->TableName() == table)
            return kind;
    }
    return RuijiJireiKbn::None;
}

}  // namespace

std::unique_ptr<ComparableRecord> NewRuijiComparable(RuijiJireiKbn kind) {
    switch (kind) {
    case RuijiJireiKbn::Kouji:
        return std::make_unique<ClsTKouji>();
    case RuijiJireiKbn::Kijun:
        return std::make_unique<ClsTKijun>();
    case RuijiJireiKbn::ToriJirei:
        return std::make_unique<ClsTToriJirei>();
    default:
        return nullptr;
    }
}

bool RuijiCaseHeldElsewhere(Database& obOsmira, const RuijiCase& held, qint32 lnExceptCode) {
    const std::optional<SlotColumns> cols = slotColumns(held.kind);
    if (!cols)
        return false;
    QVariantList params = slotValues(held);
    params << lnExceptCode;
    const RecordsetPtr rs = obOsmira.openSnapshot(
        QStringLiteral("SELECT F_CODE FROM T_RUIJI WHERE %1 AND F_CODE <> ?").arg(holdsCase(*cols)), params);
    return !rs->eof();
}

int UpdateRuijiCase(Database& obOsmira, const RuijiCase& held, const std::optional<RuijiCase>& renamed) {
    const std::optional<SlotColumns> cols = slotColumns(held.kind);
    if (!cols)
        return 0;
    // Called from RenumberRuijiCase or DeleteRuijiCase, this opens inside their TransactionAcross
    // on the same database, so Transaction has to work nested.
    Transaction trans(obOsmira);
    int changed = 0;
    if (renamed) {
        QStringList sets{cols->number1 + QStringLiteral(" = ?"), cols->number2 + QStringLiteral(" = ?")};
        if (!cols->number3.isEmpty())
            sets << cols->number3 + QStringLiteral(" = ?");
        sets << cols->jiten + QStringLiteral(" = ?") << cols->fugou + QStringLiteral(" = ?");
        // Values follow the placeholders: the new ones, the symbol, then the held ones for the
        // condition, 5 + 4 for a point and 4 + 3 for a transaction. The columns come from
        // held.kind but these values are laid out by renamed->kind, so both kinds must be the
        // same.
        QVariantList params = slotValues(*renamed);
        params << renamed->fugou;
        params << slotValues(held);
        changed = obOsmira.execute(
            QStringLiteral("UPDATE T_RUIJI SET %1 WHERE %2").arg(sets.join(QStringLiteral(", ")), holdsCase(*cols)), params);
    } else {
        // Rows are deleted one at a time through the record, since DeletePrimary also takes the
        // factor rows, which a plain DELETE on T_RUIJI would not name.
        const RecordsetPtr rs = obOsmira.openSnapshot(
            QStringLiteral("SELECT F_CODE FROM T_RUIJI WHERE %1 ORDER BY F_CODE").arg(holdsCase(*cols)), slotValues(held));
        for (; !rs->eof(); rs->moveNext()) {
            ClsTOMRuiji row;
            row.setCOLDATA(QStringLiteral("F_CODE"), rs->value(QStringLiteral("F_CODE")));
            // One refused row ends the loop with a throw, so the commit below is not reached and
            // no part of the deletion stays.
            if (!row.DeletePrimary(obOsmira))
                throw VbError(dberr::Generic, QStringLiteral("T_RUIJI"));
            ++changed;
        }
    }
    trans.commit();
    return changed;
}

bool RenumberRuijiCase(Database& obHikaku, Database& obOsmira, ComparableRecord& obRec, const RuijiCase& held,
                       const QString& newFugou) {
    // Copying held keeps its kind, which UpdateRuijiCase needs to match; the numbers and date then
    // come from obRec, which already has the new ones.
    RuijiCase renamed = held;
    renamed.number1 = obRec.COLDATA(QStringLiteral("F_NUMBER1")).toString();
    renamed.number2 = CLng(obRec.COLDATA(QStringLiteral("F_NUMBER2")));
    renamed.number3 = CLng(obRec.COLDATA(QStringLiteral("F_NUMBER3")));
    renamed.jiten = obRec.COLDATA(QStringLiteral("F_JITEN")).toString();
    renamed.fugou = newFugou;
    // The transaction lives inside the try, so it is destroyed uncommitted before the handler
    // runs. Only a VbError becomes False; other exceptions pass through.
    try {
        // Both files commit together: a kill between them would leave the slots naming a number
        // the comparable no longer has.
        TransactionAcross both(obOsmira, obHikaku);
        if (!obRec.UpdateRec(obHikaku))
            throw VbError(dberr::Generic, obRec.TableName());
        UpdateRuijiCase(obOsmira, held, renamed);
        both.commit();
        return true;
    } catch (const VbError&) {
        // The record keeps the numbers its row still has.
        obRec.setCOLDATA(QStringLiteral("F_NUMBER1"), held.number1);
        obRec.setCOLDATA(QStringLiteral("F_NUMBER2"), held.number2);
        obRec.setCOLDATA(QStringLiteral("F_NUMBER3"), held.number3);
        obRec.setCOLDATA(QStringLiteral("F_JITEN"), held.jiten);
        return false;
    }
}

bool DeleteRuijiCase(Database* obHikaku, Database& obOsmira, const RuijiCase& held) {
    try {
        // The comparable goes before the slot rows that name it, in one commit of both files.
        TransactionAcross both(obOsmira, obHikaku);
        // Without a comparables database, or for a kind with no record, only the slot part runs;
        // for kind None that changes nothing and the answer is still True.
        if (obHikaku) {
            if (std::unique_ptr<ComparableRecord> rec = NewRuijiComparable(held.kind)) {
                rec->Clear();
                rec->setCOLDATA(QStringLiteral("F_NUMBER1"), held.number1);
                rec->setCOLDATA(QStringLiteral("F_NUMBER2"), held.number2);
                rec->setCOLDATA(QStringLiteral("F_NUMBER3"), held.number3);
                rec->setCOLDATA(QStringLiteral("F_JITEN"), held.jiten);
                // A False from DeletePrimary is passed over and the slots still go, whereas a
                // VbError thrown here ends in the handler and neither database is committed.
                if (rec->ReadNo(*obHikaku) && CLng(rec->COLDATA(QStringLiteral("F_CODE"))) > 0)
                    rec->DeletePrimary(*obHikaku);
            }
        }
        UpdateRuijiCase(obOsmira, held, std::nullopt);
        both.commit();
        return true;
    } catch (const VbError&) {
        return false;
    }
}

bool RegisterRuijiComparable(Database& obHikaku, ComparableRecord& obRec, qint32 lnChiikiKbn) {
    // A separate record does the look-up, because ReadNo loads the row it finds and would
    // overwrite the values obRec is to be inserted with. A table of another kind gives None, hence
    // no record and False.
    const std::unique_ptr<ComparableRecord> found = NewRuijiComparable(kindOfTable(obRec.TableName()));
    if (!found)
        return false;
    for (const char* column : {"F_NUMBER1", "F_NUMBER2", "F_NUMBER3", "F_JITEN"})
        found->setCOLDATA(QLatin1String(column), obRec.COLDATA(QLatin1String(column)));
    if (found->ReadNo(obHikaku))
        return false;
    obRec.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), lnChiikiKbn);
    if (!obRec.InsertRec(obHikaku))
        throw VbError(dberr::Generic, obRec.TableName());
    return true;
}

bool ClearRuijiSlot(Database& obOsmira, RuijiSlot& slot) {
    if (slot.code != 0) {
        ClsTOMRuiji row;
        row.setCOLDATA(QStringLiteral("F_CODE"), slot.code);
        if (!row.DeletePrimary(obOsmira))
            return false;
    }
    // Emptied only after the deletion went through; a refusal leaves slot.code naming the row that
    // still exists.
    slot = RuijiSlot{};
    return true;
}

}  // namespace pel
