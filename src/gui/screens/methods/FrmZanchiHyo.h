#pragma once

#include "core/methods/ZanchiHyoSheet.h"
#include "gui/common/ClsIME.h"
#include "gui/screens/areas/AreaListScreen.h"

#include <QDateTime>

#include <functional>

class QLabel;
class QPushButton;

namespace pel {

class GridView;

// "残地補償額算定一覧作成": the remaining parcels of each neighbourhood area with their compensation
// for the loss in value of the remaining land, on the area-list shell. The hub opens it by name;
// Disp(obFrm, szPath). Without the case's Osmira.MDB and ZanchiRitu.MDB (refused or not opened)
// it closes at once after the open's message, the caller shown again.
//
// The open area shows its remaining parcels in the grid of a ZanchiHyoSheet (src/core/methods).
// "参照" picks the row's acquired parcel (FrmBaishuSel) and puts its breakdown into the row; "内訳"
// opens the remaining-land screen "FrmZanchi" of the row's parcel and "残地の補正率算出" the
// differential sheet "FrmKakusa" in remaining-land mode for the area, each after a save (a failed
// save opens nothing) and only for rows that name an acquired parcel; this screen is hidden
// meanwhile. On its return (and only then: switching windows keeps what is typed) the active
// row's compensation columns are read again.
//
// The save writes every row with its worksheet and 地積 factor in one transaction (the worksheet
// recalculated with the ZanchiRitu.MDB the screen holds); a failure writes nothing, says why and
// refuses the action that asked for it. A row whose acquired parcel is not chosen is not stored:
// when the user typed anything in it, the save names it and why, keeps it in the grid as typed and
// does not count as done, so that the act that asked for it stops (a print, "内訳") or asks before
// the row is given up (leaving the screen, opening another area). Deletions and moves reach the
// database at once.
//
// Tools: "ID_FILE_PREVIEW" ("[第10号-1] 残地補償額算定表") and "ID_FILE_PRINT" print form 10-1
// (標準地から残地補償額算定一覧表) of the selected areas in list order, the list of the remaining
// parcels and their compensation this screen works on; printed without a printer, the pages go to
// "様式第１０号－１_<time>.pdf" proposed in the case folder (disabled while the program has no
// report layer).
class FrmZanchiHyo : public AreaListScreen {
    Q_OBJECT
public:
    explicit FrmZanchiHyo(QWidget* parent = nullptr);
    ~FrmZanchiHyo() override;

    ZanchiHyoSheet& sheet() { return m_sheet; }
    QLabel* guide() const { return m_guide; }
    GridView* gridView() const { return m_view; }

    // The acts of the body's buttons and of the grid's two buttons in row lnRow.
    void AddRow();
    void DeleteRows();
    void MoveRow(int iDelta);
    void ChooseParent(qint32 lnRow);
    void OpenZanchi(qint32 lnRow);
    void OpenKakusa();
    // Prints form 10-1 of the selected areas (mode 1 preview, 0 print).
    void PrintForm(qint32 ePrintMode);

    // The clock print jobs name their workbook after (the current time when none is set).
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

protected:
    bool saveArea() override;
    bool loadArea(qint32 code) override;
    bool dispatchTool(const QString& id) override;
    bool openDatabases() override;
    void closeDatabases() override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildBody();
    // Hides this screen and opens a screen by name on it; row lnRow (the active row: the one whose
    // button was pressed) is read again when this screen is shown again. A screen that does not
    // open gives this one back at once.
    void openOver(const QString& szFormName, const QString& szPath, const QVariantList& vArgs, qint32 lnRow);

    ZanchiHyoSheet m_sheet;
    DatabasePtr m_zanchiRitu;
    QLabel* m_guide;
    GridView* m_view;
    ClsIME m_ime;
    qint32 m_returnRow = 0;  // the row read again when the screen opened over this one returns
    std::function<QDateTime()> m_now;
};

}  // namespace pel
