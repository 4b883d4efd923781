/*
 * Shows a modal list of comparison-table groups with a check box on each row and deletes the
 * ticked ones. Disp opens a HijunDel on the given path, fills the list from its groups, runs the
 * dialog and closes the HijunDel once the dialog is done. Rows and groups are tied together by an
 * index stored on the row, which okClicked collects and passes to DeleteGroups while the progress
 * bar follows along. That index is valid only for the group list the rows were filled from, so
 * filling must come before any deletion.
 */
#include "gui/screens/editors/FrmHijunDel.h"

#include "core/common/MduMain.h"
#include "core/records/MduPelvaro.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/common/MduWnd.h"
#include "gui/common/StepProgress.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pel {

namespace {

// The list's columns: header and width in twips; the area columns are left out in the card folder.
struct LvwColumn {
    const char* header;
    int widthTwips;
    bool areaOnly;
};
// The order must match the texts built by columnTexts: five columns normally, three when the
// areaOnly ones are dropped.
constexpr LvwColumn kColumns[] = {
    {"比準表名", 2500, false}, {"近・類区分", 1000, true}, {"符号", 1000, true},
    {"地域名", 1400, false},   {"用途名", 2400, false},
};

// Holds the row's index into HijunDel::groups(), so a ticked row finds its group wherever it
// stands in the list.
constexpr int kGroupRole = Qt::UserRole;

QStringList columnTexts(const HijunGroup& group, bool card) {
    QStringList texts{group.hijunName};
    if (!card)
        texts << group.jrKbnText() << group.fugouText();
    texts << GetChiikiKbnName(qint16(group.chiikiKbn)) << group.youtoName;
    return texts;
}

}  // namespace

FrmHijunDel::FrmHijunDel(QWidget* owner) : QDialog(owner, kFixedDialogFlags) {
    setObjectName(QStringLiteral("FrmHijunDel"));
    setWindowTitle(QStringLiteral("比準表削除"));
    setModal(true);

    auto* checks = new QHBoxLayout;
    const struct {
        int index;
        const char* caption;
    } checkButtons[] = {{0, "全て選択(&A)"}, {2, "選択の解除(&X)"}, {1, "選択の切替(&S)"}};
    for (const auto& c : checkButtons) {
        auto* b = new QPushButton(QString::fromUtf8(c.caption));
        b->setObjectName(QStringLiteral("CmdCheck_%1").arg(c.index));
        // Push buttons in a QDialog are auto-default, so without this Enter could trigger a bulk
        // tick.
        b->setAutoDefault(false);
        // Copied by value into the lambda, which runs long after the loop variable is gone.
        const int mode = c.index;
        connect(b, &QPushButton::clicked, this, [this, mode] { tick(mode); });
        checks->addWidget(b);
    }
    checks->addStretch();

    m_lvw = new QTreeWidget;
    m_lvw->setObjectName(QStringLiteral("Lvw"));
    m_lvw->setRootIsDecorated(false);
    m_lvw->setUniformRowHeights(true);
    m_lvw->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lvw->header()->setSectionsClickable(true);
    m_lvw->header()->setStretchLastSection(false);
    // 8300 is the sum of the five column widths in twips; at 15 twips per pixel that gives 553,
    // plus 24 spare, so 577 pixels.
    m_lvw->setMinimumSize(8300 / 15 + 24, 260);
    ConnectLvwSort(m_lvw);

    auto* hint = new QLabel(QStringLiteral("削除する比準表グループにチェックを入れて『OK』を押すと削除を実行します。"));
    hint->setObjectName(QStringLiteral("LblHint"));

    const StepButtons bottom = makeStepButtons(this, QStringLiteral("削除開始(&G)"), QStringLiteral("ｷｬﾝｾﾙ"));
    m_pBar = bottom.bar;
    connect(bottom.ok, &QPushButton::clicked, this, &FrmHijunDel::okClicked);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(checks);
    layout->addWidget(m_lvw, 1);
    layout->addWidget(hint);
    layout->addLayout(bottom.row);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    DisableImNumSpin(this);
    RestoreFormPos(this);
}

FrmHijunDel::~FrmHijunDel() {
    SaveFormPos(this);
}

// Close must wait until runModal returns, because okClicked works on the same HijunDel while the
// dialog is up.
void FrmHijunDel::Disp(const QString& szPath) {
    m_hijunDel = std::make_unique<HijunDel>(szPath);
    fillList();
    runModal(*this);
    m_hijunDel->Close();
}

QVariant FrmHijunDel::Disp(QWidget* /*obFrm*/, const QString& szPath, const QVariantList& /*vArgs*/) {
    Disp(szPath);
    return QVariant();
}

void FrmHijunDel::fillList() {
    m_lvw->clear();
    const bool card = m_hijunDel->cardFolder();
    QStringList headers;
    QList<int> widths;
    for (const LvwColumn& column : kColumns) {
        if (card && column.areaOnly)
            continue;
        headers << QString::fromUtf8(column.header);
        // Twips become whole pixels by integer division: 2500 gives 166, 1000 gives 66.
        widths << column.widthTwips / 15;
    }
    m_lvw->setColumnCount(int(headers.size()));
    m_lvw->setHeaderLabels(headers);
    for (int i = 0; i < widths.size(); ++i)
        m_lvw->setColumnWidth(i, widths.at(i));

    QList<QTreeWidgetItem*> items;
    const QList<HijunGroup>& groups = m_hijunDel->groups();
    for (qsizetype i = 0; i < groups.size(); ++i) {
        auto* item = new QTreeWidgetItem(columnTexts(groups.at(i), card));
        // The item keeps its group's place, not a text made of its key, so that any name works.
        item->setData(0, kGroupRole, qint32(i));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Qt draws a check box only once a check state has been set, so this also makes it appear.
        item->setCheckState(0, Qt::Unchecked);
        items << item;
    }
    m_lvw->addTopLevelItems(items);
}

// Mode 0 ticks every row, 1 inverts each row and 2, matching neither test, clears them all.
void FrmHijunDel::tick(int mode) {
    for (int i = 0; i < m_lvw->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_lvw->topLevelItem(i);
        const bool on = mode == 0 || (mode == 1 && item->checkState(0) != Qt::Checked);
        item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
}

void FrmHijunDel::okClicked() {
    if (!m_hijunDel)
        return;
    QList<qint32> ticked;
    for (int i = 0; i < m_lvw->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_lvw->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            ticked << item->data(0, kGroupRole).toInt();
    }
    StepProgress progress(m_pBar);
    try {
        // The last callback receives the step count and starts the bar; the other advances it by
        // one step. A thrown error is shown, and the dialog then hides just as after a success.
        m_hijunDel->DeleteGroups(
            ticked, [&] { progress.step(); }, [&](int count) { progress.begin(count); });
    } catch (const std::exception& e) {
        progress.end();
        ShowUnknownError(e, kContactText);
    }
    progress.end();
    hide();
}

void FrmHijunDel::closeEvent(QCloseEvent* event) {
    // The close box only hides the dialog: its caller unloads it.
    event->ignore();
    hide();
}

}  // namespace pel
