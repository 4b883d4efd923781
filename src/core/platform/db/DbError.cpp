/*
 * Turns database failures into VbError values that pair a dberr number with a Japanese message.
 * dbError takes its text from the table in dbErrorText, while the functions about a write cut off
 * or a file in use or moved write longer texts of their own under numbers that the table also has.
 * sqliteError sorts a SQLite result code, and where the code is too coarse the English message,
 * into one of those numbers. Apart from this, one exception slot per thread lets a write failure
 * be noted in one place and picked up later on the same thread.
 */
#include "core/platform/db/DbError.h"

#include <sqlite3.h>
#include <utility>

namespace pel {

// What detail means depends on the number: a path, a table, a field or a raw SQLite message.
// Numbers without a case get the general text, which still shows detail in brackets, so an
// unmapped error keeps its clue.
QString dbErrorText(long number, const QString& detail) {
    QString text;
    switch (number) {
    case dberr::TableExists: text = QStringLiteral("テーブル '%1' は既に存在します。"); break;
    case dberr::NoCurrentIndex: text = QStringLiteral("カレント インデックスがないため、操作は無効です。"); break;
    case dberr::UpdateWithoutEdit:
        text = QStringLiteral("AddNew または Edit を実行せずに Update または CancelUpdate を実行しようとしました。");
        break;
    case dberr::NoTransaction:
        text = QStringLiteral("トランザクションを開始せずにコミットまたはロールバックしようとしました。");
        break;
    case dberr::NoCurrentRecord: text = QStringLiteral("カレント レコードがありません。"); break;
    case dberr::DuplicateKey:
        text = QStringLiteral("インデックスまたは主キーで重複する値が生成されるため、テーブルを変更できませんでした。");
        break;
    case dberr::FileNotFound: text = QStringLiteral("ファイル '%1' が見つかりませんでした。"); break;
    case dberr::DiskFull:
        // An empty detail selects a sentence with no slot; otherwise the user would read a message
        // about a file named ''. ReadOnly, DiskIo and Locked do the same.
        text = detail.isEmpty() ? QStringLiteral("ディスクの空き容量が不足しています。")
                                : QStringLiteral("ディスクの空き容量が不足しているため、'%1' に書き込めません。");
        break;
    case dberr::ReadOnly:
        text = detail.isEmpty()
                   ? QStringLiteral("データベースまたはオブジェクトが読み取り専用なので、更新できません。")
                   : QStringLiteral("'%1' は読み取り専用の場所にあるため、更新できません。");
        break;
    case dberr::DiskIo:
        text = detail.isEmpty() ? QStringLiteral("ディスクまたはネットワーク エラーです。")
                                : QStringLiteral("'%1' の読み書き中にディスクまたはネットワーク エラーが発生しました。");
        break;
    case dberr::CannotOpen:
        text = QStringLiteral(
            "データベース '%1' を開けません。データベースとして認識できないか、ファイルが破損しています。");
        break;
    case dberr::ReadStopped:
        text = QStringLiteral("データベース '%1' の読み取りが処理の上限を超えたため、中止しました。");
        break;
    case dberr::UnknownColumn: text = QStringLiteral("フィールドが見つかりません。(%1)"); break;
    case dberr::SyntaxError: text = QStringLiteral("クエリ式の構文エラーです。(%1)"); break;
    case dberr::NoSuchTable: text = QStringLiteral("入力テーブルまたはクエリ '%1' が見つかりませんでした。"); break;
    case dberr::FieldTooSmall:
        text = QStringLiteral("フィールドが小さすぎて追加しようとしたデータを格納できません。(%1)");
        break;
    case dberr::RecordDeleted: text = QStringLiteral("レコードは削除されています。"); break;
    case dberr::DuplicateField: text = QStringLiteral("フィールド '%1' は既に定義されています。"); break;
    case dberr::DatabaseExists: text = QStringLiteral("データベース '%1' は既に存在します。"); break;
    case dberr::Locked:
        text = detail.isEmpty() ? QStringLiteral("ほかのユーザーがロックしているため、更新できません。")
                                : QStringLiteral("'%1' はほかのプログラムが使用中のため、更新できません。");
        break;
    case dberr::ItemNotFound: text = QStringLiteral("このコレクションには項目がありません。(%1)"); break;
    case dberr::UnrecognisedFormat: text = QStringLiteral("データベース形式 '%1' を認識できません。"); break;
    case dberr::NumericOverflow: text = QStringLiteral("数値フィールドがオーバーフローしました。(%1)"); break;
    case dberr::OpenedExclusively:
        text = QStringLiteral("データベース '%1' は既にほかのユーザーによって排他的に開かれています。");
        break;
    // Returns at once because the path is already in the text; a second pass through arg below
    // would replace a "%1" that happened to be in the path. The number alone cannot tell which
    // check failed, so this gives the "not confirmed as this file's" reason. The other one needs
    // journalRefusedError called directly with true. That function must not build its text through
    // dbErrorText, or the two would call each other without end.
    case dberr::JournalRefused: return journalRefusedError(detail, false).description();
    case dberr::ObjectInvalid: text = QStringLiteral("オブジェクトが無効か、設定されていません。"); break;
    case dberr::ConversionError: text = QStringLiteral("データ型の変換エラーです。(%1)"); break;
    case dberr::CriteriaTypeMismatch: text = QStringLiteral("抽出条件でデータ型が一致しません。"); break;
    default: text = QStringLiteral("データベース エラーです。(%1)"); break;
    }
    // QString::arg warns when there is no slot to fill, so texts without "%1" are left alone and
    // their detail is dropped.
    if (text.contains(QLatin1String("%1")))
        text = text.arg(detail);
    return text;
}

// Shares its number with the plain read-only error, so code that looks at the number treats both
// alike; only the text tells the user to copy the folder first.
VbError journalInReadOnlyPlaceError(const QString& path) {
    return VbError(dberr::ReadOnly,
                   QStringLiteral("'%1' は前回の書き込みが途中で終わっていますが、書き込みできない場所にあるため"
                                  "元に戻せません。フォルダを書き込みできる場所にコピーしてから開いてください。")
                       .arg(path));
}

// Ends as a full sentence, because journalLeftForItsFolderError appends its own instruction
// straight after it.
QString journalLeftForItsFolderText(const QString& path) {
    return QStringLiteral("データベース '%1' は前回の書き込みが途中で終わっています。"
                          "このﾌｫﾙﾀﾞを開くと、残っている書き込みの記録を確かめ、このファイルのものであれば元に戻します。")
        .arg(path);
}

VbError journalLeftForItsFolderError(const QString& path) {
    return VbError(dberr::ReadOnly, journalLeftForItsFolderText(path) +
                                        QStringLiteral("ﾌｫﾙﾀﾞを開いてから、もう一度操作してください。"));
}

VbError journalRefusedError(const QString& path, bool failedItsCheck) {
    const QString why = failedItsCheck
                            ? QStringLiteral("残っている書き込みの記録で元に戻してもファイルが正しい状態にならないため")
                            : QStringLiteral("残っている書き込みの記録がこのファイルのものと確かめられないため");
    // Both values go in with one arg call, which fills the slots in a single pass. With chained
    // calls, a path such as "a%2.db" would have its own "%2" replaced by the reason.
    return VbError(dberr::JournalRefused,
                   QStringLiteral("データベース '%1' は前回の書き込みが途中で終わっていますが、%2、使いませんでした。"
                                  "ファイルと記録は元のまま残してあります。")
                       .arg(path, why));
}

VbError damagedBesideJournalError(const QString& path) {
    return VbError(dberr::CannotOpen,
                   QStringLiteral("データベース '%1' は破損しています。前回の書き込みが途中で終わっていますが、"
                                  "残っている書き込みの記録で元に戻しても破損は直らないため、ファイルと記録は元のまま"
                                  "残してあります。「修復と最適化」で修復できる場合があります。")
                       .arg(path));
}

// This and the next two errors share the DiskIo number and differ in the remedy: put the real
// journal in place of the link, remove what is not a file, or make the journal readable.
VbError journalIsALinkError(const QString& path, const QString& journal) {
    return VbError(dberr::DiskIo,
                   QStringLiteral("データベース '%1' の書き込みの記録 '%2' はリンクで、リンクを通しては読めないため、"
                                  "前回の書き込みが途中で終わっていないか確かめられません。データベースは開かず、"
                                  "元のまま残してあります。リンク先の記録のファイルそのものを '%2' の場所に置いてから、"
                                  "開き直してください。")
                       .arg(path, journal));
}

// The kind is placed directly before "で" in the sentence, so it has to be a Japanese noun phrase
// that reads on from there.
VbError journalNotAFileError(const QString& path, const QString& journal, const QString& kind) {
    return VbError(dberr::DiskIo,
                   QStringLiteral("データベース '%1' の書き込みの記録 '%2' が%3で、普通のファイルではないため読めません。"
                                  "データベースは開かず、元のまま残してあります。'%2' を取り除いてから、"
                                  "開き直してください。")
                       .arg(path, journal, kind));
}

VbError journalNotReadableError(const QString& path, const QString& journal) {
    return VbError(dberr::DiskIo,
                   QStringLiteral("データベース '%1' の書き込みの記録 '%2' を読む権限がない(ほかのユーザーのファイル"
                                  "など)ため、前回の書き込みが途中で終わっていないか確かめられません。データベースは開かず、"
                                  "元のまま残してあります。'%2' を読めるようにしてから、開き直してください。")
                       .arg(path, journal));
}

VbError fileInUseError(const QString& path) {
    return VbError(dberr::OpenedExclusively,
                   QStringLiteral("データベース '%1' はほかのプログラムが使用中のため、開けません。\r\n"
                                  "使用しているプログラム(このプログラムのもう一つの画面など)を終了してから、"
                                  "開き直してください。")
                       .arg(path));
}

VbError movedWhileOpenError(const QString& path, bool journalPlayed) {
    // The user is told truthfully whether the file opened under this name was changed, so
    // journalPlayed must be true once a journal has been written back. Each variant is a whole
    // sentence, since "%2" stands between two others.
    const QString written =
        journalPlayed ? QStringLiteral("この名前で開いたファイルには、前回途中で終わっていた書き込みを取り消すため、"
                                       "残っていた書き込みの記録の内容を書き戻しました。ほかには何も書き込んでいません。")
                      : QStringLiteral("このファイルには何も書き込んでいません。");
    return VbError(dberr::FileNotFound,
                   QStringLiteral("データベース '%1' は、開いている途中で移動されたか、名前が変わったか、ほかのファイルに"
                                  "置き換えられたため、開けませんでした。%2移動した先で開き直してください。")
                       .arg(path, written));
}

VbError foreignJournalStuckError(const QString& path) {
    return VbError(dberr::ReadOnly,
                   QStringLiteral("データベース '%1' の横に、このファイルのものと確かめられない書き込み途中の記録 "
                                  "'%1-journal' が残っていますが、取り除けないため開けません(書き込みできない場所に"
                                  "あるなど)。'%1-journal' を除いてフォルダを書き込みできる場所にコピーしてから"
                                  "開いてください。")
                       .arg(path));
}

VbError trialNotMadeError(const QString& path, const QString& temporaryFolder) {
    // The folder is filled in here, before the outer text is built. The outer arg call then scans
    // only its own template, so a "%1" in a folder name stays as it is.
    const QString where = temporaryFolder.isEmpty()
                              ? QStringLiteral("一時フォルダが見つからないため")
                              : QStringLiteral("一時フォルダ '%1' に作れなかったため(空き容量の不足など)").arg(temporaryFolder);
    return VbError(dberr::DiskFull,
                   QStringLiteral("データベース '%1' は前回の書き込みが途中で終わっていますが、書き込みの記録を"
                                  "確かめるための控えを%2、開きませんでした。ファイルは元のまま残してあります。"
                                  "一時フォルダを用意するか空き容量を増やしてから開いてください。")
                       .arg(path, where));
}

VbError dbError(long number, const QString& detail) {
    return VbError(number, dbErrorText(number, detail));
}

void throwDbError(long number, const QString& detail) {
    throw dbError(number, detail);
}

namespace {

// The column named by a failed check; checks are named "<kind>:<column>".
long checkErrorNumber(const QString& message, QString* column) {
    // For "CHECK constraint failed: len:Name", at is 17 and the 8 characters of "failed: " are
    // skipped, leaving "len:Name" and the column "Name". Without that marker both name and column
    // are empty, and the result is ConversionError.
    const int at = int(message.indexOf(QLatin1String("failed: ")));
    const QString name = at >= 0 ? message.mid(at + 8).trimmed() : QString();
    *column = name.section(QLatin1Char(':'), 1);
    if (name.startsWith(QLatin1String("len:")) || name.startsWith(QLatin1String("zls:")))
        return dberr::FieldTooSmall;
    if (name.startsWith(QLatin1String("rng:")))
        return dberr::NumericOverflow;
    return dberr::ConversionError;
}

}  // namespace

// Codes that say enough are settled in the switch; the rest are told apart by the wording of the
// message. The context fills the detail for file-level errors, while constraint and SQL errors
// take theirs from SQLite's message.
VbError sqliteError(sqlite3* db, int rc, const QString& context) {
    // sqlite3_errmsg describes the latest call on the connection, so no other SQLite call on db
    // may come between the failure and this line. Without a connection only the general text for
    // rc is available.
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    // An extended code keeps its primary code in the low byte: SQLITE_CONSTRAINT_UNIQUE is 2067,
    // and 2067 & 0xFF is 19, SQLITE_CONSTRAINT. The finer tests below compare the full rc, so they
    // match only if the caller passes the extended code.
    const int primary = rc & 0xFF;
    switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return dbError(dberr::Locked, context);
    case SQLITE_NOTADB: return dbError(dberr::UnrecognisedFormat, context);
    // The names cross over: damage goes to CannotOpen, whose text speaks of a broken file, while
    // SQLITE_CANTOPEN becomes FileNotFound.
    case SQLITE_CORRUPT: return dbError(dberr::CannotOpen, context);
    case SQLITE_READONLY:
        // The file was moved or its folder removed while it was open: it is no longer there.
        if (rc == SQLITE_READONLY_DBMOVED)
            return dbError(dberr::FileNotFound, context);
        // A write cut off is to be undone, but the file's place cannot be written (a CD, a
        // write-protected stick): nothing can be read until it is.
        if (rc == SQLITE_READONLY_ROLLBACK && !context.isEmpty())
            return journalInReadOnlyPlaceError(context);
        // A pending rollback with an empty context also ends here, as its special text needs a
        // path to name.
        return dbError(dberr::ReadOnly, context);
    case SQLITE_FULL: return dbError(dberr::DiskFull, context);
    case SQLITE_INTERRUPT: return dbError(dberr::ReadStopped, context);
    case SQLITE_IOERR: return dbError(dberr::DiskIo, context);
    case SQLITE_CANTOPEN: return dbError(dberr::FileNotFound, context);
    case SQLITE_CONSTRAINT: {
        if (rc == SQLITE_CONSTRAINT_PRIMARYKEY || rc == SQLITE_CONSTRAINT_UNIQUE)
            return dbError(dberr::DuplicateKey);
        if (rc == SQLITE_CONSTRAINT_CHECK) {
            QString column;
            const long number = checkErrorNumber(message, &column);
            return dbError(number, column);
        }
        return dbError(dberr::Generic, message);
    }
    default: break;
    }
    // From here the English wording decides, so a change in these messages would send errors to
    // Generic.
    if (message.startsWith(QLatin1String("CDbl:")))
        return dbError(dberr::CriteriaTypeMismatch);
    if (message.startsWith(QLatin1String("no such table")))
        return dbError(dberr::NoSuchTable, message.section(QLatin1String(": "), 1));
    if (message.startsWith(QLatin1String("no such column")))
        return dbError(dberr::UnknownColumn, message.section(QLatin1String(": "), 1));
    // The name is the second word: "table Orders already exists" gives "Orders". The neighbouring
    // tests take what follows ": " instead.
    if (message.contains(QLatin1String("already exists")))
        return dbError(dberr::TableExists, message.section(QLatin1Char(' '), 1, 1));
    if (message.startsWith(QLatin1String("duplicate column name")))
        return dbError(dberr::DuplicateField, message.section(QLatin1String(": "), 1));
    if (message.contains(QLatin1String("syntax error")) || message.startsWith(QLatin1String("incomplete input")))
        return dbError(dberr::SyntaxError, message);
    return dbError(dberr::Generic, message);
}

void throwSqliteError(sqlite3* db, int rc, const QString& context) {
    throw sqliteError(db, rc, context);
}

namespace {
// Being thread_local, a failure must be taken on the thread that noted it; other threads see their
// own slot.
thread_local std::exception_ptr t_writeFailure;
}  // namespace

// Holds one failure only: a later note replaces an earlier one that was not taken.
void noteWriteFailure(std::exception_ptr error) {
    t_writeFailure = std::move(error);
}

void clearWriteFailure() {
    t_writeFailure = nullptr;
}

std::exception_ptr takeWriteFailure() {
    // Empties the slot while reading it, so the same failure cannot be reported twice. The result
    // is null when nothing was noted, and must be tested before it is rethrown.
    return std::exchange(t_writeFailure, nullptr);
}

}  // namespace pel
