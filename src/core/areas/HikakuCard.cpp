/*
 * Moves one comparable between its database row and a hash of card values keyed by column name,
 * and saves the edits together with the factor model. A single field table drives both directions.
 * Open has to succeed first. ReadComparable then fixes the row's key in m_code, and ReadRuiji
 * loads the lower pane, whose tag decides whether the guide suffix, the factor save and the
 * comparison-table look-up take part. Save reads the row afresh and commits both databases at
 * once, and Renumber goes through Save before it touches the numbers.
 */
#include "core/areas/HikakuCard.h"

#include "core/areas/RuijiCase.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/factor/ClsYouinAll.h"
#include "core/factor/HijunKeyText.h"
#include "core/platform/VbError.h"
#include "core/platform/db/DbError.h"
#include "core/platform/db/TransactionAcross.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/MduTBL.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "core/records/reference/ClsTHijunMain.h"
#include "core/records/reference/ClsTKijun.h"
#include "core/records/reference/ClsTKouji.h"
#include "core/records/reference/ClsTShueki.h"
#include "core/records/reference/ClsTToriJirei.h"
#include "core/records/reference/ComparableRecord.h"

namespace pel {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

namespace {

using K = HikakuFieldKind;

const QString kOther = QStringLiteral("その他");

// Load and save both walk this table, so a new row here is enough to carry another column. The
// column is the key of the value hash and has to be unique, whereas captions may repeat, as 宅地の類型
// does for cases and points. The decimals play no part in the conversions of this code.
const QList<HikakuCardFieldDef> kFields{
    // The card's own panels.
    {"ImTxtShozai", "所　　在　　地", "F_SHOZAI", K::Memo},
    {"ImNumKoukiKakaku", "価　格 (円/㎡)", "F_KOUKI_KAKAKU", K::Number},
    {"ImNumJireiKakaku", "価　格 (円/㎡)", "F_JIREI_KAKAKU", K::Number},
    {"CboEra", "価格時点", "F_JIREI_JITEN_ERA", K::Pick},
    {"ImNumYY", "年", "F_JIREI_JITEN_YY", K::Number},
    {"ImNumMM", "月", "F_JIREI_JITEN_MM", K::Number},
    {"ImNumDD", "日", "F_JIREI_JITEN_DD", K::Number},
    {"CboTochiSyurui", "土地の種類", "F_TOCHI_SYURUI", K::Pick},
    {"CboKouboChimoku", "地目 公簿", "F_KOUBO_CHIMOKU", K::Pick},
    {"CboGenkyouChimoku", "地目 現況", "F_GENKYOU_CHIMOKU", K::Pick},
    {"CboKeijyou", "形　　　状", "F_KEIJYOU", K::Pick, 0, HikakuCardField::Keijyou},
    {"ImNumChiseki", "地　積 (㎡)", "F_CHISEKI", K::Number, 2, HikakuCardField::Chiseki},
    {"ChkChiseki", "小数点2位表示", "F_CHISEKI_CHECK", K::Tick},
    {"ImTxtSetumenDouro", "接面道路", "F_SETUMEN_DOURO", K::Memo},
    {"CboHoui", "方位：", "F_SETUMEN_HOUI", K::Edit, 0, HikakuCardField::Houi},
    {"ImNumFukuin", "幅員：", "F_SETUMEN_FUKUIN", K::Number, 2, HikakuCardField::Fukuin},
    {"ChkYaku", "約", "F_SETUMEN_FUKUIN_YAKU", K::Tick},
    {"CboSyurui", "道路種類：", "F_SETUMEN_SYURUI", K::Edit, 0, HikakuCardField::DouroSyurui},
    {"ImTxtEtc", "その他：", "F_SETUMEN_ETC", K::Text},
    {"ImTxtBiko", "備　　考", "F_BIKO", K::Memo},
    {"CboJijyoNaiyo", "事情の内容", "F_JIREI_JIJYO_NAIYO", K::Pick},
    {"ImTxtJijyoEtc", "その他の時", "F_JIREI_JIJYO_NAIYO_ETC", K::Text},
    {"ImNumJijyoHosei", "事情補正", "F_JIREI_JIJYO_HOSEI", K::Number, 2},
    // Panels the card carries without showing them.
    {"CboKen", "都道府県", "F_KEN", K::Edit},
    {"CboShi", "市区町村", "F_SHI", K::Edit},
    {"ImTxtJyukyoHyoji", "住居表示", "F_JYUKYO_HYOJI", K::Text},
    {"ImTxtShoyuMae", "所有者 前", "F_JIREI_SHOYU_MAE", K::Text},
    {"ImTxtShoyuAto", "所有者 後", "F_JIREI_SHOYU_ATO", K::Text},
    {"CboHouhou", "調査方法", "F_JIREI_HOUHOU", K::Pick},
    {"ImTxtHouhouEtc", "その他の時", "F_JIREI_HOUHOU_ETC", K::Text},
    {"CboJireiRuikei", "宅地の類型", "F_JIREI_RUIKEI", K::Pick},
    {"ImTxtMokuteki", "取引の目的", "F_JIREI_MOKUTEKI", K::Text},
    {"ImNumKakakuTate", "建物価格 (円)", "F_JIREI_KAKAKU_TATE", K::Number},
    {"ChkTate", "/", "F_JIREI_TATE_KBN", K::Tick},
    {"ImNumTateHosei", "建付減価", "F_JIREI_TATE_HOSEI", K::Number, 2},
    {"ImNumJireiKotei", "固定資産評価格", "F_JIREI_KOTEI", K::Number},
    {"ImNumJireiSouro", "相続税路線価", "F_JIREI_SOURO", K::Number},
    {"CboKoukiRuikei", "宅地の類型", "F_KOUKI_RUIKEI", K::Pick},
    {"ImNumKoukiKotei", "固定資産評価格", "F_KOUKI_KOTEI", K::Number},
    {"ImNumKoukiSouro", "相続税路線価", "F_KOUKI_SOURO", K::Number},
    {"CboChiiki", "地域名", nullptr, K::Pick},
};

// The Enter order shared by every kind up to 備考; then each kind's own fields.
const QStringList kFocusHead{"ImTxtShozai",      "PRICE",          "CboEra",      "ImNumYY",     "ImNumMM",
                             "ImNumDD",          "CboTochiSyurui", "CboKouboChimoku", "CboGenkyouChimoku",
                             "CboKeijyou",       "ImNumChiseki",   "CboHoui",     "ImNumFukuin", "CboSyurui",
                             "ImTxtEtc",         "ImTxtBiko"};
// Follows kFocusHead for kinds 1 and 2; the names have to match those in kFields.
const QStringList kFocusPoints{"CboKoukiRuikei", "ImNumKoukiKotei", "ImNumKoukiSouro", "ImTxtJyukyoHyoji",
                               "CboChiiki"};
// Follows kFocusHead for each kind that isPoint rejects, so kinds 3 and 4 share one order.
const QStringList kFocusCases{"CboJijyoNaiyo",  "ImTxtJijyoEtc",   "ImNumJijyoHosei", "ImNumTateHosei",
                              "ImTxtShoyuMae",  "ImTxtShoyuAto",   "CboHouhou",       "ImTxtHouhouEtc",
                              "CboJireiRuikei", "ImTxtMokuteki",   "ImNumKakakuTate", "ChkTate",
                              "ImNumJireiKotei", "ImNumJireiSouro", "ImTxtJyukyoHyoji", "CboChiiki"};

// Reads a column as text, with Null turned into an empty string so that it can be compared and
// shown directly.
QString text(const TableRecord& rec, const char* column) {
    return CStr(Nz(rec.COLDATA(QLatin1String(column)), QString()));
}

// Separates the land-price points (1 and 2) from the cases. A kind outside 1 to 4 also counts as a
// case here.
bool isPoint(qint32 kind) {
    return kind == 1 || kind == 2;
}

const QString kNumberGone = QStringLiteral("読み込もうとした番号は\r\n移動または削除されているため存在しません。");
const QString kNotShown = QStringLiteral("ﾃﾞｰﾀを展開しないと比準表を表示することはできません。");

}  // namespace

const QList<HikakuCardFieldDef>& HikakuCardFields() {
    return kFields;
}

// Linear search by exact, case-sensitive name. The pointer refers into the constant table, so the
// caller does not own it and it stays valid after the call.
const HikakuCardFieldDef* HikakuCardFieldNamed(const QString& name) {
    for (const HikakuCardFieldDef& f : kFields)
        if (name == QLatin1String(f.name))
            return &f;
    return nullptr;
}

// Copies the shared head, puts the kind's price box in the PRICE slot and appends the kind's tail.
// Kind 1 gets ImNumKoukiKakaku in second place and 16 + 5 = 21 names; kind 3 gets ImNumJireiKakaku
// there and 16 + 16 = 32.
QStringList HikakuFocusOrder(qint32 eHikakuKbn) {
    QStringList order = kFocusHead;
    // PRICE is a placeholder and not a widget name, so it has to be replaced before the list is
    // handed out. The head must keep exactly this entry for indexOf to find it.
    order.replace(order.indexOf(QStringLiteral("PRICE")),
                  isPoint(eHikakuKbn) ? QStringLiteral("ImNumKoukiKakaku") : QStringLiteral("ImNumJireiKakaku"));
    return order + (isPoint(eHikakuKbn) ? kFocusPoints : kFocusCases);
}

// With the tick 123.45 stays 123.45; without it the card holds 123.
double HikakuChiseki(double dChiseki, bool bTwoDecimals) {
    return bTwoDecimals ? dChiseki : RoundValue(dChiseki, 2, 0);
}

// Null parts count as 0 through NzVal, so a blank year, month or day makes the date incomplete.
// Whether the day exists in its month is not checked here; Save does that through
// DayOfMonthRefusal.
bool HikakuJitenComplete(const HikakuCardValues& values) {
    return !values.value(QStringLiteral("F_JIREI_JITEN_ERA")).toString().isEmpty() &&
           NzVal(values.value(QStringLiteral("F_JIREI_JITEN_YY"))) != 0 &&
           NzVal(values.value(QStringLiteral("F_JIREI_JITEN_MM"))) != 0 &&
           NzVal(values.value(QStringLiteral("F_JIREI_JITEN_DD"))) != 0;
}

// Converts the row by field kind, so that the hash has an entry of a predictable type for each
// field with a column. The two adjustments after the loop work on the converted values.
HikakuCardValues HikakuCardFromRecord(const ComparableRecord& obRec) {
    HikakuCardValues values;
    for (const HikakuCardFieldDef& f : kFields) {
        if (!f.column)
            continue;
        const QString column = QLatin1String(f.column);
        // Kinds have different tables; a column this one lacks becomes an invalid value here and
        // then 0 or an empty text below.
        const QVariant v = obRec.CheckIndex(column) ? obRec.COLDATA(column) : QVariant();
        switch (f.kind) {
        case K::Number: values.insert(column, NzVal(v)); break;
        // Any number other than 0 counts as ticked and is normalised to 1.
        case K::Tick: values.insert(column, NzVal(v) != 0 ? 1 : 0); break;
        default: values.insert(column, CStr(Nz(v, QString()))); break;
        }
    }
    // The default goes into the values and not only onto the screen, so a later save stores 正常
    // where the column was empty.
    if (values.value(QStringLiteral("F_JIREI_JIJYO_NAIYO")).toString().isEmpty())
        values.insert(QStringLiteral("F_JIREI_JIJYO_NAIYO"), QStringLiteral("正常"));
    // Has to wait until the loop is done, because F_CHISEKI comes before F_CHISEKI_CHECK in the
    // table and its tick would not be known yet. The cut area is also what a save writes back.
    values.insert(QStringLiteral("F_CHISEKI"),
                  HikakuChiseki(values.value(QStringLiteral("F_CHISEKI")).toDouble(),
                                values.value(QStringLiteral("F_CHISEKI_CHECK")).toInt() == 1));
    return values;
}

// Changes only the record in memory; the caller stores it. Columns outside the field table, apart
// from F_CHIIKI_KBN, keep what the record held, which is why Save reads the row first.
void HikakuCardToRecord(const HikakuCardValues& values, qint32 lnChiikiKbn, ComparableRecord& obRec) {
    for (const HikakuCardFieldDef& f : kFields) {
        if (!f.column || !obRec.CheckIndex(QLatin1String(f.column)))
            continue;
        const QString column = QLatin1String(f.column);
        // A value missing from the hash is written as 0 for numbers and ticks and as an empty text
        // otherwise, so a partly filled hash blanks the remaining columns.
        obRec.setCOLDATA(column, values.value(column, f.kind == K::Number || f.kind == K::Tick ? QVariant(0)
                                                                                              : QVariant(QString())));
    }
    // The "other" texts belong to their list's "その他" only.
    const auto otherOnly = [&](const char* list, const char* etc) {
        // Runs after the loop in order to overrule the text just copied: with the list on 正常, a
        // text still standing in the other field is stored as empty.
        if (values.value(QLatin1String(list)).toString() != kOther)
            obRec.setCOLDATA(QLatin1String(etc), QString());
    };
    otherOnly("F_JIREI_JIJYO_NAIYO", "F_JIREI_JIJYO_NAIYO_ETC");
    otherOnly("F_JIREI_HOUHOU", "F_JIREI_HOUHOU_ETC");
    obRec.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), lnChiikiKbn);
}

// Kind 4 has its own class because it is not one of the kinds a similar-area slot knows; 1 to 3 go
// through the RuijiJireiKbn mapping, and anything else is passed on as 0.
std::unique_ptr<ComparableRecord> NewHikakuRecord(qint32 eHikakuKbn) {
    if (eHikakuKbn == 4)
        return std::make_unique<ClsTShueki>();
    return NewRuijiComparable(RuijiJireiKbn(eHikakuKbn >= 1 && eHikakuKbn <= 3 ? eHikakuKbn : 0));
}

// ---- The card -----------------------------------------------------------------------------------

HikakuCard::HikakuCard(Args args) : m_args(std::move(args)), m_code(m_args.lnCode) {}

HikakuCard::~HikakuCard() {
    Close();
}

// Opens Hikaku.MDB first and tries Osmira.MDB only when that worked. If either fails both are
// closed, so the card never keeps just one of them. The pane is set up last because it needs both
// databases.
bool HikakuCard::Open() {
    const QString folder = AddBackslash(m_args.szPath);
    const auto open = [&](DatabasePtr& db, const char* file) {
        if (OpenCheckedDatabase(db, folder + QLatin1String(file), false, false, true))
            return true;
        // A file of another program stays untouched: it is closed before anything reads it.
        CloseDatabase(db);
        return false;
    };
    if (!open(m_hikaku, "Hikaku.MDB") || !open(m_osmira, "Osmira.MDB")) {
        Close();
        return false;
    }
    m_folderHijunName = GetFolderHijunName(m_args.szPath);
    m_pane.setUp(m_args.szPath, *m_osmira, m_hikaku.get(), kind(), m_folderHijunName);
    return true;
}

void HikakuCard::Close() {
    CloseDatabase(m_hikaku);
    CloseDatabase(m_osmira);
}

void HikakuCard::status(const QString& szText) const {
    if (m_status)
        m_status(szText);
}

// Finds the row by F_CODE when one is known, else by its three numbers and date. When the row is
// missing, m_code and m_jiten keep their former values, though the symbol may already be new.
std::optional<HikakuCardValues> HikakuCard::ReadComparable() {
    if (m_osmira)
        m_symbol = HikakuGrid::ReadComparableSymbol(*m_osmira, m_args.lnRuijiCode, kind());
    std::unique_ptr<ComparableRecord> rec = NewHikakuRecord(kind());
    bool found = false;
    if (rec && m_hikaku) {
        rec->Clear();
        if (m_code != 0) {
            rec->setCOLDATA(QStringLiteral("F_CODE"), m_code);
            found = rec->ReadPrimary(*m_hikaku);
        } else {
            rec->setCOLDATA(QStringLiteral("F_NUMBER1"), m_args.szNo1);
            rec->setCOLDATA(QStringLiteral("F_NUMBER2"), m_args.lnNo2);
            rec->setCOLDATA(QStringLiteral("F_NUMBER3"), m_args.lnNo3);
            rec->setCOLDATA(QStringLiteral("F_JITEN"), m_args.szJiten);
            found = rec->ReadNo(*m_hikaku);
        }
    }
    if (!found) {
        MsgBox(kNumberGone, vbExclamation);
        return std::nullopt;
    }
    // Fixes the code even when the row was found by its numbers, so that Save and Renumber can
    // address it directly from now on.
    m_code = CLng(NzVal(rec->COLDATA(QStringLiteral("F_CODE"))));
    m_jiten = text(*rec, "F_JITEN");
    // Built for each kind, but GuideText uses it for kind 4 only, which has no symbol in its line.
    m_incomeNumber = GetHikakuNoString(*rec, 4);
    m_pane.setComparableCode(m_code);
    return HikakuCardFromRecord(*rec);
}

// Once the pane has loaded, its symbol replaces the one from ReadComparable; after a failed load
// the earlier symbol stays.
bool HikakuCard::ReadRuiji() {
    if (!m_pane.LoadRuiji(m_args.lnRuijiCode))
        return false;
    m_symbol = m_pane.comparableSymbol();
    return true;
}

// Only kinds 1 and 2 append the price date, which is converted from the Western form kept in
// m_jiten to an era date. An unknown kind gets no label but still gets the suffix once the similar
// area is read.
QString HikakuCard::GuideText() const {
    QString guide;
    const auto jiten = [this] {
        return QStringLiteral("  (価格時点：") + SeirekiToWarekiText(m_jiten) + QStringLiteral(")");
    };
    switch (kind()) {
    case 1: guide = QStringLiteral(" [公示地]：") + m_symbol + jiten(); break;
    case 2: guide = QStringLiteral(" [基準地]：") + m_symbol + jiten(); break;
    case 3: guide = QStringLiteral(" [取引事例]：") + m_symbol; break;
    case 4: guide = QStringLiteral(" [収益還元]：") + m_incomeNumber; break;
    default: break;
    }
    if (ruijiRead())
        guide += m_pane.guideSuffix(m_args.szYoutoName);
    return guide;
}

// ---- Saving -------------------------------------------------------------------------------------

bool HikakuCard::Save(const HikakuCardValues& values) {
    // Asked for the two case kinds only, with No as the default button. Answering No skips the
    // save and still returns true, so a closing card can close.
    if ((kind() == 3 || kind() == 4) && !HikakuJitenComplete(values) &&
        MsgBox(QStringLiteral("取引時点の入力が完全ではありませんが保存しますか？"),
               vbYesNo | vbQuestion | vbDefaultButton2) == vbNo)
        return true;
    // A day the month lacks would date the comparable nowhere (no time adjustment): refused.
    const QString refusal = DayOfMonthRefusal(
        kind() == 3 ? QStringLiteral("取引時点") : QStringLiteral("価格時点"),
        values.value(QStringLiteral("F_JIREI_JITEN_ERA")).toString(), CLng(NzVal(values.value(QStringLiteral("F_JIREI_JITEN_YY")))),
        CLng(NzVal(values.value(QStringLiteral("F_JIREI_JITEN_MM")))), CLng(NzVal(values.value(QStringLiteral("F_JIREI_JITEN_DD")))));
    if (!refusal.isEmpty()) {
        MsgBox(refusal, vbExclamation);
        return false;
    }
    // A text its column cannot hold is named before anything is written.
    {
        // A throwaway row of the same class, filled just as the real one will be and never stored;
        // it lets the lengths be checked before the transaction starts.
        std::unique_ptr<ComparableRecord> probe = NewHikakuRecord(kind());
        probe->Clear();
        HikakuCardToRecord(values, chiikiKbn(), *probe);
        if (const QString tooLong = TextTooLongRefusal(*probe); !tooLong.isEmpty()) {
            MsgBox(tooLong, vbExclamation);
            return false;
        }
    }
    try {
        if (!m_hikaku || !m_osmira)
            throw VbError(dberr::Generic, QStringLiteral("Hikaku.MDB"));
        // The two sheets, the comparable's row and the time adjustment that follows from them are
        // one commit of both files: a kill in between leaves the card as it was before.
        TransactionAcross both(*m_osmira, *m_hikaku);
        // Read again inside the transaction, so that columns the card does not carry, such as
        // F_NUMBER1 to F_NUMBER3, keep their stored values.
        std::unique_ptr<ComparableRecord> rec = NewHikakuRecord(kind());
        rec->Clear();
        rec->setCOLDATA(QStringLiteral("F_CODE"), m_code);
        // A comparable that cannot be read is not rewritten: a blank record written over it would
        // lose its numbers.
        const bool read = m_code != 0 && rec->ReadPrimary(*m_hikaku);
        // The factor model belongs to the similar area, so it is saved only after ReadRuiji has
        // loaded one.
        if (ruijiRead())
            youin().SaveData();
        if (read) {
            HikakuCardToRecord(values, chiikiKbn(), *rec);
            if (!rec->UpdateRec(*m_hikaku)) {
                // A full disk names itself in the box rather than as a failed row.
                if (const std::exception_ptr cause = takeWriteFailure())
                    std::rethrow_exception(cause);
                throw VbError(dberr::Generic, rec->TableName());
            }
        }
        // Comes after the row update because the rates follow from the dates just written, and
        // before the commit so that they succeed or fail with them.
        ReCalcJitenShusei(m_args.szPath);
        both.commit();
        return true;
    } catch (const std::exception& e) {
        // Reached before the commit, so neither file keeps part of the save. The error ends here
        // as a message box and a false result.
        ShowUnknownError(e, kContactText);
        return false;
    }
}

// Collects the comparables whose decided and table differentials disagree, each as its short kind
// name, a colon and its symbol, joined by commas. Without any the card closes unasked; otherwise
// only OK lets it close, and Cancel is the default.
bool HikakuCard::QueryClose() {
    ClsYouinAll& y = youin();
    QStringList differ;
    // Index 1 is the similar area itself, the base of the comparison, so the comparables start at
    // 2.
    for (qint32 n = 2; n <= y.TreeCnt(); ++n) {
        // A comparable whose check raises an error is left out of the list, and the loop goes on
        // with the next one.
        try {
            if (!y.CheckKakusa(n))
                differ << y.DataKbnShortStringFromIndex(n) + QLatin1Char(':') + y.FugouStringFromIndex(n);
        } catch (const std::exception&) {
        }
    }
    if (differ.isEmpty())
        return true;
    return MsgBox(differ.join(QLatin1Char(',')) + QStringLiteral("の決定格差と比準格差とが異なってます。") + kCrLf +
                      QStringLiteral("このまま終了してもよろしいですか？"),
                  vbOKCancel | vbQuestion | vbDefaultButton2) == vbOK;
}

// Saves first, so the pending edits are stored even if the dialog is then cancelled. Errors raised
// after the save reach the caller, unlike those inside Save.
bool HikakuCard::Renumber(const HikakuCardValues& values, const NumberDialog& dialog) {
    if (!Save(values) || m_code == 0)
        return false;
    std::unique_ptr<ComparableRecord> rec = NewHikakuRecord(kind());
    rec->Clear();
    rec->setCOLDATA(QStringLiteral("F_CODE"), m_code);
    // A comparable that has gone has no number to change, and no slot may be matched by empty
    // numbers.
    if (!rec->ReadPrimary(*m_hikaku))
        return false;
    // Taken before the dialog runs, because the dialog overwrites the same record with the new
    // numbers; the old ones are needed to find the rows that still refer to them.
    const RuijiCase held{RuijiJireiKbn(kind() <= 3 ? kind() : 0), text(*rec, "F_NUMBER1"),
                         CLng(NzVal(rec->COLDATA(QStringLiteral("F_NUMBER2")))),
                         CLng(NzVal(rec->COLDATA(QStringLiteral("F_NUMBER3")))), text(*rec, "F_JITEN"), m_symbol};
    QString fugou;
    if (dialog(*rec, kind(), m_symbol, fugou) != 1)
        return false;
    // Kind 4 maps to None and has no similar-area rows to follow, so updating its own row is
    // enough. The other kinds pass both the old key and the new record.
    const bool stored = held.kind == RuijiJireiKbn::None ? rec->UpdateRec(*m_hikaku)
                                                         : RenumberRuijiCase(*m_hikaku, *m_osmira, *rec, held, fugou);
    if (!stored)
        throw VbError(dberr::Generic, rec->TableName());
    return true;
}

// ---- The comparison-table look-up ---------------------------------------------------------------

void HikakuCard::fillHijunKey(ClsTHijunMain& obKey, qint32 eKijunHijunKbn, qint32 lnCol, qint32 lnRow,
                              const QString& szCriteria) const {
    // Builds the search key from the names of the grid row. For factor kind 1 a few items are
    // filed under a more specific name, which depends on the region kind, the table asked for and
    // the row's data.
    ClsYouinAll& y = youin();
    const QString jyoken = y.JyokenName(lnRow);
    QString komoku = y.KomokuName(lnRow);
    const qint32 chiiki = y.ChiikiKbn();
    if (y.YouinKbn() == 1) {
        if (eKijunHijunKbn == 1 && chiiki == 5 && jyoken == QStringLiteral("画地条件") &&
            komoku == QStringLiteral("道路の位置・規模・系統等")) {
            // Here the column's own data decides: anything but 非接面 selects the row for land that
            // touches the road.
            if (y.DataValue(y.TBLIndex(lnCol), jyoken, QStringLiteral("道路の位置・規模・系統等-区分")) !=
                QStringLiteral("非接面"))
                komoku = QStringLiteral("道路の位置・規模・系統等-接面のとき");
        } else if (eKijunHijunKbn == 2 && chiiki == 6 && jyoken == QStringLiteral("自然的条件") &&
                   komoku == QStringLiteral("方位-スギ")) {
            // The criteria text completes the name: with 北 the key becomes 方位-北.
            komoku = QStringLiteral("方位-") + szCriteria;
        } else if (eKijunHijunKbn == 2 && (chiiki == 7 || chiiki == 8) && jyoken == QStringLiteral("画地条件") &&
                   komoku == QStringLiteral("価格水準が低い地域")) {
            komoku = QStringLiteral("価格水準が") + szCriteria;
        }
    }
    // Clears what an earlier key left behind, so that only the columns set below carry values.
    obKey.Clear();
    obKey.setCOLDATA(QStringLiteral("F_KBN"), y.YouinKbn());
    obKey.setCOLDATA(QStringLiteral("F_JR_KBN"), 0);
    obKey.setCOLDATA(QStringLiteral("F_JYOKYO_FUGOU"), 0);
    obKey.setCOLDATA(QStringLiteral("F_RUIJI_FUGOU"), QString());
    obKey.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), chiiki);
    obKey.setCOLDATA(QStringLiteral("F_YOUTO_NAME"), y.YoutoName());
    obKey.setCOLDATA(QStringLiteral("F_HIJUN_NAME"), y.HijunName());
    obKey.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), jyoken);
    obKey.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), komoku);
}

// Checks the loaded similar area, its row and the cursor position in turn, each with its own
// message, before Hijun.MDB is opened. That database is open only for the one look-up and is
// closed on each way out.
std::optional<HikakuCard::HijunView> HikakuCard::ShowHijun(qint32 eKijunHijunKbn, qint32 lnCol, qint32 lnRow,
                                                           qint32 lnMaxRows, const QString& szCriteria) {
    if (!ruijiRead()) {
        MsgBox(QStringLiteral("ﾃﾞｰﾀが開かれていません。") + kNotShown, vbExclamation);
        return std::nullopt;
    }
    ClsTOMRuiji ruiji;
    ruiji.setCOLDATA(QStringLiteral("F_CODE"), m_args.lnRuijiCode);
    // Confirms that the similar-area row still exists; its columns are not used further on.
    if (!ruiji.ReadPrimary(*m_osmira)) {
        MsgBox(QStringLiteral("ﾃﾞｰﾀが読み込めません。") + kNotShown, vbExclamation);
        return std::nullopt;
    }
    // Grid rows above 4 hold no factor item, so there is no key to build for them.
    if (lnRow < 4 || lnRow > lnMaxRows) {
        MsgBox(QStringLiteral("このカーソルの位置では比準表を表示することはできません。"), vbExclamation);
        return std::nullopt;
    }
    DatabasePtr hijun;
    if (!OpenCheckedDatabase(hijun, AddBackslash(m_args.szPath) + QStringLiteral("Hijun.MDB"), false, false, true)) {
        CloseDatabase(hijun);
        return std::nullopt;
    }
    HijunView view{std::make_unique<ClsTHijunMain>(), QString(), QString()};
    bool found = false;
    try {
        fillHijunKey(*view.row, eKijunHijunKbn, lnCol, lnRow, szCriteria);
        found = view.row->ReadOtherKey(*hijun);
    } catch (const std::exception& e) {
        CloseDatabase(hijun);
        ShowUnknownError(e, kContactText);
        return std::nullopt;
    }
    CloseDatabase(hijun);
    if (!found) {
        // The record still holds the key that was searched for, so the message can name what is
        // missing.
        MsgBox(HijunKeyMissingText(*view.row, eKijunHijunKbn, QStringLiteral("F_RUIJI_FUGOU")), vbExclamation);
        return std::nullopt;
    }
    ClsYouinAll& y = youin();
    const QString jyoken = y.JyokenName(lnRow);
    // Takes the model's own item name again, not the adjusted one in the key, because the ranks
    // are looked up in the factor model.
    const QString komoku = y.KomokuName(lnRow);
    view.vDat1 = y.RankValue(1, jyoken, komoku);
    view.vDat2 = y.RankValue(y.TBLIndex(lnCol), jyoken, komoku);
    return view;
}

}  // namespace pel
