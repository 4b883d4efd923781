#pragma once

#include "gui/common/AsLoaded.h"
#include "gui/common/ClsIME.h"
#include "gui/common/MduMainGui.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace pel {

class GridView;
class HyojunKakakuSheet;
class ToolBarSet;

// "標準地評価調書作成": the sheet of form 2, one grid column per neighbourhood area with the prices
// that lead to its valuation, and the case's remarks "その他特記事項" below. The hub opens it by name
// with Disp(obFrm, szPath) (the hub itself only opens it for a case with areas).
//
// The screen is the widgets of a HyojunKakakuSheet (src/core/areas): the grid view over the
// sheet's grid and the remarks box. The sheet saves on "保存(&S)", before form 2 is written, when a
// valuation changes (which then re-prices the area's parcels) and when the screen closes; a
// failed save keeps the screen open.
//
// A case whose Osmira.MDB or Hikaku.MDB does not open, or is not the program's, closes the screen
// at once after the open's message, the caller shown again and nothing written.
//
// Tools: "ID_FILE_EXCEL" "[第２号] 標準地評価調書" writes form 2 as a workbook of the case folder
// ("様式第２号_yyyymmdd_hhmmss") through the report layer and opens it; disabled while the program
// has no report layer. "文章呼出" is disabled while the stock-sentence picker is not part of the
// program. Only the "ﾌｧｲﾙ(&F)" menu shows.
class FrmHyojunKakaku : public QWidget, public NamedForm {
    Q_OBJECT
public:
    explicit FrmHyojunKakaku(QWidget* parent = nullptr);
    ~FrmHyojunKakaku() override;

    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override;

    HyojunKakakuSheet& sheet() const { return *m_sheet; }
    ToolBarSet& tools() const { return *m_tools; }
    GridView* gridView() const { return m_spdView; }
    QPlainTextEdit* remarksBox() const { return m_remarks; }

    // "保存(&S)": the remarks and every column; False after the failure has been shown.
    bool SaveSheet();
    // "[第２号] 標準地評価調書": saved first, then form 2 as a workbook of the case folder.
    void PrintYoshiki2();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void onToolClick(const QString& id);
    void callSentence();

    std::unique_ptr<HyojunKakakuSheet> m_sheet;
    ToolBarSet* m_tools;
    QLabel* m_guide;
    GridView* m_spdView;
    QPlainTextEdit* m_remarks;
    QPushButton* m_pick;
    ClsIME m_ime;
    QPointer<QWidget> m_obFrm;
    bool m_opened = false;
    AsLoaded m_asLoaded;
    bool m_unloaded = false;
};

}  // namespace pel
