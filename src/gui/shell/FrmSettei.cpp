/*
 * Edits the optional print settings of a case: three two-way choices and three replacement titles.
 * LoadOptions reads a CasePrintOptions from the case database and puts it into the controls;
 * SaveOptions builds a new one from the controls and stores it. The radio button ids are the
 * stored option values themselves, with CasePrintOptions::kNone for a choice not yet made. The
 * array positions link the controls to the record, so m_option[i] has to stay the partner of
 * nOption[i].
 */
#include "gui/shell/FrmSettei.h"

#include "core/shell/CasePrintOptions.h"
#include "gui/common/EnterOrder.h"
#include "gui/common/MduPelvaroGui.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace pel {

namespace {

QLabel* note(const QString& text) {
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color: #800000;"));
    // Lets a long explanation break into lines instead of widening the panel.
    label->setWordWrap(true);
    return label;
}

QLabel* example(const QString& text) {
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color: #404040;"));
    return label;
}

// The two buttons of an option, named as the option's control array.
QButtonGroup* optionButtons(QWidget* owner, const char* name, const QString& caption0, const QString& caption1,
                            QHBoxLayout* row) {
    // A button group is no widget and gets no parent from a layout, so the screen is given as its
    // owner and deletes it.
    auto* group = new QButtonGroup(owner);
    const QString captions[2] = {caption0, caption1};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QRadioButton(captions[i]);
        // With the name "OptOptionPrint01" the two buttons become "OptOptionPrint01_0" and
        // "OptOptionPrint01_1".
        b->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i));
        // The explicit id is what gets loaded and saved. Without it Qt would assign negative ids
        // of its own, and selectOption would not find the buttons.
        group->addButton(b, i);
        row->addWidget(b);
    }
    row->addStretch();
    return group;
}

QLineEdit* titleBox(const char* name) {
    auto* box = new QLineEdit;
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(255);  // the column's size
    box->setFixedWidth(220);
    return box;
}

// Selects button 0 or 1, or neither for kNone.
void selectOption(QButtonGroup* group, qint32 value) {
    // The setChecked call also clears the other button, because the group is exclusive.
    if (value == 0 || value == 1) {
        group->button(value)->setChecked(true);
        return;
    }
    // An exclusive group does not let its checked button be unchecked. The rule is lifted for the
    // loop and set again afterwards, so that the user's next click selects just one button.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons())
        b->setChecked(false);
    group->setExclusive(true);
}

qint32 selectedOption(const QButtonGroup* group) {
    // Qt answers -1 when no button is checked. That becomes kNone, so a choice left open is saved
    // as open and not as 0.
    const int id = group->checkedId();
    return id == 0 || id == 1 ? id : CasePrintOptions::kNone;
}

}  // namespace

FrmSettei::FrmSettei(QWidget* parent) : CaseScreen(QStringLiteral("FrmSettei"), QStringLiteral("設定"), {}, parent) {
    // Prints by land category.
    auto* frame1 = new QGroupBox(QStringLiteral("地目別の印刷物"));
    auto* row1 = new QHBoxLayout;
    // Position 0 belongs to nOption[0]; the two frames below fill positions 1 and 2.
    m_option[0] = optionButtons(this, "OptOptionPrint01", QStringLiteral("印刷できるようにしない"),
                                QStringLiteral("印刷できるようにする"), row1);
    auto* layout1 = new QVBoxLayout(frame1);
    layout1->addLayout(row1);
    layout1->addWidget(note(QStringLiteral("『印刷出来るようにする』にした場合、『近隣地域登録』で対象地の地目を入力することが"
                                           "出来るようになります。")));

    // Region and use titles.
    auto* frame2 = new QGroupBox(QStringLiteral("印刷物のタイトル変更（住宅地域の書式対象）"));
    auto* row2 = new QHBoxLayout;
    m_option[1] = optionButtons(this, "OptOptionPrint02", QStringLiteral("変更しない"), QStringLiteral("変更する"), row2);
    m_titles[0] = titleBox("OptTextPrint02_0");
    m_titles[1] = titleBox("OptTextPrint02_1");
    auto* titles2 = new QGridLayout;
    titles2->addWidget(new QLabel(QStringLiteral("地域名")), 0, 0);
    titles2->addWidget(m_titles[0], 0, 1);
    titles2->addWidget(example(QStringLiteral("例）墓　地")), 0, 2);
    titles2->addWidget(new QLabel(QStringLiteral("用途名")), 1, 0);
    titles2->addWidget(m_titles[1], 1, 1);
    titles2->addWidget(example(QStringLiteral("－－－")), 1, 2);
    // Column 3 is empty and takes the spare width, so labels, boxes and examples stay together on
    // the left.
    titles2->setColumnStretch(3, 1);
    auto* layout2 = new QVBoxLayout(frame2);
    layout2->addLayout(row2);
    layout2->addLayout(titles2);

    // The nearest-station factor.
    auto* frame3 = new QGroupBox(QStringLiteral("[最寄り駅名]の要因項目のタイトル変更（住宅地域の書式対象）"));
    auto* row3 = new QHBoxLayout;
    m_option[2] = optionButtons(this, "OptOptionPrint03", QStringLiteral("変更しない"), QStringLiteral("変更する"), row3);
    m_titles[2] = titleBox("OptTextPrint03_0");
    auto* titles3 = new QHBoxLayout;
    titles3->addWidget(m_titles[2]);
    titles3->addWidget(example(QStringLiteral("例）バス停・ﾓﾉﾚｰﾙ")));
    titles3->addStretch();
    auto* layout3 = new QVBoxLayout(frame3);
    layout3->addLayout(row3);
    layout3->addLayout(titles3);

    auto* title = new QLabel(QStringLiteral("ｵﾌﾟｼｮﾝ書式設定"));
    title->setObjectName(QStringLiteral("PnlTitle"));
    title->setStyleSheet(QStringLiteral("QLabel { background: #10306d; color: white; font-size: 14pt; padding: 4px; }"));

    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("PnlBody"));
    auto* bodyLayout = new QVBoxLayout(panel);
    bodyLayout->addWidget(frame1);
    bodyLayout->addWidget(frame2);
    bodyLayout->addWidget(frame3);
    bodyLayout->addStretch();
    // The two limits keep the panel between 680 and 760 pixels wide. In a wider window the stretch
    // beside it takes the rest.
    panel->setMinimumWidth(680);
    panel->setMaximumWidth(760);

    auto* view = new QScrollArea;
    view->setObjectName(QStringLiteral("PnlViewPort"));
    auto* page = new QWidget;
    auto* pageLayout = new QHBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(panel);
    pageLayout->addStretch();
    view->setWidget(page);
    // The page grows with the viewport, and scroll bars appear only when the window is smaller
    // than the page's minimum size.
    view->setWidgetResizable(true);
    view->setFrameShape(QFrame::NoFrame);

    body()->addWidget(title);
    body()->addWidget(view, 1);

    m_titles[0]->installEventFilter(this);
    DisableImNumSpin(this);
}

void FrmSettei::LoadOptions() {
    // Dereferences the database, so a case must be open. SaveOptions has the same precondition.
    const CasePrintOptions options = CasePrintOptions::LoadOptions(*database());
    for (int i = 0; i < 3; ++i)
        selectOption(m_option[i], options.nOption[i]);
    m_titles[0]->setText(options.szPrint02Title1);
    m_titles[1]->setText(options.szPrint02Title2);
    m_titles[2]->setText(options.szPrint03Title1);
}

bool FrmSettei::SaveOptions() {
    CasePrintOptions options;
    for (int i = 0; i < 3; ++i)
        options.nOption[i] = selectedOption(m_option[i]);
    // The texts are stored whichever button is selected, so a title typed earlier is still there
    // when its option is switched off and on again. The order has to match LoadOptions: titles 0
    // and 1 belong to the second option, title 2 to the third.
    options.szPrint02Title1 = m_titles[0]->text();
    options.szPrint02Title2 = m_titles[1]->text();
    options.szPrint03Title1 = m_titles[2]->text();
    options.SaveOptions(*database());
    return true;
}

bool FrmSettei::eventFilter(QObject* watched, QEvent* event) {
    // The filter is installed on the region title alone, so Enter leads from there to the use
    // title.
    if (watched == m_titles[0] && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusAsByTab(m_titles[1]);
            // The key press is used up here and does not reach the edit box as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace pel
