/*
 * Builds and runs the direct income approach screen from the field table of ShuekiChokuSheet,
 * which gives for each box its card, line, format and column. buildBoxes makes the widgets, and
 * lines and cardContent arrange them on the cards. An edit goes through boxEdited into the record,
 * and showColumn brings record values back to the boxes; a Quiet object marks values set by the
 * screen, so that they are not written again. Moving the focus to a box or cell makes ShowGuide
 * display the formula of its column.
 */
#include "gui/screens/methods/FrmShuekiChoku.h"

#include "core/common/CoRpt.h"
#include "core/platform/vb/VbValue.h"
#include "gui/common/EnterOrder.h"
#include "gui/common/FormFields.h"
#include "gui/common/MemoText.h"
#include "gui/common/ReportErrors.h"
#include "gui/platform/GridView.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

namespace pel {

namespace {

using CK = ChokuControl::Kind;

const QString kFB = QStringLiteral("F_B");
// A twip is 1/1440 inch, so 15 twips make one pixel at 96 dots per inch.
constexpr int kTwipsPerPixel = 15;

// A twip measure in pixels, rounded up so that a gap never vanishes.
int px(int twips) {
    // Adding 14 before the division rounds up: 10 twips give 24 / 15 = 1 pixel, 100 give 7 and 200
    // give 14.
    return (twips + kTwipsPerPixel - 1) / kTwipsPerPixel;
}

// card and line are compared with the same members of the field table. A heading whose pair
// matches no line there is not shown.
struct Heading {
    int card;
    int line;
    const char* text;
};

// The frames' titles of the cards, before the line they head.
const Heading kHeadings[] = {
    {0, 1, "①建物の利用状況　　※上段：現実利用状況　下段：最有効使用状況"},
    {0, 3, "②公法上の規制等"},
    {0, 4, "用途地域等"},
    {0, 6, "前面道路、幅員等"},
    {1, 1, "③最有効使用の判定理由"},
    {1, 3, "④有効率の理由"},
    {4, 0, "平均"},
    {4, 1, "⑩基準階の賃料"},
    {6, 1, "①建物等の初期投資額"},
    {6, 3, "②元利逓増償還率"},
    {6, 5, "③建物等に帰属する純収益"},
    {7, 1, "項目　　　　　　　　実額相当額　　　　算出根拠"},
    {9, 3, "備考"},
};

// The multi-line texts: the reasons and the remark.
bool isMemo(int index) {
    // The numbers are those of ImTxt. buildBoxes chooses the kind of widget by this test and lines
    // the layout, so both must go on asking the same function.
    return index == 4 || index == 5 || index == 10;
}

// The largest value a VB number format shows: as many digits as it has places.
double formatMaximum(const QString& format) {
    // The places before and after the point are counted apart, and commas are ignored. "#,##0.00"
    // has four and two places, which gives 10000 - 0.01 = 9999.99. Without a point the second
    // power is 1, so "#,##0" gives 9999.
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? format : format.left(point);
    const QString places = point < 0 ? QString() : format.mid(point + 1);
    const auto digits = [](const QString& part) {
        return int(part.count(QLatin1Char('#')) + part.count(QLatin1Char('0')));
    };
    return std::pow(10.0, digits(whole)) - std::pow(10.0, -digits(places));
}

double number(const QVariant& value) {
    // An empty column is shown as 0 in a number box.
    return IsEmpty(value) ? 0.0 : CDbl(value);
}

}  // namespace

// The formula guide: the lines in words, and under a red rule the same with the values, in 11
// points from 100 twips in and 200 down, a line step of the letter's height and 10 twips.
class GuidePicture : public QWidget {
public:
    GuidePicture() {
        setObjectName(QStringLiteral("PicGuide"));
        // Without this flag Qt would not paint the white Window colour set below, and the parent's
        // background would show.
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
        QFont f = font();
        f.setPointSize(11);
        setFont(f);
    }
    void setTexts(const QString& jp, const QString& num) {
        m_jp = jp;
        m_num = num;
        // Room for every line: the panel scrolls over a longer text, nothing is cut.
        const QFontMetrics fm(font());
        int width = 0;
        for (const QString& line : lines(m_jp) + lines(m_num))
            width = std::max(width, fm.horizontalAdvance(line));
        // The height is counted in line steps, with one more for the gap around the red rule when
        // values follow. Two lines in words and two with values need five steps. The few pixels
        // paintEvent leaves above the rule come out of the bottom margin.
        const int count = int(lines(m_jp).size() + lines(m_num).size()) + (m_num.isEmpty() ? 0 : 1);
        setMinimumSize(width + 2 * px(100), px(200) + count * lineStep() + px(200));
        update();
    }
    const QString& jp() const { return m_jp; }
    const QString& num() const { return m_num; }
    // The pane opens as high as a formula of one line in words and one with the values: the
    // cards above take the rest, and a longer formula scrolls.
    QSize sizeHint() const override {
        // Three steps are one line in words, the gap with the rule, and one line with values.
        return {px(100) * 2 + 400, px(200) + 3 * lineStep() + px(200)};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setFont(font());
        int y = px(200);
        y = printLines(p, m_jp, y);
        // With no values there is no second block, and the rule is left out as well.
        if (m_num.isEmpty())
            return;
        y += px(100);
        p.setPen(QColor(255, 0, 0));
        p.drawLine(px(100), y, width() - px(100), y);
        // The pen goes back from red to the normal text colour before the values are written.
        p.setPen(palette().color(QPalette::WindowText));
        printLines(p, m_num, y + lineStep());
    }

private:
    static QStringList lines(const QString& text) {
        // Splitting an empty text would give a list with one empty line, which would be counted in
        // the height. An empty list avoids that.
        return text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
    }
    int lineStep() const { return japaneseLineHeight(font()) + px(10); }
    int printLines(QPainter& p, const QString& text, int y) const {
        const int ascent = QFontMetrics(font()).ascent();
        for (const QString& line : lines(text)) {
            // drawText takes the baseline, while y is the top of the line, so the ascent is added.
            p.drawText(px(100), y + ascent, line);
            y += lineStep();
        }
        return y;
    }

    QString m_jp;
    QString m_num;
};

FrmShuekiChoku::FrmShuekiChoku(QWidget* parent)
    : WorksheetScreen(QStringLiteral("FrmShuekiChoku"), QStringLiteral("収益価格算出表(直接)"),
                      {{QStringLiteral("ID_FILE_PREVIEW"), QStringLiteral("[第７号-１]収益価格算出表")},
                       {QStringLiteral("ID_FILE_PRINT"), QStringLiteral("(7-1)印刷(&P)...")}},
                      std::make_unique<ShuekiChokuSheet>(), parent) {
    // The boxes are made first because buildBody lays out cards whose lines ask control() for
    // them. The Enter order comes after both, as it is a list of finished widgets.
    buildBoxes();
    buildBody();
    QList<QWidget*> entries;
    for (const ChokuControl& c : ShuekiChokuSheet::enterOrder())
        entries << control(c);
    EnterOrder::Options options;
    options.multiLineToo = true;
    m_order = new EnterOrder(entries, options, this);
    chokuSheet().shuekiChoku().setAutoCalcShuekiTotal(true);

    // Both ways into a cell lead to the guide: the grid getting the focus, and a move within it.
    // LeaveCell hands over the cell being entered, and that one is used instead of the active
    // cell, which belongs to the cell being left. The grid number is captured by value, since the
    // loop variable is gone when the signal comes.
    for (int g = 0; g < sheet().gridCount(); ++g) {
        GridModel& grid = sheet().grid(g);
        connect(&grid, &GridModel::GotFocus, this, [this, g, &grid] { gridFocused(g, grid.activeCol(), grid.activeRow()); });
        connect(&grid, &GridModel::LeaveCell, this,
                [this, g](int, int, int newCol, int newRow, bool&) { gridFocused(g, newCol, newRow); });
    }
}

FrmShuekiChoku::~FrmShuekiChoku() = default;

ShuekiChokuSheet& FrmShuekiChoku::chokuSheet() const {
    return static_cast<ShuekiChokuSheet&>(sheet());
}

// Finds the widget that belongs to an entry of the sheet's tables. An index with no box gives
// nullptr.
QWidget* FrmShuekiChoku::control(const ChokuControl& c) const {
    switch (c.kind) {
    case CK::Number:
        return m_nums.value(c.index);
    case CK::Text:
        return m_txts.value(c.index);
    case CK::Combo:
        return m_cbos.value(c.index);
    case CK::Grid:
        return gridView(c.index);
    }
    return nullptr;
}

QStringList FrmShuekiChoku::cardTitles() const {
    // The position is the card number used by the field table and kHeadings. The numbers in the
    // titles do not run in step with it: card 5 is (5), card 6 is (6), and card 7 is (4).
    // jumpCaption must keep the same order.
    return {QStringLiteral("(1)最有効使用の判定：①建物の利用状況、②公法上の規制等"),
            QStringLiteral("(1)最有効使用の判定：③最有効使用の判定理由、④有効率の理由"),
            QStringLiteral("(2)総収益算出内訳"),
            QStringLiteral("(2)総収益算出内訳：⑨年額支払賃料・・・～⑬総収益"),
            QStringLiteral("(3)１㎡当たりの月額支払賃料の算出根拠"),
            QStringLiteral("(5)基本利率等"),
            QStringLiteral("(6)建物に帰属する純収益"),
            QStringLiteral("(4)総費用算出内訳"),
            QStringLiteral("(7)土地に帰属する純収益"),
            QStringLiteral("(8)土地の収益価格")};
}

QString FrmShuekiChoku::jumpCaption(int i) const {
    static const QStringList captions{
        QStringLiteral("(1)最有効使用①,②"), QStringLiteral("(1)最有効使用③,④"), QStringLiteral("(2)総収益算出内訳"),
        QStringLiteral("(2)総収益内訳:⑨～⑬"), QStringLiteral("(3)㎡月額賃料根拠"), QStringLiteral("(5)基本利率等"),
        QStringLiteral("(6)建物純収益"),       QStringLiteral("(4)総費用算出内訳"),  QStringLiteral("(7)土地に帰属純収益"),
        QStringLiteral("(8)土地の収益価格")};
    // An index outside the list gives an empty caption.
    return captions.value(i);
}

QString FrmShuekiChoku::jumpToolTip(int i) const {
    return QStringLiteral("『") + cardTitles().value(i) + QStringLiteral("』へジャンプします");
}

QString FrmShuekiChoku::savingStatus() const {
    return QStringLiteral("保存中です・・・");
}

// Makes one widget for each entry of the field table and files it under its control index. The
// handlers keep a reference to the entry, so the table has to outlive the screen.
void FrmShuekiChoku::buildBoxes() {
    for (const ChokuField& f : ShuekiChokuSheet::fields()) {
        QWidget* box = nullptr;
        switch (f.control.kind) {
        case CK::Number: {
            // Six places kept whatever the format shows: the box holds the record's value.
            auto* num = new NumberBox(formatted(f.format), 6, formatMaximum(f.format));
            num->setFieldName(f.caption);
            num->setMinimumWidth(num->fontMetrics().horizontalAdvance(f.format) + 18);
            if (f.written.isEmpty()) {
                // A number with no column to write to is calculated. It is read-only and coloured,
                // and gets no edit handler.
                num->setReadOnly(true);
                num->setStyleSheet(QStringLiteral("background: rgb(255, 255, 192); color: rgb(0, 0, 255);"));
            } else {
                connect(num, &QDoubleSpinBox::valueChanged, this, [this, &f](double value) { boxEdited(f, value); });
            }
            m_nums.insert(f.control.index, num);
            box = num;
            box->setObjectName(QStringLiteral("ImNum_%1").arg(f.control.index));
            break;
        }
        case CK::Text:
            if (f.control.index == 10) {
                // The remark: its sentences are registered and recalled by the frame's buttons.
                box = makeSentenceBox(QStringLiteral("ImTxt_10"), f.written);
            } else if (isMemo(f.control.index)) {
                auto* memoBox = memo("", 3);
                connect(memoBox, &QPlainTextEdit::textChanged, this, [this, &f, memoBox] { boxEdited(f, memoText(memoBox)); });
                box = memoBox;
            } else {
                auto* edit = new QLineEdit;
                edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 16);
                connect(edit, &QLineEdit::textChanged, this, [this, &f](const QString& text) { boxEdited(f, text); });
                box = edit;
            }
            if (isMemo(f.control.index))
                box->setMinimumSize(box->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 90, box->minimumHeight());
            // The limit is taken from the record's column, so a text too long to store is stopped
            // at the box.
            limitToColumn(box, sheet().record(), f.written.toLatin1().constData(), f.caption);
            box->setObjectName(QStringLiteral("ImTxt_%1").arg(f.control.index));
            m_txts.insert(f.control.index, box);
            break;
        case CK::Combo: {
            auto* combo = new QComboBox;
            combo->setEditable(true);
            combo->setMinimumWidth(combo->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 16);
            connect(combo, &QComboBox::currentTextChanged, this, [this, &f](const QString& text) { boxEdited(f, text); });
            combo->setObjectName(QStringLiteral("Cbo_%1").arg(f.control.index));
            m_cbos.insert(f.control.index, combo);
            box = combo;
            break;
        }
        case CK::Grid:
            break;
        }
        box->installEventFilter(this);
    }
    // The lists offer names; whatever the box holds, picked or typed, is stored.
    const QSignalBlocker b0(m_cbos[0]), b1(m_cbos[1]), b2(m_cbos[2]), b3(m_cbos[3]), b4(m_cbos[4]), b5(m_cbos[5]),
        b6(m_cbos[6]);
    // The signal blockers above last until the end of the function. Without them filling the lists
    // would send currentTextChanged to boxEdited as if the user had made a choice.
    fillCodeList(m_cbos[0], 6);
    fillCodeList(m_cbos[1], 6);
    m_cbos[2]->addItems({QStringLiteral("市街化区域"), QStringLiteral("非線引都市計画区域"), QStringLiteral("市街化調整区域"),
                         QStringLiteral("準都市計画区域"), QStringLiteral("都市計画区域外")});
    fillCodeList(m_cbos[3], 17);
    fillCodeList(m_cbos[4], 19);
    fillCodeList(m_cbos[5], 18);
    fillCodeList(m_cbos[6], 10);
    // Adding items to an empty combo box makes the first one current. The index -1 blanks the
    // boxes again, so that none shows a name that nobody chose.
    for (QComboBox* combo : std::as_const(m_cbos))
        combo->setCurrentIndex(-1);
}

QWidget* FrmShuekiChoku::lines(int card) {
    // A line a row; the k-th box of each line in the same columns (its caption, the box, its unit),
    // so that the lines of a card read as a table.
    auto* content = new QWidget;
    auto* layout = new QGridLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(4);
    // The map sorts by line number, so the rows come out in order however the table is arranged.
    // Within one line the boxes keep the order of the table.
    QMap<int, QList<const ChokuField*>> byLine;
    for (const ChokuField& f : ShuekiChokuSheet::fields()) {
        if (f.card == card)
            byLine[f.line] << &f;
    }
    int row = 0;
    int columns = 0;
    for (auto line = byLine.cbegin(); line != byLine.cend(); ++line) {
        // Every heading for this line gets a row of its own across the whole width, so a line can
        // have more than one above it.
        for (const Heading& h : kHeadings) {
            if (h.card == card && h.line == line.key()) {
                auto* heading = new QLabel(QString::fromUtf8(h.text));
                heading->setStyleSheet(QStringLiteral("color: rgb(0, 0, 160); font-weight: bold;"));
                layout->addWidget(heading, row++, 0, 1, -1);
            }
        }
        int col = 0;
        for (const ChokuField* f : line.value()) {
            // A box without a caption still keeps the caption's column free, which holds the boxes
            // below each other.
            if (!f->caption.isEmpty())
                layout->addWidget(new QLabel(f->caption), row, col, Qt::AlignRight);
            if (f->control.kind == CK::Text && isMemo(f->control.index)) {
                // A memo takes the rest of the line, the sentence buttons beside the remark.
                auto* memoLine = new QHBoxLayout;
                memoLine->addWidget(control(f->control));
                if (f->control.index == 10)
                    memoLine->addWidget(makeSentenceButtons());
                memoLine->addStretch();
                layout->addLayout(memoLine, row, col + 1, 1, -1);
                // Boxes advance by three columns: the first takes 0 to 2, the second starts at 3.
                // The memo counts the same way although its layout spans to the end of the row.
                col += 3;
                continue;
            }
            layout->addWidget(control(f->control), row, col + 1, Qt::AlignLeft);
            auto* unit = new QHBoxLayout;
            if (!f->unit.isEmpty())
                unit->addWidget(new QLabel(f->unit));
            // The unit's layout is added even when there is no unit, so that each box keeps a gap
            // of 8 pixels to the next caption.
            unit->addSpacing(8);
            layout->addLayout(unit, row, col + 2, Qt::AlignLeft);
            col += 3;
        }
        columns = std::max(columns, col);
        ++row;
    }
    // The first column after the widest line takes the spare width and the boxes stay together on
    // the left. With three boxes in the longest line, columns is 9 and column 9 stretches.
    layout->setColumnStretch(columns, 1);
    return content;
}

QWidget* FrmShuekiChoku::cardContent(int i) {
    QWidget* boxes = lines(i);
    // Cards 2 and 4 carry a grid above their boxes, the floors and the cases. The other cards get
    // -1 and consist of the boxes alone.
    const int g = i == 2 ? ShuekiChokuSheet::kFloors : i == 4 ? ShuekiChokuSheet::kCases : -1;
    if (g < 0)
        return boxes;
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(gridView(g), 0, Qt::AlignLeft);
    layout->addWidget(boxes);
    return content;
}

QWidget* FrmShuekiChoku::besideGuide() {
    auto* frame = new QGroupBox(QStringLiteral("価格"));
    frame->setObjectName(QStringLiteral("Frame10_1"));
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(6, 0, 6, 2);
    // The lines of the price card are laid out here, in the frame beside the guide, so the price
    // can be seen together with the formula.
    layout->addWidget(lines(ShuekiChokuSheet::kPriceCard));
    return frame;
}

QWidget* FrmShuekiChoku::buildDecisionPanel() {
    // The frame's place for a decision panel is used for the formula guide. The guide functions
    // below all rely on m_picture and may be called only after this.
    m_picture = new GuidePicture;
    return m_picture;
}

QWidget* FrmShuekiChoku::guidePicture() const {
    return m_picture;
}

QString FrmShuekiChoku::guideJP() const {
    return m_picture->jp();
}

QString FrmShuekiChoku::guideNum() const {
    return m_picture->num();
}

void FrmShuekiChoku::ShowGuide(const QString& szColumn) {
    // The old formula is cleared before anything else. For a column name that is empty the guide
    // stays blank.
    m_picture->setTexts(QString(), QString());
    // A widget inside a QScrollArea has the viewport as parent and the area as grandparent, hence
    // the two steps up. If the picture stands elsewhere, the cast gives nullptr and the scrolling
    // is skipped. Going back to the start makes a new formula begin at its first line, wherever
    // the former one was scrolled to.
    if (auto* panel = qobject_cast<QScrollArea*>(m_picture->parentWidget() ? m_picture->parentWidget()->parentWidget()
                                                                          : nullptr)) {
        panel->horizontalScrollBar()->setValue(0);
        panel->verticalScrollBar()->setValue(0);
    }
    if (szColumn.isEmpty())
        return;
    const ClsTOMShuekiChoku& rec = chokuSheet().shuekiChoku();
    m_picture->setTexts(rec.GuideJP(szColumn), rec.GuideNum(szColumn));
}

void FrmShuekiChoku::gridFocused(int g, qint32 col, qint32 row) {
    // Cleared first, so that a position outside the cells leaves no formula of the former cell
    // behind. Columns and rows count from 1, and 0 or a number past the end fails the test below.
    ShowGuide(QString());
    const GridModel& grid = sheet().grid(g);
    if (col >= 1 && col <= grid.MaxCols() && row >= 1 && row <= grid.MaxRows())
        ShowGuide(sheet().columnOf({g, col, row}));
}

bool FrmShuekiChoku::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // The box is found by comparing widgets, since the event tells only which object got the
        // focus. A calculated box has an empty column name and so blanks the guide. The event
        // itself still goes on to the base class.
        for (const ChokuField& f : ShuekiChokuSheet::fields()) {
            if (control(f.control) != watched)
                continue;
            ScrollIntoView(static_cast<QWidget*>(watched));
            // A combo box leaves the guide as it is; the text columns have none.
            if (f.control.kind != CK::Combo)
                ShowGuide(f.written);
            break;
        }
    }
    return WorksheetScreen::eventFilter(watched, event);
}

void FrmShuekiChoku::boxEdited(const ChokuField& f, const QVariant& value) {
    // Values set by the screen itself end here. Without this test a value shown from the record
    // would be written back to it, and showing a column could go round in a circle.
    if (showing() || loading() || f.written.isEmpty())
        return;
    reportErrors([&] {
        sheet().record().setCOLDATA(f.written, value);
        // The other boxes that show the column show the value stored.
        const Quiet quiet(*this);
        // The value is read back from the record, so the other boxes show what was stored and not
        // what was typed.
        const QVariant stored = sheet().record().COLDATA(f.written);
        for (const ChokuField* other : ShuekiChokuSheet::boxesShowing(f.written)) {
            // The box being typed in is left alone, because setting its text again would move the
            // cursor away from where the user is typing.
            if (other != &f)
                setBoxQuietly(*other, stored);
        }
    });
}

void FrmShuekiChoku::setBoxQuietly(const ChokuField& f, const QVariant& value) {
    const Quiet quiet(*this);
    switch (f.control.kind) {
    case CK::Number: {
        NumberBox* box = m_nums.value(f.control.index);
        // A spin box cuts a value to its range, so the range is widened first if needed. With a
        // maximum of 9999.99, a stored 12345.5 sets the range to -12345.5 to 12345.5, and the box
        // keeps this wider range afterwards.
        const double v = number(value);
        // A value past the box's format is shown whole rather than cut to the range.
        if (std::abs(v) > box->maximum())
            box->setRange(-std::abs(v), std::abs(v));
        box->setValue(v);
        break;
    }
    case CK::Text:
        // The text boxes share one map but have two widget types, one line or several, so the cast
        // decides which setter applies.
        if (auto* edit = qobject_cast<QLineEdit*>(m_txts.value(f.control.index)))
            edit->setText(CStr(value));
        else if (auto* memoBox = qobject_cast<QPlainTextEdit*>(m_txts.value(f.control.index)))
            setMemoText(memoBox, CStr(value));
        break;
    case CK::Combo:
        // The boxes are editable, so a text that is not in the list is shown as well.
        m_cbos.value(f.control.index)->setCurrentText(CStr(value));
        break;
    case CK::Grid:
        break;
    }
}

void FrmShuekiChoku::showColumn(const QString& szColumn) {
    // Called with the name of a column to show. One column can stand in more than one box, and all
    // of them are set under one Quiet object, which also covers the mirror box and the averages
    // below.
    WorksheetScreen::showColumn(szColumn);
    const Quiet quiet(*this);
    const QVariant value = sheet().record().COLDATA(szColumn);
    for (const ChokuField* f : ShuekiChokuSheet::boxesShowing(szColumn))
        setBoxQuietly(*f, value);
    // The mirror box has to come after the loop, because it copies the number from the other box
    // and not from the record.
    if (szColumn == kFB)
        m_nums.value(ShuekiChokuSheet::kMirrorBox)->setValue(m_nums.value(ShuekiChokuSheet::kMirroredBox)->value());
    // The averages depend on the rents of all cases, so a change in any column beginning with one
    // of these two names calculates them again.
    if (szColumn.startsWith(QLatin1String("F_SHISANJISSHITSU")) || szColumn.startsWith(QLatin1String("F_SHISANSHIHARAI")))
        showAverages();
}

void FrmShuekiChoku::showAverages() {
    // Both averages come from one calculation. The boxes are set directly, so the caller has to
    // hold a Quiet object, as showColumn does.
    const auto [jisshitsu, shiharai] = chokuSheet().CalcAverageRent();
    m_nums.value(ShuekiChokuSheet::kAverageJisshitsuBox)->setValue(jisshitsu);
    m_nums.value(ShuekiChokuSheet::kAverageShiharaiBox)->setValue(shiharai);
}

QVariant FrmShuekiChoku::decidedPrice() const {
    // The price is taken from the box as shown, so an area without a stored price gives 0 and not
    // an empty value.
    return m_nums.value(ShuekiChokuSheet::kPriceBox)->value();
}

void FrmShuekiChoku::printArea(CoRpt& obRpt, ClsTOMJyokyo& obArea, qint32 ePrintMode) {
    obRpt.Print12(obArea, ePrintMode);
}

}  // namespace pel
