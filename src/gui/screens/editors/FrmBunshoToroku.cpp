#include "gui/screens/editors/FrmBunshoToroku.h"

#include "core/editors/BunshoToroku.h"
#include "core/platform/vb/VbValue.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/common/MduWnd.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace pel {

namespace {

// The form as designed, in twips: the entry box and its buttons, which the kinds without a size of
// their own keep.
constexpr int kDesignedWidth = 7590;
constexpr int kDesignedHeight = 6915;
constexpr int kDesignedBoxWidth = 7575;
constexpr int kDesignedBoxHeight = 5775;
constexpr int kDesignedOkLeft = 3700;
constexpr int kDesignedCancelLeft = 5770;
// The parts of the layout the sizes leave open: the caption and borders the form's size includes,
// the label above the box and the buttons below it.
constexpr int kFrameWidth = 105;
constexpr int kFrameHeight = 420;
constexpr int kMargin = 60;
constexpr int kBoxTop = 300;
constexpr int kBoxLeft = 45;
constexpr int kButtonWidth = 1700;
constexpr int kButtonHeight = 375;
constexpr int kBottomGap = 200;

int px(int twips) {
    return TwipsToPixels(twips, Qt::Horizontal);
}

int py(int twips) {
    return TwipsToPixels(twips, Qt::Vertical);
}

QPushButton* makeButton(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

FrmBunshoToroku::FrmBunshoToroku(QWidget* owner) : QDialog(owner, kFixedDialogFlags) {
    setObjectName(QStringLiteral("FrmBunshoToroku"));
    setWindowTitle(QStringLiteral("文章登録"));
    setModal(true);
    m_label = new QLabel(QStringLiteral("文章を入力してください。"), this);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("ImTxt"));
    m_text->setTabChangesFocus(true);
    m_ok = makeButton(this, "CsCmdOk", "OK(&O)...");
    m_cancel = makeButton(this, "CsCmdCancel", "閉じる(&Q)...");
    connect(m_ok, &QPushButton::clicked, this, [this] {
        m_result = 1;
        hide();
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_result = 2;
        hide();
    });
    connect(m_text, &QPlainTextEdit::textChanged, this, &FrmBunshoToroku::keepWithinLimit);
    DisableImNumSpin(this);
    sizeForKind(0);
    RestoreFormPos(this);
}

FrmBunshoToroku::~FrmBunshoToroku() {
    SaveFormPos(this);
}

int FrmBunshoToroku::Disp(const QString& szValue, qint32 eBunKbn) {
    m_result = 2;
    sizeForKind(eBunKbn);
    m_text->setPlainText(szValue);
    m_text->moveCursor(QTextCursor::End);
    m_text->setFocus();
    runModal(*this);
    return m_result;
}

QVariant FrmBunshoToroku::Disp(QWidget*, const QString&, const QVariantList& vArgs) {
    return Disp(vArgs.value(0).toString(), CLng(vArgs.value(1, 0)));
}

QString FrmBunshoToroku::Bunsho() const {
    return bunshoTorokuText(m_text->toPlainText());
}

void FrmBunshoToroku::sizeForKind(qint32 eBunKbn) {
    const BunshoKindSize* size = bunshoKindSize(eBunKbn);
    const QSize form = size ? size->form : QSize(kDesignedWidth, kDesignedHeight);
    const QSize box = size ? size->entryBox : QSize(kDesignedBoxWidth, kDesignedBoxHeight);
    const int boxLeft = size && size->entryBoxLeft >= 0 ? size->entryBoxLeft : kBoxLeft;
    const int okLeft = size ? size->okLeft : kDesignedOkLeft;
    const int cancelLeft = size ? size->cancelLeft : kDesignedCancelLeft;
    m_maxLength = size ? size->maxLength : 0;

    // The buttons keep to the form's bottom edge, below the box however small it is.
    const int width = std::max({form.width() - kFrameWidth, boxLeft + box.width(), cancelLeft + kButtonWidth});
    const int buttonTop = std::max(kBoxTop + box.height() + kMargin, form.height() - kFrameHeight - kButtonHeight - kBottomGap);
    const int height = buttonTop + kButtonHeight + kBottomGap;
    m_label->setGeometry(px(kMargin), py(kMargin), px(width - 2 * kMargin), py(kBoxTop - kMargin));
    // A box of a few characters is widened where this font's full-width characters need more room
    // than the design gave them, so that the whole text stays in view.
    int boxWidth = px(box.width());
    if (m_maxLength > 0) {
        const QFontMetrics metrics(m_text->font());
        const int needed = metrics.horizontalAdvance(QString(m_maxLength + 1, QChar(0x56FD))) +
                           2 * (m_text->frameWidth() + int(m_text->document()->documentMargin()));
        boxWidth = std::max(boxWidth, needed);
    }
    m_text->setGeometry(px(boxLeft), py(kBoxTop), boxWidth, py(box.height()));
    // A one-line box (the remaining-land note) shows its line without scroll bars.
    const bool oneLine = m_maxLength > 0;
    m_text->setLineWrapMode(oneLine ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    m_text->setVerticalScrollBarPolicy(oneLine ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    m_text->setHorizontalScrollBarPolicy(oneLine ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    m_ok->setGeometry(px(okLeft), py(buttonTop), px(kButtonWidth), py(kButtonHeight));
    m_cancel->setGeometry(px(cancelLeft), py(buttonTop), px(kButtonWidth), py(kButtonHeight));
    setFixedSize(std::max(px(width), px(boxLeft) + boxWidth + px(kMargin)), py(height));
    keepWithinLimit();
}

void FrmBunshoToroku::keepWithinLimit() {
    if (m_maxLength <= 0)
        return;
    const QString text = m_text->toPlainText();
    if (text.size() <= m_maxLength)
        return;
    const int cursor = std::min(static_cast<int>(m_text->textCursor().position()), m_maxLength);
    {
        const QSignalBlocker quiet(m_text);
        m_text->setPlainText(text.left(m_maxLength));
    }
    QTextCursor at = m_text->textCursor();
    at.setPosition(cursor);
    m_text->setTextCursor(at);
}

void FrmBunshoToroku::closeEvent(QCloseEvent* event) {
    // The close box only hides the dialog: its caller still reads Bunsho and unloads it.
    event->ignore();
    m_result = 2;
    hide();
}

}  // namespace pel
