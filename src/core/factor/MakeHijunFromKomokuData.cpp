/*
 * Writes the catalogue's items and ranks into the comparison-table database for a given key.
 * MakeHijunTables walks the region kinds and uses and calls MakeHijunFromKomokuData for each,
 * which wraps makeTables in a transaction of its own. makeTables looks up each item and rank row
 * and adds what is not found through addRow, so a repeated run fills gaps and leaves existing rows
 * alone. The F_CODE of the item's record links the rank rows to it.
 */
#include "core/factor/MakeHijunFromKomokuData.h"

#include "core/common/MduDBCom.h"
#include "core/factor/ClsKomokuData.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/reference/ClsTHijunMain.h"
#include "core/records/reference/ClsTHijunMidashi.h"

namespace pel {

namespace {

// Adds the record as a new row under the next free F_CODE of its table. Unlike ObjToRs, a value
// the database refuses (a table name longer than its field) stops the run instead of leaving the
// column empty, which would store the row under another key.
void addRow(Database& obDB, Recordset& rs, TableRecord& record) {
    // The code is set on the record itself, not only on the new row, because makeTables afterwards
    // reads it from there as the parent of the ranks.
    record.setCOLDATA(QStringLiteral("F_CODE"), NextFreeCode(obDB, record.TableName()));
    rs.addNew();
    try {
        // Columns count from 1; those the opened table does not have are passed over.
        for (qint32 i = 1; i <= record.ItemCount(); ++i)
            if (rs.hasField(record.ColName(i)))
                rs.setValue(record.ColName(i), record.COLDATA(i));
        rs.update();
    } catch (...) {
        // Drops the half-filled new row before the error goes on to the caller, as the recordset
        // is shared by later additions.
        rs.cancelUpdate();
        throw;
    }
}

void makeTables(const ClsTHijunMain& obKey, Database& obDB, Recordset& rsMain, Recordset& rsMidashi) {
    // The key's values as its columns hold them (no value counts as 0 or the empty text).
    const qint32 chiikiKbn = CLng(Nz(obKey.COLDATA(QStringLiteral("F_CHIIKI_KBN")), 0));
    const QString youtoName = CStr(Nz(obKey.COLDATA(QStringLiteral("F_YOUTO_NAME")), QString()));
    const QVariant hijunName = CStr(Nz(obKey.COLDATA(QStringLiteral("F_HIJUN_NAME")), QString()));
    const QVariant jrKbn = CLng(Nz(obKey.COLDATA(QStringLiteral("F_JR_KBN")), 0));
    const QVariant jyokyoFugou = CLng(Nz(obKey.COLDATA(QStringLiteral("F_JYOKYO_FUGOU")), 0));
    const QVariant ruijiFugou = CStr(Nz(obKey.COLDATA(QStringLiteral("F_RUIJI_FUGOU")), QString()));

    ClsKomokuData catalogue;
    ClsTHijunMain main;
    ClsTHijunMidashi midashi;
    for (qint32 youinKbn = 1; youinKbn <= 2; ++youinKbn) {
        // A region kind and use may have a table for only one of the two factor kinds; the other
        // is passed over.
        if (!catalogue.SeekJyokenKomoku(chiikiKbn, youtoName, youinKbn))
            continue;
        const qint32 count = catalogue.KomokuCnt();
        for (qint32 i = 1; i <= count; ++i) {
            const QString jyoken = catalogue.JyokenName(i);
            const QString komoku = catalogue.KomokuName(i);
            // The same record serves each item, so the values of the previous one, its F_CODE
            // among them, have to go first.
            main.Clear();
            main.setCOLDATA(QStringLiteral("F_KBN"), youinKbn);
            main.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), chiikiKbn);
            main.setCOLDATA(QStringLiteral("F_YOUTO_NAME"), youtoName);
            main.setCOLDATA(QStringLiteral("F_HIJUN_NAME"), hijunName);
            main.setCOLDATA(QStringLiteral("F_JR_KBN"), jrKbn);
            main.setCOLDATA(QStringLiteral("F_JYOKYO_FUGOU"), jyokyoFugou);
            main.setCOLDATA(QStringLiteral("F_RUIJI_FUGOU"), ruijiFugou);
            main.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), jyoken);
            main.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), komoku);
            // An existing item keeps its row as it is; its F_CODE becomes the parent of the ranks.
            if (!main.ReadOtherKey(obDB)) {
                main.setCOLDATA(QStringLiteral("F_SEQ"), i);
                main.setCOLDATA(QStringLiteral("F_KETA"), 2);
                main.setCOLDATA(QStringLiteral("F_HASU"), 1);
                addRow(obDB, rsMain, main);
            }
            // Moves the catalogue to this item; RankCnt and Rank below answer for it.
            if (!catalogue.SeekYouinData(chiikiKbn, youtoName, youinKbn, jyoken, komoku))
                continue;
            for (qint32 row = 1; row <= catalogue.RankCnt(); ++row) {
                midashi.Clear();
                // Holds the code of the item found by ReadOtherKey or the one addRow has just
                // assigned, so the ranks attach to the right item either way.
                midashi.setCOLDATA(QStringLiteral("F_PARENT_CODE"), main.COLDATA(QStringLiteral("F_CODE")));
                midashi.setCOLDATA(QStringLiteral("F_ROW"), row);
                midashi.setCOLDATA(QStringLiteral("F_ROW_TITLE"), catalogue.Rank(row));
                midashi.setCOLDATA(QStringLiteral("F_KAKUSA"), 0.0);
                // A rank row already there is kept with its values; the 0.0 set above is stored
                // only with new rows.
                if (!midashi.ReadOtherKey(obDB))
                    addRow(obDB, rsMidashi, midashi);
            }
        }
    }
}

}  // namespace

// Returns false when the transaction cannot start, when an item or rank fails, or when the commit
// fails. In the second case the rows added up to then are still committed, so false does not mean
// that nothing was written.
bool MakeHijunFromKomokuData(const ClsTHijunMain& obKey, Database& obDB, Recordset& rsMain, Recordset& rsMidashi,
                             Recordset& /*rsKakusa*/, bool /*b6Kaitei*/) {
    try {
        obDB.beginTrans();
    } catch (const std::exception&) {
        return false;
    }
    bool completed = true;
    try {
        makeTables(obKey, obDB, rsMain, rsMidashi);
    } catch (const std::exception&) {
        completed = false;
    }
    // The rows added before an error stay, as they would without the transaction: running the
    // key again completes the table.
    try {
        obDB.commitTrans();
    } catch (const std::exception&) {
        // Only a failed commit leads to a rollback; an error from the rollback itself is
        // swallowed, since the result is false anyway.
        try {
            obDB.rollback();
        } catch (const std::exception&) {
        }
        completed = false;
    }
    return completed;
}

// Each region kind and use is a transaction of its own, so tables committed earlier stay when a
// later one fails. The recordsets are opened once and shared by all of them.
void MakeHijunTables(const ClsTHijunMain& obKey, Database& obDB, const QList<qint32>& chiikiKbns,
                     const QString& szYoutoName, const std::function<void()>& step) {
    RecordsetPtr rsMain = obDB.openTable(QStringLiteral("T_MAIN"));
    RecordsetPtr rsMidashi = obDB.openTable(QStringLiteral("T_MIDASHI"));
    RecordsetPtr rsKakusa = obDB.openTable(QStringLiteral("T_KAKUSA"));
    ClsTHijunMain key;
    for (qint32 kind : chiikiKbns) {
        QStringList uses{szYoutoName};
        // An empty use name stands for every use of the region kind; otherwise the one given use
        // is taken for each kind.
        if (szYoutoName.isEmpty()) {
            uses.clear();
            for (qint16 i = GetYoutoStartIndex(qint16(kind)); i <= GetYoutoEndIndex(qint16(kind)); ++i)
                uses << GetYoutoName(qint16(kind), i);
        }
        for (const QString& use : uses) {
            // Each pass starts again from the caller's key and replaces just the region kind and
            // the use; obKey itself stays unchanged.
            key.CopyData(obKey);
            key.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), kind);
            key.setCOLDATA(QStringLiteral("F_YOUTO_NAME"), use);
            key.ReadTableArea(obDB);
            requireSuccess(MakeHijunFromKomokuData(key, obDB, *rsMain, *rsMidashi, *rsKakusa, false));
        }
        // Called once per region kind, after all its uses, so a progress count has to be based on
        // chiikiKbns and not on the number of tables.
        if (step)
            step();
    }
}

}  // namespace pel
