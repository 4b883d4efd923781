#pragma once

#include "core/areas/RuijiSlots.h"

#include <QString>
#include <QWidget>
#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace pel {

class Database;

// What the slot pane needs of the screen it lies on: the case, the open area and its save.
class RuijiSlotHost {
public:
    virtual ~RuijiSlotHost() = default;
    // The case folder and its Osmira.MDB, open while the screen is.
    virtual QString casePath() const = 0;
    virtual Database& caseDatabase() = 0;
    // The open area: F_CODE, the standard-land number as the screen shows it, F_CHIIKI_KBN and
    // F_YOUTO_NAME.
    virtual qint32 areaCode() const = 0;
    virtual qint32 hyojunFugou() const = 0;
    virtual qint32 chiikiKbn() const = 0;
    virtual QString youtoName() const = 0;
    // Saves the open area with its slots; False when that failed (having said why).
    virtual bool SaveAll() = 0;
    // The screen: the comparison card's caller, hidden while the card is open.
    virtual QWidget* hostScreen() = 0;
};

// The panel "事例地の登録" of the similar-area screen: the case slots (ア)ａ, (イ)ｂ, (ウ)ｃ of the open
// area, each naming one comparable by its kind ("公示地", "基準地", "取引事例"), its symbol (番号),
// its numbers (番号１ to ３) and, hidden, its price date and the F_CODE of its T_RUIJI row.
//
// Rules of a row:
// - kind and "新規作成" are enabled exactly while 番号１ is empty (a slot keeps its kind while it
//   names a case);
// - a kind picked from the list that a second row already holds, for 公示地 and 基準地, is refused
//   ("公示地は一個のみを作ってください！") and emptied; 取引事例 may stand in every row;
// - Enter walks kind → 番号１ → 番号２ → 番号３ and stops there.
//
// Its buttons (row i):
//   "新規作成"  a comparable of the row's kind through the number dialog (FrmHikakuNumber) with a
//              proposed symbol; added to Hikaku.MDB unless a row of the same number and date is
//              there, then the area saved;
//   "編集"      the comparison card FrmHikaku_09 of the stored slot (after a save); disabled while
//              that form is not part of the program;
//   "ｸﾘｱ"       asks, then removes the slot's row with its factor rows; the comparable stays;
//   "番号変更"  renumbers the comparable through the number dialog, in Hikaku.MDB and in every slot
//              of the case holding it, together or not at all;
//   "削除"      asks (twice when other similar areas adopt it), then deletes the comparable and
//              every slot row of the case holding it;
//   "事例入替"  exchanges the cases of two slots chosen in JireiSaiyo, each slot keeping its row
//              and similar-area data, then saves.
// A Hikaku.MDB that does not open (after the open's message) stops the button's work before
// anything is read or written. A failure to write is reported with the unexpected-error box and
// leaves the rows as they were.
class RuijiSlotPane : public QWidget {
    Q_OBJECT
public:
    explicit RuijiSlotPane(RuijiSlotHost& host, QWidget* parent = nullptr);

    // The rows as the screen shows them, and set by code (no rule runs).
    RuijiSlots slotRows() const;
    RuijiSlot slot(int row) const;
    void setSlots(const RuijiSlots& values);
    void setSlot(int row, const RuijiSlot& slotRow);

    // Fills the rows from the open area's T_RUIJI rows ("類似地域を読み込んでいます。" meanwhile). A
    // failed read shows "エラー番号：" + number + " " + description (critical), the rows empty.
    void LoadSlots();
    // Writes the rows to T_RUIJI (entered rows get their record codes); raises a failure.
    void SaveSlots();

    // The buttons' work, as clicked.
    void CmdNew(int row);
    void CmdEdit(int row);
    void CmdClear(int row);
    void CmdHenkou(int row);
    void CmdDel(int row);
    void SwapCases();

private:
    struct Row {
        QComboBox* kind;
        QPushButton* cmdNew;
        QPushButton* cmdEdit;
        QLineEdit* fugou;
        QLineEdit* number1;
        QSpinBox* number2;
        QSpinBox* number3;
        QPushButton* cmdClear;
        QPushButton* cmdHenkou;
        QPushButton* cmdDel;
        QString jiten;
        qint32 code = 0;
    };

    void kindPicked(int row);
    void number1Changed(int row);

    RuijiSlotHost& m_host;
    std::array<Row, 3> m_rows;
};

}  // namespace pel
