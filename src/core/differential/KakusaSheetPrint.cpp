// The sheet's prints: one report job per routine, through the report layer of AppContext.
#include "core/differential/KakusaSheet.h"

#include "core/common/AppContext.h"
#include "core/common/CoRpt.h"
#include "core/common/MduMain.h"
#include "core/common/PrintFileProposal.h"
#include "core/factor/ClsYouinAll.h"
#include "core/platform/VbError.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMRuiji.h"

#include <QDateTime>

namespace pel {

// Turns a list of record codes into one report job and names its output file after the form being
// filled. The four print routines hand printJob a callback that loads one code, adds its pages to
// the shared report and updates the form number through KakusaFormPrefix. printJob runs the
// callback in list order and then prints once. The prefix travels by reference, so the file name
// carries the form of the last code that yielded one; a code whose record cannot be read adds no
// pages and leaves it alone.
QString KakusaFormPrefix(KakusaForm eForm, qint32 lnChiikiKbn, const QString& szYoutoName, const QString& prefix) {
    if (eForm == KakusaForm::Kakuchi103)
        return QStringLiteral("様式第１０号－３");
    // A region kind outside 1 to 8 keeps the caller's prefix; the check also keeps k within 0 to 7
    // for both tables.
    if (lnChiikiKbn < 1 || lnChiikiKbn > 8)
        return prefix;
    // Form 6: the numbers after "様式第６号－" by region kind, in the order 6-1, 6-3, 6-2, 6-4.
    static const char* const kForm6[8][4] = {
        {"１", "３", "２", "４"},         {"５", "７", "６", "８"},         {"９", "１２", "１１", "１４"},
        {"１５", "１７", "１６", "１８"}, {"１９", "２１", "２０", "２２"}, {"２３", "２５", "２４", "２６"},
        {"２７", "２９", "２８", "３０"}, {"３１", "３３", "３２", "３４"},
    };
    static const char* const kForm9[8] = {"２", "３", "４", "６", "７", "９", "１０", "１１"};
    // Kind 3 gives k = 2, so Nintei64 takes the fourth entry of the third row and returns
    // 様式第６号－１４.
    const int k = lnChiikiKbn - 1;
    switch (eForm) {
    case KakusaForm::Santei61: return QStringLiteral("様式第６号－") + QString::fromUtf8(kForm6[k][0]);
    case KakusaForm::Santei63: return QStringLiteral("様式第６号－") + QString::fromUtf8(kForm6[k][1]);
    case KakusaForm::Nintei62: return QStringLiteral("様式第６号－") + QString::fromUtf8(kForm6[k][2]);
    case KakusaForm::Nintei64: return QStringLiteral("様式第６号－") + QString::fromUtf8(kForm6[k][3]);
    default: break;
    }
    // The use names are compared whole: the bracketed small-scale uses keep the plain number.
    if (lnChiikiKbn == 3 && szYoutoName == QStringLiteral("郊外路線商業地域"))
        return QStringLiteral("様式第９号－５");
    if (lnChiikiKbn == 5 && szYoutoName == QStringLiteral("小規模開発地域"))
        return QStringLiteral("様式第９号－８");
    // Kind 3 ends here as －４ and kind 5 as －７ when the use name is not the one tested above.
    return QStringLiteral("様式第９号－") + QString::fromUtf8(kForm9[k]);
}

namespace {

const QString kPrintError = QStringLiteral("印刷中にエラーが発生しました。処理を中断します。");

qint32 chiikiOf(const TableRecord& record) {
    return CLng(NzVal(record.COLDATA(QStringLiteral("F_CHIIKI_KBN"))));
}
QString textOf(const TableRecord& record, const char* column) {
    return CStr(Nz(record.COLDATA(QLatin1String(column)), QString()));
}

// The key has to be set before ReadPrimary; a failed read comes back as null, which the callers
// take as "skip this code".
template <class Record>
std::unique_ptr<Record> readRecord(Database& db, qint32 lnCode) {
    auto record = std::make_unique<Record>();
    record->setCOLDATA(QStringLiteral("F_CODE"), lnCode);
    return record->ReadPrimary(db) ? std::move(record) : nullptr;
}

}  // namespace

// Gives the factor model for a code, or null when its record cannot be read. The pointer is
// borrowed: it is the sheet's own model or the one placed in holder, so holder must live as long
// as the pointer is used.
ClsYouinAll* KakusaSheet::printModel(qint32 lnCode, std::unique_ptr<ClsYouinAll>& holder) const {
    // The record open on the sheet prints from the model in memory, without reading its row again;
    // holder stays empty.
    if (lnCode == pr_obYouin->TopCode())
        return pr_obYouin.get();
    std::unique_ptr<TableRecord> record;
    if (m_santeiKbn == 2)
        record = readRecord<ClsTOMRuiji>(*m_db, lnCode);
    else
        record = readRecord<ClsTOMJyokyo>(*m_db, lnCode);
    if (!record)
        return nullptr;
    holder = std::make_unique<ClsYouinAll>();
    SetYouinProperty(*holder);
    holder->setSanteiKbn(m_santeiKbn);
    holder->LoadData(*record);
    holder->setHijunName(textOf(*record, m_santeiKbn == 3 ? "F_CHIIKI_HIJUN_NAME" : "F_HYOJUN_HIJUN_NAME"));
    return holder.get();
}

// Runs one report from creation to output and returns the path of the written file. An empty
// result means that an exception was caught or that no file exists at the path afterwards.
// Print_exec runs even if addPages added nothing for the given codes.
QString KakusaSheet::printJob(const QList<qint32>& codes, qint32 ePrintMode, bool bDbPath,
                              const std::function<void(CoRpt&, qint32, QString&)>& addPages) {
    setStatus(QStringLiteral("只今印刷データを作成中です・・・"));
    std::unique_ptr<CoRpt> obRpt;
    try {
        obRpt = AppContext::current().createReport();
        if (!obRpt)
            throw VbError(vberr::ObjectNotSet, QStringLiteral("印刷機能が組み込まれていません。"));
        obRpt->setDBOsmira(m_db);
        if (bDbPath)
            obRpt->setDBPath(m_szPath);
        QString prefix;
        for (const qint32 code : codes)
            addPages(*obRpt, code, prefix);
        // One timestamp serves both the save path and the proposal, so their names cannot differ
        // when the clock ticks between the two lines.
        const QDateTime now = QDateTime::currentDateTime();
        const QString szSavePath = AddBackslash(m_szPath) + reportOutputFileName(prefix, now);
        const PrintFileProposal pdfProposal(m_szPath, prefix, now);
        obRpt->Print_exec(ePrintMode, szSavePath);
        // The report object is released before the output is looked for on disk.
        obRpt.reset();
        setStatus(QStringLiteral("印刷処理が終了しました。"));
        setStatus(QString());
        return FileExists(szSavePath) ? szSavePath : QString();
    } catch (const std::exception&) {
        // Released first here too, so that the report is not held while the message box waits for
        // the user.
        obRpt.reset();
        setStatus(QString());
        MsgBox(kPrintError, vbExclamation);
        return QString();
    }
}

QString KakusaSheet::PrintSanteiHyo(const QList<qint32>& codes, qint32 ePrintMode) {
    return printJob(codes, ePrintMode, false, [&](CoRpt& rpt, qint32 code, QString& prefix) {
        std::unique_ptr<ClsYouinAll> holder;
        ClsYouinAll* model = printModel(code, holder);
        if (!model)
            return;
        if (m_santeiKbn == 3)
            rpt.Print10(*model, ePrintMode);
        else
            rpt.Print08Single(*model, m_santeiKbn == 2 ? 2 : 1, ePrintMode);
        // The region kind comes from the model, which for the open record may differ from the
        // stored row.
        prefix = KakusaFormPrefix(m_santeiKbn == 3 ? KakusaForm::Santei63 : KakusaForm::Santei61, model->ChiikiKbn(),
                                  QString(), prefix);
    });
}

// Prints the form for the kind of sheet: the regional sheet needs only the area record, the others
// also a factor model. Region kind and names are read from the stored rows, even when the model is
// the open sheet's.
QString KakusaSheet::PrintNinteiKijun(const QList<qint32>& codes, qint32 ePrintMode) {
    return printJob(codes, ePrintMode, true, [&](CoRpt& rpt, qint32 code, QString& prefix) {
        if (m_santeiKbn == 3) {
            auto area = readRecord<ClsTOMJyokyo>(*m_db, code);
            if (!area)
                return;
            rpt.Print11Single(*area, ePrintMode);
            prefix = KakusaFormPrefix(KakusaForm::Nintei64, chiikiOf(*area), QString(), prefix);
            return;
        }
        std::unique_ptr<ClsYouinAll> holder;
        ClsYouinAll* model = printModel(code, holder);
        if (!model)
            return;
        if (m_santeiKbn == 2) {
            auto ruiji = readRecord<ClsTOMRuiji>(*m_db, code);
            if (!ruiji)
                return;
            ClsTOMJyokyo area;
            // A comparable points to its area by F_JYOKYO_CODE, and pages are added for each row
            // found, in F_GYO order. Three rows give three Print09Single calls on the same model,
            // and the prefix follows the third; no rows add no pages.
            RecordsetPtr rs =
                m_db->openSnapshot(QStringLiteral("SELECT * FROM T_JYOKYO WHERE F_CODE = ? ORDER BY F_GYO"),
                                   {ruiji->COLDATA(QStringLiteral("F_JYOKYO_CODE"))});
            for (; !rs->eof(); rs->moveNext()) {
                area.RsToObj(*rs);
                rpt.Print09Single(*model, chiikiOf(area), textOf(*ruiji, "F_HYOJUN_HIJUN_NAME"),
                                  textOf(area, "F_YOUTO_NAME"), 2, ePrintMode);
                prefix = KakusaFormPrefix(KakusaForm::Nintei62, chiikiOf(area), QString(), prefix);
            }
            return;
        }
        auto area = readRecord<ClsTOMJyokyo>(*m_db, code);
        if (!area)
            return;
        rpt.Print09Single(*model, chiikiOf(*area), textOf(*area, "F_HYOJUN_HIJUN_NAME"), textOf(*area, "F_YOUTO_NAME"),
                          1, ePrintMode);
        prefix = KakusaFormPrefix(KakusaForm::Nintei62, chiikiOf(*area), QString(), prefix);
    });
}

QString KakusaSheet::PrintHijunUchiwake(const QList<qint32>& codes, qint32 ePrintMode) {
    return printJob(codes, ePrintMode, true, [&](CoRpt& rpt, qint32 code, QString& prefix) {
        auto area = readRecord<ClsTOMJyokyo>(*m_db, code);
        if (!area)
            return;
        rpt.Print15Single(*area, m_szPath, chiikiOf(*area), ePrintMode);
        // The use name matters for this form: kind 3 with 郊外路線商業地域 becomes 様式第９号－５ instead of －４.
        prefix = KakusaFormPrefix(KakusaForm::Uchiwake9, chiikiOf(*area), textOf(*area, "F_YOUTO_NAME"), prefix);
    });
}

QString KakusaSheet::PrintKakuchiKijun(const QList<qint32>& codes, qint32 ePrintMode) {
    return printJob(codes, ePrintMode, true, [&](CoRpt& rpt, qint32 code, QString& prefix) {
        auto area = readRecord<ClsTOMJyokyo>(*m_db, code);
        if (!area)
            return;
        rpt.Print18(*area, ePrintMode);
        // Region kind 0 does no harm, because this form's fixed number is returned before the kind
        // is checked.
        prefix = KakusaFormPrefix(KakusaForm::Kakuchi103, 0, QString(), prefix);
    });
}

}  // namespace pel
