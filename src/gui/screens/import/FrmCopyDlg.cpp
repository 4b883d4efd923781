/*
 * Puts one overwrite question to the user and returns the code of the button pressed. Disp has
 * CopyDlgMessage build the text from the database, fits and centres the dialog, and blocks in
 * runModal until a button stores its code and hides the window. Esc and closes asked by the window
 * system are refused, so while the question is up the answer comes from a button.
 */
#include "gui/screens/import/FrmCopyDlg.h"

#include "core/common/MduMain.h"
#include "core/imports/CopyDlgMessage.h"
#include "core/platform/prompt/Prompter.h"
#include "gui/common/MduMainGui.h"
#include "gui/common/MduWnd.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace pel {

namespace {

struct Answer {
    const char* name;
    const char* caption;
    int code;
};
// The array order is the order of the buttons from left to right; the code is what Disp returns.
constexpr Answer kAnswers[] = {
    {"CsCmdOK", "上書き(&O)", 1},
    {"CsCmdOverWriteAll", "すべて上書き(&A)", 2},
    {"CsCmdNonOverWrite", "無視(&N)", 3},
    {"CsCmdNonOverWriteAll", "すべて無視(&R)", 4},
    {"CsCmdCancel", "ｷｬﾝｾﾙ(&Q)", 5},
};

// The most lines a question has: four naming a comparison table's item, the question, an empty
// line and the five answers.
constexpr int kQuestionLines = 11;

}  // namespace

// CustomizeWindowHint with only the title hint gives a title bar without a close box.
FrmCopyDlg::FrmCopyDlg(Database& obDB, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_db(obDB) {
    setObjectName(QStringLiteral("FrmCopyDlg"));
    setWindowTitle(QStringLiteral("上書き確認"));
    setModal(true);

    m_imTxt = new QPlainTextEdit;
    m_imTxt->setObjectName(QStringLiteral("imTxt"));
    m_imTxt->setReadOnly(true);
    m_imTxt->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_imTxt->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_imTxt->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const QFontMetrics metrics(m_imTxt->font());
    const int frame = 2 * m_imTxt->frameWidth() + 2 * int(m_imTxt->document()->documentMargin());
    // One line more: a long number may need the horizontal bar.
    m_imTxt->setMinimumHeight((kQuestionLines + 1) * metrics.lineSpacing() + frame);
    m_imTxt->setMinimumWidth(
        metrics.horizontalAdvance(QStringLiteral("『全て無視』　　：このﾃﾞｰﾀ以降の上書きを無視します。新規ﾃﾞｰﾀはｺﾋﾟｰ処理します。")) +
        frame + 8);

    auto* buttons = new QHBoxLayout;
    for (const Answer& a : kAnswers) {
        auto* b = new QPushButton(QString::fromUtf8(a.caption));
        b->setObjectName(QLatin1String(a.name));
        b->setAutoDefault(false);
        b->setMinimumWidth(TwipsToPixels(1875, Qt::Horizontal));
        const int code = a.code;
        connect(b, &QPushButton::clicked, this, [this, code] {
            m_result = code;
            hide();
        });
        buttons->addWidget(b);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_imTxt, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int FrmCopyDlg::Disp(const QString& szCode, qint32 eImportMode) {
    // Preset to the cancel code, which is also the answer when no question can be shown.
    m_result = 5;
    QString text;
    bool found = false;
    try {
        found = CopyDlgMessage(m_db, szCode, eImportMode, text);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
    // An exception above leaves found false, so the user sees the error first, then this message,
    // and the caller gets 5.
    if (!found) {
        MsgBox(QStringLiteral("書き込み先のﾃﾞｰﾀが見つかりませんでした。"), vbOKOnly | vbExclamation);
        return m_result;
    }
    m_imTxt->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The size must be settled first, because the centring reads width() and height(). On a screen
    // 1920 wide, a dialog 800 wide starts at 560.
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    runModal(*this);
    return m_result;
}

QString FrmCopyDlg::questionText() const {
    return m_imTxt->toPlainText();
}

void FrmCopyDlg::reject() {
    // Esc does not answer: only the five buttons do.
}

void FrmCopyDlg::closeEvent(QCloseEvent* event) {
    // Only the buttons answer; a close asked by the window system is refused.
    if (event->spontaneous())
        event->ignore();
}

}  // namespace pel
