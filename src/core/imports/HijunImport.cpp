#include "core/imports/HijunImport.h"

#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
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
const QString kKinrin = QStringLiteral("近隣地域");
const QString kRuiji = QStringLiteral("類似地域");

// Replaces the target item's child rows of one table by the source item's. The source rows are
// read whole first: the source item may be the target item itself.
template <class Rows>
void copyChildRows(Database& obSrcDB, Database& obDstDB, const QVariant& vSrcOwner, const QVariant& vDstOwner) {
    std::vector<std::unique_ptr<Rows>> rows;
    {
        Rows table;
        RecordsetPtr rs = obSrcDB.openSnapshot(
            QStringLiteral("SELECT * FROM %1 WHERE F_PARENT_CODE = ? ORDER BY F_CODE").arg(table.TableName()),
            {vSrcOwner});
        for (; !rs->eof(); rs->moveNext()) {
            auto row = std::make_unique<Rows>();
            row->Clear();
            row->RsToObj(*rs);
            rows.push_back(std::move(row));
        }
    }
    Rows old;
    old.Clear();
    old.setCOLDATA(QStringLiteral("F_PARENT_CODE"), vDstOwner);
    requireSuccess(old.DeleteParentCode(obDstDB));
    for (const auto& row : rows) {
        row->setCOLDATA(QStringLiteral("F_PARENT_CODE"), vDstOwner);
        requireSuccess(row->InsertRec(obDstDB));
    }
}

}  // namespace

bool ReadAreaTarget(Database& obOsmira, const QString& szAreaKind, qint32 lnAreaCode, HijunTarget& target) {
    target = HijunTarget();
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
        area.setCOLDATA(QStringLiteral("F_CODE"), similar.COLDATA(QStringLiteral("F_JYOKYO_CODE")));
        // A similar area whose neighbourhood area has gone gives no region kind and no use.
        if (!area.ReadPrimary(obOsmira))
            return true;
    }
    target.chiikiKbn = CLng(area.COLDATA(QStringLiteral("F_CHIIKI_KBN")));
    target.youtoName = CStr(area.COLDATA(QStringLiteral("F_YOUTO_NAME")));
    return true;
}

void ApplyHijunTarget(ClsTHijunMain& obRow, const HijunTarget& target) {
    if (target.chiikiKbn != 0)
        obRow.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), target.chiikiKbn);
    if (!target.youtoName.isEmpty())
        obRow.setCOLDATA(QStringLiteral("F_YOUTO_NAME"), target.youtoName);
    obRow.setCOLDATA(QStringLiteral("F_JR_KBN"), target.jrKbn);
    obRow.setCOLDATA(QStringLiteral("F_JYOKYO_FUGOU"), target.jyokyoFugou);
    obRow.setCOLDATA(QStringLiteral("F_RUIJI_FUGOU"), target.ruijiFugou);
}

HijunRowWriter::HijunRowWriter(qint32& lnAnswer, AskOverwrite ask, HijunDataKbn eData)
    : m_answer(lnAnswer), m_ask(std::move(ask)), m_data(eData) {}

HijunRowWriter::Write HijunRowWriter::write(Database& obSrcDB, Database& obDstDB, const ClsTHijunMain& obSrc,
                                            ClsTHijunMain& obDst) {
    ClsTHijunMain found;
    found.CopyData(obDst);
    const bool duplicate = found.ReadOtherKey(obDstDB);
    if (duplicate) {
        obDst.setCOLDATA(QStringLiteral("F_CODE"), found.COLDATA(QStringLiteral("F_CODE")));
        if (m_answer != kOverwriteAll) {
            if (m_answer == kSkipAll)
                return Write::Skipped;
            m_answer = m_ask(obDstDB, CLng(found.COLDATA(QStringLiteral("F_CODE"))));
            if (m_answer == kStopCopy)
                return Write::Stop;
            if (m_answer != kOverwrite && m_answer != kOverwriteAll)
                return Write::Skipped;
        }
    }
    Transaction unit(obDstDB);
    requireSuccess(duplicate ? obDst.UpdateRec(obDstDB) : obDst.InsertRec(obDstDB));
    const QVariant src = obSrc.COLDATA(QStringLiteral("F_CODE"));
    const QVariant dst = obDst.COLDATA(QStringLiteral("F_CODE"));
    copyChildRows<ClsTHijunMidashi>(obSrcDB, obDstDB, src, dst);
    if (m_data != HijunDataKbn::JyokenOnly)
        copyChildRows<ClsTHijunKakusa>(obSrcDB, obDstDB, src, dst);
    if (m_data != HijunDataKbn::KakusaOnly)
        copyChildRows<ClsTHijunJyoken>(obSrcDB, obDstDB, src, dst);
    unit.commit();
    return Write::Written;
}

HijunImport::HijunImport(qint32& lnAnswer, HijunRowWriter::AskOverwrite ask, ImportProgress progress)
    : m_answer(lnAnswer), m_ask(std::move(ask)), m_progress(std::move(progress)) {}

HijunImport::End HijunImport::ImportTables(const Options& options, const QList<qint32>& codes,
                                           const QList<Target>& targets) {
    m_asked = false;
    for (const Target& target : targets) {
        const End end = importSelectedTables(options, codes, target);
        if (end != End::Done) {
            m_asked = false;
            return end;
        }
    }
    m_asked = false;
    MsgBox(QStringLiteral("取り込み終了しました！"), vbOKOnly | vbInformation);
    return End::Done;
}

HijunImport::End HijunImport::importSelectedTables(const Options& options, const QList<qint32>& codes,
                                                   const Target& target) {
    const qint32 count = qint32(codes.size());
    if (count == 0) {
        MsgBox(QStringLiteral("取り込むﾃﾞｰﾀが選択されていません。選択を行ってください。"), vbOKOnly | vbExclamation);
        return End::NothingTicked;
    }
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
    const QString osmiraPath = area ? FileInFolder(options.target, kOsmira) : QString();
    if (targetPath.isEmpty() || (area && osmiraPath.isEmpty())) {
        MsgBox(QStringLiteral("指定した取込先にﾌｧｲﾙが存在しません。閉じて下さい。"), vbOKOnly | vbExclamation);
        return End::TargetMissing;
    }

    DatabasePtr source;
    DatabasePtr dest;
    DatabasePtr osmira;
    const auto closeAll = [&] {
        CloseDatabase(osmira);
        CloseDatabase(dest);
        CloseDatabase(source);
    };
    try {
        OpenCheckedDatabase(source, sourcePath, false, false, true);
        if (!OpenCheckedDatabase(dest, targetPath, false, false, true)) {
            // A comparison-table database that is not this program's gets nothing.
            closeAll();
            return End::Refused;
        }
        HijunTarget values;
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
        for (const qint32 code : codes) {
            src.Clear();
            src.setCOLDATA(QStringLiteral("F_CODE"), code);
            if (src.ReadPrimary(OpenedDatabase(source))) {
                dst.CopyData(src);
                if (options.rename)
                    dst.setCOLDATA(QStringLiteral("F_HIJUN_NAME"), newName);
                ApplyHijunTarget(dst, values);
                // Rows of another region kind (and, for an area, another use) stay out.
                const bool fits =
                    values.chiikiKbn == 0 ||
                    (CLng(src.COLDATA(QStringLiteral("F_CHIIKI_KBN"))) == values.chiikiKbn &&
                     (!area || CStr(dst.COLDATA(QStringLiteral("F_YOUTO_NAME"))) ==
                                   CStr(src.COLDATA(QStringLiteral("F_YOUTO_NAME")))));
                if (fits && writer.write(*source, *dest, src, dst) == HijunRowWriter::Write::Stop)
                    break;
            }
            m_progress.step();
        }
    } catch (const std::exception& e) {
        m_progress.done();
        ShowUnknownError(e, kContactText);
        closeAll();
        return End::Failed;
    }
    m_progress.done();
    closeAll();
    return End::Done;
}

}  // namespace pel
