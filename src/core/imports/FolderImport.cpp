/*
 * Copies comparables of one kind, with their factor rows, from another folder's Hikaku.MDB into
 * the target folder's. Listing reads the source and hands out each row's F_CODE; the import takes
 * the ticked codes back and reads each row again from the source. Four records made for the kind
 * carry the data: a source and a target comparable, and a source and a target factor row. They are
 * members reused for each row, so a step depends on what the one before left in them: m_source
 * must be loaded before writeComparable, and m_target must hold its final F_CODE before
 * copyFactorRows.
 */
#include "core/imports/FolderImport.h"

#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/imports/ImportSource.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/VbError.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/MduTBL.h"
#include "core/records/reference/ClsTKijun.h"
#include "core/records/reference/ClsTKijunHyojun.h"
#include "core/records/reference/ClsTKouji.h"
#include "core/records/reference/ClsTKoujiHyojun.h"
#include "core/records/reference/ClsTShueki.h"
#include "core/records/reference/ClsTShuekiHyojun.h"
#include "core/records/reference/ClsTToriJirei.h"
#include "core/records/reference/ClsTToriJireiHyojun.h"

namespace pel {

namespace {

const QString kHikaku = QStringLiteral("Hikaku.MDB");

// The number column's header of each kind (1 to 4).
constexpr const char* kNumberHeaders[] = {"公示地番号", "基準地番号", "取引事例番号", "収益事例番号"};

// What makes a comparable and a factor row what they are; the keys and owners the copy gives.
const QStringList kComparableKeys{QStringLiteral("F_NUMBER1"), QStringLiteral("F_NUMBER2"), QStringLiteral("F_NUMBER3"),
                                  QStringLiteral("F_JITEN")};
const QStringList kFactorKeys{QStringLiteral("F_JYOKEN_NAME"), QStringLiteral("F_KOMOKU_NAME")};
const QStringList kSetByImport{QStringLiteral("F_CODE"), QStringLiteral("F_PARENT_CODE")};

bool isPoint(qint32 eHikakuKbn) {
    return eHikakuKbn == 1 || eHikakuKbn == 2;
}

}  // namespace

// Kind 1 gives 3 and kind 4 gives 6, the modes by which CopyDlgMessage picks its table.
qint32 CopyDlgModeFor(qint32 eHikakuKbn) {
    return eHikakuKbn + 2;
}

// An unknown kind is treated as 1, and m_kind is corrected along with it. That keeps m_kind within
// 1 to 4, which headers() needs for its index into kNumberHeaders. Source and target are separate
// objects of the same class, so both rows can be held at once while values are copied across.
FolderImport::FolderImport(qint32 eHikakuKbn) : m_kind(eHikakuKbn) {
    switch (eHikakuKbn) {
    case 2:
        m_source = std::make_unique<ClsTKijun>();
        m_target = std::make_unique<ClsTKijun>();
        m_sourceRow = std::make_unique<ClsTKijunHyojun>();
        m_targetRow = std::make_unique<ClsTKijunHyojun>();
        break;
    case 3:
        m_source = std::make_unique<ClsTToriJirei>();
        m_target = std::make_unique<ClsTToriJirei>();
        m_sourceRow = std::make_unique<ClsTToriJireiHyojun>();
        m_targetRow = std::make_unique<ClsTToriJireiHyojun>();
        break;
    case 4:
        m_source = std::make_unique<ClsTShueki>();
        m_target = std::make_unique<ClsTShueki>();
        m_sourceRow = std::make_unique<ClsTShuekiHyojun>();
        m_targetRow = std::make_unique<ClsTShuekiHyojun>();
        break;
    default:
        m_kind = 1;
        m_source = std::make_unique<ClsTKouji>();
        m_target = std::make_unique<ClsTKouji>();
        m_sourceRow = std::make_unique<ClsTKoujiHyojun>();
        m_targetRow = std::make_unique<ClsTKoujiHyojun>();
        break;
    }
}

FolderImport::~FolderImport() = default;

SourceChecks FolderImport::sourceChecks(const QString& szTargetFile) const {
    // An older source is listed and imported as the running version reads it.
    return {{WholeTable(*m_source), WholeTable(*m_sourceRow)}, szTargetFile, true};
}

// Must give as many columns as widthsTwips: three for points, two for cases.
QStringList FolderImport::headers() const {
    QStringList out{QString::fromUtf8(kNumberHeaders[m_kind - 1])};
    if (isPoint(m_kind))
        out << QStringLiteral("価格時点");
    out << QStringLiteral("地域区分名");
    return out;
}

QList<int> FolderImport::widthsTwips() const {
    return isPoint(m_kind) ? QList<int>{2500, 1400, 2500} : QList<int>{2500, 2500};
}

bool FolderImport::ListFolderData(const QString& szSource, QList<Row>& rows, const QString& szTarget) {
    if (szSource.isEmpty() || !FolderExists(szSource))
        return false;
    const QString path = AddBackslash(szSource) + kHikaku;
    if (!FileExists(path)) {
        MsgBox(QStringLiteral("指定したﾌｫﾙﾀﾞ\r\n") + path +
                   QStringLiteral("\r\nには当ｼｽﾃﾑの公示地・基準地・取引事例ﾃﾞｰﾀが存在しません。指定し直してください。"),
               vbOKOnly | vbExclamation);
        return false;
    }
    SourceDatabase source(path, sourceChecks(FileInFolder(szTarget, kHikaku)));
    if (!source.usable())
        return false;

    // Cleared only after every check has passed, so that a return of false leaves the caller's
    // rows as they were.
    rows.clear();
    RecordsetPtr rs;
    qint32 unlisted = 0;
    try {
        rs = source.db().openSnapshot(
            QStringLiteral("SELECT * FROM %1 ORDER BY F_NUMBER1, F_NUMBER2, F_NUMBER3, F_JITEN").arg(m_source->TableName()));
        for (; !rs->eof(); rs->moveNext()) {
            m_source->Clear();
            m_source->RsToObj(*rs);
            // A row without a key or a region kind to show is left out, and counted: the rows
            // after it are listed all the same.
            Row row;
            qint32 chiiki = 0;
            // The region kind must also fit 16 bits, because the name lookup takes it as qint16:
            // 40000 would turn into -25536, so such a row is counted as unlisted and not shown
            // under a wrong name.
            if (!ListedWholeNumber(*m_source, QStringLiteral("F_CODE"), row.code) ||
                !ListedWholeNumber(*m_source, QStringLiteral("F_CHIIKI_KBN"), chiiki) || chiiki != qint16(chiiki)) {
                ++unlisted;
                continue;
            }
            row.number = GetHikakuNoString(*m_source, m_kind);
            // For cases the date stays empty, in line with headers(), which has no column for it.
            if (isPoint(m_kind))
                row.jiten = SeirekiToWarekiText(CStr(m_source->COLDATA(QStringLiteral("F_JITEN"))));
            row.chiiki = GetChiikiKbnName(qint16(chiiki));
            rows << row;
        }
    } catch (const std::exception& e) {
        // Still true after an error: the rows read so far stay listed, and the count of rows left
        // out is not reported.
        CloseRecordset(rs);
        ShowListingError(e);
        return true;
    }
    CloseRecordset(rs);
    ShowUnlistedRows(unlisted);
    return true;
}

FolderImport::RunEnd FolderImport::ImportFromFolder(const QString& szSource, const QString& szTarget,
                                                    const QList<qint32>& codes, qint32& lnAnswer,
                                                    const AskOverwrite& ask, const ImportProgress& progress) {
    const qint32 count = qint32(codes.size());
    if (count == 0) {
        MsgBox(QStringLiteral("取り込むﾃﾞｰﾀが選択されていません。選択を行ってください。"), vbOKOnly | vbExclamation);
        return RunEnd::NothingTicked;
    }
    if (MsgBox(QStringLiteral("選択された%1件のﾃﾞｰﾀを取り込みます。\r\nよろしいですか？").arg(count),
               vbYesNo | vbQuestion | vbDefaultButton2) != vbYes)
        return RunEnd::NotConfirmed;
    const QString sourcePath = FileInFolder(szSource, kHikaku);
    // FileInFolder answers an empty path when the file is not there. Both paths are settled before
    // either database is opened.
    if (sourcePath.isEmpty()) {
        MsgBox(QStringLiteral("指定した取込元にﾌｧｲﾙが存在しません。指定しなおしてください。"), vbOKOnly | vbExclamation);
        return RunEnd::SourceMissing;
    }
    const QString targetPath = FileInFolder(szTarget, kHikaku);
    if (targetPath.isEmpty()) {
        MsgBox(QStringLiteral("指定した取込先にﾌｧｲﾙが存在しません。閉じて下さい。"), vbOKOnly | vbExclamation);
        return RunEnd::TargetMissing;
    }

    // The target's path goes into the checks so that a source which is the target file itself is
    // refused before anything is written.
    SourceDatabase source(sourcePath, sourceChecks(targetPath));
    if (!source.usable())
        return RunEnd::SourceRefused;
    DatabasePtr target;
    RunEnd end = RunEnd::Finished;
    ImportTally tally;
    progress.begin(count);
    try {
        if (!OpenCheckedDatabase(target, targetPath, false, false, true)) {
            // A target that is not this program's gets nothing.
            CloseDatabase(target);
            progress.done();
            return RunEnd::TargetRefused;
        }
        for (const qint32 code : codes) {
            // Reads the row into m_source, from which writeComparable works. A row that is missing
            // or refused is only counted, and the run goes on with the next code.
            switch (ReadSourceRow(source.db(), *m_source, code, kComparableKeys, kSetByImport)) {
            case SourceRow::Unread: tally.addUnread(); break;
            case SourceRow::Refused: tally.add(UnitOutcome::Failed); break;
            case SourceRow::Read: {
                UnitOutcome outcome = UnitOutcome::Written;
                if (writeComparable(source.db(), OpenedDatabase(target), lnAnswer, ask, outcome) == Write::Stop)
                    end = RunEnd::Stopped;
                else
                    tally.add(outcome);
                break;
            }
            }
            // The break inside the switch leaves only the switch, so the stop is carried in end
            // and tested here. The comparable at which the user stopped is neither tallied nor
            // stepped.
            if (end == RunEnd::Stopped)
                break;
            progress.step();
        }
    } catch (const std::exception& e) {
        progress.done();
        ShowUnknownError(e, kContactText);
        end = RunEnd::Failed;
    }
    // Reached after an error as well, so the target is closed however the loop ended.
    CloseDatabase(target);
    progress.done();
    if (end == RunEnd::Finished)
        ShowEndMessage(tally, QStringLiteral("取り込み終了しました！"));
    return end;
}

FolderImport::Write FolderImport::writeComparable(Database& obSource, Database& obTarget, qint32& lnAnswer,
                                                  const AskOverwrite& ask, UnitOutcome& outcome) {
    // ReadNo searches by the numbers and F_JITEN in the record, so these are copied from the
    // source first.
    m_target->CopyData(*m_source);
    const bool found = m_target->ReadNo(obTarget);
    if (found) {
        // ReadNo has loaded the stored row over the copy, so its key is saved, the source's values
        // are copied in again and the key is put back. With source F_CODE 7 and stored F_CODE 31,
        // the record ends up with the source's values under 31, and the update hits the right row.
        const QVariant kept = m_target->COLDATA(QStringLiteral("F_CODE"));
        m_target->CopyData(*m_source);
        m_target->setCOLDATA(QStringLiteral("F_CODE"), kept);
        // Only a comparable already in the target depends on the answer; a new one is inserted
        // even after kSkipAll.
        if (lnAnswer != kOverwriteAll) {
            // Set ahead for the early returns below; when the row is written after all,
            // writeUnit's result replaces it.
            outcome = UnitOutcome::Skipped;
            if (lnAnswer == kSkipAll)
                return Write::Skipped;
            // The answer is stored in the caller's variable. A plain kOverwrite does not match
            // either test made before asking, so the next existing row asks again, while
            // kOverwriteAll and kSkipAll hold from here on.
            lnAnswer = ask(obTarget, CLng(kept));
            if (lnAnswer == kStopCopy)
                return Write::Stop;
            // Any other answer counts as a skip, so nothing is overwritten without a clear yes.
            if (lnAnswer != kOverwrite && lnAnswer != kOverwriteAll)
                return Write::Skipped;
        }
    }
    // A comparable whose factor rows cannot all be written as they stand is not written at all.
    outcome = writeUnit(obTarget, [&] {
        // The comparable is written before its factor rows because an insert gives it the F_CODE
        // they are attached to. A failure raises, which makes writeUnit undo the whole unit.
        requireSuccess(found ? m_target->UpdateRec(obTarget) : m_target->InsertRec(obTarget));
        copyFactorRows(obSource, obTarget);
    });
    // A failed write is reported as Skipped too; the caller tells the two apart by outcome, which
    // goes into the tally.
    return outcome == UnitOutcome::Written ? Write::Written : Write::Skipped;
}

void FolderImport::copyFactorRows(Database& obSource, Database& obTarget) {
    // Two keys are in play: the rows are deleted and inserted under the target's F_CODE but
    // selected by the source's. With 7 in the source and 31 in the target, the rows of parent 7
    // are read and stored under parent 31.
    const QVariant owner = m_target->COLDATA(QStringLiteral("F_CODE"));
    m_targetRow->Clear();
    m_targetRow->setCOLDATA(QStringLiteral("F_PARENT_CODE"), owner);
    // Deletes by the F_PARENT_CODE just set. It comes before the inserts, or it would remove the
    // new rows as well; if a later row fails, the unit's rollback brings the old rows back.
    m_targetRow->DeleteParentCode(obTarget);
    RecordsetPtr rs = obSource.openSnapshot(
        QStringLiteral("SELECT * FROM %1 WHERE F_PARENT_CODE = ?").arg(m_sourceRow->TableName()),
        {m_source->COLDATA(QStringLiteral("F_CODE"))});
    for (; !rs->eof(); rs->moveNext()) {
        m_sourceRow->Clear();
        // One refused row raises and so gives up the whole comparable, so that it is never stored
        // with only some of its factor rows.
        requireSuccess(ReadSourceValues(*rs, *m_sourceRow, kFactorKeys, kSetByImport));
        m_targetRow->CopyData(*m_sourceRow);
        // Set again for each row, after CopyData, so that the source's parent key cannot remain in
        // the copy.
        m_targetRow->setCOLDATA(QStringLiteral("F_PARENT_CODE"), owner);
        requireSuccess(m_targetRow->InsertRec(obTarget));
    }
}

}  // namespace pel
