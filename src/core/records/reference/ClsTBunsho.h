#pragma once

#include "core/records/TableRecord.h"

namespace pel {

// T_BUNSHO of the master database: the stock sentences, kept per category (F_DATA_KBN, 1 to 22)
// in the order of F_SEQ. Screens offer a category's sentences for their free-text fields and
// register what the user types there with InsertRecEx; the stock-sentence editor and the master
// editor read, rewrite and append sentences (F_SEQ = GetMaxSEQ + 1).
class ClsTBunsho : public TableRecord {
public:
    ClsTBunsho();
    static const TableDef& definition();

    using TableRecord::ReadPrimary;
    // Always False: the table has no comparable numbers to read by.
    bool ReadNo(Database&) { return false; }
    using TableRecord::InsertRec;
    // Registers the record's sentence (F_BUNSHO) in its category (F_DATA_KBN) after the last one
    // (F_SEQ = GetMaxSEQ + 1), unless it is blank or the category holds it already; True in both
    // of those cases, with nothing written. The sentence is looked up without its trailing blanks
    // and stored as the record holds it. False, with nothing written, on any error (a category
    // that is no number among them).
    bool InsertRecEx(Database& obDB);
    using TableRecord::UpdateRec;
    // Deletes the row with the record's F_CODE, after loading it into the record; False on any
    // error.
    bool DeletePrimary(Database& obDB);
    // The largest F_SEQ of the record's category, 0 when the category has no sentence. Raises
    // any error to the caller.
    qint32 GetMaxSEQ(Database& obDB);
};

// The F_SEQ a new sentence of the category takes: the category's largest plus one.
qint32 nextBunshoSeq(Database& obDB, qint32 nDataKbn);

}  // namespace pel
