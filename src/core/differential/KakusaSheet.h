#pragma once

#include "core/differential/KakusaRankDerive.h"
#include "core/factor/YouinSheet.h"
#include "core/platform/db/Database.h"
#include "core/records/reference/ClsTHijunMain.h"

#include <QList>
#include <QVariantList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace pel {

class CoRpt;
class ClsYouinAll;
class TableRecord;

// ---- What each mode shows ------------------------------------------------------------------------
// Modes (eSanteiKbn): 1 the standard land of a neighbourhood area against its acquired parcels
// (its remaining parcels in remaining-land mode), 2 a similar area against its comparables, 3 the
// regional factors of a neighbourhood area against its similar areas, 4 a neighbourhood area
// against its comparables (reached from mode 2 through the combo box; it keeps mode 2's texts).

struct KakusaModeTexts {
    QString symbolWord;  // "近隣地域符号" / "類似地域符号": list title, guides
    QString mainTitle;   // window title and PanMainTitle
    QString labelMsg;    // the note under the title; empty = hidden
    QString cmdKijun;    // caption of the criteria-table button; empty = the stored caption
};
// The texts of mode 1, 2 or 3 (4 gives 2's); mode 1's title follows the remaining-land flag.
KakusaModeTexts KakusaModeTextsOf(qint32 eSanteiKbn, bool bZanchiMode);

// A tool the mode set-up changes: its caption (none = the stored one) and whether it shows.
struct KakusaToolText {
    QString id;
    std::optional<QString> caption;
    bool visible = true;
};
// The print tools and ID_FILE_HOME of the mode; bFromHub: the caller is the hub (FrmFileSelect).
QList<KakusaToolText> KakusaToolTexts(qint32 eSanteiKbn, bool bFromHub);
// The tools a loaded record enables (disabled until then).
const QStringList& KakusaRecordTools();

// The area list of the mode: columns (title, width in twips, 0 hidden) and items.
struct KakusaListColumn {
    QString title;
    qint32 width;
};
QList<KakusaListColumn> KakusaListColumns(qint32 eSanteiKbn);
struct KakusaListItem {
    QString key;  // F_CODE + "K"
    QString text;
    QStringList subItems;
};
// The code a list key stands for: the number left after removing every "K".
qint32 KakusaKeyCode(const QString& szKey);

// The file-name prefix of a printed form for the region kind and use; prefix stays as it is for
// a region kind outside 1 to 8.
enum class KakusaForm { Santei61, Santei63, Nintei62, Nintei64, Uchiwake9, Kakuchi103 };
QString KakusaFormPrefix(KakusaForm eForm, qint32 lnChiikiKbn, const QString& szYoutoName, const QString& prefix);

// True when the area record adopts any comparable (a transaction, published, benchmark or income
// case slot holds a number).
bool CheckSaiyou(const TableRecord& obArea);
// The number of the first comparable a similar area adopts (F_TSAIYO01 1 published point, 2
// benchmark point, 3 transaction case); empty for any other value.
QString RuijiSaiyouNumber(const TableRecord& obRuiji);

// The status bar of the frame, as far as the sheet uses it; both parts may stay unset.
struct KakusaStatusBar {
    std::function<QString()> text;
    std::function<void(const QString&)> setText;
};

// The differential-rate sheet (格差率算定) without its widgets: the mode, the open record, the
// factor model pr_obYouin, the grid (through ClaSpread) and the case database. The screen shows
// the list, the grid model and the texts it asks for here and forwards the user's acts.
//
//     KakusaSheet sheet;
//     if (!sheet.Open(caseFolder, 1)) return;         // Osmira.MDB refused: the screen closes
//     const auto items = sheet.LoadList();
//     sheet.LoadKakusa(KakusaKeyCode(items[0].key));   // lays the grid out
//     sheet.grid().userSetCellText(...);               // the view; then Spd_CellChanged(col, row)
//     sheet.SaveKakusa();                              // factor rows, totals, summaries
//
// Grid. Rows 1 to 3 are the sheet's title rows, item rows start at row 4; each tree row n of the
// model owns six columns from 8 + 6(n − 1): auxiliary, content, unit, rank, decided and table
// differential. Cells written by code reach the model only through Spd_CellChanged.
//
// Messages go through the prompt service; database errors of a save are shown in the unexpected-
// error box and answer False.
class KakusaSheet : public YouinSheet {
public:
    KakusaSheet();
    ~KakusaSheet() override;
    KakusaSheet(const KakusaSheet&) = delete;
    KakusaSheet& operator=(const KakusaSheet&) = delete;

    // ---- Life cycle ------------------------------------------------------------------------------

    // Keeps the folder, mode and codes, opens the folder's Osmira.MDB (shared, with the ownership
    // check and its message) and ZanchiRitu.MDB (silently; unset when it does not open), and sets
    // the model up. False, with nothing opened, when the case database does not open or is not
    // the program's own: the screen then closes.
    bool Open(const QString& szPath, qint32 eSanteiKbn, qint32 lnJyokyoCode = 0, qint32 lnZanchiCode = 0);
    // The first steps of closing the sheet: the question about differing differentials, the
    // save and the column widths. False when the sheet stays open (the question cancelled, the
    // save failed).
    bool QueryUnload();
    // The save of closing the sheet and the column widths, without the question: what is stored
    // as the save would store it is left alone. False when the save failed (said as SaveKakusa).
    bool SaveOnUnload();
    // Closes the databases; the remaining-land flag of AppContext goes back to off.
    void Close();

    const QString& path() const { return m_szPath; }
    qint32 SanteiKbn() const { return m_santeiKbn; }
    qint32 JyokyoCode() const { return m_jyokyoCode; }
    qint32 ZanchiCode() const { return m_zanchiCode; }
    bool zanchiMode() const;
    // Mode 2: True when some neighbourhood area adopts comparables (the combo box shows).
    bool ComboFlag() const { return m_comboFlag; }
    // The combo's choice in mode 2 or 4: "類似地域" mode 2, "近隣地域" mode 4; other texts and other
    // modes change nothing.
    void setComboText(const QString& szText);
    const QString& defaultHijunName() const { return m_defaultHijunName; }

    Database* db() const { return m_db.get(); }
    const DatabasePtr& dbPtr() const { return m_db; }
    // The folder's remaining-land rate database, handed to the compensation records the summaries
    // write; null when the folder has none.
    const DatabasePtr& DBZanchiRituObj() const { return m_dbZanchiRitu; }
    void setStatusBar(KakusaStatusBar bar) { m_status = std::move(bar); }

    // ---- The area list -----------------------------------------------------------------------------

    // The items of the mode's list (mode 4: only areas that adopt comparables). Raises database
    // errors.
    QList<KakusaListItem> LoadList() const;

    // ---- The open record -------------------------------------------------------------------------

    // Loads the record of the code in the current mode and lays the grid out. False, after the
    // failure message, when it (or in mode 2 its neighbourhood area) is not found or the load
    // fails; the record shown before, its code, region kind, use name and table name stay.
    bool LoadKakusa(qint32 lnParentCode);
    // Opening a list item: the record on show is saved first; a failed save keeps it on show.
    bool OpenKakusa(qint32 lnParentCode) { return SaveKakusa() && LoadKakusa(lnParentCode); }
    qint32 openCode() const { return m_openCode; }
    qint32 chiikiKbn() const { return m_chiikiKbn; }
    const QString& youtoName() const { return m_youtoName; }
    // ImTxt(0): the comparison-table name of the open record.
    const QString& hijunNameText() const { return m_hijunText; }
    // PanGuide: the open record's title line.
    const QString& guideText() const { return m_guide; }
    // Whether the criteria-table button shows (hidden for 林地地域 in mode 1).
    bool cmdKijunVisible() const { return m_cmdKijunVisible; }

    // Rebuilds the grid from the model: the model's title and columns, then the sheet's title
    // rows, buttons and totals.
    void SetSpd();

    // The cell-changed handling: a content, rank or differential cell into the model (an empty or
    // non-numeric differential as 0), then SetSpdKakusa. A content cell first derives the ranks
    // that follow from it through the area's criteria tables (KakusaRankDerive): the contents
    // copied to every comparable; in mode 3 the rank of a gated regional item, written only into
    // a locked rank cell; in mode 1 the parcel ranks of the use's items, after a change of the
    // standard land's 間口 or 奥行 first the generated criteria rows (at once, in the database)
    // and every comparable's ranks. Each rank written is handled as if typed. An error of a
    // lookup or a write is shown in the unexpected-error box and ends the handling.
    void Spd_CellChanged(qint32 lnCol, qint32 lnRow);

    // ---- Column widths (case folder's QjSystem.ini, section FrmKakusa) ----------------------------

    // The key of column 6, 7 or 9: mode "_" use name "_Col" column.
    QString colWidthKey(qint32 lnCol) const;
    void LoadColWidth();
    void SaveColWidth();
    // The user changed a column's width: column 9 widens every comparable's content column; 6, 7
    // and 9 are stored at once.
    void ColWidthChanged(qint32 lnCol);

    // ---- Saving ----------------------------------------------------------------------------------

    // Writes the model (factor rows and totals) and, in mode 1, the per-parcel summaries, in one
    // commit of the case database and the comparables database the model writes. True after the
    // save; False after a failure has been shown, everything then as it was.
    bool SaveKakusa();
    // True when the sheet may close: every comparable's decided differentials equal its table
    // differentials, or the user accepts the listed ones with OK.
    bool CheckKakusaAll();

    // ---- Whole-sheet and grid-button commands ----------------------------------------------------

    // 格差全て再計算 and 比準格差を全て決定格差へ, each after its Yes/No question.
    void ReCalcAll();
    void CopyKakusaAll();
    // Writes the rank into every unlocked combo rank cell of the column ("ほぼ同じ" where "普通" is
    // not in the list); mode 1 (Kakuchi) writes every such cell, the others spare four 環境条件
    // items. Every row then goes to the model.
    void SetRankColKakuchi(qint32 lnCol, const QString& szRank);
    void SetRankCol(qint32 lnCol, const QString& szRank);
    // A remaining parcel's contents and ranks from its acquired parcel, 画地条件 excepted.
    void GetBaishuData(qint32 lnTBLIndex);
    // A button cell clicked: 複写, 買収地より取得, クリア, 全普通, each asking first where the sheet
    // asks; 計算表 goes to the landlocked-land calculator (setFukuroCalculator). Other buttons
    // (標準地を複写) do nothing.
    void Spd_ButtonClicked(qint32 lnCol, qint32 lnRow);
    // The landlocked-land calculator for (case folder, area code, parcel code): the rate chosen,
    // or none when cancelled.
    using FukuroCalculator = std::function<std::optional<double>(const QString&, qint32, qint32)>;
    void setFukuroCalculator(FukuroCalculator calc) { m_fukuro = std::move(calc); }

    // ﾗﾝｸ取得 for the condition (or the item) of the active row, after its question: every site's
    // rank from its content and the comparison table's criteria (which derive only in mode 4).
    void GetRankJyoken();
    void GetRankKomoku();
    // 個別要因内容複写: the regional contents of the site of the active column (of every site) from
    // its individual data, after the question.
    void DataCopySingle();
    void DataCopyAll();
    // The column widths of every site: nMode 1 the contents only (the differentials at width 0),
    // 0 all columns at their fixed widths. Hidden columns keep theirs.
    void SetViewCol(qint16 nMode);
    // The cursor moved from row lnRow to (lnNewCol, lnNewRow): the status text of the new cell and
    // the red mark on the item of the new row. True when the input method should be open (a combo
    // cell of a content column).
    bool Spd_LeaveCell(qint32 lnRow, qint32 lnNewCol, qint32 lnNewRow);

    // ﾗﾝｸ取得【全て】: after its question when bConfirm (No changes nothing), every criteria-driven
    // rank again. Mode 3: for each gated item, the standard row first, then each similar area in
    // turn while the standard row's rank is not empty and the site's rank cell is locked. Mode 1:
    // the use's items of every site, as if typed, the standard first. Modes 2 and 4: nothing. An
    // error is shown in the unexpected-error box and ends the run.
    void GetRankAll(bool bConfirm);
    // Mode 3: the rank cells of the items of the region kind's lock list are locked and tinted
    // kKijunColor where the area's regional criteria table holds criteria for the item, unlocked
    // and white where not; other rank cells keep theirs. Nothing in the other modes, whose rank
    // cells no regional criteria fill. Raises database errors.
    void LockKijunRank();

    // ---- The criteria editors --------------------------------------------------------------------

    // True when an area is open with a region kind (the editors have something to edit).
    bool kijunAreaOpen() const;
    // The regional editor's arguments: region kind, code of the neighbourhood area (in mode 2 the
    // one the similar area belongs to, whose criteria these are), use name.
    QVariantList KijunChiikiArgs() const;
    // The parcel editor's arguments: region kind, area code, use name, and the standard land's
    // 間口 and 奥行 as the model holds them now (0 and 0 for a use without generated rows).
    QVariantList KijunKakuchiArgs();
    // The parcel editor's four hand-typed flags (間口狭小, 奥行逓減, 奥行短小, 奥行長大) into the area
    // record of tree row 1, which the next save writes; a use without generated rows keeps its own.
    void SetKijunFlags(const QVariantList& flags);

    // ---- Comparison-table view -------------------------------------------------------------------

    // Fills the key of the comparison-table row of the item at (lnCol, lnRow): eKijunHijunKbn 1
    // criteria table, 2 comparison table, with the replacement item names of the region kind.
    void FillHijunKey(ClsTHijunMain& obKey, qint32 eKijunHijunKbn, qint32 lnCol, qint32 lnRow);
    // The message listing a key that found no row.
    QString HijunMissingText(const ClsTHijunMain& obKey, qint32 eKijunHijunKbn) const;
    // The comparison-table row of the item under the grid's active cell, with the two ranks the
    // table editor marks; none after the message saying why (no record open, the record gone, a
    // cursor outside the item rows, no such row in Hijun.MDB).
    struct HijunView {
        std::unique_ptr<ClsTHijunMain> row;
        QString vDat1;
        QString vDat2;
    };
    std::optional<HijunView> ShowHijun(qint32 eKijunHijunKbn);
    // Sets the open record's comparison table and re-derives every differential.
    void setHijunName(const QString& szHijunName);

    // ---- Printing (the report layer of AppContext) ------------------------------------------------
    // Each routine makes one job of the areas (or similar areas in mode 2) of the codes, in that
    // order, ended by Print_exec under the case folder's name of the last area's form. An area
    // that no longer reads is passed over. Answers the path of the workbook the job saved (print
    // mode 3), empty when it saved none; errors end the job with the print-error message.

    // Forms 6-1 (modes 1, 2, 4) and 6-3 (mode 3); the open area prints the sheet's own model.
    QString PrintSanteiHyo(const QList<qint32>& codes, qint32 ePrintMode);
    // Forms 6-2 (modes 1, 2, 4; from a model loaded as PrintSanteiHyo loads it) and 6-4 (mode 3).
    QString PrintNinteiKijun(const QList<qint32>& codes, qint32 ePrintMode);
    // Forms 9-2 to 9-11.
    QString PrintHijunUchiwake(const QList<qint32>& codes, qint32 ePrintMode);
    // Form 10-3.
    QString PrintKakuchiKijun(const QList<qint32>& codes, qint32 ePrintMode);

protected:
    // The sheet's prices in modes 1 and 3 (the parcels' trial prices, the similar areas'
    // computed prices and the transactions' mean).
    void SetSpdPrices(qint32 first, qint32 last) override;
    // A school or facility distance the model derived is handled as typed.
    void AccessDataChanged(qint32 lnCol, qint32 lnRow) override { Spd_CellChanged(lnCol, lnRow); }

private:
    // SaveKakusa; bChangedOnly leaves alone what is stored as the save would store it.
    bool saveKakusa(bool bChangedOnly);
    // The model of an area of the list as the sheet would load it; null when it does not read.
    ClsYouinAll* printModel(qint32 lnCode, std::unique_ptr<ClsYouinAll>& holder) const;
    QString printJob(const QList<qint32>& codes, qint32 ePrintMode, bool bDbPath,
                     const std::function<void(CoRpt&, qint32, QString&)>& addPages);
    void SetSpdTitle();
    void SetYouinProperty(ClsYouinAll& obYouin) const;
    std::unique_ptr<TableRecord> newModeRecord() const;
    QString titleOfRow1(qint32 n) const;
    void setStatus(const QString& szText) const override;
    QString statusText() const;
    void writeSummaries();
    void setRankColumn(qint32 lnCol, const QString& szRank, bool bSpareKankyo);
    // The cell-changed handling without its error box (re-entered by the derivation).
    void cellChanged(qint32 lnCol, qint32 lnRow);
    void deriveRanks(qint32 lnCol, qint32 lnRow);
    void deriveChiiki(qint32 lnCol, qint32 lnRow);
    void deriveKakuchi(qint32 lnCol, qint32 lnRow);
    void deriveChiikiRow(qint32 lnRow);
    void deriveKakuchiRow(qint32 lnRow);
    bool isItemRow(qint32 lnRow) const;
    // How row lnRow's item is derived in mode 3: none when its region kind's gate refuses it or its
    // rank row lies outside the item rows.
    std::optional<KakusaChiikiStep> chiikiStep(qint32 lnRow);
    // The regional lookup of row lnRow's item for the content (and the paving rate).
    QString chiikiRank(qint32 lnRow, const QString& szData, const QString& szRate);
    // Writes the rank into the cell and handles it.
    void writeRank(qint32 lnCol, qint32 lnRow, const QString& szRank);
    // The parcel lookup of the item of lnItemRow with the content of lnDataRow (site of lnCol).
    QString kakuchiRank(qint32 lnCol, qint32 lnItemRow, qint32 lnDataRow);
    void rateKakuchi(qint32 lnCol, qint32 lnItemRow, qint32 lnDataRow);
    void rewriteKijunRow(const QString& szKomokuName, qint32 lnCol, qint32 lnDataRow);
    void rerateComparables(qint32 lnRow);
    bool kijunPassesFrontage() const;

    QString m_szPath;
    qint32 m_santeiKbn = 0;
    qint32 m_jyokyoCode = 0;
    qint32 m_zanchiCode = 0;
    qint32 m_openCode = 0;
    // The neighbourhood area of the open record (in mode 2 the similar area's), whose criteria
    // tables the sheet reads and its editors edit.
    qint32 m_areaCode = 0;
    qint32 m_chiikiKbn = 0;
    QString m_youtoName;
    QString m_defaultHijunName;
    QString m_hijunText;
    QString m_guide;
    bool m_cmdKijunVisible = true;
    bool m_comboFlag = false;
    DatabasePtr m_db;
    DatabasePtr m_dbZanchiRitu;
    KakusaStatusBar m_status;
    FukuroCalculator m_fukuro;
};

}  // namespace pel
