#pragma once

#include "core/areas/HikakuGrid.h"
#include "core/platform/db/Database.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace pel {

class ClsTHijunMain;
class ClsYouinAll;
class ComparableRecord;

// ---- The fields of the comparison card ----------------------------------------------------------
//
// One table drives what the card shows of its comparable and what a save writes back: every field
// names its widget, its caption, its column of the comparable's table and how it holds the value.
// Every field is loaded and saved for every kind of comparable, those on panels the card never
// shows and those of other kinds included, so a save writes back what it read; a column the table
// lacks (T_SHUEKI has no frontage direction …) is read as empty and not written.

enum class HikakuFieldKind {
    Text,    // one-line text
    Memo,    // text of several lines (Enter stays in the field)
    Number,  // number box with `decimals` places
    Pick,    // list the user cannot type into: the selected entry's text, "" when none
    Edit,    // list the user may type into: the text it shows
    Tick,    // check box, 1 ticked, 0 not
};

struct HikakuCardFieldDef {
    const char* name;     // the widget's object name on the card
    const char* caption;  // the card's caption
    const char* column;   // the comparable's column; nullptr for a field without one (地域名)
    HikakuFieldKind kind;
    int decimals = 0;     // Number only
    // The factor item a change of the field is copied into (幅員, 地積, 形状, 方位, 道路種類).
    std::optional<HikakuCardField> gridField = std::nullopt;
};

// Every field of the card in the order of its panels.
const QList<HikakuCardFieldDef>& HikakuCardFields();
// The field of a widget name; nullptr for a name the table lacks.
const HikakuCardFieldDef* HikakuCardFieldNamed(const QString& name);

// The Enter order of a kind (1 公示地 … 4 収益事例): widget names.
QStringList HikakuFocusOrder(qint32 eHikakuKbn);

// The card's values by column name.
using HikakuCardValues = QHash<QString, QVariant>;

// What the card shows of a record: every field's column, texts as "" for Null, numbers as 0;
// an empty 事情の内容 shows "正常"; without the 小数点2位表示 tick the area is cut to whole ㎡.
HikakuCardValues HikakuCardFromRecord(const ComparableRecord& obRec);
// Writes the card's values into the record: every field's column, the two その他の時 texts only
// when their list reads "その他" (else ""), and F_CHIIKI_KBN := lnChiikiKbn.
void HikakuCardToRecord(const HikakuCardValues& values, qint32 lnChiikiKbn, ComparableRecord& obRec);

// The area as the card holds it: as it is with the tick, else cut to a whole number.
double HikakuChiseki(double dChiseki, bool bTwoDecimals);
// The date of a case is complete: an era chosen and a year, month and day other than 0.
bool HikakuJitenComplete(const HikakuCardValues& values);

// The record class of a comparable kind (ClsTKouji, ClsTKijun, ClsTToriJirei, ClsTShueki); none
// for any other kind.
std::unique_ptr<ComparableRecord> NewHikakuRecord(qint32 eHikakuKbn);

// ---- The card -----------------------------------------------------------------------------------

// The comparison card (事例地の登録) of the comparable a similar-area row adopted, without its
// widgets: the databases, the reading of the comparable and the similar area, the guide line, the
// save, the closing check, the renumbering and the comparison-table look-up. The screen shows the
// values and the factor grid and forwards the user's acts here.
//
//     HikakuCard card({szPath, 1, 0, "千代田", 5, 3, "20240101", lnRuijiCode, 0, "標準住宅地域"});
//     if (!card.Open()) return;                  // after the open's message; nothing is written
//     std::optional<HikakuCardValues> v = card.ReadComparable();   // none after the warning
//     card.ReadRuiji();                          // the symbol, region kind and factor model
//     guide->setText(card.GuideText());
//     ...
//     card.Save(values);                         // on "保存", on closing, before renumbering
//
// Failures: reads that find nothing warn and leave the card open without that part; a save that
// fails shows the unexpected-error box and answers False (a closing card stays open).
class HikakuCard {
public:
    struct Args {
        QString szPath;
        qint32 eHikakuKbn = 0;  // 1 公示地, 2 基準地, 3 取引事例, 4 収益事例
        qint32 lnCode = 0;      // F_CODE of the comparable, 0 to find it by its numbers
        QString szNo1;
        qint32 lnNo2 = 0;
        qint32 lnNo3 = 0;
        QString szJiten;
        qint32 lnRuijiCode = 0;  // F_CODE of the T_RUIJI row
        qint32 lnRow = 0;        // the slot index, 0 (ア)ａ …
        QString szYoutoName;
    };

    HikakuCard() = default;
    explicit HikakuCard(Args args);
    ~HikakuCard();
    HikakuCard(const HikakuCard&) = delete;
    HikakuCard& operator=(const HikakuCard&) = delete;

    const Args& args() const { return m_args; }
    // What Disp gave, before Open.
    void setArgs(Args args) {
        m_args = std::move(args);
        m_code = m_args.lnCode;
    }
    qint32 kind() const { return m_args.eHikakuKbn; }
    // The comparable's F_CODE once read, until then the one Disp gave.
    qint32 code() const { return m_code; }
    // The region kind of the similar area's neighbourhood area (0 until read).
    qint32 chiikiKbn() const { return m_pane.chiikiKbn(); }
    // The slot's symbol of the comparable (F_KOUJI_FUGOU, F_KIJUN_FUGOU, F_TJIREI_01_FUGOU).
    const QString& symbol() const { return m_symbol; }
    // True once the similar-area row was read (the lower pane's tag holds its code).
    bool ruijiRead() const { return !m_pane.tag().isEmpty(); }
    // The comparison-table name of the case folder, read when the card opens.
    const QString& folderHijunName() const { return m_folderHijunName; }

    Database& osmira() const { return *m_osmira; }
    Database& hikaku() const { return *m_hikaku; }
    // The lower pane: the factor model and its grid.
    HikakuGrid& pane() { return m_pane; }
    ClsYouinAll& youin() const { return m_pane.youin(); }

    // Opens the case folder's Hikaku.MDB and Osmira.MDB (shared, with the open's message) and
    // sets the factor model up. False when either does not open or is not the program's: the
    // card then closes at once, writing nothing.
    bool Open();
    void Close();

    // Reads the comparable by its code (when not 0) or its numbers and date; its values, or
    // none after "読み込もうとした番号は…存在しません。". The card keeps the key it had then. The
    // slot's symbol is read first, so the first guide line shows it.
    std::optional<HikakuCardValues> ReadComparable();
    // Reads the similar area and lays the factor grid out (HikakuGrid::LoadRuiji): the region
    // kind, the model and the criteria column of the comparable. False after its warning.
    bool ReadRuiji();

    // The guide line: the kind's label with the symbol (points with their price date as an era
    // date, income cases their number), then "『region kind：use』" once the similar area is read.
    QString GuideText() const;

    // Saves (the date question for cases; the factor model; the card's values into the comparable
    // read afresh; the folder's time-adjustment rates), all in one commit of Osmira.MDB and
    // Hikaku.MDB. True when the card may go on, also when the user declined the save; False after
    // the error box, both files then as they were, and after the refusal of a date whose day its
    // month does not have or of a text longer than its column (nothing written).
    bool Save(const HikakuCardValues& values);
    // The closing check: True when every comparable's decided and table differentials agree, or
    // the user goes on anyway.
    bool QueryClose();

    // The numbering dialog on the record: 1 after OK (the record then holds the new numbers and
    // date, the symbol in fugou), 2 after cancel.
    using NumberDialog = std::function<int(ComparableRecord& rec, qint32 eHikakuKbn, const QString& szFugou,
                                           QString& fugou)>;
    // Saves, then renumbers the comparable through the dialog and carries the new number, date
    // and symbol into every similar-area row that held the old one. True when the number changed:
    // the caller then reads the comparable and the similar area again. Raises a failed write.
    bool Renumber(const HikakuCardValues& values, const NumberDialog& dialog);

    // The comparison-table row (mode 2) or criteria-table row (mode 1) of the item at the grid
    // cell (lnCol, lnRow), with the similar area's rank and the cursor row's; none after the
    // message saying why. szCriteria: the trimmed text of column 9 of that row.
    struct HijunView {
        std::unique_ptr<ClsTHijunMain> row;
        QString vDat1;
        QString vDat2;
    };
    std::optional<HijunView> ShowHijun(qint32 eKijunHijunKbn, qint32 lnCol, qint32 lnRow, qint32 lnMaxRows,
                                       const QString& szCriteria);

    // Where the card's status texts go (the frame's status bar); empty: nowhere.
    void setStatusBar(std::function<void(const QString&)> status) { m_status = std::move(status); }

private:
    void status(const QString& szText) const;
    void fillHijunKey(ClsTHijunMain& obKey, qint32 eKijunHijunKbn, qint32 lnCol, qint32 lnRow,
                      const QString& szCriteria) const;

    Args m_args;
    qint32 m_code = 0;
    QString m_symbol;
    QString m_jiten;  // the comparable's F_JITEN as read
    QString m_incomeNumber;
    QString m_folderHijunName;
    DatabasePtr m_hikaku;
    DatabasePtr m_osmira;
    HikakuGrid m_pane;
    std::function<void(const QString&)> m_status;
};

}  // namespace pel
