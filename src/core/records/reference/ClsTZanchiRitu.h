#pragma once

#include "core/records/TableRecord.h"

#include <QStringList>

namespace pel {

// T_ZANCHIRITU of a remaining-land rate database (ZanchiRitu.MDB): the head row of one rate
// table per kind (F_KBN; 1 "残地売却損率", the loss on sale of remaining land, is the only kind in
// use). A rate table is a grid of percentages whose rows are categories and whose columns are
// ranges of a rate; its cells are the T_ZANCHIRITUKAKUSA rows under its F_CODE
// (ClsTZanchiRituKakusa). F_MAXCOLS and F_MAXROWS are the last grid column and row the editor
// saved, title columns and rows included; F_SEQ, F_KETA and F_HASU are not used.
//
// On top of its row the class answers the lookups of the remaining-land compensation:
// GetKakusa for one cell and GetColTitleList for the categories.
class ClsTZanchiRitu : public TableRecord {
public:
    ClsTZanchiRitu();
    static const TableDef& definition();

    // The percentage of the cell of the rate table of kind nHoseiKubun whose first row title is
    // szRowTitle (compared as the database compares text; the second row title plays no part)
    // and whose column's range [F_COL_TITLE, F_COL_TITLE2) holds dRitu: the lower bound belongs
    // to the column, the upper bound to the next. 0 when obDB is null, when no table of the kind
    // exists, when no row has the title and when no range holds the rate (below the first, at
    // or above the last upper bound, in a gap): no nearest match, no interpolation.
    //
    // The rate counts as written in decimal with 15 significant digits, so a rate worked out as
    // 100 − 70.7 is 29.3 and lies in a range that begins at 29.3. The bounds are texts the user
    // typed: those of every cell of the row title are converted with CDbl, and a bound that is
    // no number raises its error to the caller (13; 94 for Null), as does a failing query. Of
    // overlapping ranges the first in grid order wins (rows, then columns, of the table with
    // the lowest F_CODE).
    double GetKakusa(Database* obDB, const QString& szRowTitle, double dRitu, qint32 nHoseiKubun) const;
    // The first row titles of the rate table of kind nHoseiKubun, one per grid row from top to
    // bottom (the cells of its first data column, F_COL 3): the categories GetKakusa matches, as
    // a list control offers them, repeated and empty titles included. Empty when no table of the
    // kind exists; raises the error of a failing query.
    QStringList GetColTitleList(Database& obDB, qint32 nHoseiKubun) const;

    // The row with this record's F_CODE into the record; raises any error. Without a row the
    // record stays as it was.
    void GetRecFromCode(Database& obDB) { readFirstOrRaise(obDB, {QStringLiteral("F_CODE")}); }

    using TableRecord::ReadPrimary;
    // The table of this record's kind F_KBN (the one with the lowest F_CODE). False when none
    // (the record unchanged) or on any error.
    bool ReadOtherKey(Database& obDB) { return readFirst(obDB, {QStringLiteral("F_KBN")}); }
    using TableRecord::InsertRec;
    using TableRecord::UpdateRec;
};

}  // namespace pel
