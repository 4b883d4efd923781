#pragma once

#include "core/methods/WorksheetSheet.h"
#include "gui/common/ClsIME.h"
#include "gui/screens/areas/AreaListScreen.h"

#include <QList>
#include <QString>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QScrollArea;

namespace pel {

class ClsTOMJyokyo;
class CoRpt;
class GridView;
class NumberBox;

// The frame of the worksheet screens of the income and cost approaches, on the area-list shell:
// the open area's worksheet row edited through a self-recalculating record (the screen's
// WorksheetSheet), its card grids kept in step with the record, and its decision panel.
//
// Each edit of a cell goes into the record column the sheet maps it to; the record recomputes and
// announces every column it changed (ChangeData), which the sink (showColumn) puts into its cell
// or control. While the sink or loading sets a control, its change is not written back.
//
// Opening an area reads it (a missing one: "読み込もうとした番号は" / "移動または削除されているため存在
// しません。", the open one stays), shows its guide line, then LoadWorksheet: the sheet's rows
// cleared, the row read (or the record's defaults), and the sink run for every column. A
// worksheet that cannot be read leaves no area open, so that nothing half loaded is saved.
//
// Saving writes the price the screen decided into the area and the worksheet row in one
// transaction; when either fails nothing is written, "ﾃﾞｰﾀの書き込みに失敗しました。" is shown and
// the save answers False (closing, switching areas and printing are refused).
//
// "ID_FILE_PREVIEW" and "ID_FILE_PRINT" print the screen's form of the selected areas (enabled
// while the program has a report layer).
//
// A grid's "ｸﾘｱ" button asks "<row>行目のデータをクリアします。よろしいですか？" and, unless answered
// No, empties the row into the record. "文章登録" and "文章呼出" register and recall the reason's
// stock sentences of the screen's kind.
class WorksheetScreen : public AreaListScreen {
    Q_OBJECT
public:
    ~WorksheetScreen() override;

    WorksheetSheet& sheet() const { return *m_sheet; }
    GridView* gridView(int g) const { return m_views.value(g); }
    QScrollArea* cardPanel() const { return m_cards; }
    QLabel* guide() const { return m_guide; }
    QPlainTextEdit* reasonBox() const { return m_reason; }
    QRadioButton* option(int i) const { return m_options.value(i); }
    NumberBox* priceBox() const { return m_price; }

    // Empties a grid row into the record (asks nothing).
    void ClearGridRow(int g, qint32 row);
    // The screen's form of every selected area in list order (an area that no longer reads is
    // skipped), the open area saved first; one job ended by the form kit. ePrintMode 1 preview,
    // 0 print.
    void PrintAreas(qint32 ePrintMode);
    // Scrolls the panel holding the control so that the rectangle (in the control's coordinates)
    // is in view; a grid's cell when col and row are both at least 1.
    void ScrollIntoView(QWidget* control, qint32 col = 0, qint32 row = 0);

protected:
    // Builds the body over the sheet's grids (the screen keeps the sheet).
    WorksheetScreen(const QString& formName, const QString& captionTitle, const QList<ToolBarSet::ToolDef>& printTools,
                    std::unique_ptr<WorksheetSheet> sheet, QWidget* parent);
    // Builds the cards and the decision panel: called by the screen's constructor, once its own
    // members are ready.
    void buildBody();

    // Hooks of a screen.
    // The decision panel under the cards (built once).
    virtual QWidget* buildDecisionPanel() = 0;
    // Whether the panel under the cards keeps its whole height (else it scrolls).
    virtual bool decisionShownWhole() const { return true; }
    // The sink: a recomputed or loaded column into its place. The frame's puts grid columns into
    // their cells; a screen adds its decision panel.
    virtual void showColumn(const QString& szColumn);
    // The price copied into the area when it is saved.
    virtual QVariant decidedPrice() const = 0;
    virtual qint32 sentenceKind() const = 0;
    // The screen's form of one area, added to the running print job.
    virtual void printArea(CoRpt& obRpt, ClsTOMJyokyo& obArea, qint32 ePrintMode) = 0;
    // The title of that form ("様式第８号－１"): on a machine without a printer its pages go to
    // the PDF file "<title>_yyyymmdd_hhmmss.pdf" proposed in the case folder, as every print job
    // names its output, so that printing another form never proposes this one's file.
    virtual QString printedForm() const = 0;
    // The card titles, the jump buttons' texts and the notes under a card. By default a card is a
    // grid (card i shows grid i) with its notes under it.
    virtual QStringList cardTitles() const = 0;
    virtual QWidget* cardNotes(int) { return nullptr; }
    virtual QWidget* cardContent(int i);
    virtual QString jumpCaption(int i) const { return cardTitles().value(i); }
    virtual QString jumpToolTip(int i) const;
    // Jump buttons in a row before the next row starts; 0 for one row.
    virtual int jumpsPerRow() const { return 0; }
    // Beside the area guide line, always in view (none by default).
    virtual QWidget* besideGuide() { return nullptr; }
    // The status text while the area is saved ("" for none).
    virtual QString savingStatus() const { return {}; }
    // After every column of a loaded worksheet was shown.
    virtual void afterLoad() {}

    // While the sink or loading sets controls: their change events write nothing back.
    bool showing() const { return m_showing > 0; }
    bool loading() const { return m_loading; }
    // A text into the reason box without echo; the reason column is stored by the caller.
    void setReasonQuietly(const QString& text);
    // The box whose text the sentence buttons register and recall, writing the column on every
    // change (the decision panel's reason, or a screen's own), and the buttons beside it.
    QPlainTextEdit* makeSentenceBox(const QString& objectName, const QString& column);
    QWidget* makeSentenceButtons();
    // The decision panel: under its caption the options "採用する価格" (named as the cards), the
    // price box (its caption, "円/㎡"; a typed price stored into priceColumn), the reason box and
    // the sentence buttons. A click on an option runs optionClicked.
    QWidget* makeDecisionPanel(const QString& caption, const QString& priceCaption, const QString& priceColumn);
    virtual void optionClicked(int i) = 0;
    // The option i selected (none for a value outside them), without echo.
    void selectOptionQuietly(int i);
    // The selected option, -1 when none.
    int selectedOption() const;
    void setPriceQuietly(double value);
    // Read-only in the locked colours, or editable.
    void lockPrice(bool bLocked);

    void closeDatabases() override;
    bool dispatchTool(const QString& id) override;
    bool saveArea() override;
    bool loadArea(qint32 code) override;

    // Counts nested quiet settings of controls.
    struct Quiet {
        explicit Quiet(WorksheetScreen& s) : screen(s) { ++screen.m_showing; }
        ~Quiet() { --screen.m_showing; }
        WorksheetScreen& screen;
    };

private:
    void LoadWorksheet(qint32 code);
    void onChangeData(const QString& szColumn);
    void onButton(int g, int col, int row);
    void registerSentence();
    void pickSentence();

    std::unique_ptr<WorksheetSheet> m_sheet;
    QList<GridView*> m_views;
    QList<QWidget*> m_cardsOf;
    QScrollArea* m_cards = nullptr;
    QScrollArea* m_decision = nullptr;
    QLabel* m_guide = nullptr;
    QPlainTextEdit* m_reason = nullptr;
    QString m_reasonColumn;
    QList<QRadioButton*> m_options;
    NumberBox* m_price = nullptr;
    ClsIME m_ime;
    int m_showing = 0;
    bool m_loading = false;
};

}  // namespace pel
