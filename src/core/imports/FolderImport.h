#pragma once

#include "core/imports/ImportUnit.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace pel {

class ComparableRecord;
class Database;
class FactorRowRecord;
struct SourceChecks;

// The overwrite question's mode for the comparables of a kind (1 published points … 4 income
// cases): 3 to 6.
qint32 CopyDlgModeFor(qint32 eHikakuKbn);

// The comparables import from this program's data in another folder: the comparables of one kind
// are listed from the source folder's Hikaku.MDB and those ticked are copied, with their factor
// rows, into the target folder's. A comparable is the same in both when F_NUMBER1, F_NUMBER2,
// F_NUMBER3 and F_JITEN agree; F_CODE is local to one database, so a copy gets a new one and an
// overwritten row keeps its own. Each comparable with its factor rows is written in one
// transaction: a failure leaves it as it was. A comparable with a value the target cannot hold
// as it stands, in its row or a factor row (a text or a number beyond its column, a fraction in
// a whole number, a text longer than its field, a Null in its numbers, price date, condition or
// item), or whose key a second source row has too, is not written; the end message counts it.
//
//     FolderImport import(kind);
//     QList<FolderImport::Row> rows;
//     if (import.ListFolderData(source, rows)) … show rows …
//     import.ImportFromFolder(source, target, tickedCodes, m_answer, ask, {begin, step, done});
class FolderImport {
public:
    // One list row: the comparable's key in the source, its number text, for points the price
    // date in era form, and its region kind's name ("" for 0).
    struct Row {
        qint32 code = 0;
        QString number;
        QString jiten;
        QString chiiki;
    };
    // How a run ended; the caller moves the wizard where the run says.
    enum class RunEnd {
        NothingTicked,   // warned; the caller shows the list step
        NotConfirmed,    // the user said No
        SourceMissing,   // warned; the caller shows the first step
        TargetMissing,   // warned
        TargetRefused,   // the target failed the ownership check: warned by the check, nothing written
        SourceRefused,   // the source cannot be read (SourceDatabase): warned, nothing written
        Stopped,         // the user stopped it (or the question found no row): no end message
        Failed,          // an error: the error box was shown, earlier comparables stay
        Finished,        // every ticked row handled, the end message counting them shown
    };
    // Asks the overwrite question about the target row with the key (FrmCopyDlg, made with the
    // target database) and answers the button pressed.
    using AskOverwrite = std::function<int(Database& obTarget, qint32 lnCode)>;

    explicit FolderImport(qint32 eHikakuKbn);
    ~FolderImport();
    FolderImport(const FolderImport&) = delete;
    FolderImport& operator=(const FolderImport&) = delete;

    // The list's column headers and widths in twips: the number column, for points "価格時点",
    // then "地域区分名".
    QStringList headers() const;
    QList<int> widthsTwips() const;

    // Lists the comparables of the source folder's Hikaku.MDB, ordered by number and price date.
    // False, the rows untouched, when the folder is empty or no folder, and after the warning when
    // it holds no Hikaku.MDB or the file is refused (SourceDatabase: the target folder szTarget's
    // own file among the refused). The source is read, never written; an older one through a copy
    // brought to the running version. An error while reading shows the error message; the rows
    // are then those read before it.
    bool ListFolderData(const QString& szSource, QList<Row>& rows, const QString& szTarget = QString());

    // Copies the comparables of the keys (in that order) from the source folder into the target
    // folder. lnAnswer is the remembered answer of the wizard window: consulted before asking,
    // it takes every answer given, so 2 and 4 hold for the rest of the window's opening.
    RunEnd ImportFromFolder(const QString& szSource, const QString& szTarget, const QList<qint32>& codes,
                            qint32& lnAnswer, const AskOverwrite& ask, const ImportProgress& progress);

private:
    // What the source must be: its comparables and factor rows whole, another file than the
    // target's.
    SourceChecks sourceChecks(const QString& szTargetFile) const;
    // Writes one comparable (the source record) into the target with its factor rows: Written,
    // Skipped (by the answer, or not written: outcome says which), or Stop when the user stopped
    // the run. A write that fails, or a factor row with a value that cannot be held as it stands,
    // leaves everything of the comparable as it was (outcome Failed).
    enum class Write { Written, Skipped, Stop };
    Write writeComparable(Database& obSource, Database& obTarget, qint32& lnAnswer, const AskOverwrite& ask,
                          UnitOutcome& outcome);
    // Replaces the target comparable's factor rows by copies of the source comparable's; raises
    // for a source row with a value that cannot be held as it stands.
    void copyFactorRows(Database& obSource, Database& obTarget);

    qint32 m_kind;
    std::unique_ptr<ComparableRecord> m_source;
    std::unique_ptr<ComparableRecord> m_target;
    std::unique_ptr<FactorRowRecord> m_sourceRow;
    std::unique_ptr<FactorRowRecord> m_targetRow;
};

}  // namespace pel
