/*
 * Keeps the stock sentences of each category in order and free of repeats. InsertRecEx trims a
 * copy of the sentence, looks for it within the category and, if it is new, numbers it through
 * GetMaxSEQ before inserting. nextBunshoSeq gives other callers the same number without a record
 * of their own.
 */
#include "core/records/reference/ClsTBunsho.h"

#include "core/common/MduMain.h"
#include "core/platform/db/Database.h"
#include "core/platform/vb/VbValue.h"

namespace pel {

const TableDef& ClsTBunsho::definition() {
    static const TableDef def("T_BUNSHO", {
        {"F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0},
        {"F_DATA_KBN", "ﾃﾞｰﾀ区分", "Long", 0, 0},
        {"F_SEQ", "順序", "Long", 0, 0},
        {"F_BUNSHO", "文章", "Memo", 0, 0},
    });
    return def;
}

ClsTBunsho::ClsTBunsho() : TableRecord(definition()) {}

bool ClsTBunsho::InsertRecEx(Database& obDB) {
    try {
        // Only half-width blanks count as trailing blanks; a full-width one is part of the text.
        QString sentence = CStr(Nz(COLDATA(QStringLiteral("F_BUNSHO")), QString()));
        while (sentence.endsWith(QLatin1Char(' ')))
            sentence.chop(1);
        if (sentence.isEmpty())
            return true;
        // The category's parameter is already in the list, so the sentence must be appended after
        // it to match the order of the placeholders.
        Condition where = conditionOn({QStringLiteral("F_DATA_KBN")});
        where.params << sentence;
        const QVariant existing = obDB.scalar(
            QStringLiteral("SELECT F_CODE FROM T_BUNSHO WHERE %1 AND F_BUNSHO = ?").arg(where.sql), where.params);
        if (!IsEmpty(existing))
            return true;
        // Set only once the sentence is known to be new, so a skipped one leaves the record's
        // F_SEQ alone.
        setCOLDATA(QStringLiteral("F_SEQ"), GetMaxSEQ(obDB) + 1);
        return InsertRec(obDB);
    } catch (const std::exception&) {
        return false;
    }
}

bool ClsTBunsho::DeletePrimary(Database& obDB) {
    return deleteWithChildren(obDB, {QStringLiteral("F_CODE")}, nullptr);
}

qint32 ClsTBunsho::GetMaxSEQ(Database& obDB) {
    const Condition where = conditionOn({QStringLiteral("F_DATA_KBN")});
    // MAX over no rows gives Null, which becomes 0 here, so a category's first sentence gets
    // number 1.
    return CLng(NzVal(
        obDB.scalar(QStringLiteral("SELECT MAX(F_SEQ) AS MAX_SEQ FROM T_BUNSHO WHERE %1").arg(where.sql), where.params)));
}

qint32 nextBunshoSeq(Database& obDB, qint32 nDataKbn) {
    ClsTBunsho obRec;
    obRec.setCOLDATA(QStringLiteral("F_DATA_KBN"), nDataKbn);
    return obRec.GetMaxSEQ(obDB) + 1;
}

}  // namespace pel
