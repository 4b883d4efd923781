#pragma once

#include "core/common/ClaSpread.h"
#include "gui/common/ClsIME.h"
#include "gui/common/FormFields.h"
#include "gui/screens/areas/AreaListScreen.h"

#include <QList>
#include <QString>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSplitter;

namespace pel {

class ClsTouitsuTanka;
class GridView;
struct ChoseiEntry;

// "土地価格調整内訳表": the price reconciliation of each neighbourhood area of a case, on the
// area-list shell (the list shows the symbols alone). The hub opens it by name; Disp(obFrm, szPath)
// for kind 0, Disp(obFrm, szPath, {1}) for kind 1, "（分類明細）", one reconciliation per land
// category. Without the case's Osmira.MDB (refused by the ownership check included) it closes at
// once after the open's message, the caller shown again.
//
// The open area shows the guide line, in kind 1 the land-category choice (CboChimoku), the uniform
// unit price 統一単価 (ImNum_0), for reference the area's 評価格 and 比準価格, the totals, the
// read-only grid of the standard land and the parcels with their prices before and after
// reconciliation, and below the reason 調整理由 and remark 備考 with their stock-sentence buttons
// (kinds 17 and 18). The prices are the worksheet pr_obTouitsuTanka's (ClsTouitsuTanka); each of
// its announcements refreshes its cell or its total. A new unit price recomputes them at once.
//
// Kind 1: opening an area lists its land categories and chooses none; the entries stay disabled,
// the grid empty and the totals 0 until the user chooses one. Choosing another saves the values
// shown under the category shown so far, then shows the chosen one's parcels and stored values (0
// and empty while it has none).
//
// The entries are saved (SaveChoseiEntry, one transaction) before another area or category is
// shown, on "保存(&S)", before printing and on closing; a failed save shows the unexpected-error
// box, leaves the database as it was and cancels what was to follow. An area that cannot be read
// is reported ("読み込もうとした番号は…") and the open one stays; a failure after that leaves no
// area open, so that nothing half-shown is ever saved.
//
// Tools: "印刷ﾌﾟﾚﾋﾞｭｰ(&R)..." and "印刷(&P)..." (band "印刷"; disabled without a report layer) save,
// then print the reconciliation of every area chosen in the list, in list order (kind 1: one per
// land category of its parcels), on the form kit's pages (PrintChoseiAreas), and end the job there;
// with no area chosen, or in kind 1 none with a categorised parcel, a box says so and nothing is
// printed. "Excelﾌｧｲﾙとしてｴｸｽﾎﾟｰﾄ(&E)..." hands the grid to a new workbook, columns 1 to 5 fitted,
// with the prices of the unit price being typed; a unit price refused stops it.
//
// 統一単価 takes 0 up to the column's largest figure; a negative one is refused, naming the box,
// which keeps what it held. A negative price stored before shows, and is kept, as it stands.
//
// The height of the lower pane (reason and remark) is kept in WindowPos.ini, restored when the
// first area is shown and saved on closing.
class FrmChosei : public AreaListScreen {
    Q_OBJECT
public:
    explicit FrmChosei(QWidget* parent = nullptr);
    ~FrmChosei() override;

    // vArgs: the kind, 0 when none.
    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override;

    qint32 kind() const { return m_kind; }
    ClsTouitsuTanka& touitsuTanka() const { return *pr_obTouitsuTanka; }
    ClaSpread& spd() { return m_spd; }
    GridView* view() const { return m_view; }
    QLabel* guide() const { return m_guide; }
    QComboBox* chimokuBox() const { return m_cboChimoku; }
    // The land category shown (kind 1); "" while none is.
    const QString& shownChimoku() const { return m_chimoku; }
    // ImNum(0), the uniform unit price.
    QSpinBox* tankaBox() const { return m_tanka; }
    // ImNum(1) … ImNum(7): 評価格, 比準価格, then the totals as ChoseiTotal numbers them.
    QLineEdit* number(int i) const { return m_numbers.value(i - 1); }
    // ImTxt(0) 調整理由, ImTxt(1) 備考.
    QPlainTextEdit* text(int i) const { return m_texts.value(i); }

    bool SaveChosei() { return saveOpenArea(); }
    // The screen's print job of the areas chosen in the list: 1 preview, 0 print.
    void PrintChosei(qint32 ePrintMode);
    // The grid into a new workbook; a message instead while no area is open.
    void ExportExcel();
    // The user's choice of the land category at that index of CboChimoku (-1: none).
    void ChooseChimoku(int index);

public slots:
    void pr_obTouitsuTanka_ChangeData(qint32 lnIndex, const QString& szFieldName);

protected:
    bool saveArea() override;
    bool loadArea(qint32 code) override;
    bool dispatchTool(const QString& id) override;
    void closeDatabases() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildBody();
    QWidget* buildTotals();
    QWidget* buildTexts();
    ChoseiEntry shownEntry() const;
    // The entry in the boxes, then the unit price given to the worksheet (which fills columns 5 and
    // 6 and the totals; the box, set quietly, does not).
    void showEntry(const ChoseiEntry& entry);
    // No land category shown: no choice, no rows, totals 0, the entries disabled.
    void showNoChimoku();
    void setEntriesEnabled(bool bEnabled);
    qint32 m_kind = 0;
    std::unique_ptr<ClsTouitsuTanka> pr_obTouitsuTanka;
    ClaSpread m_spd;
    GridView* m_view = nullptr;
    QSplitter* m_sptRight = nullptr;  // the grid above, the reason and remark below
    bool m_paneRestored = false;      // the lower pane's height, once the body was first shown
    QLabel* m_title = nullptr;
    QLabel* m_guide = nullptr;
    QWidget* m_panChimoku = nullptr;
    QComboBox* m_cboChimoku = nullptr;
    QString m_chimoku;
    WholeNumberBox* m_tanka = nullptr;
    QList<QLineEdit*> m_numbers;
    QList<QPlainTextEdit*> m_texts;
    QList<QWidget*> m_entries;  // what is typed into: disabled while kind 1 shows no category
    bool m_quiet = false;       // values set by the screen, not typed
    ClsIME m_ime;
};

}  // namespace pel
