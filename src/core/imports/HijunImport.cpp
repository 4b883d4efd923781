/*
 * Carries comparison-table items, each a T_MAIN row with its child rows, from one Hijun.MDB into
 * another or into the same one. HijunImport takes items by key and HijunCopy selects them by table
 * name, region and use. Both then copy the source row, lay a HijunTarget over the copy with
 * ApplyHijunTarget and pass both rows to HijunRowWriter, which settles duplicates and writes the
 * item with its children as one unit. The overwrite answer is a reference to a variable of the
 * caller, so it outlasts each writer and carries over from target to target. In both classes the
 * source is checked and the target opened before a row is read, and an exception during the work
 * ends the run as Failed.
 */
#include "core/imports/HijunImport.h"

#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/imports/ImportSource.h"
#include "core/platform/VbError.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbString.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "core/records/reference/ClsTHijunJyoken.h"
#include "core/records/reference/ClsTHijunKakusa.h"
#include "core/records/reference/ClsTHijunMain.h"
#include "core/records/reference/ClsTHijunMidashi.h"

#include <vector>

namespace pel {

namespace {

const QString kHijun = QStringLiteral("Hijun.MDB");
const QString kOsmira = QStringLiteral("Osmira.MDB");
// ReadAreaTarget compares the area kind with these two texts exactly, and HijunCopy passes it the
// text of its region box. The box entries must therefore match them character for character.
const QString kKinrin = QStringLiteral("近隣地域");
const QString kRuiji = QStringLiteral("類似地域");

// What makes an item what it is, and the values every item takes from its target.
const QStringList kItemKeys{QStringLiteral("F_KBN"),         QStringLiteral("F_CHIIKI_KBN"),
                            QStringLiteral("F_HIJUN_NAME"),  QStringLiteral("F_YOUTO_NAME"),
                            QStringLiteral("F_JYOKEN_NAME"), QStringLiteral("F_KOMOKU_NAME")};
// The three area columns are overwritten by ApplyHijunTarget for each item. Region kind and use
// are not listed here because a target of 0 or empty text leaves the source's own value in place,
// so what the source holds can still reach the target.
const QStringList kItemSetByImport{QStringLiteral("F_CODE"), QStringLiteral("F_JR_KBN"),
                                   QStringLiteral("F_JYOKYO_FUGOU"), QStringLiteral("F_RUIJI_FUGOU")};
const QStringList kChildKeys{QStringLiteral("F_ROW"), QStringLiteral("F_COL")};
const QStringList kChildSetByImport{QStringLiteral("F_CODE"), QStringLiteral("F_PARENT_CODE")};

// Replaces the target item's child rows of one table by the source item's. The source rows are
// read whole first: the source item may be the target item itself.
template <class Rows>
void copyChildRows(Database& obSrcDB, Database& obDstDB, const QVariant& vSrcOwner, const QVariant& vDstOwner) {
    std::vector<std::unique_ptr<Rows>> rows;
    {
        // Needed for its table name alone. The enclosing block also lets go of the recordset
        // before the deletes below begin.
        Rows table;
        RecordsetPtr rs = obSrcDB.openSnapshot(
            QStringLiteral("SELECT * FROM %1 WHERE F_PARENT_CODE = ? ORDER BY F_CODE").arg(table.TableName()),
            {vSrcOwner});
        for (; !rs->eof(); rs->moveNext()) {
            auto row = std::make_unique<Rows>();
            row->Clear();
            // An item whose rows cannot all be written as they stand is not written at all.
            requireSuccess(ReadSourceValues(*rs, *row, kChildKeys, kChildSetByImport));
            rows.push_back(std::move(row));
        }
    }
    // The rows to delete are chosen by the owner code set on this blank row. The target ends with
    // exactly the source's rows: with 3 source rows and 5 old ones it ends with 3, and with no
    // source rows it ends with none.
    Rows old;
    old.Clear();
    old.setCOLDATA(QStringLiteral("F_PARENT_CODE"), vDstOwner);
    requireSuccess(old.DeleteParentCode(obDstDB));
    for (const auto& row : rows) {
        // The row still lacks an owner, since F_PARENT_CODE is among the columns left to the
        // import when it was read.
        row->setCOLDATA(QStringLiteral("F_PARENT_CODE"), vDstOwner);
        requireSuccess(row->InsertRec(obDstDB));
    }
}

}  // namespace

// The list does not depend on HijunDataKbn: the tables of both child kinds are asked for even when
// just one of them will be copied.
SourceChecks HijunSourceChecks() {
    return {{WholeTable(ClsTHijunMain()), WholeTable(ClsTHijunMidashi()), WholeTable(ClsTHijunKakusa()),
             WholeTable(ClsTHijunJyoken())},
            QString(),
            false};
}

SourceChecks AreaSourceChecks() {
    // Puts the four columns both tables share in front of the table's own, so T_JYOKYO is checked
    // for six columns and T_RUIJI for seven.
    const auto columns = [](std::initializer_list<const char*> names) {
        QStringList out{QStringLiteral("F_CODE"), QStringLiteral("F_FUGOU"), QStringLiteral("F_HYOJUN_HIJUN_NAME"),
                        QStringLiteral("F_CHIIKI_HIJUN_NAME")};
        for (const char* name : names)
            out << QString::fromLatin1(name);
        return out;
    };
    return {{{QStringLiteral("T_JYOKYO"), columns({"F_CHIIKI_KBN", "F_YOUTO_NAME"})},
             {QStringLiteral("T_RUIJI"), columns({"F_HYOJUN_FUGOU", "F_JYOKYO_CODE", "F_GYO"})}},
            QString(),
            false};
}

// Finds the neighbourhood area either directly by lnAreaCode or by way of the similar area that
// refers to it, then takes region kind and use from it. The code is looked up in a different table
// for each kind, so the same number under the two kinds means two different areas.
bool ReadAreaTarget(Database& obOsmira, const QString& szAreaKind, qint32 lnAreaCode, HijunTarget& target) {
    // Reset first, so nothing of an earlier target survives, whatever the result. A neighbourhood
    // area leaves ruijiFugou empty and a similar area leaves jyokyoFugou at 0.
    target = HijunTarget();
    // Another kind, the empty text included, counts as success without a read: a target without an
    // area is valid.
    if (szAreaKind != kKinrin && szAreaKind != kRuiji)
        return true;
    ClsTOMJyokyo area;
    area.Clear();
    if (szAreaKind == kKinrin) {
        area.setCOLDATA(QStringLiteral("F_CODE"), lnAreaCode);
        if (!area.ReadPrimary(obOsmira))
            return false;
        target.jrKbn = 1;
        target.jyokyoFugou = CLng(area.COLDATA(QStringLiteral("F_FUGOU")));
    } else {
        ClsTOMRuiji similar;
        similar.Clear();
        similar.setCOLDATA(QStringLiteral("F_CODE"), lnAreaCode);
        if (!similar.ReadPrimary(obOsmira))
            return false;
        target.jrKbn = 2;
        target.ruijiFugou = CStr(similar.COLDATA(QStringLiteral("F_FUGOU")));
        // The similar area holds no region kind or use of its own here; its F_JYOKYO_CODE leads to
        // the row that does.
        area.setCOLDATA(QStringLiteral("F_CODE"), similar.COLDATA(QStringLiteral("F_JYOKYO_CODE")));
        // A similar area whose neighbourhood area has gone gives no region kind and no use.
        if (!area.ReadPrimary(obOsmira))
            return true;
    }
    // Both branches arrive here with area loaded, the neighbourhood area itself or the one the
    // similar area belongs to.
    target.chiikiKbn = CLng(area.COLDATA(QStringLiteral("F_CHIIKI_KBN")));
    target.youtoName = CStr(area.COLDATA(QStringLiteral("F_YOUTO_NAME")));
    return true;
}

// Region kind and use are set just when the target names one, but the three area columns are
// written even when 0 or empty. With an empty target the row keeps its region and use, yet loses
// the mark of the area that owned it, as a card-type folder requires.
void ApplyHijunTarget(ClsTHijunMain& obRow, const HijunTarget& target) {
    if (target.chiikiKbn != 0)
        obRow.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), target.chiikiKbn);
    if (!target.youtoName.isEmpty())
        obRow.setCOLDATA(QStringLiteral("F_YOUTO_NAME"), target.youtoName);
    obRow.setCOLDATA(QStringLiteral("F_JR_KBN"), target.jrKbn);
    obRow.setCOLDATA(QStringLiteral("F_JYOKYO_FUGOU"), target.jyokyoFugou);
    obRow.setCOLDATA(QStringLiteral("F_RUIJI_FUGOU"), target.ruijiFugou);
}

namespace {

// Stop would fall under Skipped here, but both callers leave their loop on Stop before they ask
// for an outcome.
UnitOutcome outcomeOf(HijunRowWriter::Write written) {
    switch (written) {
    case HijunRowWriter::Write::Written: return UnitOutcome::Written;
    case HijunRowWriter::Write::Failed: return UnitOutcome::Failed;
    default: return UnitOutcome::Skipped;
    }
}

}  // namespace

// lnAnswer is kept as a reference, so the variable must outlive the writer. An answer for all
// duplicates given under one writer still holds for the next one built on the same variable.
HijunRowWriter::HijunRowWriter(qint32& lnAnswer, AskOverwrite ask, HijunDataKbn eData)
    : m_answer(lnAnswer), m_ask(std::move(ask)), m_data(eData) {}

// Looks for a duplicate, settles it by the remembered answer or the question, then writes the item
// and its children. On a duplicate obDst is changed even if nothing is written, as it takes over
// the key found.
HijunRowWriter::Write HijunRowWriter::write(Database& obSrcDB, Database& obDstDB, const ClsTHijunMain& obSrc,
                                            ClsTHijunMain& obDst) {
    ClsTHijunMain found;
    // The search runs on a copy, because the row it finds must not replace the values about to be
    // written; its key is all that is taken over.
    found.CopyData(obDst);
    const bool duplicate = found.ReadOtherKey(obDstDB);
    if (duplicate) {
        // With the existing key UpdateRec meets the row already there, and the child rows are
        // replaced under that same owner.
        obDst.setCOLDATA(QStringLiteral("F_CODE"), found.COLDATA(QStringLiteral("F_CODE")));
        // The two answers for all settle the matter without a question. A plain kOverwrite is
        // stored too, but matches neither of them, so the next duplicate asks again.
        if (m_answer != kOverwriteAll) {
            if (m_answer == kSkipAll)
                return Write::Skipped;
            m_answer = m_ask(obDstDB, CLng(found.COLDATA(QStringLiteral("F_CODE"))));
            if (m_answer == kStopCopy)
                return Write::Stop;
            // Any answer other than the two that overwrite leaves the item alone, kSkipAll
            // included on the occasion it is first given.
            if (m_answer != kOverwrite && m_answer != kOverwriteAll)
                return Write::Skipped;
        }
    }
    // The item and its child tables form one unit: when a step inside raises, the outcome is not
    // Written and the header's promise that the item stays as it was rests on this call.
    const UnitOutcome outcome = writeUnit(obDstDB, [&] {
        requireSuccess(duplicate ? obDst.UpdateRec(obDstDB) : obDst.InsertRec(obDstDB));
        const QVariant src = obSrc.COLDATA(QStringLiteral("F_CODE"));
        // Taken after the insert or update, so the children are attached to the key the written
        // row holds at that point.
        const QVariant dst = obDst.COLDATA(QStringLiteral("F_CODE"));
        copyChildRows<ClsTHijunMidashi>(obSrcDB, obDstDB, src, dst);
        // Headings are replaced in every case. With JyokenOnly a duplicate's differentials stay as
        // they are, with KakusaOnly its criteria cells do, and with All both are replaced.
        if (m_data != HijunDataKbn::JyokenOnly)
            copyChildRows<ClsTHijunKakusa>(obSrcDB, obDstDB, src, dst);
        if (m_data != HijunDataKbn::KakusaOnly)
            copyChildRows<ClsTHijunJyoken>(obSrcDB, obDstDB, src, dst);
    });
    return outcome == UnitOutcome::Written ? Write::Written : Write::Failed;
}

HijunImport::HijunImport(qint32& lnAnswer, HijunRowWriter::AskOverwrite ask, ImportProgress progress)
    : m_answer(lnAnswer), m_ask(std::move(ask)), m_progress(std::move(progress)) {}

// Runs the targets in order with one tally for all of them: 10 codes into 3 targets can count up
// to 30 items. A target that ends other than Done returns at once, without the closing message.
HijunImport::End HijunImport::ImportTables(const Options& options, const QList<qint32>& codes,
                                           const QList<Target>& targets) {
    m_asked = false;
    m_tally = ImportTally();
    for (const Target& target : targets) {
        const End end = importSelectedTables(options, codes, target);
        if (end != End::Done) {
            m_asked = false;
            return end;
        }
    }
    m_asked = false;
    ShowEndMessage(m_tally, QStringLiteral("取り込み終了しました！"));
    return End::Done;
}

HijunImport::End HijunImport::importSelectedTables(const Options& options, const QList<qint32>& codes,
                                                   const Target& target) {
    const qint32 count = qint32(codes.size());
    if (count == 0) {
        MsgBox(QStringLiteral("取り込むﾃﾞｰﾀが選択されていません。選択を行ってください。"), vbOKOnly | vbExclamation);
        return End::NothingTicked;
    }
    // m_asked lets the question appear for the first target and keeps it away from the later ones;
    // ImportTables resets it around each run.
    if (!m_asked) {
        if (MsgBox(QStringLiteral("選択された%1件のﾃﾞｰﾀを取り込みます。\r\nよろしいですか？\r\n\r\n"
                                  "（※地域・用途が違うところに関しては取り込みをしません。）")
                       .arg(count),
                   vbYesNo | vbQuestion | vbDefaultButton2) != vbYes)
            return End::NotConfirmed;
        m_asked = true;
    }
    const QString sourcePath = FileInFolder(options.source, kHijun);
    if (sourcePath.isEmpty()) {
        MsgBox(QStringLiteral("指定した取込元にﾌｧｲﾙが存在しません。指定しなおしてください。"), vbOKOnly | vbExclamation);
        return End::SourceMissing;
    }
    const bool area = !target.areaKind.isEmpty();
    const QString targetPath = FileInFolder(options.target, kHijun);
    // Osmira.MDB is looked for when the target is an area, since the area's symbols, region kind
    // and use are read from it.
    const QString osmiraPath = area ? FileInFolder(options.target, kOsmira) : QString();
    if (targetPath.isEmpty() || (area && osmiraPath.isEmpty())) {
        MsgBox(QStringLiteral("指定した取込先にﾌｧｲﾙが存在しません。閉じて下さい。"), vbOKOnly | vbExclamation);
        return End::TargetMissing;
    }

    // The source is checked before the target is opened, so a refused source leaves the target
    // untouched.
    SourceDatabase source(sourcePath, HijunSourceChecks());
    if (!source.usable())
        return End::SourceRefused;
    DatabasePtr dest;
    DatabasePtr osmira;
    const auto closeAll = [&] {
        CloseDatabase(osmira);
        CloseDatabase(dest);
    };
    try {
        if (!OpenCheckedDatabase(dest, targetPath, false, false, true)) {
            // A comparison-table database that is not this program's gets nothing.
            closeAll();
            return End::Refused;
        }
        HijunTarget values;
        // These two hold for a card-type target. For an area ReadAreaTarget resets the whole
        // struct and fills it from Osmira.MDB instead.
        values.chiikiKbn = target.chiikiKbn;
        values.youtoName = target.youtoName;
        if (area) {
            OpenCheckedDatabase(osmira, osmiraPath, false, false, true);
            // An area that has gone meanwhile gets nothing.
            if (!ReadAreaTarget(OpenedDatabase(osmira), target.areaKind, target.areaCode, values)) {
                closeAll();
                return End::Done;
            }
        }
        const QString newName = RTrim(options.newName);
        HijunRowWriter writer(m_answer, m_ask, options.data);
        ClsTHijunMain src;
        ClsTHijunMain dst;
        m_progress.begin(count);
        // With a rename the source's table name does not reach the target, so it joins the columns
        // the import sets itself.
        QStringList setByImport = kItemSetByImport;
        if (options.rename)
            setByImport << QStringLiteral("F_HIJUN_NAME");
        for (const qint32 code : codes) {
            const SourceRow read = ReadSourceRow(source.db(), src, code, kItemKeys, setByImport);
            // A code without a row and a row that was refused are counted separately, and the run
            // goes on to the next code.
            if (read == SourceRow::Unread)
                m_tally.addUnread();
            else if (read == SourceRow::Refused)
                m_tally.add(UnitOutcome::Failed);
            if (read == SourceRow::Read) {
                dst.CopyData(src);
                if (options.rename)
                    dst.setCOLDATA(QStringLiteral("F_HIJUN_NAME"), newName);
                // Must come before the test below, which compares the use in dst with the use in
                // src. Say the target has region 2 and use A, and the item region 2 and use B: dst
                // now holds A, so an area leaves the item out, while a card-type target writes it
                // with use A. The region is compared in src because dst already carries the
                // target's. A target region of 0 lets every item through.
                ApplyHijunTarget(dst, values);
                // Rows of another region kind (and, for an area, another use) stay out.
                const bool fits =
                    values.chiikiKbn == 0 ||
                    (CLng(src.COLDATA(QStringLiteral("F_CHIIKI_KBN"))) == values.chiikiKbn &&
                     (!area || CStr(dst.COLDATA(QStringLiteral("F_YOUTO_NAME"))) ==
                                   CStr(src.COLDATA(QStringLiteral("F_YOUTO_NAME")))));
                const HijunRowWriter::Write written =
                    fits ? writer.write(source.db(), *dest, src, dst) : HijunRowWriter::Write::Skipped;
                // Items written before the stop remain, the item asked about is not counted, and
                // the target still ends as Done.
                if (written == HijunRowWriter::Write::Stop)
                    break;
                m_tally.add(outcomeOf(written));
            }
            // Unread, refused and skipped items step as well, so the bar reaches count unless the
            // user stops.
            m_progress.step();
        }
    } catch (const std::exception& e) {
        // May run without a begin before it, when opening the target or reading the area raised.
        m_progress.done();
        ShowUnknownError(e, kContactText);
        closeAll();
        return End::Failed;
    }
    m_progress.done();
    closeAll();
    return End::Done;
}

HijunCopy::HijunCopy(qint32& lnAnswer, HijunRowWriter::AskOverwrite ask, ImportProgress progress)
    : m_answer(lnAnswer), m_ask(std::move(ask)), m_progress(std::move(progress)) {}

// Builds the text for both folder types. A card-type folder names region and use on both sides; a
// case folder gives no symbol for the target, because the copy may go to several ticked areas.
QString HijunCopy::question(const Options& options, const Side& source, const Side& target) const {
    const auto quoted = [](const char* label, const QString& text) {
        return QString::fromUtf8(label) + QStringLiteral("：『") + text + QStringLiteral("』");
    };
    QStringList lines{QStringLiteral("選択された"), QString(), quoted("比準表名", RTrim(source.name))};
    if (options.card)
        lines << quoted("地域名", source.chiiki.text) << quoted("用途名", source.youto.text);
    else
        lines << quoted("近隣地域・類似地域区分", source.chiiki.text) << quoted("符号", source.youto.text);
    lines << QString() << QStringLiteral("の比準表を") << QString() << quoted("比準表名", RTrim(target.name));
    if (options.card)
        lines << quoted("地域名", target.chiiki.text) + quoted("用途名", target.youto.text);
    else
        lines << quoted("近隣地域・類似地域区分", target.chiiki.text);
    lines << QString() << QStringLiteral("にコピーします。") << QString() << QStringLiteral("よろしいですか？");
    return lines.join(QStringLiteral("\r\n"));
}

bool HijunCopy::CopyTables(const Options& options, const Side& source, const Side& target,
                           const QList<qint32>& areaCodes) {
    if (MsgBox(question(options, source, target), vbYesNo | vbQuestion | vbDefaultButton2) != vbYes)
        return false;
    m_notCopied = ImportTally();
    status(QStringLiteral("コピー準備中です・・・"));
    // Its destructor empties the status text on every way out below, early returns and exceptions
    // included.
    struct Cleared {
        const HijunCopy& copy;
        ~Cleared() { copy.status(QString()); }
    } cleared{*this};
    // The card branch leaves progress and closing message to CopyTableInFolder. Failed alone gives
    // false; an unselected box, an identical target or a refusal gives true.
    if (options.card)
        return CopyTableInFolder(options, source, target, 0) != End::Failed;
    if (areaCodes.isEmpty()) {
        MsgBox(QStringLiteral("符号が選択されていません。選択を行ってください。"), vbOKOnly | vbExclamation);
        return false;
    }
    // In a case folder the bar counts areas, in a card-type folder items, which is why
    // CopyTableInFolder touches the bar for card alone.
    m_progress.begin(int(areaCodes.size()));
    for (const qint32 code : areaCodes) {
        // A target refused goes alone; the next area follows.
        if (CopyTableInFolder(options, source, target, code) == End::Failed) {
            m_progress.done();
            return false;
        }
        m_progress.step();
    }
    m_progress.done();
    showCopied();
    return true;
}

// Empties the tally after showing it, so a later CopyTableInFolder called directly does not add to
// old counts.
void HijunCopy::showCopied() {
    // The copy's end says no more than that it is done, unless items could not be copied.
    const QString notWritten = m_notCopied.notWrittenLines();
    MsgBox(QStringLiteral("完了しました。") + notWritten, vbOKOnly | (notWritten.isEmpty() ? vbInformation : vbExclamation));
    m_notCopied = ImportTally();
}

HijunCopy::End HijunCopy::CopyTableInFolder(const Options& options, const Side& source, const Side& target,
                                            qint32 lnAreaCode) {
    const bool card = options.card;
    // Shows the text for the folder type and remembers the box for missingBox. The checks run from
    // source to target and stop at the first box without a selection.
    const auto notChosen = [&](Box box, const char* cardText, const char* caseText) {
        MsgBox(QString::fromUtf8(card ? cardText : caseText), vbOKOnly | vbExclamation);
        m_missing = box;
        return End::NotChosen;
    };
    const char* noRegionCard = "地域が選択されていません。選択を行ってください。";
    const char* noRegionCase = "近・類似地域区分が選択されていません。選択を行ってください。";
    if (!source.chiiki.chosen())
        return notChosen(Box::ChiikiMoto, noRegionCard, noRegionCase);
    if (!source.youto.chosen())
        return notChosen(Box::YoutoMoto, "用途が選択されていません。選択を行ってください。",
                         "符号が選択されていません。選択を行ってください。");
    if (!target.chiiki.chosen())
        return notChosen(Box::ChiikiSaki, noRegionCard, noRegionCase);
    // A case folder has no target use to check: its target area arrives as lnAreaCode.
    if (card && !target.youto.chosen())
        return notChosen(Box::YoutoSaki, "用途が選択されていません。選択を行ってください。", "");
    const QString sourceName = RTrim(source.name);
    const QString targetName = RTrim(target.name);
    // In a case folder both the area kind and the code must agree: a neighbourhood area 5 and a
    // similar area 5 are different areas. For card the texts of region and use decide.
    const bool same = targetName == source.name &&
                      (card ? target.chiiki.text == source.chiiki.text && target.youto.text == source.youto.text
                            : target.chiiki.text == source.chiiki.text && lnAreaCode == source.youto.data);
    if (same) {
        MsgBox(QStringLiteral("取込元と取込先が同じです。"), vbOKOnly | vbExclamation);
        return End::Same;
    }
    // "(全ての地域)" stands for no region kind.
    const qint32 sourceRegion = source.chiiki.index > 0 ? source.chiiki.data : 0;
    // This message does not end the copy; the refusal follows further down, once the target's
    // values are known.
    if (card && sourceRegion != (target.chiiki.index > 0 ? target.chiiki.data : 0))
        MsgBox(QStringLiteral("取込元と取込先の地域が一致しません。"), vbOKOnly | vbExclamation);

    const QString hijunPath = FileInFolder(options.folder, kHijun);
    if (hijunPath.isEmpty()) {
        MsgBox(QStringLiteral("指定した取込元にﾌｧｲﾙが存在しません。指定しなおしてください。"), vbOKOnly | vbExclamation);
        return End::SourceMissing;
    }
    const QString osmiraPath = card ? QString() : FileInFolder(options.folder, kOsmira);
    // Source and target are the same file, opened twice: rows are read through reader and written
    // through writer.
    SourceDatabase reader(hijunPath, HijunSourceChecks());
    if (!reader.usable())
        return End::Refused;
    DatabasePtr writer;
    DatabasePtr osmira;
    const auto closeAll = [&] {
        CloseDatabase(osmira);
        CloseDatabase(writer);
    };
    try {
        if (!OpenCheckedDatabase(writer, hijunPath, false, false, true)) {
            closeAll();
            return End::Refused;
        }
        // The rows of the source table, and the values its copies take.
        QString where = QStringLiteral("F_HIJUN_NAME = ?");
        // Each condition added to where needs its value added to params in the same order, as the
        // placeholders are matched by position.
        QVariantList params{sourceName};
        if (options.kbn != 0) {
            where += QStringLiteral(" AND F_KBN = ?");
            params << options.kbn;
        }
        HijunTarget values;
        if (card) {
            // Position 0 is the entry for all regions, and for all uses in the other box, so it
            // adds no condition.
            if (source.chiiki.index > 0) {
                where += QStringLiteral(" AND F_CHIIKI_KBN = ?");
                params << source.chiiki.data;
            }
            if (source.youto.index > 0) {
                where += QStringLiteral(" AND F_YOUTO_NAME = ?");
                params << source.youto.text;
            }
            // For the all entries 0 and an empty text are passed on, which makes ApplyHijunTarget
            // keep each item's own region or use.
            values.chiikiKbn = target.chiiki.index > 0 ? target.chiiki.data : 0;
            values.youtoName = target.youto.index > 0 ? target.youto.text : QString();
        } else {
            if (osmiraPath.isEmpty()) {
                closeAll();
                MsgBox(QStringLiteral("指定した取込先にﾌｧｲﾙが存在しません。閉じて下さい。"), vbOKOnly | vbExclamation);
                return End::TargetMissing;
            }
            OpenCheckedDatabase(osmira, osmiraPath, false, false, true);
            // Reading the source area the same way as a target yields the values its items were
            // stamped with. A neighbourhood area with symbol 3 selects rows with F_JR_KBN 1,
            // F_JYOKYO_FUGOU 3 and an empty F_RUIJI_FUGOU, plus its region kind and use.
            HijunTarget from;
            ReadAreaTarget(OpenedDatabase(osmira), source.chiiki.text, source.youto.data, from);
            where += QStringLiteral(" AND F_JR_KBN = ? AND F_JYOKYO_FUGOU = ? AND F_RUIJI_FUGOU = ? AND F_CHIIKI_KBN = ? "
                                    "AND F_YOUTO_NAME = ?");
            params << from.jrKbn << from.jyokyoFugou << from.ruijiFugou << from.chiikiKbn << from.youtoName;
            if (!ReadAreaTarget(OpenedDatabase(osmira), target.chiiki.text, lnAreaCode, values)) {
                // An area that has gone meanwhile gets nothing.
                closeAll();
                return End::Done;
            }
            // An area copy keeps the source's use.
            values.youtoName = from.youtoName;
            // Region kind alone decides. An area with a different use is accepted, unlike in the
            // import, which leaves such items out.
            if (from.chiikiKbn != values.chiikiKbn) {
                // Both connections are closed before the message box waits for the user.
                closeAll();
                MsgBox(QStringLiteral("違う地域のﾃﾞｰﾀは取り込めません。\r\n"
                                      "例えば住宅地の比準表を商業地に取り込むといったことは行えません。"),
                       vbOKOnly | vbExclamation);
                return End::RegionMismatch;
            }
            // Both areas have been read, so Osmira.MDB need not stay open while the items are
            // written.
            CloseDatabase(osmira);
        }
        if (card && sourceRegion != values.chiikiKbn) {
            closeAll();
            MsgBox(QStringLiteral("違う地域のﾃﾞｰﾀは取り込めません。\r\n"
                                  "例えば住宅地の比準表を商業地に取り込むといったことは行えません。"),
                   vbOKOnly | vbExclamation);
            return End::RegionMismatch;
        }

        // Read whole before the first write: the copies land in the same table.
        status(QStringLiteral("コピー中です・・・"));
        std::vector<std::unique_ptr<ClsTHijunMain>> rows;
        {
            RecordsetPtr rs = reader.db().openSnapshot(
                QStringLiteral("SELECT * FROM T_MAIN WHERE %1 ORDER BY F_CODE").arg(where), params);
            for (; !rs->eof(); rs->moveNext()) {
                auto row = std::make_unique<ClsTHijunMain>();
                row->Clear();
                // An item the copy could not write as it stands is counted and not copied.
                if (ReadSourceValues(*rs, *row, kItemKeys, kItemSetByImport + QStringList{QStringLiteral("F_HIJUN_NAME")}))
                    rows.push_back(std::move(row));
                else
                    m_notCopied.add(UnitOutcome::Failed);
            }
        }
        HijunRowWriter rowWriter(m_answer, m_ask, options.data);
        ClsTHijunMain dst;
        if (card)
            m_progress.begin(int(rows.size()));
        for (const auto& src : rows) {
            // dst is reused for each item; the copy replaces what the previous one left, including
            // a key taken over from a duplicate.
            dst.CopyData(*src);
            dst.setCOLDATA(QStringLiteral("F_HIJUN_NAME"), targetName);
            ApplyHijunTarget(dst, values);
            const HijunRowWriter::Write written = rowWriter.write(reader.db(), *writer, *src, dst);
            if (written == HijunRowWriter::Write::Stop)
                break;
            // Written items are added too; showCopied takes just the lines on items not written
            // from the tally.
            m_notCopied.add(outcomeOf(written));
            if (card)
                m_progress.step();
        }
    } catch (const std::exception& e) {
        // For areas the bar belongs to CopyTables, which ends it when it sees Failed.
        if (card)
            m_progress.done();
        ShowUnknownError(e, kContactText);
        closeAll();
        return End::Failed;
    }
    closeAll();
    // A card-type copy is complete here and reports itself; with areas CopyTables reports once,
    // after the last one.
    if (card) {
        m_progress.done();
        showCopied();
    }
    return End::Done;
}

}  // namespace pel
