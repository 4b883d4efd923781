/*
 * Shows one neighbourhood area with its region, use and standard-land data above the pane of its
 * three similar-area slots, and writes form 6 for the selected areas. It is also the pane's host:
 * the pane asks it for the database, the area code and the standard-land number, and calls SaveAll
 * after its own changes. loadArea reads the area row and then lets the pane load its slots;
 * saveArea goes the same way, row first and slots second. The open code has to be set before the
 * slots are loaded, since the pane finds its area through it.
 */
#include "gui/screens/areas/FrmRuiji_09.h"

#include "core/areas/AreaList.h"
#include "core/areas/RuijiForm6.h"
#include "core/common/AppContext.h"
#include "core/common/CoRpt.h"
#include "core/common/MduMain.h"
#include "core/platform/VbError.h"
#include "core/platform/db/DbError.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "gui/common/FormFields.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/screens/areas/AreaListPane.h"
#include "gui/shell/PrintJob.h"

#include <QDataStream>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <memory>

namespace pel {

namespace {

constexpr qint32 kPrintExcel = 3;  // the only mode of this screen: a workbook in the case folder

// A read-only field whose minimum width is counted in full-width characters, so 10 means room for
// ten kana in the current font.
QLineEdit* shownText(const char* name, int widthInChars) {
    auto* box = new QLineEdit;
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("あ")) * widthInChars);
    return box;
}

QLabel* caption(const QString& text) {
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

}  // namespace

FrmRuiji_09::FrmRuiji_09(QWidget* parent)
    : AreaListScreen(QStringLiteral("FrmRuiji_09"), QStringLiteral("類似地域登録"),
                     QStringLiteral("左の近隣地域符号一覧より編集したい符号を選んで『開く』のﾎﾞﾀﾝを押して下さい。\r\n"),
                     {{QStringLiteral("ID_FILE_EXCEL"), QStringLiteral("[６号] 個別的要因調査票及び算定表(&E)...")},
                      {QStringLiteral("ID_FILE_EXCEL_6_2"), QStringLiteral("[６号] 個別的要因比較表(&T)...")}},
                     parent) {
    tools().setShown(QStringList{QStringLiteral("ID_EDIT"), QStringLiteral("ID_EDIT_CUT"), QStringLiteral("ID_EDIT_RENAME")},
                     false);
    // Both workbook tools depend on the report layer and are decided together, once, when the
    // screen is built.
    const bool printable = AppContext::current().hasReport();
    tools().setEnabled(QStringList{QStringLiteral("ID_FILE_EXCEL"), QStringLiteral("ID_FILE_EXCEL_6_2")}, printable);
    // The list of areas shows its four columns in less than the usual width, which the rows of
    // the slots need: each of them shows whole, its buttons included, beside the list on a
    // 1024-pixel screen.
    setDefaultListWidth(3900);
    setRightBody(buildBody());
    // Paired with ReleaseContext in closeDatabases.
    m_ime.SetContext(this);
}

FrmRuiji_09::~FrmRuiji_09() = default;

QWidget* FrmRuiji_09::buildBody() {
    QLabel* title = makeTitlePanel(QStringLiteral(" [事例地・規準地登録と標準化補正率算定]"));
    m_guide = makeGuidePanel();

    // "同一状況地域情報": what the area is; changed only on the area screen.
    m_chiikiName = shownText("ImTxt_3", 10);
    m_youtoName = shownText("ImTxt_4", 16);
    auto* area = new QGroupBox(QStringLiteral("同一状況地域情報"));
    area->setObjectName(QStringLiteral("FraChiiki"));
    auto* areaGrid = new QGridLayout(area);
    areaGrid->addWidget(caption(QStringLiteral("地域名")), 0, 0);
    areaGrid->addWidget(m_chiikiName, 0, 1);
    areaGrid->addWidget(caption(QStringLiteral("用途名")), 0, 2);
    areaGrid->addWidget(m_youtoName, 0, 3);
    areaGrid->setColumnStretch(4, 1);

    // "標準地情報": the standard-land number is written back by the save.
    auto* hyojunFugou = new WholeNumberBox;
    hyojunFugou->setFieldName(QStringLiteral("標準地番号"));
    m_hyojunFugou = hyojunFugou;
    m_hyojunFugou->setObjectName(QStringLiteral("ImNum_0"));
    // The range also bounds what loadArea puts in: a spin box clamps, so 1000000 would show as
    // 999999.
    m_hyojunFugou->setRange(0, 999999);
    m_hyojunFugou->setAlignment(Qt::AlignRight);
    m_hyojunFugou->setMinimumWidth(80);
    m_jyokyoKbn = shownText("ImTxt_1", 10);
    // This field is never shown but still carries data: loadArea puts F_HYOJUN_SHOZAI into it and
    // saveArea writes it back from here. Removing it means finding another place to keep that text
    // between the two.
    m_hyojunShozai = new QLineEdit;
    m_hyojunShozai->setObjectName(QStringLiteral("ImTxt_2"));
    m_hyojunShozai->hide();
    auto* land = new QGroupBox(QStringLiteral("標準地情報"));
    land->setObjectName(QStringLiteral("FraHyojun"));
    auto* landGrid = new QGridLayout(land);
    landGrid->addWidget(caption(QStringLiteral("標準地番号")), 0, 0);
    landGrid->addWidget(m_hyojunFugou, 0, 1);
    landGrid->addWidget(caption(QStringLiteral("同一状況地域の区分")), 0, 2);
    landGrid->addWidget(m_jyokyoKbn, 0, 3);
    landGrid->addWidget(m_hyojunShozai, 1, 1);
    landGrid->setColumnStretch(4, 1);

    auto* info = new QWidget;
    auto* infoLayout = new QVBoxLayout(info);
    infoLayout->setContentsMargins(0, 0, 0, 0);
    infoLayout->addWidget(area);
    infoLayout->addWidget(land);
    auto* viewPort = new QScrollArea;
    viewPort->setObjectName(QStringLiteral("VsVP"));
    viewPort->setFrameShape(QFrame::NoFrame);
    viewPort->setWidgetResizable(true);
    viewPort->setWidget(info);
    viewPort->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // Taken after both groups are in the layout, so the size hint covers them. The cap leaves the
    // remaining height to the slot pane, which has the stretch factor.
    viewPort->setMaximumHeight(info->sizeHint().height() + 4);

    // This screen is still under construction here. That works because the pane's constructor
    // merely stores the host reference; it must not call the host before an area is open.
    m_slots = new RuijiSlotPane(*this);

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("PanRightBody"));
    auto* layout = new QVBoxLayout(body);
    layout->addWidget(title);
    layout->addWidget(m_guide);
    layout->addWidget(viewPort);
    layout->addWidget(m_slots, 1);
    DisableImNumSpin(body);
    return body;
}

qint32 FrmRuiji_09::hyojunFugou() const {
    return m_hyojunFugou->value();
}

// Finds the area's row by F_CODE, fills the fields from it and then has the pane load the slots. A
// read that throws counts as not found, and a false answer leaves every field but the cleared
// guide line unchanged.
bool FrmRuiji_09::loadArea(qint32 code) {
    m_guide->clear();
    ClsTOMJyokyo rec;
    rec.setCOLDATA(QStringLiteral("F_CODE"), code);
    bool found = false;
    try {
        found = rec.ReadPrimary(*database());
    } catch (const std::exception&) {
    }
    if (!found) {
        MsgBox(QStringLiteral("読み込もうとした符号は\r\n移動または削除されているため存在しません。"), vbExclamation);
        return false;
    }
    // Column text with Null turned into an empty string, so that areas with unfilled columns can
    // be shown.
    const auto text = [&rec](const char* column) { return NzStr(rec.COLDATA(QLatin1String(column))).toString(); };
    m_guide->setText(QStringLiteral("近隣地域：") + CStr(NzVal(rec.COLDATA(QStringLiteral("F_FUGOU")))));
    // Region kind and use name are kept beside the labels because the pane asks for them later:
    // the kind when it registers a new comparable, the use name when it opens the card.
    m_chiikiKbn = CLng(NzVal(rec.COLDATA(QStringLiteral("F_CHIIKI_KBN"))));
    m_youto = text("F_YOUTO_NAME");
    m_chiikiName->setText(GetChiikiKbnName(qint16(m_chiikiKbn)));
    m_youtoName->setText(m_youto);
    m_hyojunFugou->setValue(CLng(NzVal(rec.COLDATA(QStringLiteral("F_HYOJUN_FUGOU")))));
    m_jyokyoKbn->setText(text("F_JYOKYO_KBN"));
    m_hyojunShozai->setText(text("F_HYOJUN_SHOZAI"));
    // Must precede LoadSlots: the pane asks areaCode(), which answers openCode(), and would
    // otherwise read the slots of the area opened before.
    setOpenCode(code);
    m_slots->LoadSlots();
    return true;
}

// Reads the row again, replaces the two standard-land columns and then saves the slots. Failures
// leave as exceptions; the only values returned are true.
bool FrmRuiji_09::saveArea() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the pointer on the early return and on an exception too; override cursors stack, so
    // each set needs its own restore.
    const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    ClsTOMJyokyo rec;
    rec.setCOLDATA(QStringLiteral("F_CODE"), openCode());
    // An area deleted on another screen meanwhile has nothing left to save onto; refusing would
    // keep this screen from ever closing.
    if (!rec.ReadPrimary(*database()))
        return true;
    rec.setCOLDATA(QStringLiteral("F_HYOJUN_FUGOU"), m_hyojunFugou->value());
    rec.setCOLDATA(QStringLiteral("F_HYOJUN_SHOZAI"), m_hyojunShozai->text());
    // A refused update throws before SaveSlots, so the slots are not written when the area row was
    // not.
    if (!rec.UpdateRec(*database()))
        throw VbError(dberr::Generic, rec.TableName());
    m_slots->SaveSlots();
    return true;
}

// The workbook's name is known only once its pages have been added, so the two callbacks share one
// string: addPages stores the name and stemAfterPages hands it on. Called the other way round,
// stemAfterPages would give an empty name. The shared pointer keeps the string alive as long as
// either callback exists.
void FrmRuiji_09::PrintForm6(qint32 sheet) {
    // Copied before the job starts, so the pages follow the selection made at the click even if
    // the list changes meanwhile.
    const QList<qint32> areas = pane().selectedCodes();
    auto stem = std::make_shared<QString>();
    PrintJob job;
    job.ePrintMode = kPrintExcel;
    job.addPages = [this, areas, sheet, stem](CoRpt& obRpt) {
        *stem = AddRuijiForm6Pages(obRpt, *database(), casePath(), areas, sheet, kPrintExcel);
    };
    job.stemAfterPages = [stem] { return *stem; };
    runPrint(job);
}

void FrmRuiji_09::closeDatabases() {
    // The screen is closing: its input-method context goes back with it.
    m_ime.ReleaseContext();
}

// Packs the three slots, in row order, into bytes that can be compared. The order counts:
// exchanging the cases of ａ and ｃ changes the result although the same values remain. A field
// added to the slot has to be streamed here too if a change in it is to be noticed.
QByteArray FrmRuiji_09::keptState() const {
    QByteArray state;
    QDataStream out(&state, QIODevice::WriteOnly);
    for (const RuijiSlot& slotRow : m_slots->slotRows())
        out << slotRow.kindText << slotRow.number1 << slotRow.number2 << slotRow.number3 << slotRow.jiten
            << slotRow.fugou << slotRow.code;
    return state;
}

// The two tools differ only in the sheet number; any other id is answered with false.
bool FrmRuiji_09::dispatchTool(const QString& id) {
    if (id == QStringLiteral("ID_FILE_EXCEL"))
        PrintForm6(1);
    else if (id == QStringLiteral("ID_FILE_EXCEL_6_2"))
        PrintForm6(2);
    else
        return false;
    return true;
}

}  // namespace pel
