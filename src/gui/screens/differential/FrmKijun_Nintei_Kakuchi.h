#pragma once

#include "gui/screens/differential/KijunEditorForm.h"

#include <QVariantList>
#include <array>
#include <memory>

namespace pel {

class GridModel;
class GridView;
class KijunKakuchiEditor;

// "画地の格差認定基準表": the parcel criteria table of one neighbourhood area, a modal window over
// the differential sheet (KijunEditorForm). Thirteen panels hold the thirteen grids
// (Spd_Takumi_Sho … Spd_Bessou, KijunKakuchiLayouts); the area's region kind and use choose the
// one shown and worked (KijunKakuchiEditor).
//
//     QWidget* dlg = CreateFormByName("FrmKijun_Nintei_Kakuchi");
//     const QVariantList flags = callDisp(dlg, sheet, szPath, {lnChiikiKbn, lnParentCode, szYoutoName,
//                                                              dMaguchi, dOkuyuki}).toList();
//     UnloadFormEx(dlg);
//
// Disp answers the four hand-typed flags {Maguchiflg, Teigenflg, Tanshouflg, Choudaiflg} as they
// stand when the window closes (also readable as members afterwards). Region kind or area 0, and a
// case database that does not open or is not the program's, open nothing: Disp by name then answers
// Empty, so that the caller keeps the flags it holds. Region kind 6 and a use without a grid open an empty window that keeps only the flags.
//
// Beside the common tools the band "標準" carries the four state buttons "[間口狭小]手入力する" …
// (pressed: the row is typed by hand; up again: the row is generated from the standard frontage
// and depth and the whole grid is saved) and "パターン登録", "パターン取得", "パターン削除" (the
// patterns of kakuchi.ini through FrmPatanerName). Closing saves the grid, then writes the flags
// into the area's T_JYOKYO row.
class FrmKijun_Nintei_Kakuchi : public KijunEditorForm {
    Q_OBJECT
public:
    explicit FrmKijun_Nintei_Kakuchi(QWidget* parent = nullptr);
    ~FrmKijun_Nintei_Kakuchi() override;

    // Opens the editor of the area and returns when it has closed: the four flags.
    QVariantList Disp(const QString& szPath, qint32 lnChiikiKbn, qint32 lnParentCode, const QString& szYoutoName,
                      double dMaguchi, double dOkuyuki);
    // By name: vArgs lnChiikiKbn, lnParentCode, szYoutoName, dMaguchi, dOkuyuki.
    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override;

    qint16 Maguchiflg() const { return m_flags[0]; }
    qint16 Teigenflg() const { return m_flags[1]; }
    qint16 Tanshouflg() const { return m_flags[2]; }
    qint16 Choudaiflg() const { return m_flags[3]; }

    // The editor of the open area; null before Disp.
    KijunKakuchiEditor* editor() const { return m_editor.get(); }

protected:
    void loadKijun() override;
    bool saveKijun() override;
    bool SaveOnUnload() override;
    std::optional<QString> mainTitleText() const override;
    std::optional<KijunWrap> kijunWrap(const GridModel& grid) const override;
    bool mousePressSetsFlag(const GridModel& grid) const override;
    bool dispatchTool(const QString& id) override;

private:
    QVariantList flags() const;
    void keepFlags();
    void showGenTools();
    void showToolStates();
    void runPattern(int lnKbn);
    void warnMissingArea() const;

    // The grid of an editor without a panel: nothing to show, nothing saved.
    std::unique_ptr<GridModel> m_noGrid;
    std::unique_ptr<KijunKakuchiEditor> m_editor;
    std::array<qint16, 4> m_flags{};
    qint32 m_chiikiKbn = 0;
    qint32 m_parentCode = 0;
    QString m_youtoName;
    double m_maguchi = 0;
    double m_okuyuki = 0;
    // The pattern name last chosen in FrmPatanerName.
    QString m_patternName;
    // The next save stores every value cell, locked ones included (a row back to generated).
    bool m_allCells = false;
    bool m_shown = false;  // the last Disp showed the window
};

}  // namespace pel
