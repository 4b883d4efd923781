#pragma once

#include "gui/screens/differential/KijunEditorForm.h"

#include <array>
#include <memory>

class QLabel;

namespace pel {

class GridView;
class KijunChiikiEditor;

// "地域要因格差認定基準表登録": the regional criteria table of one neighbourhood area, a modal
// window over the differential sheet (KijunEditorForm). Eight panels hold the grids of the eight
// region kinds (Spd_Jyutaku … Spd_Hatake, KijunChiikiLayouts); only the area's kind is shown and
// worked (KijunChiikiEditor). The 商業 panel carries the label imText1 over its item column.
//
//     QWidget* dlg = CreateFormByName("FrmKijun_Nintei_Chiiki");
//     callDisp(dlg, sheet, szPath, {lnChiikiKbn, lnParentCode, szYoutoName});
//     UnloadFormEx(dlg);
//
// Region kind or area 0 opens nothing. The window saves whenever it closes; it offers no import
// (the imports of the comparison tables belong to the comparables' editor).
class FrmKijun_Nintei_Chiiki : public KijunEditorForm {
    Q_OBJECT
public:
    explicit FrmKijun_Nintei_Chiiki(QWidget* parent = nullptr);
    ~FrmKijun_Nintei_Chiiki() override;

    // Opens the editor of the area and returns when it has closed.
    void Disp(const QString& szPath, qint32 lnChiikiKbn, qint32 lnParentCode, const QString& szYoutoName);
    // By name: vArgs lnChiikiKbn, lnParentCode, szYoutoName; answers nothing.
    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override;

    // The grid of region kind 1 to 8.
    GridView* spd(int lnChiikiKbn) const;
    // The editor of the open area; null before Disp.
    KijunChiikiEditor* editor() const { return m_editor.get(); }
    QLabel* imText1() const { return m_imText1; }

protected:
    void loadKijun() override;
    bool saveKijun() override;
    std::optional<QString> mainTitleText() const override;
    std::optional<KijunWrap> kijunWrap(const GridModel& grid) const override;
    void panelsArranged() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Lays imText1 over the item cell it names, wherever the grid shows that cell.
    void placeImText1();

    std::array<GridView*, 8> m_spd{};
    QLabel* m_imText1;
    std::unique_ptr<KijunChiikiEditor> m_editor;
    qint32 m_shownKind = 0;
};

}  // namespace pel
