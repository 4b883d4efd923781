/*
 * Builds the dialog for choosing a stock sentence and runs it modally. Disp creates a BunshoPicker
 * for the folder and kind, and the controls mirror its state. What the user does with the list,
 * the source, the grid and the preview goes through act, which runs the picker call, reports an
 * exception and has showState copy the picker's state back. m_loading silences the handlers while
 * Disp fills the controls, and m_result holds the answer for the caller once the dialog is hidden.
 */
#include "gui/screens/editors/FrmBunsho.h"

#include "core/common/MduMain.h"
#include "core/editors/BunshoToroku.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/common/MduWnd.h"
#include "gui/platform/GridView.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace pel {

namespace {

// The largest preview any kind takes (kind 11's width, kind 10's height), in twips: the preview's
// place is that large, so that the dialog keeps its size while the box follows the kind.
constexpr int kPreviewPlaceWidth = 11425;
constexpr int kPreviewPlaceHeight = 2200;

// With auto-default off, Enter in the folder field presses none of these buttons; in a QDialog a
// push button is auto-default otherwise.
QPushButton* button(QBoxLayout* layout, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption));
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    layout->addWidget(b);
    return b;
}

}  // namespace

// Builds the controls and connections once. m_spdSlot stays empty, because the grid belongs to a
// picker that Disp creates; handlers connected here can therefore run without a picker, and they
// either test m_picker or go through act, which does.
FrmBunsho::FrmBunsho(QWidget* owner) : QDialog(owner, kFixedDialogFlags) {
    setObjectName(QStringLiteral("FrmBunsho"));
    setWindowTitle(QStringLiteral("文章"));
    setModal(true);

    auto* source = new QGroupBox(QStringLiteral("1.取得元選択"));
    auto* sourceBox = new QVBoxLayout(source);
    m_optMaster = new QRadioButton(QStringLiteral("文章マスタから取得"));
    m_optMaster->setObjectName(QStringLiteral("OptKbn0"));
    m_optOther = new QRadioButton(QStringLiteral("他の評価書から取得(参照ボタンを使って選択してください。)"));
    m_optOther->setObjectName(QStringLiteral("OptKbn1"));
    m_optMaster->setChecked(true);
    sourceBox->addWidget(m_optMaster);
    sourceBox->addWidget(m_optOther);
    auto* pathRow = new QHBoxLayout;
    m_motoPath = new QLineEdit;
    m_motoPath->setObjectName(QStringLiteral("ImTxtMotoPath"));
    pathRow->addSpacing(20);
    pathRow->addWidget(m_motoPath, 1);
    QPushButton* refer = button(pathRow, "CsCmdRefer", "参照(&R)...");
    sourceBox->addLayout(pathRow);

    m_kinds = new QGroupBox(QStringLiteral("2.区分を選択"));
    auto* kindsBox = new QVBoxLayout(m_kinds);
    m_lst = new QListWidget;
    m_lst->setObjectName(QStringLiteral("Lst"));
    kindsBox->addWidget(m_lst);

    auto* sentences = new QGroupBox(QStringLiteral("3.代入する文章選択"));
    auto* sentencesBox = new QVBoxLayout(sentences);
    m_spdSlot = new QWidget;
    auto* slotBox = new QVBoxLayout(m_spdSlot);
    slotBox->setContentsMargins(0, 0, 0, 0);
    sentencesBox->addWidget(m_spdSlot, 1);
    auto* gridButtons = new QHBoxLayout;
    QPushButton* allSel = button(gridButtons, "CsCmdAllSel", "全てON(&A)");
    QPushButton* invertSel = button(gridButtons, "CsCmdInvertSel", "選択切替(&I)");
    QPushButton* del = button(gridButtons, "CsCmdDel", "削除(&E)");
    QPushButton* newRow = button(gridButtons, "CsCmdNew", "新規作成(&N)");
    gridButtons->addStretch();
    QPushButton* up = button(gridButtons, "CsCmdUp", "上へ(&U)");
    QPushButton* down = button(gridButtons, "CsCmdDown", "下へ(&B)");
    sentencesBox->addLayout(gridButtons);
    // showState hides these four when the source is not the master; the up and down buttons are
    // left out and stay visible.
    m_masterButtons = {allSel, invertSel, del, newRow};

    auto* middle = new QHBoxLayout;
    middle->addWidget(m_kinds);
    middle->addWidget(sentences, 1);

    auto* preview = new QGroupBox(QStringLiteral("選択した文章をプレビュー"));
    auto* previewBox = new QVBoxLayout(preview);
    m_lblMsg = new QLabel;
    m_lblMsg->setObjectName(QStringLiteral("lblMsg0"));
    previewBox->addWidget(m_lblMsg);
    auto* place = new QWidget;
    place->setFixedSize(TwipsToPixels(kPreviewPlaceWidth, Qt::Horizontal),
                        TwipsToPixels(kPreviewPlaceHeight, Qt::Vertical));
    // The box is a child of the fixed-size place and in no layout, so sizePreview can resize it
    // without moving anything around it.
    m_preview = new QPlainTextEdit(place);
    m_preview->setObjectName(QStringLiteral("ImTxt0"));
    m_preview->setTabChangesFocus(true);
    // As designed, until a kind of its own sizes it.
    m_preview->setGeometry(0, 0, TwipsToPixels(6580, Qt::Horizontal), TwipsToPixels(1460, Qt::Vertical));
    previewBox->addWidget(place);

    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch();
    QPushButton* ok = button(closeRow, "CsCmdOk", "評価書に代入する(&O)...");
    QPushButton* cancel = button(closeRow, "CsCmdCancel", "閉じる(&Q)...");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(source);
    layout->addLayout(middle, 1);
    layout->addWidget(preview);
    layout->addLayout(closeRow);

    // A change of source toggles both buttons; acting on the one switched on calls sourceChosen
    // once per change.
    connect(m_optMaster, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            sourceChosen();
    });
    connect(m_optOther, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            sourceChosen();
    });
    connect(m_motoPath, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_picker)
            m_picker->setOtherFolder(text);
    });
    connect(refer, &QPushButton::clicked, this, [this] {
        act([this] {
            m_picker->Browse();
            // The folder comes from the picker itself, so textChanged must not hand it back to
            // setOtherFolder.
            const QSignalBlocker quiet(m_motoPath);
            m_motoPath->setText(m_picker->otherFolder());
        });
    });
    connect(m_lst, &QListWidget::currentRowChanged, this, [this] { kindChosen(); });
    connect(m_preview, &QPlainTextEdit::textChanged, this, &FrmBunsho::previewTyped);
    connect(allSel, &QPushButton::clicked, this, [this] { act([this] { m_picker->MarkAll(); }); });
    connect(invertSel, &QPushButton::clicked, this, [this] { act([this] { m_picker->InvertMarks(); }); });
    connect(del, &QPushButton::clicked, this, [this] { act([this] { m_picker->DeleteMarked(); }); });
    connect(newRow, &QPushButton::clicked, this, [this] {
        act([this] { m_picker->NewSentence(); });
        m_preview->setFocus();
    });
    connect(up, &QPushButton::clicked, this, [this] { act([this] { m_picker->MoveUp(); }); });
    connect(down, &QPushButton::clicked, this, [this] { act([this] { m_picker->MoveDown(); }); });
    connect(ok, &QPushButton::clicked, this, [this] { finish(1); });
    connect(cancel, &QPushButton::clicked, this, [this] { finish(2); });

    DisableImNumSpin(this);
}

// m_picker and its grid are destroyed after this body but before QWidget deletes its children, so
// a view left to its parent would outlive the grid.
FrmBunsho::~FrmBunsho() {
    SaveFormPos(this);
    // The view goes before the grid it shows.
    delete m_spdView;
}

// Each call starts with a fresh picker and view, and with 2 as the answer until finish sets
// another. The controls are filled under m_loading, then brought in line by showState, and the
// final size is settled before the position is restored.
int FrmBunsho::Disp(const QString& szPath, qint32 eBunKbn) {
    m_result = 2;
    // Clearing the list, selecting a kind and checking the source button raise signals; while this
    // is set, kindChosen, sourceChosen and previewTyped ignore them.
    m_loading = true;
    // The old view shows the old picker's grid, so it goes before the assignment to m_picker
    // destroys that grid.
    delete m_spdView;
    m_spdView = nullptr;
    m_picker = std::make_unique<BunshoPicker>(szPath, eBunKbn);
    m_spdView = new GridView(m_picker->grid());
    m_spdView->setObjectName(QStringLiteral("Spd"));
    m_spdSlot->layout()->addWidget(m_spdView);
    // The whole sentence column and three sentences in view.
    const GridModel& cols = m_picker->grid();
    const int frame = 2 * m_spdView->frameWidth();
    // The width adds column 0, the mark and text columns and the vertical scroll bar; the height
    // adds row 0, three rows of height 40 and the horizontal scroll bar. frame covers both sides.
    m_spdView->setMinimumSize(
        m_spdView->colPixels(cols.colWidth(0)) + m_spdView->colPixels(cols.colWidth(BunshoPicker::ColMark)) +
            m_spdView->colPixels(cols.colWidth(BunshoPicker::ColText)) + m_spdView->verticalBar()->sizeHint().width() +
            frame,
        m_spdView->rowPixels(cols.rowHeight(0)) + 3 * m_spdView->rowPixels(40) +
            m_spdView->horizontalBar()->sizeHint().height() + frame);
    GridModel* grid = &m_picker->grid();
    // Connected here and not in the constructor, because the grid is new in each Disp; the
    // connection ends with the grid.
    connect(grid, &GridModel::LeaveCell, this, [this, grid](int, int row, int newCol, int newRow, bool&) {
        // A move within the row changes no sentence, and a target below row 1 is no sentence to
        // activate.
        if (newRow == row || newRow < 1)
            return;
        act([&] {
            m_picker->activateRow(newRow);
            grid->setActiveCell(newCol, newRow);
        });
    });
    try {
        m_lst->clear();
        for (const qint32 kind : m_picker->kinds()) {
            auto* item = new QListWidgetItem(GetBunshoKbnName(kind), m_lst);
            item->setData(Qt::UserRole, kind);
        }
        SetListIndexByData(m_lst, m_picker->kind() ? QString::number(m_picker->kind()) : QString());
    } catch (const std::exception&) {
    }
    // The kinds' frame as wide as their longest name: the dialog stays within a 1024-dot screen.
    int names = 0;
    for (int i = 0; i < m_lst->count(); ++i)
        names = std::max(names, m_lst->fontMetrics().horizontalAdvance(m_lst->item(i)->text()));
    const QMargins margins = m_kinds->layout()->contentsMargins();
    // The frame's own title is measured too, or it would be cut when the kind names are short.
    m_kinds->setFixedWidth(std::max(names, m_lst->fontMetrics().horizontalAdvance(m_kinds->title())) + 12 +
                           2 * m_lst->frameWidth() + m_lst->verticalScrollBar()->sizeHint().width() +
                           margins.left() + margins.right());
    m_optMaster->setChecked(true);
    {
        // The textChanged handler does not look at m_loading, so clearing the field needs its own
        // blocker.
        const QSignalBlocker quiet(m_motoPath);
        m_motoPath->clear();
    }
    m_loading = false;
    showState();
    sizePreview();
    adjustSize();
    // Placed once its size is known, so that a centred dialog lies whole on the screen.
    RestoreFormPos(this);
    runModal(*this);
    return m_result;
}

QVariant FrmBunsho::Disp(QWidget*, const QString& szPath, const QVariantList& vArgs) {
    // Without arguments the kind is 0.
    return Disp(szPath, CLng(vArgs.value(0, 0)));
}

QString FrmBunsho::Bunsho() const {
    return m_preview->toPlainText();
}

// Returns at once before the first Disp, so an action may use m_picker untested. showState also
// runs after a failure, since the action may have changed the picker part of the way.
template <class Action>
void FrmBunsho::act(Action action) {
    if (!m_picker)
        return;
    try {
        action();
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
    showState();
}

void FrmBunsho::showState() {
    if (!m_picker)
        return;
    const bool master = m_picker->masterMode();
    for (QPushButton* b : m_masterButtons)
        b->setVisible(master);
    m_lblMsg->setText(m_picker->modeLabel());
    m_preview->setReadOnly(!master);
    // Setting the text anew would reset the cursor, so a text that already matches, as after
    // typing, is left alone. The blocker keeps the picker's own text from coming back through
    // previewTyped.
    if (m_preview->toPlainText() != m_picker->preview()) {
        const QSignalBlocker quiet(m_preview);
        m_preview->setPlainText(m_picker->preview());
    }
}

void FrmBunsho::sizePreview() {
    const BunshoKindSize* size = m_picker ? bunshoKindSize(m_picker->kind()) : nullptr;
    // A kind without a preview size leaves the box as it was last sized.
    if (!size || size->preview.isEmpty())
        return;
    m_preview->setGeometry(0, 0, TwipsToPixels(size->preview.width(), Qt::Horizontal),
                           TwipsToPixels(size->preview.height(), Qt::Vertical));
}

void FrmBunsho::kindChosen() {
    if (m_loading || !m_picker)
        return;
    act([this] { m_picker->setKind(GetListItemData(m_lst)); });
    // Sized from the picker's kind, not the list's row, so it follows what setKind really left in
    // force.
    sizePreview();
}

void FrmBunsho::sourceChosen() {
    if (m_loading || !m_picker)
        return;
    act([this] {
        m_picker->setSource(m_optMaster->isChecked() ? BunshoPicker::Source::Master : BunshoPicker::Source::OtherCase);
    });
}

void FrmBunsho::previewTyped() {
    if (m_loading || !m_picker)
        return;
    act([this] { m_picker->setPreview(m_preview->toPlainText()); });
}

void FrmBunsho::finish(int result) {
    // The answer is what the picker returns, not the button's number. If the call throws, m_result
    // keeps the 2 set in Disp, and the dialog is hidden all the same.
    act([this, result] { m_result = result == 1 ? m_picker->Ok() : m_picker->Cancel(); });
    hide();
}

void FrmBunsho::closeEvent(QCloseEvent* event) {
    // The close box only hides the dialog, unsaved: its caller still reads Bunsho and unloads it.
    event->ignore();
    m_result = 2;
    hide();
}

}  // namespace pel
