/*
 * Holds the three comparables of the open area, one per row, and carries out the buttons of each
 * row. The widgets, plus the date and row code kept in Row, are the working copy: slot and setSlot
 * move it out and in as RuijiSlot values, and LoadSlots and SaveSlots exchange it with the case
 * database. Comparables themselves live in Hikaku.MDB, which a button opens for its own work.
 * Buttons that change a case therefore work on both databases and then bring the rows into line.
 * Errors thrown in a button handler are caught and shown there.
 */
#include "gui/screens/areas/RuijiSlotPane.h"

#include "core/areas/AreaList.h"
#include "core/areas/RuijiCase.h"
#include "core/areas/RuijiTexts.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/platform/VbError.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/DbError.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/reference/ComparableRecord.h"
#include "gui/common/EnterOrder.h"
#include "gui/common/FormFields.h"
#include "gui/common/MduMainGui.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/screens/areas/JireiSaiyo.h"
#include "gui/shell/CaseScreen.h"
#include "gui/shell/MDIFormMain.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include <memory>

namespace pel {

namespace {

constexpr int kMaxText = 250;  // the slot's text columns
// Eight digits, which is also the width numberBox reserves.
constexpr int kMaxNumber = 99999999;

const char* const kRowNames[] = {"(ア)ａ", "(イ)ｂ", "(ウ)ｃ"};

// A row's button is as wide as its caption and the style's margins, not the style's wide default:
// a row of the three slots holds eleven fields and buttons, which show whole beside the area list
// on a 1024-pixel screen.
QPushButton* rowButton(const QString& caption, const QString& name, int row) {
    auto* cmd = new QPushButton(caption);
    cmd->setObjectName(QStringLiteral("%1_%2").arg(name).arg(row));
    cmd->setAutoDefault(false);
    const int margin = cmd->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, cmd);
    cmd->setFixedWidth(cmd->fontMetrics().horizontalAdvance(caption) + 2 * margin + 4);
    return cmd;
}

QSpinBox* numberBox(const QString& name, int row, const QString& field) {
    auto* box = new WholeNumberBox;
    box->setFieldName(field);
    box->setObjectName(QStringLiteral("%1_%2").arg(name).arg(row));
    box->setRange(0, kMaxNumber);
    box->setAlignment(Qt::AlignRight);
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 10);
    return box;
}

// The length limit also applies to text set by the program: setText cuts anything beyond 250
// characters.
QLineEdit* textBox(const QString& name, int row, int widthInChars) {
    auto* box = new QLineEdit;
    box->setObjectName(QStringLiteral("%1_%2").arg(name).arg(row));
    box->setMaxLength(kMaxText);
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("あ")) * widthInChars);
    return box;
}

QLabel* heading(const QString& text) {
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The comparable's number and date as a slot holds them (a transaction case: number 2 as the
// record has it, which the slot does not store).
void putCase(RuijiSlot& slot, const ComparableRecord& rec) {
    slot.number1 = rec.COLDATA(QStringLiteral("F_NUMBER1")).toString();
    slot.number2 = CLng(NzVal(rec.COLDATA(QStringLiteral("F_NUMBER2"))));
    slot.number3 = CLng(NzVal(rec.COLDATA(QStringLiteral("F_NUMBER3"))));
    slot.jiten = rec.COLDATA(QStringLiteral("F_JITEN")).toString();
}

// The case folder's Hikaku.MDB, checked as the program's own; none after the open's message.
DatabasePtr openHikaku(const QString& szPath) {
    DatabasePtr obDB;
    if (!OpenCheckedDatabase(obDB, AddBackslash(szPath) + QStringLiteral("Hikaku.MDB"), false, false, true)) {
        // A file of another program is left open by the open routine; nothing may touch it.
        CloseDatabase(obDB);
        return nullptr;
    }
    return obDB;
}

// Keeps a database open for one button's work.
struct HikakuScope {
    DatabasePtr db;
    ~HikakuScope() { CloseDatabase(db); }
};

// The number dialog on the record: 1 after OK; the symbol it closed with in fugou.
int runNumberDialog(QWidget* owner, const QString& szPath, ComparableRecord& rec, RuijiJireiKbn kind,
                    const QString& proposed, QString& fugou) {
    QWidget* dlg = CreateFormByName(QStringLiteral("FrmHikakuNumber"));
    if (!dlg)
        return 2;
    const int result = callDisp(dlg, owner, szPath,
                                {QVariant::fromValue<ComparableRecord*>(&rec), qint32(kind), proposed, false})
                           .toInt();
    // Read before the unload, as the property belongs to the dialog.
    fugou = dlg->property("JIREI_FUGOU").toString();
    UnloadFormEx(dlg);
    return result;
}

// The second button is the default, so pressing Enter without reading answers No.
bool askYesNo(const QString& question) {
    return MsgBox(question, vbYesNo | vbDefaultButton2) == vbYes;
}

}  // namespace

RuijiSlotPane::RuijiSlotPane(RuijiSlotHost& host, QWidget* parent) : QWidget(parent), m_host(host) {
    setObjectName(QStringLiteral("PanSlots"));
    auto* frame = new QGroupBox(QStringLiteral("事例地の登録"));
    frame->setObjectName(QStringLiteral("FraJirei"));
    auto* grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(3);

    // Headings over the columns: kind, the two card buttons, symbol, numbers, the row's tools.
    grid->addWidget(heading(QStringLiteral("事例区分")), 0, 1);
    grid->addWidget(heading(QStringLiteral("５号,６号")), 0, 3);
    grid->addWidget(heading(QStringLiteral("番号")), 0, 4);
    grid->addWidget(heading(QStringLiteral("番号１")), 0, 5);
    grid->addWidget(heading(QStringLiteral("番号２")), 0, 6);
    grid->addWidget(heading(QStringLiteral("番号３")), 0, 7);

    // The edit buttons follow the presence of the card form, tested once for all three rows.
    const bool cardThere = isFormRegistered(QStringLiteral("FrmHikaku_09"));
    for (int i = 0; i < 3; ++i) {
        Row& r = m_rows[i];
        r.kind = new QComboBox;
        r.kind->setObjectName(QStringLiteral("Combo1_%1").arg(i));
        r.kind->addItems({QString(), RuijiJireiKbnText(RuijiJireiKbn::ToriJirei), RuijiJireiKbnText(RuijiJireiKbn::Kouji),
                          RuijiJireiKbnText(RuijiJireiKbn::Kijun)});
        r.kind->setMinimumWidth(r.kind->fontMetrics().horizontalAdvance(QStringLiteral("取引事例")) + 30);
        r.cmdNew = rowButton(QStringLiteral("新規作成"), QStringLiteral("CmdNew"), i);
        r.cmdEdit = rowButton(QStringLiteral("編集"), QStringLiteral("CmdEdit"), i);
        r.cmdEdit->setEnabled(cardThere);
        r.fugou = textBox(QStringLiteral("ImTxtJireiFugou"), i, 7);
        r.number1 = textBox(QStringLiteral("ImTxtJirei"), i, 7);
        r.number2 = numberBox(QStringLiteral("imNumJirei2"), i, QStringLiteral("番号２"));
        r.number3 = numberBox(QStringLiteral("imNumJirei3"), i, QStringLiteral("番号３"));
        r.cmdClear = rowButton(QStringLiteral("ｸﾘｱ"), QStringLiteral("CmdClear"), i);
        r.cmdHenkou = rowButton(QStringLiteral("番号変更"), QStringLiteral("CmdHenkou"), i);
        r.cmdDel = rowButton(QStringLiteral("削除"), QStringLiteral("CmdDel"), i);

        const int line = i + 1;
        grid->addWidget(new QLabel(QString::fromUtf8(kRowNames[i])), line, 0);
        grid->addWidget(r.kind, line, 1);
        grid->addWidget(r.cmdNew, line, 2);
        grid->addWidget(r.cmdEdit, line, 3);
        grid->addWidget(r.fugou, line, 4);
        grid->addWidget(r.number1, line, 5);
        grid->addWidget(r.number2, line, 6);
        grid->addWidget(r.number3, line, 7);
        grid->addWidget(r.cmdClear, line, 8);
        grid->addWidget(r.cmdHenkou, line, 9);
        grid->addWidget(r.cmdDel, line, 10);

        // activated fires for a choice by the user and not for setCurrentIndex, so loading a slot
        // or resetting a refused kind does not run the check again.
        connect(r.kind, &QComboBox::activated, this, [this, i] { kindPicked(i); });
        // textChanged, unlike the signal above, also fires when the program sets the text.
        connect(r.number1, &QLineEdit::textChanged, this, [this, i] { number1Changed(i); });
        connect(r.cmdNew, &QPushButton::clicked, this, [this, i] { CmdNew(i); });
        connect(r.cmdEdit, &QPushButton::clicked, this, [this, i] { CmdEdit(i); });
        connect(r.cmdClear, &QPushButton::clicked, this, [this, i] { CmdClear(i); });
        connect(r.cmdHenkou, &QPushButton::clicked, this, [this, i] { CmdHenkou(i); });
        connect(r.cmdDel, &QPushButton::clicked, this, [this, i] { CmdDel(i); });
        // Enter along the row, staying on 番号３.
        new EnterOrder({r.kind, r.number1, r.number2, r.number3}, {EnterOrder::AtEnd::Stop}, this);
    }
    // Column 11 holds nothing and takes the spare width, so the eleven used columns, 0 to 10, keep
    // their natural size.
    grid->setColumnStretch(11, 1);

    auto* cmdSwap = new QPushButton(QStringLiteral("　　事例入替"));
    cmdSwap->setObjectName(QStringLiteral("CmdSwap"));
    cmdSwap->setAutoDefault(false);
    cmdSwap->setToolTip(QStringLiteral("※abc予備1・2の事例を入れ替えます。"));
    connect(cmdSwap, &QPushButton::clicked, this, &RuijiSlotPane::SwapCases);
    auto* swapLine = new QHBoxLayout;
    swapLine->addWidget(cmdSwap);
    swapLine->addStretch();
    grid->addLayout(swapLine, 4, 1, 1, 10);

    // Narrower than its rows (a small screen, a wide area list), the frame scrolls sideways rather
    // than pressing its fields onto each other. It is never taller than its rows: a tall screen
    // leaves its room below the frame, not between the headings and the rows they head.
    frame->setMaximumHeight(frame->sizeHint().height());
    auto* sideways = new QScrollArea;
    sideways->setObjectName(QStringLiteral("ScrJirei"));
    sideways->setFrameShape(QFrame::NoFrame);
    sideways->setWidgetResizable(true);
    sideways->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sideways->setWidget(frame);
    // The vertical bar is off, so the height must include the horizontal one: rows of 180 pixels
    // and a bar of 17 make 197. Without the extra the bar would cover the last line.
    sideways->setFixedHeight(frame->maximumHeight() +
                             sideways->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, sideways));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sideways);
    layout->addStretch();
    DisableImNumSpin(this);
}

// Combines what the row shows with the date and row code it keeps out of sight. The initialiser is
// positional, so its order has to match the members of RuijiSlot.
RuijiSlot RuijiSlotPane::slot(int row) const {
    const Row& r = m_rows[row];
    return RuijiSlot{r.kind->currentText(), r.number1->text(), r.number2->value(), r.number3->value(),
                     r.jiten, r.fugou->text(), r.code};
}

RuijiSlots RuijiSlotPane::slotRows() const { return {slot(0), slot(1), slot(2)}; }

// Shows a slot and takes over its hidden date and code. A kind text that is not in the box selects
// index 0, the empty entry.
void RuijiSlotPane::setSlot(int row, const RuijiSlot& slotRow) {
    Row& r = m_rows[row];
    const int index = r.kind->findText(slotRow.kindText);
    r.kind->setCurrentIndex(index < 0 ? 0 : index);
    r.number1->setText(slotRow.number1);
    r.number2->setValue(slotRow.number2);
    r.number3->setValue(slotRow.number3);
    r.fugou->setText(slotRow.fugou);
    r.jiten = slotRow.jiten;
    r.code = slotRow.code;
    // Called directly because textChanged stays silent when the new text equals the old one; kind
    // and new button would then keep a stale state.
    number1Changed(row);
}

void RuijiSlotPane::setSlots(const RuijiSlots& values) {
    for (int i = 0; i < 3; ++i)
        setSlot(i, values[i]);
}

// Fills the rows for the host's open area, which the host must have set beforehand.
void RuijiSlotPane::LoadSlots() {
    statusBarMessage(QStringLiteral("類似地域を読み込んでいます。"));
    // Emptied before the read, so a read that throws cannot leave the previous area's cases on
    // show.
    setSlots({});
    try {
        // The pel:: prefix is needed: inside the class the plain name finds the member LoadSlots,
        // which hides the function of the namespace.
        setSlots(pel::LoadSlots(m_host.caseDatabase(), m_host.areaCode()));
    } catch (const std::exception& e) {
        MsgBox(ErrorNumberText(e), vbCritical);
    }
    statusBarClear();
}

// Writes the rows for the host's area and has no catch of its own, so a failure travels through
// the host's saveArea to whoever asked for the save.
void RuijiSlotPane::SaveSlots() {
    RuijiSlots values = slotRows();
    pel::SaveSlots(m_host.caseDatabase(), m_host.areaCode(), m_host.hyojunFugou(), values);
    // Takes the row codes back from the saved values. CmdEdit turns away a row whose code is not
    // above 0, so a newly stored slot could not be opened without this.
    for (int i = 0; i < 3; ++i)
        m_rows[i].code = values[i].code;
}

// The check gets all three rows with the new choice already in place, so it can judge the row
// against its neighbours. A refusal puts the row back to the empty kind and returns the focus to
// it.
void RuijiSlotPane::kindPicked(int row) {
    const QString refusal = RuijiKindRefusal(slotRows(), row);
    if (refusal.isEmpty())
        return;
    MsgBox(refusal, vbInformation);
    m_rows[row].kind->setCurrentIndex(0);
    SetFocusEx(nullptr, m_rows[row].kind);
}

// A row with a number 1 holds a case, so its kind is locked and no new case can be created over
// it. Emptying the field, by hand or through a clear or delete, unlocks both.
void RuijiSlotPane::number1Changed(int row) {
    const bool empty = m_rows[row].number1->text().isEmpty();
    m_rows[row].kind->setEnabled(empty);
    m_rows[row].cmdNew->setEnabled(empty);
}

// Lets the user number a new comparable, registers it in Hikaku.MDB and saves the area. Until the
// number dialog ends with OK nothing is written, so a missing kind, a database that does not open
// or a cancel leaves the row as it was.
void RuijiSlotPane::CmdNew(int row) {
    try {
        const RuijiJireiKbn kind = RuijiJireiKbnFromText(m_rows[row].kind->currentText());
        std::unique_ptr<ComparableRecord> rec = NewRuijiComparable(kind);
        if (!rec)
            return;
        // The suggested symbol is built from the kind, the area's standard-land number and the
        // row; the dialog may return another one.
        const QString proposed = ProposeRuijiFugou(kind, m_host.hyojunFugou(), row);
        HikakuScope hikaku{openHikaku(m_host.casePath())};
        if (!hikaku.db)
            return;
        rec->Clear();
        QString fugou;
        if (runNumberDialog(m_host.hostScreen(), m_host.casePath(), *rec, kind, proposed, fugou) != 1)
            return;
        // Starting from the shown slot keeps its kind and row code; only the symbol, numbers and
        // date are replaced.
        RuijiSlot entered = slot(row);
        entered.fugou = fugou;
        putCase(entered, *rec);
        // Has to come before SaveAll, which collects the slots from the widgets and not from the
        // variable entered.
        setSlot(row, entered);
        RegisterRuijiComparable(*hikaku.db, *rec, m_host.chiikiKbn());
        // Closed before the save, so Hikaku.MDB is no longer held by this handler while the case
        // database is written.
        CloseDatabase(hikaku.db);
        m_host.SaveAll();
        // Moves on to the next row's kind: row 0 leads to 1 and row 1 to 2, while row 2 has no
        // successor.
        if (row < 2)
            SetFocusEx(nullptr, m_rows[row + 1].kind);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

void RuijiSlotPane::CmdEdit(int row) {
    try {
        m_host.SaveAll();
        // Read after the save, because SaveSlots may just have given the row its code.
        const RuijiSlot s = slot(row);
        const RuijiJireiKbn kind = RuijiJireiKbnFromText(s.kindText);
        if (kind == RuijiJireiKbn::None)
            return;
        // One filled part is enough: a slot with no number 1 but a number 2 of 5 still counts as
        // numbered.
        const bool numbered = !s.number1.isEmpty() || s.number2 != 0 || s.number3 != 0 || !s.jiten.isEmpty();
        // The card is handed the row code and the use name, so a row without a stored code or an
        // area without a use is not opened.
        if (s.code <= 0 || m_host.youtoName().isEmpty() || !numbered)
            return;
        QWidget* screen = m_host.hostScreen();
        // Unlike the number dialog, the card is not unloaded here; it takes over from this screen.
        QWidget* card = CreateFormByName(QStringLiteral("FrmHikaku_09"));
        if (!card)
            return;
        hideScreen(screen);
        // The card shows this screen again when it closes.
        callDisp(card, screen, m_host.casePath(),
                 {qint32(kind), 0, s.number1, s.number2, s.number3, s.jiten, s.code, row, m_host.youtoName()});
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

// Releases the slot from its case in the case database only. Hikaku.MDB is not opened here, so the
// comparable itself remains there, which is the difference from CmdDel.
void RuijiSlotPane::CmdClear(int row) {
    try {
        RuijiSlot s = slot(row);
        if (!askYesNo(RuijiClearQuestion(row, s)))
            return;
        if (!ClearRuijiSlot(m_host.caseDatabase(), s))
            throw VbError(dberr::Generic, QStringLiteral("T_RUIJI"));
        // Shows the slot as it stands after ClearRuijiSlot, and only once that has succeeded; a
        // failure throws first and the row keeps its content.
        setSlot(row, s);
        MsgBox(QStringLiteral("クリアしました！"), vbInformation);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

// Gives the row's comparable another number in both databases. The steps depend on each other:
// find the record under its old number, let the dialog change it, then renumber with the old and
// the new identity at hand.
void RuijiSlotPane::CmdHenkou(int row) {
    try {
        m_host.SaveAll();
        const RuijiSlot s = slot(row);
        const RuijiJireiKbn kind = RuijiJireiKbnFromText(s.kindText);
        std::unique_ptr<ComparableRecord> rec = NewRuijiComparable(kind);
        if (!rec)
            return;
        // The old identity, copied before the dialog changes rec. RenumberRuijiCase receives both,
        // since the changed record no longer tells what the case was called.
        const RuijiCase held{kind, s.number1.trimmed(), s.number2, s.number3, s.jiten.trimmed(), s.fugou.trimmed()};
        if (held.number1.isEmpty())
            return;
        HikakuScope hikaku{openHikaku(m_host.casePath())};
        if (!hikaku.db)
            return;
        rec->Clear();
        rec->setCOLDATA(QStringLiteral("F_NUMBER1"), held.number1);
        rec->setCOLDATA(QStringLiteral("F_NUMBER2"), held.number2);
        rec->setCOLDATA(QStringLiteral("F_NUMBER3"), held.number3);
        rec->setCOLDATA(QStringLiteral("F_JITEN"), held.jiten);
        // The four parts set above are the search key. If no such record is found, the handler
        // stops before the dialog appears.
        if (!rec->ReadNo(*hikaku.db))
            return;
        QString fugou;
        // The current symbol is offered here, whereas CmdNew offers a computed one.
        if (runNumberDialog(m_host.hostScreen(), m_host.casePath(), *rec, kind, held.fugou, fugou) != 1)
            return;
        if (!RenumberRuijiCase(*hikaku.db, m_host.caseDatabase(), *rec, held, fugou))
            throw VbError(dberr::Generic, rec->TableName());
        // The copy keeps the kind and row code, so the row still stands for the same slot under
        // its new number.
        RuijiSlot renumbered = s;
        renumbered.fugou = fugou;
        putCase(renumbered, *rec);
        setSlot(row, renumbered);
        CloseDatabase(hikaku.db);
        MsgBox(QStringLiteral("事例番号を変更しました。"), vbInformation);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

// Deletes the comparable itself and not just the row's hold on it. Every question is asked before
// Hikaku.MDB is opened, so answering No at either one changes nothing.
void RuijiSlotPane::CmdDel(int row) {
    try {
        const RuijiSlot s = slot(row);
        if (s.number1.trimmed().isEmpty() || s.kindText.trimmed().isEmpty())
            return;
        if (!askYesNo(RuijiDeleteQuestion(row, s)))
            return;
        const RuijiJireiKbn kind = RuijiJireiKbnFromText(s.kindText);
        if (kind == RuijiJireiKbn::None)
            return;
        const RuijiCase held{kind, s.number1, s.number2, s.number3, s.jiten, s.fugou};
        // The second question appears only when another slot than this one, told apart by its row
        // code, holds the same case. The first question is asked in either event.
        if (RuijiCaseHeldElsewhere(m_host.caseDatabase(), held, s.code) &&
            !askYesNo(RuijiSharedDeleteQuestion(row, s)))
            return;
        HikakuScope hikaku{openHikaku(m_host.casePath())};
        if (!hikaku.db)
            return;
        if (!DeleteRuijiCase(hikaku.db.get(), m_host.caseDatabase(), held))
            throw VbError(dberr::Generic, QStringLiteral("T_RUIJI"));
        CloseDatabase(hikaku.db);
        // The same case may be shown in more than one row. If ａ and ｃ both hold it, deleting from
        // ａ has to empty ｃ as well, or a later save would store a slot for a deleted case.
        RuijiSlots shown = slotRows();
        ClearSlotsHoldingCase(shown, s);
        // The row's own slot is replaced outright, so its hidden date and row code go too.
        shown[std::size_t(row)] = RuijiSlot{};
        setSlots(shown);
        MsgBox(QStringLiteral("削除しました！"), vbInformation);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

// Exchanges the cases of two rows in the working copy and saves the area. The dialog is declared
// outside the try so that the unload at the end also runs after an exception has been shown.
void RuijiSlotPane::SwapCases() {
    QWidget* dlg = nullptr;
    try {
        dlg = CreateFormByName(QStringLiteral("JireiSaiyo"));
        if (!dlg)
            return;
        if (callDisp(dlg, m_host.hostScreen(), m_host.casePath()).toInt() == JireiSaiyo::BUTTON_OK) {
            // The choices are read while the dialog still exists; "ａ事例" to "ｃ事例" gives rows 0 and
            // 2.
            const int from = JireiSaiyo::slotRow(dlg->property("JireiFrom").toString());
            const int to = JireiSaiyo::slotRow(dlg->property("JireiTo").toString());
            if (from >= 0 && to >= 0) {
                RuijiSlots values = slotRows();
                SwapSlotCases(values, from, to);
                // The rows are shown in their new order first, because SaveAll takes the slots
                // from the widgets.
                setSlots(values);
            }
            m_host.SaveAll();
        }
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
    UnloadFormEx(dlg);
}

}  // namespace pel
