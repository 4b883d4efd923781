#pragma once

#include "gui/common/ClsIME.h"
#include "gui/screens/areas/AreaListScreen.h"

#include <QList>
#include <QString>

class QLabel;
class QPlainTextEdit;

namespace pel {

// "類似地域概要説明書作成": the similar-area outline, for one similar area at a time its use
// characteristics (当該地域の用途的特徴, F_TOKUCHO) and its remark (摘要, F_TEKIYO, at most 255
// characters), on the area-list shell listing every similar area of the case by its symbol. The
// hub opens it by name; Disp(obFrm, szPath).
//
// The open similar area is saved (SaveRuiji) before another is opened, on "保存(&S)", before a print
// job and before the screen closes; a failed write (the unexpected-error box) keeps it open and
// cancels what was to follow. Each text has "文章登録" and "文章呼出" for the stock sentences of
// kind 12 and 13; "文章呼出" is disabled while the picker is not part of the program.
//
// Tools: "書式設定(&O)..." opens the print option "FrmPrintOption" by name for this statement (kind
// 1), disabled while that form is not part of the program. "印刷ﾌﾟﾚﾋﾞｭｰ(&R)..." and "印刷(&P)..."
// end the statement's job in the report layer's form kit (EndPrintJob, mode 1 or 0, one copy):
// the statement has no page of its own, so the job holds none. Both are disabled while the
// program has no report layer. The "編集(&E)" menu selects in the list as on the other sheets.
class FrmRuijiGaiyo : public AreaListScreen {
    Q_OBJECT
public:
    explicit FrmRuijiGaiyo(QWidget* parent = nullptr);
    ~FrmRuijiGaiyo() override;

    // The two entries: 0 当該地域の用途的特徴, 1 摘要.
    QPlainTextEdit* text(int index) const { return m_texts.value(index); }
    QLabel* guide() const { return m_guide; }

    // Writes the open similar area's texts; True when none is open or they are stored.
    bool SaveRuiji() { return saveOpenArea(); }
    // The statement's print job: 1 preview, 0 print.
    void PrintGaiyo(qint32 ePrintMode);

protected:
    bool saveArea() override;
    bool loadArea(qint32 code) override;
    bool dispatchTool(const QString& id) override;
    void closeDatabases() override;

private:
    QWidget* buildBody();
    void openPrintOption();

    QLabel* m_guide;
    QList<QPlainTextEdit*> m_texts;
    ClsIME m_ime;
};

}  // namespace pel
