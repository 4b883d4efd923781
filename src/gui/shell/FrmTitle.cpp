/*
 * Fills, saves and closes the title page of one case and keeps its sketch map picture in the case
 * folder. Disp opens the database and LoadTitle puts the row into the controls; controlValues
 * reads them back for SaveTitle, which the toolbar, the print job and the close all share. m_db
 * also tells whether there is anything to save: a failed opening empties it, and the close then
 * writes nothing. A picture from the browse button or a drop goes through SetSketchFile, which
 * changes files at once, while the row follows with the next save. What the picture box shows is
 * derived from the name in m_txtFile, so ShowSketch has to follow a change of that text.
 */
#include "gui/shell/FrmTitle.h"

#include "core/common/AppContext.h"
#include "core/common/CoRpt.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduFileOperation.h"
#include "core/common/MduMain.h"
#include "core/platform/VbError.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/MduPelvaro.h"
#include "core/records/MduTBL.h"
#include "gui/common/EnterOrder.h"
#include "gui/common/FormFields.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/common/MduTBLGui.h"
#include "gui/platform/ExternalOpener.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/platform/TypedEntry.h"
#include "gui/shell/CaseScreen.h"
#include "gui/shell/MDIFormMain.h"
#include "gui/shell/PrintJob.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDropEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

namespace pel {

namespace {

constexpr qint32 kPrintExcel = 3;  // form 1 as a workbook in the case folder

// The sketch map's box, in pixels: room for a map at a readable size beside the form-1 fields.
constexpr int kPicWidth = 560;
constexpr int kPicHeight = 400;

// Shared by the two refusals of a picture, the one in SetSketchFile and the one in dropOnPicture.
const QString kFormatGuide =
    QStringLiteral("「地図データ Zip」ファイルは、[地図データ取込]するか、解凍してPNGファイルをドラッグ＆ドロップしてください。。");

// "指定したファイル" / "「path」" / the line of the problem, and the lines after it.
QString aboutFile(const QString& szHead, const QString& szFile, const QStringList& lines) {
    return (QStringList{szHead, QStringLiteral("「") + szFile + QStringLiteral("」")} + lines).join(QStringLiteral("\r\n"));
}

// Whether the files a new sketch map would be written to may be: a file of another picture
// already there is written over only when the user agrees.
bool mayWriteSketch(const QString& szCopy, const QString& szFile, const QString& szCurrent) {
    // Each file in the way gets its own question, with No as the default button, and the first No
    // ends the whole action. It only asks and changes nothing, so the caller can still stop
    // without loss.
    for (const QString& target : TitlePage::sketchFilesInTheWay(szCopy, szFile, szCurrent)) {
        if (MsgBox(QStringLiteral("『") + target + QStringLiteral("』\r\nには同名のﾌｧｲﾙが存在します。上書きしますか？"),
                   vbYesNo | vbQuestion | vbDefaultButton2) != vbYes)
            return false;
    }
    return true;
}

QLabel* caption(const QString& text) {
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// digits sets only the width, max sets the range. The width is that of digits + 3 zeros, so the
// year with 5 digits gets the room of 8 and the month with 2 the room of 5.
QSpinBox* numberBox(const char* name, int max, int digits, const QString& field) {
    auto* box = new WholeNumberBox;
    box->setFieldName(field);
    box->setObjectName(QLatin1String(name));
    box->setRange(0, max);
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (digits + 3));
    return box;
}

// widthInChars counts full-width characters and is a minimum that the layout may exceed. The
// length of the text is limited separately, by the same kMaxTextLength for every box, and field
// names the box to that limit.
QLineEdit* textBox(const char* name, int widthInChars, const QString& field) {
    auto* box = new QLineEdit;
    box->setObjectName(QLatin1String(name));
    limitTextLength(box, TitlePage::kMaxTextLength, field);
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("あ")) * widthInChars);
    return box;
}

}  // namespace

// Members are initialized in the order the header declares them. m_pic has to stay declared before
// m_panCannotShow, which is created as its child and therefore lies over the picture.
FrmTitle::FrmTitle(QWidget* parent)
    : QWidget(parent),
      m_tools(new ToolBarSet(this)),
      m_scroll(new QScrollArea),
      m_cboEra(new QComboBox),
      m_numYear(numberBox("ImNum_5", TitlePage::kMaxYear, 5, QStringLiteral("価格時点の年"))),
      m_numMonth(numberBox("ImNum_6", TitlePage::kMaxMonth, 2, QStringLiteral("価格時点の月"))),
      m_numDay(numberBox("ImNum_7", TitlePage::kMaxDay, 2, QStringLiteral("価格時点の日"))),
      m_txtJimusho(textBox("ImTxt_0", 36, QStringLiteral("工事名"))),
      m_txtRosen(textBox("ImTxt_1", 36, QStringLiteral("路線(河川)名"))),
      m_txtKasho(textBox("ImTxt_2", 36, QStringLiteral("工事箇所"))),
      m_txtFile(textBox("ImTxt_6", 24, QStringLiteral("ファイル名"))),
      m_pic(new QLabel),
      m_panCannotShow(new QLabel(QStringLiteral("このファイルは表示できません"), m_pic)) {
    setObjectName(QStringLiteral("FrmTitle"));
    setWindowTitle(QStringLiteral("表題"));

    readyWorkingScreenTools(*m_tools, {{QStringLiteral("ID_FILE_EXCEL"), QStringLiteral("様式第１号(&E)...")}});
    connect(m_tools, &ToolBarSet::ToolClick, this, &FrmTitle::onToolClick);

    auto* panTitle = new QLabel(QStringLiteral("表題"));
    panTitle->setObjectName(QStringLiteral("PanTitle"));
    panTitle->setFrameShape(QFrame::StyledPanel);
    QFont big = panTitle->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.5);
    panTitle->setFont(big);
    panTitle->setMargin(6);

    // Frame "２号": the valuation date.
    m_cboEra->setObjectName(QStringLiteral("Cbo_4"));
    // An era outside the list may be typed, and NoInsert keeps such text from becoming a list
    // entry. The combo has a line edit only once it is editable, so this comes before the use of
    // lineEdit().
    m_cboEra->setEditable(true);
    m_cboEra->setInsertPolicy(QComboBox::NoInsert);
    m_cboEra->lineEdit()->setMaxLength(TitlePage::kMaxTextLength);
    m_cboEra->setMinimumWidth(m_cboEra->fontMetrics().horizontalAdvance(QStringLiteral("あ")) * 6);
    auto* fra2 = new QGroupBox(QStringLiteral("２号"));
    fra2->setObjectName(QStringLiteral("Fra_2"));
    auto* date = new QHBoxLayout(fra2);
    date->addWidget(caption(QStringLiteral("価格時点")));
    date->addSpacing(8);
    date->addWidget(m_cboEra);
    date->addWidget(m_numYear);
    date->addWidget(new QLabel(QStringLiteral("年")));
    date->addWidget(m_numMonth);
    date->addWidget(new QLabel(QStringLiteral("月")));
    date->addWidget(m_numDay);
    date->addWidget(new QLabel(QStringLiteral("日")));
    date->addStretch();

    // Frame "１号": the form-1 fields and the sketch map.
    m_txtFile->setReadOnly(true);
    // The file name box is read only, so this button and a drop on the picture are the user's two
    // ways to another sketch map.
    auto* cmdRefer = new QPushButton(QStringLiteral("参照(&R)..."));
    cmdRefer->setObjectName(QStringLiteral("CsCmdRefer"));
    connect(cmdRefer, &QPushButton::clicked, this, &FrmTitle::cmdReferClick);
    m_pic->setObjectName(QStringLiteral("Pic_0"));
    m_pic->setFixedSize(kPicWidth, kPicHeight);
    m_pic->setFrameShape(QFrame::Box);
    m_pic->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pic->setAutoFillBackground(true);
    m_pic->setBackgroundRole(QPalette::Window);
    // A QLabel does nothing with a drop by itself; the event filter installed next handles it on
    // the label's behalf.
    m_pic->setAcceptDrops(true);
    m_pic->installEventFilter(this);
    m_panCannotShow->setObjectName(QStringLiteral("PanCannotShow"));
    m_panCannotShow->setAlignment(Qt::AlignCenter);
    m_panCannotShow->setFrameShape(QFrame::StyledPanel);
    m_panCannotShow->setAutoFillBackground(true);
    // Computed from the picture's rect(), so the fixed size has to be set first. With 560 by 400
    // the margins are 93 at the sides and 160 above and below, which leaves a panel of 374 by 80
    // in the middle.
    m_panCannotShow->setGeometry(m_pic->rect().adjusted(kPicWidth / 6, kPicHeight * 2 / 5, -kPicWidth / 6,
                                                        -kPicHeight * 2 / 5));
    m_panCannotShow->hide();

    auto* fra1 = new QGroupBox(QStringLiteral("１号"));
    fra1->setObjectName(QStringLiteral("Fra_1"));
    auto* form1 = new QGridLayout(fra1);
    form1->setColumnStretch(1, 1);
    form1->addWidget(caption(QStringLiteral("工事名")), 0, 0);
    form1->addWidget(m_txtJimusho, 0, 1);
    form1->addWidget(caption(QStringLiteral("路線(河川)名")), 1, 0);
    form1->addWidget(m_txtRosen, 1, 1);
    form1->addWidget(caption(QStringLiteral("工事箇所")), 2, 0);
    form1->addWidget(m_txtKasho, 2, 1);
    form1->addWidget(caption(QStringLiteral("ファイル名")), 3, 0);
    auto* file = new QHBoxLayout;
    file->addWidget(m_txtFile);
    file->addWidget(cmdRefer);
    file->addStretch();
    form1->addLayout(file, 3, 1);
    auto* lblSketch = caption(QStringLiteral("略図"));
    // caption() centres vertically, which would put this label halfway down the tall picture row.
    lblSketch->setAlignment(Qt::AlignRight | Qt::AlignTop);
    form1->addWidget(lblSketch, 4, 0);
    form1->addWidget(m_pic, 4, 1, Qt::AlignLeft | Qt::AlignTop);

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("PanBody"));
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->addWidget(fra2);
    bodyLayout->addWidget(fra1);
    bodyLayout->addStretch();

    auto* container = new QWidget;
    auto* containerLayout = new QVBoxLayout(container);
    containerLayout->addWidget(panTitle);
    containerLayout->addWidget(body);
    m_scroll->setObjectName(QStringLiteral("PanScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(container);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // As the layout's menu bar the tools stay outside the scroll area and remain in view while the
    // body scrolls.
    layout->setMenuBar(m_tools->widget());
    layout->addWidget(m_scroll);

    m_order = {m_cboEra, m_numYear, m_numMonth, m_numDay, m_txtJimusho, m_txtRosen, m_txtKasho, m_txtFile};
    for (QWidget* control : m_order)
        control->installEventFilter(this);
    // The editable era combo is watched together with its inner line edit, since a key press can
    // reach either; moveToNextControl treats both as the combo.
    m_cboEra->lineEdit()->installEventFilter(this);

    DisableImNumSpin(this);
}

// Covers a screen destroyed without a close; after a normal close m_db has already been released.
FrmTitle::~FrmTitle() {
    CloseDatabase(m_db);
}

// The folder and the caller are stored before anything can fail: ShowSketch looks for the picture
// in m_szPath, and closeEvent hands control back to m_obFrm even when the opening is given up.
QVariant FrmTitle::Disp(QWidget* obFrm, const QString& szPath, const QVariantList& /*vArgs*/) {
    setWindowTitle(QStringLiteral("表題登録:【") + szPath + QStringLiteral("】"));
    m_szPath = szPath;
    m_obFrm = obFrm;

    // Without its own case database the screen has nothing to show or keep: it closes again, and
    // its close writes nothing.
    if (!OpenCheckedDatabase(m_db, AddBackslash(szPath) + QStringLiteral("Osmira.MDB"), false, false, true)) {
        // The database has to go before the form is unloaded, because closeEvent saves as long as
        // m_db is set and would write the unfilled controls.
        CloseDatabase(m_db);
        UnloadFormEx(this);
        return {};
    }

    applyCaseScreenState(*m_tools);
    m_tools->setEnabled(QStringLiteral("ID_FILE_EXCEL"), AppContext::current().hasReport());
    statusBarClear();
    // Filled before LoadTitle, so that the era of the row is the last thing put into the combo.
    FillMstCombo(kMstEra, m_cboEra);
    try {
        LoadTitle();
    } catch (...) {
        // A row that cannot be read must not be overwritten by the close.
        CloseDatabase(m_db);
        UnloadFormEx(this);
        // The caller still receives the error, after the screen has been told to unload.
        throw;
    }

    showInFrame(this);
    return {};
}

void FrmTitle::LoadTitle() {
    m_loaded = TitlePage::LoadTitle(*m_db);
    m_cboEra->setEditText(m_loaded.jitenEra);
    m_numYear->setValue(m_loaded.jitenYear);
    m_numMonth->setValue(m_loaded.jitenMonth);
    m_numDay->setValue(m_loaded.jitenDay);
    m_txtJimusho->setText(m_loaded.jimushoName);
    m_txtRosen->setText(m_loaded.rosenName);
    m_txtKasho->setText(m_loaded.koujiKasho);
    m_txtFile->setText(m_loaded.ryakuzuName);
    ShowSketch();
    // Taken last, when every control holds its loaded value; a snapshot taken earlier would count
    // the loading itself as a change by the user when closeEvent asks.
    m_asLoaded.take(this);
}

// Starts from the loaded row, so the columns without a control go back as they were read. Starting
// from an empty TitleValues would hand their defaults to the save. A new control needs its line
// both here and in LoadTitle.
TitleValues FrmTitle::controlValues() const {
    TitleValues v = m_loaded;
    v.jitenEra = m_cboEra->currentText();
    v.jitenYear = m_numYear->value();
    v.jitenMonth = m_numMonth->value();
    v.jitenDay = m_numDay->value();
    v.jimushoName = m_txtJimusho->text();
    v.rosenName = m_txtRosen->text();
    v.koujiKasho = m_txtKasho->text();
    v.ryakuzuName = m_txtFile->text();
    return v;
}

// Answers false when the user can put the entry right on the screen, and raises when the database
// is not open. Errors of the write itself pass through to the caller.
bool FrmTitle::SaveTitle() {
    if (!m_db)
        throw VbError(vberr::ObjectNotSet, QStringLiteral("データベースが開かれていません。"));
    // An entry still being typed has to be taken over before controlValues reads the boxes, or the
    // save would miss it.
    if (!takeTypedEntry(this))
        return false;
    const TitleValues values = controlValues();
    // The boxes limit month and day separately, so a day 31 in month 4 can only be noticed here,
    // where era, year, month and day come together. An empty answer means that the date is
    // accepted.
    const QString refusal = DayOfMonthRefusal(QStringLiteral("価格時点"), values.jitenEra, values.jitenYear,
                                              values.jitenMonth, values.jitenDay);
    if (!refusal.isEmpty()) {
        MsgBox(refusal, vbExclamation);
        focusAsByTab(m_numDay);
        return false;
    }
    TitlePage::SaveTitle(*m_db, values, m_szPath);
    return true;
}

void FrmTitle::closeEvent(QCloseEvent* event) {
    // A second close event is accepted at once; otherwise the row would be saved and the caller
    // shown again a second time.
    if (m_unloaded) {
        event->accept();
        return;
    }
    // A figure refused keeps the screen, before anything is saved: the user is in the box to
    // correct it.
    if (!takeTypedEntry(this)) {
        event->ignore();
        return;
    }
    // A save that fails (an impossible date, a case that cannot be written) asks once whether to
    // close without the change; No keeps the screen for the user to mend it.
    if (m_db && !saveOrLeaveUnsaved([this] { return SaveTitle(); }, closeUnsavedQuestion(),
                                    m_asLoaded.changedWhenAsked(this))) {
        event->ignore();
        return;
    }
    // From here on the close can no longer be refused. The flag is set before the caller gets
    // control, so a close arriving meanwhile ends at the test above.
    m_unloaded = true;
    // Released before returnToCaller, because the hub reads the case again when it is shown.
    CloseDatabase(m_db);
    // With an empty list moveToNextControl returns without moving the focus, so a late Enter key
    // does nothing.
    m_order.clear();
    returnToCaller(m_obFrm);
    m_obFrm = nullptr;
    event->accept();
}

// ---- Toolbar ------------------------------------------------------------------------------------

void FrmTitle::onToolClick(const QString& id) {
    try {
        // runFileTool answers true when the id was one of its own, and only the others go on to
        // the tests below. The result of SaveTitle is dropped here because a refusal has already
        // been shown to the user.
        if (runFileTool(this, id, [this] { SaveTitle(); }))
            return;
        if (id == QLatin1String("ID_FILE_EXCEL")) {
            PrintForm1(kPrintExcel);
        } else {
            m_tools->reportUnknownTool(id);
        }
    } catch (const std::exception& e) {
        // Qt does not support exceptions leaving a slot, so errors end here as a message.
        ShowUnknownError(e, kContactText);
    }
}

void FrmTitle::PrintForm1(qint32 ePrintMode) {
    PrintJob job;
    job.obScreen = this;
    // The job gets the same save as the toolbar and the close, including its false answer for a
    // date that was refused.
    job.save = [this] { return SaveTitle(); };
    job.obDB = m_db;
    job.szPath = m_szPath;
    job.szStem = QStringLiteral("様式第１号");
    job.ePrintMode = ePrintMode;
    // The mode is captured by value, so the function does not depend on this call's variables
    // whenever the job runs it.
    job.addPages = [ePrintMode](CoRpt& obRpt) { obRpt.Print01(ePrintMode); };
    RunPrintJob(job);
}

// ---- Sketch map ---------------------------------------------------------------------------------

void FrmTitle::cmdReferClick() {
    try {
        QString szInitDir = AppContext::current().programFolder();
        QString szTitle = QStringLiteral("画像ﾌｧｲﾙを指定してください。");
        // Label and pattern form one string parted by a null character, as in the filters of the
        // Windows file dialog. PNG is not offered here; kFormatGuide points to drag and drop for
        // it.
        const QString szFilter = QStringLiteral("画像ﾌｧｲﾙ(*.BMP;*.JPG)") + QChar(u'\0') + QStringLiteral("*.BMP;*.JPG");
        const QString szFile = ShowOpenFileDlg(szFilter, szInitDir, szTitle);
        if (!szFile.isEmpty())
            SetSketchFile(szFile);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

// Takes the first local file and ignores the rest: from a web link, a.bmp and b.bmp only a.bmp is
// used. A drop without a local file gets the message. Errors are caught here because the caller is
// an event filter, which must not let them out into Qt.
void FrmTitle::dropOnPicture(const QList<QUrl>& urls) {
    try {
        for (const QUrl& url : urls) {
            if (url.isLocalFile()) {
                SetSketchFile(url.toLocalFile());
                return;
            }
        }
        MsgBox(QStringLiteral("ファイルがドロップされていません。"), vbExclamation);
    } catch (const std::exception&) {
        MsgBox(QStringList{QStringLiteral("対応できない画像形式です。"),
                           QStringLiteral("指定できる画像形式は「BMP」、「JPG」「PNG」です。"), kFormatGuide}
                   .join(QStringLiteral("\r\n")),
               vbExclamation);
    }
}

// The checks and questions come first, then the old picture goes to the trash, the new one is
// copied, and the name changes last. Up to the move to the trash each return leaves folder and
// screen as they were.
void FrmTitle::SetSketchFile(const QString& szFile) {
    const QString szHead = QStringLiteral("指定したファイル");
    if (!PathIsFile(szFile)) {
        MsgBox(aboutFile(szHead, szFile, {QStringLiteral("は存在しませんでした。")}), vbExclamation);
        return;
    }
    // Type 0 stands for a picture that cannot be used; ShowSketch applies the same test before
    // drawing.
    if (GetImageType(szFile) == 0) {
        MsgBox(aboutFile(szHead, szFile,
                         {QStringLiteral("は対応できない画像形式です。"),
                          QStringLiteral("指定できる画像形式は「BMP」、「JPG」です。"), kFormatGuide}),
               vbExclamation);
        return;
    }

    QString szNewName = GetFileName(szFile);
    // A name that is not a bare file name stands for no sketch map: nothing outside the case
    // folder is ever replaced.
    const QString szCurrent = TitlePage::sketchPath(m_szPath, m_txtFile->text());
    // Choosing the present sketch map again changes nothing. Going on would send it to the trash
    // and then look for it as the source of the copy.
    if (TitlePage::isSameFile(szCurrent, szFile))
        return;

    const QString szDrawing = QStringLiteral("指定した図面");
    // Only when a sketch map is registered does the question mention that it moves to the trash.
    if (!szCurrent.isEmpty()) {
        if (MsgBox(aboutFile(szDrawing, szFile,
                             {QStringLiteral("を設定します。"), QStringLiteral("現在登録されている図面は「ごみ箱」へ移動します。"),
                              QStringLiteral("よろしいですか？")}),
                   vbYesNo | vbQuestion) != vbYes)
            return;
    } else {
        QApplication::beep();
        if (MsgBox(aboutFile(szDrawing, szFile, {QStringLiteral("を設定します。"), QStringLiteral("よろしいですか？")}),
                   vbYesNo | vbQuestion) != vbYes)
            return;
    }
    // A picture that already lies in the case folder is taken where it is.
    const QString szCopy = AddBackslash(m_szPath) + szNewName;
    // Asked before the old picture is touched, so a No here keeps the present sketch map in place.
    if (!mayWriteSketch(szCopy, szFile, szCurrent))
        return;
    // A picture the trash does not take stays where it is, and stays the sketch map.
    if (!szCurrent.isEmpty() && FileExists(szCurrent) &&
        ShellDelete(szCurrent, kShellAllowUndo | kShellNoConfirmation) != 0) {
        MsgBox(aboutFile(QStringLiteral("現在登録されている図面"), szCurrent,
                         {QStringLiteral("を「ごみ箱」へ移動できませんでした。")}),
               vbExclamation);
        return;
    }

    // The old picture is already gone at this point, and that order is needed: when another
    // map.bmp replaces map.bmp, a copy made first would overwrite the old one and then go to the
    // trash itself. A file already at its destination is not copied onto itself.
    if (!TitlePage::isSameFile(szFile, szCopy) && !ShellCopyFile(szFile, szCopy)) {
        MsgBox(aboutFile(szDrawing, szFile, {QStringLiteral("のｺﾋﾟｰに失敗しました。")}), vbExclamation);
        // The name in the box is unchanged, but its picture may be in the trash by now, so the
        // display is brought up to date.
        ShowSketch();
        return;
    }
    // The extension alone decides whether to convert. After plan.png the box names plan.jpg; when
    // the conversion fails, plan.png stays the name.
    if (GetFileExt(szNewName).toUpper() == QLatin1String("PNG")) {
        const QString szConverted = ConvertImage(szCopy);
        if (!szConverted.isEmpty())
            szNewName = szConverted;
    }
    m_txtFile->setText(szNewName);
    ShowSketch();
}

// Takes a full path and answers the bare name of the JPEG, as the row stores it. Empty means that
// there is no converted file: the source is missing, is not named PNG or cannot be read, or the
// JPEG cannot be written.
QString FrmTitle::ConvertImage(const QString& szFile) {
    if (!FileExists(szFile))
        return {};
    if (GetFileExt(szFile).toUpper() != QLatin1String("PNG"))
        return {};
    // The content decides, whatever the extension says.
    QImageReader reader(szFile);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    const QString szJpeg = TitlePage::convertedSketchPath(szFile);
    if (image.isNull() || !image.save(szJpeg, "JPG"))
        return {};
    return GetFileName(szJpeg);
}

// Ends in one of three states: an empty box without a file name, the picture, or the panel when
// the name leads to nothing that can be drawn. Clearing first keeps the previous picture from
// staying behind the panel.
void FrmTitle::ShowSketch() {
    m_panCannotShow->hide();
    m_pic->clear();
    if (m_txtFile->text().isEmpty())
        return;
    const QString szFile = TitlePage::sketchPath(m_szPath, m_txtFile->text());
    if (!szFile.isEmpty() && GetImageType(szFile) != 0 && DrawSketch(szFile))
        return;
    m_panCannotShow->show();
    m_panCannotShow->raise();
}

// False means that the file is missing or unreadable and makes ShowSketch put up its panel.
bool FrmTitle::DrawSketch(const QString& szFile) {
    if (!PathIsFile(szFile))
        return false;
    QImageReader reader(szFile);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    // The area inside the frame, so the box line does not cut into the picture.
    const QRect target = m_pic->contentsRect();
    const double scale = TitlePage::GetBairitu(image.width(), image.height(), target.width(), target.height());
    // Both sides use one factor, which keeps the proportions although scaled() is told to ignore
    // them. The cast drops fractions: 1001 pixels at 0.5 become 500.
    const QSize size(int(image.width() * scale), int(image.height() * scale));
    // A very thin picture can shrink to nothing, for example 5000 by 1 at 0.1 to 500 by 0. It was
    // readable, so the box stays empty without the panel.
    if (size.isEmpty())
        return true;
    m_pic->setPixmap(QPixmap::fromImage(image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    return true;
}

// ---- Keys and drops -----------------------------------------------------------------------------

bool FrmTitle::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pic) {
        // Qt delivers a drop only after the drag was accepted on entering. Everything is accepted
        // here, so that an unsuitable drop gets a message from dropOnPicture.
        if (event->type() == QEvent::DragEnter) {
            static_cast<QDragEnterEvent*>(event)->acceptProposedAction();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            drop->acceptProposedAction();
            dropOnPicture(drop->mimeData() ? drop->mimeData()->urls() : QList<QUrl>());
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        // Return is the main key and Enter the one on the number pad. Answering true keeps the key
        // from the control itself.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && isVisible()) {
            moveToNextControl(watched);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The remainder makes the order a ring: from the file name at index 7, (7 + 1) % 8 is 0, the era.
// A sender outside the list gives index -1 and leads to the first control.
void FrmTitle::moveToNextControl(QObject* from) {
    if (from == m_cboEra->lineEdit())
        from = m_cboEra;
    const auto index = m_order.indexOf(static_cast<QWidget*>(from));
    if (m_order.isEmpty())
        return;
    QWidget* next = index < 0 ? m_order.first() : m_order[(index + 1) % m_order.size()];
    SetFocusEx(this, nullptr);
    focusAsByTab(next);
}

}  // namespace pel
