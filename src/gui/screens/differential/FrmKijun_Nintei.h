#pragma once

#include "gui/screens/differential/KijunEditorForm.h"

#include <array>
#include <memory>

namespace pel {

class GridView;
class KijunHikakuEditor;

// "個別格差認定基準表登録": the criteria table of one comparable (a published or benchmark point, a
// transaction or income case) in the case folder's Hikaku.MDB, a modal window over the comparison
// card (KijunEditorForm). Eight panels hold the grids of the eight region kinds (Spd_Jyutaku …
// Spd_Hatake, KijunHikakuLayouts); only the comparable's kind is shown and worked
// (KijunHikakuEditor). The title says which of the card's comparables ａ, ｂ, ｃ it describes.
//
//     QWidget* dlg = CreateFormByName("FrmKijun_Nintei");
//     callDisp(dlg, card, szPath, {eHikakuKbn, lnChiikiKbn, lnParentCode, lnRow, szYoutoName});
//     UnloadFormEx(dlg);
//
// Region kind or comparable 0 opens nothing. The window saves whenever it closes. It alone offers
// "基準表の普通を取込" (ID_認定基準表取込): the 普通 criteria of the case's comparison table into
// the grid (KijunImport), nothing for 別荘.
class FrmKijun_Nintei : public KijunEditorForm {
    Q_OBJECT
public:
    explicit FrmKijun_Nintei(QWidget* parent = nullptr);
    ~FrmKijun_Nintei() override;

    // Opens the editor of the comparable and returns when it has closed.
    void Disp(const QString& szPath, qint32 lnHikakuKbn, qint32 lnChiikiKbn, qint32 lnParentCode, qint32 lnRow,
              const QString& szYoutoName);
    // By name: vArgs lnHikakuKbn, lnChiikiKbn, lnParentCode, lnRow, szYoutoName; answers nothing.
    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override;

    // The editor of the open comparable; null before Disp.
    KijunHikakuEditor* editor() const { return m_editor.get(); }

    // "基準表の普通を取込" on the grid of the open comparable.
    void ImportHijun();

protected:
    void loadKijun() override;
    bool saveKijun() override;
    std::optional<QString> mainTitleText() const override;
    std::optional<KijunWrap> kijunWrap(const GridModel& grid) const override;
    bool dispatchTool(const QString& id) override;
    // Form 6-1 reads the case database, not the comparables'.
    DatabasePtr printDatabase() override;

private:
    std::unique_ptr<KijunHikakuEditor> m_editor;
    qint32 m_lnRow = 0;
};

}  // namespace pel
