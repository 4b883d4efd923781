#pragma once

#include "core/platform/db/Database.h"
#include "gui/common/FormFields.h"
#include "gui/common/MduMainGui.h"

#include <QDialog>
#include <QString>

#include <array>
#include <memory>

class QDoubleSpinBox;
class QLineEdit;

namespace pel {

class FukuroKakusaCalc;
class ToolBarSet;

// "袋地格差率計算表": the landlocked-land calculator of one parcel, a modal dialog over the
// differential sheet. Two rows, 比準表 and 調整, each of A to E and its rate; any change of an
// input recomputes both rates (FukuroKakusaCalc). The worksheet is kept in the case's
// T_FUKUROCHI.
//
// The inputs are the program's number boxes (NumberBox). A box keeps what is typed in it, key by
// key, while every key recomputes both rates from it (an empty box counting as 0); the figure is
// rounded to its decimals (A and C four, the rest two) when the box is left. The boxes keep their
// width, so the dialog its size: a figure wider than its box is drawn smaller, whole, with the
// figure in the box's tooltip; a rate too wide even so shows as "#" marks, its figure in the
// tooltip.
//
//     QWidget* dlg = CreateFormByName("FrmFukuroKakusa");
//     if (callDisp(dlg, sheet, szPath, {lnJyokyoCode, lnTaishoCode, 1}).toInt() == 1)
//         rate = qobject_cast<FrmFukuroKakusa*>(dlg)->FukuroKakusa();
//     UnloadFormEx(dlg);
//
// "OK" saves and answers 1; a figure typed out of a box's range and still in it is refused first
// (the box says why), and the dialog stays open with the focus in that box, storing nothing, as
// "保存(&S)" does. A save that fails asks once, naming the file and the cause, whether
// to close without the change (saveOrLeaveUnsaved): Yes answers 2, No keeps the dialog. A
// worksheet stored as shown is not written again. "ｷｬﾝｾﾙ" answers 2 without saving; "戻る" does
// too, but a worksheet changed since it was read first asks
// "格差率計算表が変更されています。保存しますか？" (Yes: as "OK"; No: without saving; Cancel: the
// dialog stays). Esc and the window's close box (Alt+F4) are "戻る". Toolbar: "保存(&S)" saves and stays (a failure said once, by its cause and file
// where known), "削除(&D)" deletes the worksheet after its question, "袋地格差率計算表" saves and
// writes the sheet as a workbook in the case folder (a case folder that cannot be written: where
// the user names, workbookSavePath), opened with the desktop's handler (disabled without a report
// layer).
//
// A case database that does not open or is not the program's answers 2 at once, writing nothing.
class FrmFukuroKakusa : public QDialog, public NamedForm {
    Q_OBJECT
public:
    explicit FrmFukuroKakusa(QWidget* owner = nullptr);
    ~FrmFukuroKakusa() override;

    // lnTaishoRuijiKbn: 1 a subject parcel (T_TAISHO), otherwise a similar area (T_RUIJI).
    int Disp(const QString& szPath, qint32 lnJyokyoCode, qint32 lnTaishoCode, qint32 lnTaishoRuijiKbn);
    // By name: vArgs lnJyokyoCode, lnTaishoCode, lnTaishoRuijiKbn.
    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override;

    // The 調整 rate when it is not 0, else the 比準表 rate.
    double FukuroKakusa() const;
    qint32 RecCode() const;

    ToolBarSet& tools() const { return *m_tools; }
    // The twelve number fields: A to E and the rate of 比準表, then of 調整.
    QDoubleSpinBox* field(int i) const { return m_fields.at(std::size_t(i)); }
    QLineEdit* symbolText(int i) const { return m_imTxt[i]; }

    // "OK" and "ｷｬﾝｾﾙ".
    void clickOk();
    void clickCancel();
    // "戻る": asks first when the worksheet was changed (a figure typed out of range counts).
    void leave();

protected:
    // Esc, in a box or anywhere in the dialog, is "戻る".
    void reject() override;
    // The close box is "戻る"; once hidden, the dialog closes at once (it is being unloaded).
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadData();
    void showValues();
    void showValue(int i);
    // Input i changed (typed, key by key, or set): recomputes and shows both rates.
    void takeInput(int i, double value);
    // Input i left: shows its figure rounded to its decimals.
    void leaveInput(int i);
    // Writes the worksheet when it differs from what is stored; a failure is said (sayWriteFailed)
    // and answers False, an error raised goes to the caller.
    bool writeData();
    // A figure typed out of its box's range (or a text that is no figure) and not yet left is
    // refused: one message naming the box, the focus in it and what was typed left there,
    // selected, for the user to correct. True when there was one, and then nothing may be stored.
    bool refuseTyped();
    // writeData from the toolbar: a raised error shown.
    bool SaveData();
    void DeleteData();
    void SaveAndPrint();
    void PrintData(qint32 ePrintMode);
    void onToolClick(const QString& id);

    ToolBarSet* m_tools;
    std::array<NumberBox*, 12> m_fields{};
    QLineEdit* m_imTxt[2];
    QString m_szPath;
    qint32 m_jyokyoCode = 0;
    qint32 m_taishoCode = 0;
    qint32 m_kbn = 1;
    DatabasePtr m_db;
    std::unique_ptr<FukuroKakusaCalc> m_calc;
    int m_result = 0;
    bool m_loading = false;
    // Per input: the figure it held when it took the focus, and whether what is typed in it now
    // is refused (out of its range or no figure; refused as it is left, the figure going back to
    // the one before).
    std::array<double, 12> m_before{};
    std::array<bool, 12> m_refused{};
};

}  // namespace pel
