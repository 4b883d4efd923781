#pragma once

#include "core/imports/ImportUnit.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace pel {

class ClsTHijunMain;
class Database;
struct SourceChecks;

// What the wizard needs of a comparison-table database it reads (SourceDatabase): the items and
// their child rows whole. The folder it writes may be read as well.
SourceChecks HijunSourceChecks();
// What it needs of a case folder's Osmira.MDB whose areas it lists: their symbols, region kinds,
// uses and the tables they use.
SourceChecks AreaSourceChecks();

// Which child rows follow a comparison-table item (T_MAIN) into the target: its rank headings
// (T_MIDASHI) always, then its differentials (T_KAKUSA), its criteria cells (T_JYOKEN) or both.
enum class HijunDataKbn {
    All = 0,         // "全て"
    KakusaOnly = 1,  // "比準表(格差データ)のみ"
    JyokenOnly = 2,  // "基準表(範囲や文言等)のみ"
};

// The values every item written for one target receives: a region kind and a use (0 and "" keep
// each item's own), and the area that owns the table in a case folder (F_JR_KBN 1 with the
// neighbourhood area's symbol, 2 with the similar area's; 0 in a card-type folder).
struct HijunTarget {
    qint32 chiikiKbn = 0;
    QString youtoName;
    qint32 jrKbn = 0;
    qint32 jyokyoFugou = 0;
    QString ruijiFugou;
};

// The target of an area of a case folder (szAreaKind "近隣地域" or "類似地域", the area's F_CODE):
// its symbols, and the region kind and use of its neighbourhood area. Any other kind gives the
// empty target. False when the area is not there.
bool ReadAreaTarget(Database& obOsmira, const QString& szAreaKind, qint32 lnAreaCode, HijunTarget& target);

// Sets the target's values on an item about to be written.
void ApplyHijunTarget(ClsTHijunMain& obRow, const HijunTarget& target);

// Writes comparison-table items into a Hijun.MDB, each with its child rows in one transaction.
// An item with the same factor kind, region kind, table, use, condition and item name in the
// target (whatever its area) is a duplicate: overwritten (keeping its key) or left, as the
// remembered answer of the wizard window or the overwrite question decides; the answer is
// remembered for the rest of the window's opening. The child rows of the data kind are replaced
// by the source item's, read before the target's are deleted, so an item that is its own
// duplicate keeps them.
class HijunRowWriter {
public:
    // Asks the overwrite question about the target item with the key (FrmCopyDlg, mode 1).
    using AskOverwrite = std::function<int(Database& obTarget, qint32 lnCode)>;
    // Failed: the item, or one of its child rows, could not be written as it stands; the item
    // and its children are left as they were.
    enum class Write { Written, Skipped, Stop, Failed };

    HijunRowWriter(qint32& lnAnswer, AskOverwrite ask, HijunDataKbn eData);

    // Writes obDst (the source item obSrc with the target's values) into obDstDB. Stop when the
    // user stopped the run. Raises when the run cannot go on (its transaction lost).
    Write write(Database& obSrcDB, Database& obDstDB, const ClsTHijunMain& obSrc, ClsTHijunMain& obDst);

private:
    qint32& m_answer;
    AskOverwrite m_ask;
    HijunDataKbn m_data;
};

// The comparison-table import of the wizard (from the card folder or another folder): the items
// of the source's Hijun.MDB with the keys given are written into the target's, once for each
// target (a region kind and use of a card-type folder, or each area of a case folder).
//
//     HijunImport import(m_answer, ask, progress);
//     const HijunImport::End end = import.ImportTables(options, tickedCodes, targets);
class HijunImport {
public:
    struct Options {
        QString source;  // folders
        QString target;
        bool rename = false;  // "比準表名を変更して取り込む", with newName
        QString newName;
        HijunDataKbn data = HijunDataKbn::All;
    };
    // One target: a card-type folder's region kind (0 none) and use ("" none), or an area of a
    // case folder (areaKind "近隣地域" or "類似地域" and the area's F_CODE).
    struct Target {
        qint32 chiikiKbn = 0;
        QString youtoName;
        QString areaKind;
        qint32 areaCode = 0;
    };
    enum class End {
        Done,           // every target reached its end (a stop in the question included)
        NothingTicked,  // warned; the wizard shows the list step
        NotConfirmed,
        SourceMissing,  // warned; the wizard shows the source step
        TargetMissing,  // warned
        Refused,        // the target is not this program's: warned by the check, nothing written
        SourceRefused,  // the source cannot be read (SourceDatabase): warned, nothing written
        Failed,         // the error box; the items written before stay
    };

    HijunImport(qint32& lnAnswer, HijunRowWriter::AskOverwrite ask, ImportProgress progress);

    // Imports into every target in turn, asking once, and ends with "取り込み終了しました！" and
    // the items written (or that none was) when each target reached its end, counting the items
    // not written: left out, refused (a value the target cannot hold as it stands, a Null in what
    // makes the item, a key a second source item has too) or no longer in the source. The first
    // target that does not reach its end ends the run.
    End ImportTables(const Options& options, const QList<qint32>& codes, const QList<Target>& targets);

private:
    End importSelectedTables(const Options& options, const QList<qint32>& codes, const Target& target);

    qint32& m_answer;
    HijunRowWriter::AskOverwrite m_ask;
    ImportProgress m_progress;
    bool m_asked = false;
    ImportTally m_tally;
};

// The copy of one comparison table within a folder's Hijun.MDB, under the name typed or chosen:
// for another region kind and use of a card-type folder, or for each ticked area of a case folder
// (keeping the source's use). The items are read whole before the first write, so the copies
// are not met again; each is written as the import writes it (HijunRowWriter).
class HijunCopy {
public:
    // An entry of a box: its position (-1 when none is selected), entry data and text.
    struct Entry {
        int index = -1;
        qint32 data = 0;
        QString text;
        bool chosen() const { return index >= 0; }
    };
    // One side of the copy: the table name, and the region and use entries (card-type folder:
    // "(全ての地域)" and "(全ての用途)" first) or the area kind and area entries (case folder:
    // "近隣地域" or "類似地域", the area's symbol with its F_CODE as entry data; the target's
    // areas come as the ticked codes instead).
    struct Side {
        QString name;
        Entry chiiki;
        Entry youto;
    };
    struct Options {
        QString folder;
        bool card = true;     // the folder is card-type (no Osmira.MDB)
        qint32 kbn = 0;       // factor kind, 0 all
        HijunDataKbn data = HijunDataKbn::All;
    };
    // How one copy (one target) ended.
    enum class End {
        Done,            // also after the user stopped it in the overwrite question
        NotChosen,       // a box without a selection (warned); the wizard focuses the box in which
        Same,            // "取込元と取込先が同じです。"
        RegionMismatch,  // refused: nothing written
        SourceMissing,   // warned; the wizard shows the source step
        TargetMissing,
        Refused,         // not this program's, or not to be read (SourceDatabase): nothing written
        Failed,          // the error box; the items written before stay
    };
    // The box a NotChosen refers to.
    enum class Box { None, ChiikiMoto, YoutoMoto, ChiikiSaki, YoutoSaki };

    HijunCopy(qint32& lnAnswer, HijunRowWriter::AskOverwrite ask, ImportProgress progress);
    // Where the run says what it is doing: "コピー準備中です・・・" once asked, "コピー中です・・・"
    // while it reads and writes an area's rows, and an empty text when it ends.
    void setStatus(std::function<void(const QString&)> status) { m_status = std::move(status); }

    // The copy branch of Start: asks, then copies to the card-type target (areaCodes unused) or
    // to each ticked area, and ends with "完了しました。", followed by the number of items that
    // could not be copied as they stand, when any. False when the user said No, no area was
    // ticked or a copy failed.
    bool CopyTables(const Options& options, const Side& source, const Side& target, const QList<qint32>& areaCodes);
    // One target: lnAreaCode the target area's F_CODE, 0 for a card-type folder.
    End CopyTableInFolder(const Options& options, const Side& source, const Side& target, qint32 lnAreaCode);
    // After NotChosen, the box without a selection.
    Box missingBox() const { return m_missing; }

private:
    std::function<void(const QString&)> m_status;
    void status(const QString& text) const {
        if (m_status)
            m_status(text);
    }
    QString question(const Options& options, const Side& source, const Side& target) const;
    // The end of a copy: "完了しました。" and the items not copied.
    void showCopied();

    qint32& m_answer;
    HijunRowWriter::AskOverwrite m_ask;
    ImportProgress m_progress;
    Box m_missing = Box::None;
    ImportTally m_notCopied;
};

}  // namespace pel
