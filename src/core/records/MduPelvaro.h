#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace pel {

// The land-valuation routines shared by every screen: rounding settings and price truncation,
// program settings, region kinds and use names, code-name tables, text limits and card-file copies.

// ---- Rounding settings and price truncation -----------------------------------------------------

class Currency;

// Rounds a fixed-point value at a digit setting: keta 1 whole numbers, 2 one decimal … 5 four
// decimals (0 tens, -1 hundreds), in the rounding kinds 1 half up, 2 truncate, 6 add 0.9 units
// and truncate, and 7 the 0/5/10 rule (the deciding digit 0-3 down, 4-6 to 5, 7-9 up: with keta
// 1, 123 -> 120, 124 -> 125, 127 -> 130). Any other mode gives 0. Works on the magnitude and
// gives the result the sign of the value.
// significant: 0 lets keta decide; otherwise the value keeps that many leading digits, and a
// value below 100 comes back unchanged. A position beyond the fourth decimal (keta above 5) cuts
// nothing: in modes 1, 2, 6 and 7 the value comes back unchanged, however large.
// Raises 6 when a scaled value or the result leaves the fixed-point range.
Currency RoundCurrency(Currency value, qint32 keta, qint32 mode, qint16 significant = 0);

// Cuts a unit price to a precision that depends on its size: whole numbers below 100, tens below
// 10,000, hundreds above (99.99 -> 99, 9,999 -> 9,990, 12,399 -> 12,300); floor, in floating point.
double MarumeKakaku(double price);
// The same cut through RoundCurrency: a negative price is cut toward zero.
double MarumeKakakuCur(double price);

// The rounding kinds of the calculation settings (F_HASU): 1 "四捨五入" … 7 "丸め計算".
// Outside 1 to 7 the name is ""; a text that is no kind's name gives 0. Texts match exactly.
QString GetCalcTypeName(qint32 code);
qint32 GetCalcTypeFromName(const QString& name);
// How differentials combine (F_WASEKI_KBN): 1 "和" (added), 2 "積" (multiplied on a base of 100).
QString GetWaSekiKbnName(qint32 code);
qint32 GetWaSekiKbnFromName(const QString& name);
// What is rounded (F_CALC_KIJUN): 0 the ± differential, 1 the 100-based value. Any text but the
// 100-based one gives 0.
QString GetCalcKijunName(qint32 code);
qint32 GetCalcKijunFromName(const QString& name);

// The digit setting (F_KETA) 1 to 5: its name ("小数点なし" … "小数点４桁"), its decimals (0 to 4),
// the display mask ("##0" … "##0.0000") and the bounds of a differential cell ("-999" … "999.9999").
// Outside 1 to 5: "" (0 decimals, 0 from an unknown name).
QString GetKetaName(qint32 keta);
qint32 GetKetaFromName(const QString& name);
qint32 GetKetaPlaces(qint32 keta);
QString GetKetaFormat(qint32 keta);
QString GetKetaMax(qint32 keta);
QString GetKetaMin(qint32 keta);

// ---- Program settings ---------------------------------------------------------------------------
// Each setting of QjSystem.ini (History.ini for the hub's last folder) in the program's data
// folder. Getters answer the key's text, "" when the key or the file is missing; setters write
// numbers as decimal text and report nothing.

// The card folder. The setter also switches the card folder of the running program; the getter
// always reads the file.
QString GetCardMDBPath();
void SetCardMDBPath(const QString& path);
// Root of the hub's folder tree and starting folder of the imports.
QString GetRootPath();
void SetRootPath(const QString& path);
// The user's company: name, address, telephone and fax.
QString GetCompanyName();
void SetCompanyName(const QString& name);
QString GetCompanyAddress();
void SetCompanyAddress(const QString& address);
QString GetCompanyTel();
void SetCompanyTel(const QString& tel);
QString GetCompanyFax();
void SetCompanyFax(const QString& fax);
// The installation's prefecture: its code and its name.
QString GetIniKenCode();
void SetIniKenCode(qint32 code);
QString GetIniKenName();
void SetIniKenName(const QString& name);
// The newest-version check, section "VerCheck": the maker's web host (empty: no download), the
// maker's home page, and the product code naming the section of the version file (the
// executable's name when empty).
QString GetVerCheckHost();
QString GetVerCheckHomePage();
QString GetVerCheckProductCode();
// The hub's left pane: "1" folder tree, "2" search pane ("" counts as 1).
QString GetViewMode();
void SetViewMode(qint16 mode);
// The hub's last search text, folder-name search text and search folder ("" = the root folder).
QString GetSearchValue();
void SetSearchValue(const QString& value);
QString GetSearchFolder();
void SetSearchFolder(const QString& value);
QString GetSearchPlace();
void SetSearchPlace(const QString& path);
// Where the cursor goes after Enter in a form's grids: 1 up, 2 down, 3 left, 5 right.
// Callers use 2 when the value is 0 or missing.
QString GetSpreadDirect(const QString& formName);
void SetSpreadDirect(const QString& formName, qint16 direction);
// Paper size ("A4", "B4", "A3"; "" counts as "A4") and print scale in percent of a report form.
QString GetPaperSize(const QString& formName);
void SetPaperSize(const QString& formName, const QString& size);
// 0 when absent.
qint16 GetPaperScale(const QString& formName);
void SetPaperScale(const QString& formName, qint16 scale);
// The folder the municipality list was last imported from.
QString GetKenShiFDCDPath();
void SetKenShiFDCDPath(const QString& path);
// The folder last selected in the hub (History.ini).
QString GetHistoryPath();
void SetHistoryPath(const QString& path);

// ---- Region kinds, use names and factor vocabulary ----------------------------------------------
// These texts are the keys comparison tables are stored and found under: they never change.
// Text lookups are exact and answer 0 for any other text.

// Region kind 1 "住宅地域" … 8 "畑地地域"; with bNouchi, 7 and 8 are "農地地域". "" outside 1 to 8.
QString GetChiikiKbnName(qint16 kbn, bool bNouchi = false);
// 1 to 8 for the eight names; "農地地域" gives 0.
qint16 GetChiikiKbnFromName(const QString& name);
// Use names of a region kind run from the start index to the end index inclusive: 1 to 4, 1, 5,
// 2, 6, 4, 1, 1 for kinds 1 to 8; 0 to 0 for any other kind.
qint16 GetYoutoStartIndex(qint16 kbn);
qint16 GetYoutoEndIndex(qint16 kbn);
// The use name at an index of the kind; "" outside the kind's range.
QString GetYoutoName(qint16 kbn, qint16 index);
// The index of a use name within its own kind only ("別荘地域" under kind 1 gives 0).
qint16 GetYoutoIndex(qint16 kbn, const QString& name);
// The use name as reports print it: the four "小規模開発地域（…）" names print "小規模開発地域".
QString GetPrintYoutoName(const QString& name);
// Factor kind 1 "個別的要因", 2 "地域要因".
QString GetYouinKbnName(qint16 kbn);
// Area kind 1 "近隣地域", 2 "類似地域".
QString GetJRKbnName(qint16 kbn);
// Condition 1 "街路条件" … 9 "その他条件".
QString GetJyokenName(qint16 jyoken);

// ---- Code-name tables ---------------------------------------------------------------------------
// Codes whose names the program fixes. In each list, element i is the name of code i + 1; a code
// outside a table has the name "".

// Land category (地目) 1 "宅地" … 23 "学校用地".
const QStringList& ChimokuNames();
// Land kind (土地の種類) 1 "住宅地" … 12 "林地".
const QStringList& TochiSyuruiNames();
// Parcel shape (形状) 1 "標準画地" … 12 "三角形".
const QStringList& KeijyouNames();
// Land type (類型) 1 "更地" … 4 "底地".
const QStringList& RuikeiNames();
// Circumstances of a transaction (事情の内容) 1 "正常" … 4 "その他".
const QStringList& JijyoNaiyoNames();
// Survey method (調査方法) 1 "売主" … 8 "その他".
const QStringList& JireiHouhouNames();

QString GetChimokuName(qint32 code);
QString GetTochiSyuruiName(qint32 code);
QString GetKeijyouName(qint32 code);
QString GetRuikeiName(qint32 code);
QString GetJijyoNaiyoName(qint32 code);
QString GetJireiHouhouName(qint32 code);
// Floor kind of the direct income approach: 0 a single blank, 1 "地下", 2 "塔屋", 3 "一括", 4 "駐車".
QString GetKaisoKbnName(qint32 code);

// Lists for grid combo cells, the names joined by Tab.
// The 23 land categories without a blank entry: item index i is code i + 1.
QString ChimokuSpdCboString();
// A single blank, then the four land types: item index = code.
QString RuikeiSpdCboString();
// A single blank, then the four floor kinds: item index = code.
QString KaisoKbnSpdCboString();

// Stock-sentence categories (F_DATA_KBN of T_BUNSHO) 1 "認定変動率：公示標準地" … 22 "残地登録：摘要1".
QString GetBunshoKbnName(qint32 code);
// The exact name's code, 0 for any other text.
qint32 GetBunshoKbnFromName(const QString& name);

// ---- Text limits and card-file copies -----------------------------------------------------------

// Whether a free text fits a printed box of at most dMaxBytes bytes (CP932), iBytesPerLine bytes a
// line and iMaxLines lines (0: no line limit): "" when it fits, otherwise "文字数がオーバーしています。"
// or "行数がオーバーしています。". A text of blanks only always fits. Lines are counted with every
// character taken as full-width, at most 10.
QString CheckTextLimit(const QString& szText, double dMaxBytes, qint16 iBytesPerLine, qint16 iMaxLines);
// The text followed by the delimiter, "" for "".
QString AddDelimiter(const QString& szText, const QString& szDelimiter);
// The text without up to two trailing characters that are each a CR, an LF or a Tab.
QString TrimEndCrLf(const QString& szText);
// Copies the card folder's Hijun.MDB into the case folder (made when missing), replacing the
// case's copy. Every failure is shown in a box; True means only that the case folder is there.
bool CopyCardHijun(const QString& szPath);
// Copies the card folder's files into the folder (made when missing), replacing the folder's own
// copies only with bReplace. Shown in boxes, each text followed by szLineEnd: a missing card
// folder or file ("が存在しません！再インストールしてください！") and a failed copy, which names the
// file and why ("ｶｰﾄﾞﾌｧｲﾙのｺﾋﾟｰに失敗しました。", the file, "ﾌｫﾙﾀﾞが書き込みできない場所にあります。"
// where the folder cannot be written); a folder that cannot be made (exclamation). A folder that
// holds a case (Osmira.MDB) and receives Hikaku.MDB is told, with bSayCaseComparables, that the case's comparables file was
// missing and the card folder's was put in its place. False when the card folder is missing or
// the folder cannot be made.
bool copyFromCardFolder(const QString& szPath, const QStringList& fileNames, bool bReplace, const QString& szLineEnd,
                        bool bSayCaseComparables = false);
// Copies a file without asking anything; False when either path is "" or the copy fails.
bool ShellCopyFile(const QString& szSource, const QString& szTarget);

// ---- Case-folder queries and record texts -------------------------------------------------------
// The hub and the screens ask a folder small questions without opening a screen. Each query opens
// the folder's database shared, reads, and closes it again. A folder or file that is missing, a
// file that cannot be opened and a file that is not the program's (after the ownership message)
// give 0 or the empty text; a failing query on an open file (a missing table) raises to the caller.

class ClsTOMTitle;
class Database;
class TableRecord;
using DatabasePtr = std::shared_ptr<Database>;

// The number of comparison tables (T_MAIN) in the folder's Hijun.MDB.
qint32 GetHijunMainCnt(const QString& szPath);
// The number of neighbourhood areas (T_JYOKYO) in the folder's Osmira.MDB.
qint32 GetJyokyoCnt(const QString& szPath);
// The name of the comparison table in use: the first non-empty F_HIJUN_NAME of T_MAIN in the
// folder's Hijun.MDB (by F_CODE).
QString GetFolderHijunName(const QString& szPath);
// The folder's Hijun.MDB as GetFolderHijunName opens it (shared, with the ownership check and
// its message); nullptr where GetFolderHijunName would answer "" without a query. The caller
// closes it.
DatabasePtr OpenFolderHijun(const QString& szPath);
// GetFolderHijunName's answer read from the open Hijun.MDB.
QString HijunNameOf(Database& obHijun);

// The case's valuation date is entered: the title page of the folder's Osmira.MDB exists and
// has an era and a year, month and day that are not 0 (ClsTOMTitle::hasKakakuJiten).
bool CheckKakakuJiten(const QString& szPath);

// The same three questions for a check that must not take a file it could not read for one that
// holds nothing: no answer when the folder's file is there but was not opened (damaged, empty,
// not the program's; the opening has said why). A missing folder or file answers 0 or False.
std::optional<qint32> readHijunMainCnt(const QString& szPath);
std::optional<qint32> readJyokyoCnt(const QString& szPath);
std::optional<bool> readKakakuJiten(const QString& szPath);

// The stock sentences of a category (F_DATA_KBN of T_BUNSHO) in the folder's Mst.MDB, in the
// order of F_SEQ, joined by Tab: the item list of a grid combo cell. Every error is ignored: what
// was collected until then, usually "", is the answer.
QString BunshoSpdCboString(const QString& szPath, qint32 nDataKbn);

// A comparable's number as lists and cards show it, its parts joined by the full-width hyphen
// "－": kinds 1 (published point) and 2 (benchmark point) F_NUMBER1－F_NUMBER2－F_NUMBER3, kinds 3
// (transaction case) and 4 (income case) F_NUMBER1－F_NUMBER3; "" for any other kind.
QString GetHikakuNoString(const TableRecord& obRec, qint32 nKind);

// The valuation date of a title page record as the era name and the era date text of its year,
// month and day (FormatNengappi, not wide, zero-padded): "令和05年04月01日", "令和元年05月08日".
QString GetKakakuJitenString(const ClsTOMTitle& obTitle);

// The time-adjustment calculator of a case folder, as ReCalcJitenShusei drives it: it opens the
// folder's Osmira.MDB and Hikaku.MDB, reads the valuation date, the areas with their comparables
// and the fluctuation-rate periods, and stores every area's time-adjustment rates. Its errors
// reach the caller.
class JitenShuseiCalculator {
public:
    virtual ~JitenShuseiCalculator() = default;
    virtual void setDBPath(const QString& szPath) = 0;
    virtual void LoadData() = 0;
    // With bUpdate the rates are written into the case database before the call returns.
    virtual void SaveData(bool bUpdate) = 0;
};
// Where ReCalcJitenShusei gets its calculator; until one is set (or after an empty one) it has
// none and recomputes nothing.
void setJitenShuseiCalculatorFactory(std::function<std::unique_ptr<JitenShuseiCalculator>()> factory);
// Recomputes and stores every time-adjustment rate of the case folder through a new calculator.
// True when the rates were saved; False when no calculator is set. The calculator's errors reach
// the caller.
bool ReCalcJitenShusei(const QString& szPath);

// ---- Grid column layouts ------------------------------------------------------------------------

class ClaSpread;

// Writes the grid's column layout into QjSystem.ini of the program folder, section szSection:
// key szSpd + "_MaxCols" the column count, keys szSpd + "_Col" + i (i from 1) "1" or "0" for
// hidden, a comma and the width ("1,8.5"). Each column's header cell is made active in turn.
void SaveSpdColInfo(ClaSpread& obSpd, const QString& szSection, const QString& szSpd);
// Puts a saved layout back, only when its column count equals the grid's present count (a grid
// whose columns changed keeps its designed widths). A column entry that is empty is skipped; a
// column whose entry has no width keeps its width.
void LoadSpdColInfo(ClaSpread& obSpd, const QString& szSection, const QString& szSpd);

}  // namespace pel
