#pragma once

#include "core/areas/HijunKakakuSheet.h"
#include "core/common/ClaSpread.h"
#include "gui/common/ClsIME.h"
#include "gui/screens/areas/AreaListScreen.h"

#include <QDateTime>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QDoubleSpinBox;
class QSpinBox;

namespace pel {

class EnterOrder;
class GridView;

// "比準価格算出": the comparison-price sheet of a case, one neighbourhood area at a time, on the
// area-list shell. The hub opens it by name; Disp(obFrm, szPath). Without the case's Osmira.MDB
// and Hikaku.MDB (refused or not opened) it closes at once, the caller shown again.
//
// The open area shows its guide line, a read-only grid of the standard land and every comparable
// of its similar areas with the standardised prices recomputed for the sheet (never saved; see
// HijunKakakuSheet), and the frame "3号": 平均価格 (the average, not saved), 比準価格 and 採用理由
// with the stock-sentence buttons of kind 9. Enter walks 比準価格 → 採用理由 and stops there;
// Enter in 平均価格 goes to 比準価格.
//
// Opening an area that has gone leaves the grid empty and warns; any other failure while opening
// keeps the rows built so far and warns the same. Either way the previously open area stays open
// and the decision entries get back what they showed, so the next save writes that area's own
// entries into its own row.
//
// SaveArea writes 比準価格 and 採用理由 into the area's T_JYOKYO row; a failed read or write is an
// unexpected error and fails the save (the action waiting for it is cancelled).
//
// Tools: the eleven print tools of HijunKakakuPrintTools on the band "印刷", the four workbook
// tools also on the file menu, and for the keys the previews and the prints on it too, in its
// sub-menus "印刷ﾌﾟﾚﾋﾞｭｰ(&V)" and "印刷(&P)" (Alt+F, V or P, then the form: R is 修復と最適化's);
// Alt+P alone prints form 3, the letter its band caption shows. All disabled while the program has no report layer.
class FrmHijunKakaku : public AreaListScreen {
    Q_OBJECT
public:
    explicit FrmHijunKakaku(QWidget* parent = nullptr);
    ~FrmHijunKakaku() override;

    bool SaveArea() { return saveOpenArea(); }
    // Prints (previews, saves) the form for the selected areas in list order.
    void PrintForm(HijunKakakuForm eForm, qint32 ePrintMode);

    ClaSpread& spd() { return m_spd; }
    // The clock print jobs name their workbook after (the current time when none is set).
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

protected:
    bool saveArea() override;
    bool loadArea(qint32 code) override;
    bool dispatchTool(const QString& id) override;
    bool openDatabases() override;
    void closeDatabases() override;

private:
    QWidget* buildBody();
    HijunKakakuDecision decision() const;
    void showDecision(const HijunKakakuDecision& decision);
    void callSentence();

    DatabasePtr m_hikaku;
    ClaSpread m_spd;
    QLabel* m_guide;
    GridView* m_view;
    QDoubleSpinBox* m_heikin;  // ImNum(5), 平均価格
    QSpinBox* m_hijun;       // ImNum(0), 比準価格
    QPlainTextEdit* m_riyu;  // ImTxt(1), 採用理由
    EnterOrder* m_order = nullptr;
    ClsIME m_ime;
    std::function<QDateTime()> m_now;
};

}  // namespace pel
