#pragma once

#include "core/platform/db/Database.h"

#include <functional>
#include <memory>

namespace pel {

struct AcrossJoin;

// One act of the user that writes two database files (Osmira.MDB and Hikaku.MDB, or any pair):
// both commit together or neither does, also when the process is killed at any moment. The second
// file is attached to the first's connection and one transaction covers both; in rollback-journal
// mode SQLite commits such a transaction through a super-journal beside the first file, and the
// next open of either file rolls a half-committed pair back.
//
// While it is open, every Database open on either file in this process, and any opened on them
// meanwhile, does its work through the first's connection, so records, recordsets and their own
// transactions (which nest in this one as save points) need not know. A table both files have
// (T_VER) is reached in the file of the Database that names it. What cannot be routed so (a table
// created or altered through the second file, a statement naming the other file's tables, those a
// full-text index keeps for itself included) is refused, never done in the other file.
//
// A file of the pair that the write does not change keeps its bytes and its time: one only read,
// or not reached, is not written; nor is one whose keyed row writes (RowWrite::updateByKey, a
// recordset's edit) give every row the values it holds, as those are left unwritten; nor one whose
// statements of rows (Database::execute included) change no row of it (an UPDATE or DELETE that
// finds none). Each file's page 1 is journaled first as a row of it is about to change, before any
// other page of it (DbConnection::rowChangesCovered); a statement that writes a virtual table (a
// full-text index), directly or through a trigger of the file, journals its file before it runs.
// A statement that does change a row writes its file even where the values it gives are those the
// row holds. A full disk met by any statement ends the whole write.
//
// Rolled back unless committed. Inside one over the same files it nests (only its own writes are
// undone). Raises Locked when either file is in a transaction of its own or in a write across
// other files, and when a file's journal mode would not commit both at once; Generic, naming both,
// for files in two folders (their files, links resolved): a pair cut off mid-commit is found whole
// only where its journals and super-journal stand together.
//
// Without a second file (nullptr) it is a Transaction of the first file alone.
class TransactionAcross {
public:
    TransactionAcross(Database& first, Database& second);
    TransactionAcross(Database& first, Database* second);
    ~TransactionAcross();
    TransactionAcross(const TransactionAcross&) = delete;
    TransactionAcross& operator=(const TransactionAcross&) = delete;
    void commit();

private:
    Database& m_first;
    std::shared_ptr<AcrossJoin> m_join;  // on the outermost one, which attached the second file
    bool m_done = false;
};

// Runs work as one write across the two files: True when it ran to its end and both were
// committed; on any error neither file changes and the answer is False.
bool inOneTransactionAcross(Database& first, Database& second, const std::function<void()>& work);
bool inOneTransactionAcross(Database& first, Database* second, const std::function<void()>& work);

// Internal to the database layer: a Database just opened on a file of an open write across files
// joins that write.
void joinOpenedDatabase(Database& db);

}  // namespace pel
