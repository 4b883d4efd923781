/*
 * Holds the hub's panels as one constant table and works out what a click on a panel leads to. A
 * click finds its row by index, picks the folder to test, runs the row's readiness test on it, and
 * then either reports what is lacking or returns the form name, path and arguments the caller
 * needs to open the screen. Small builder functions fill the fields that similar rows share. The
 * state changed outside the table is the zanchi mode in AppContext, which a click clears before
 * anything else and sets again only after a passed test.
 */
#include "core/shell/HubMenu.h"

#include "core/common/AppContext.h"
#include "core/common/MduMain.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/MduPelvaro.h"

namespace pel {

namespace {

using A = HubMenuAction;
using T = HubMenuTest;
using M = HubMenuMessage;

const QString kCrLf = QStringLiteral("\r\n");

HubMenuItem screen(int index, const char* caption, bool shown, const char* label, const char* form, int kind = 0,
                   T test = T::None, M message = M::None, const char* m4FirstLine = "") {
    HubMenuItem item;
    item.index = index;
    item.caption = QString::fromUtf8(caption);
    // A row without a caption counts as having no panel, yet keeps its form and test: row 14 has
    // an empty caption and still names FrmKakusa with kind 2.
    item.hasPanel = !item.caption.isEmpty();
    item.shown = shown;
    item.label = QString::fromUtf8(label);
    item.action = A::OpenScreen;
    item.formName = QString::fromUtf8(form);
    item.kind = kind;
    item.test = test;
    item.message = message;
    item.m4FirstLine = QString::fromUtf8(m4FirstLine);
    return item;
}

// Ties the Areas test to message M4, because M4 is the message that begins with the row's own
// first line. Kind stays 0, so these screens get no extra argument.
HubMenuItem areas(int index, const char* caption, bool shown, const char* label, const char* form,
                  const char* firstLine) {
    return screen(index, caption, shown, label, form, 0, T::Areas, M::M4, firstLine);
}

// Takes the row by value and returns the changed copy, so that it can wrap screen() inside the
// table's initializer.
HubMenuItem withCard(HubMenuItem item) {
    item.cardFolder = true;
    return item;
}

// Row 29 opens the same form with the same kind as row 13 (FrmKakusa, 1); this flag is what tells
// the two apart.
HubMenuItem withZanchi(HubMenuItem item) {
    item.zanchiMode = true;
    return item;
}

// Test, message and form name keep their defaults, since a click on such a row returns before any
// of them is looked at.
HubMenuItem noScreen(int index, const char* caption, A action) {
    HubMenuItem item;
    item.index = index;
    item.caption = QString::fromUtf8(caption);
    item.hasPanel = true;
    item.action = action;
    return item;
}

// "FrmHikaku" is no screen of the program: its rows stay, and their panels stay disabled because
// no form is registered under that name.
const HubMenuItem kItems[kHubMenuCount] = {
    screen(0, "１.価格時点・工事名等・略図登録", true, "(1号) ", "FrmTitle"),
    withCard(screen(1, "マスタ登録", false, "", "FrmMst")),
    // The print options have a panel of their own (the only way to them from the hub).
    screen(2, "ｵﾌﾟｼｮﾝ書式設定", true, "", "FrmSettei"),
    screen(3, "２.標準地・同一状況地域登録", true, "(1号,5号) ", "FrmJyokyo"),
    screen(4, "３.事例地・規準地登録と標準化補正率算定", true, "(5号,6号) ", "FrmRuiji_09"),
    noScreen(5, "類", A::Nothing),
    screen(6, "基準表登録", false, "", "FrmHijun", 1),
    screen(7, "比準表登録", true, "", "FrmHijun", 2),
    screen(8, "比準計算設定", false, "", "FrmHijunSettei", 0, T::HijunTablesUnlessCard, M::M1),
    screen(9, "公示地登録", false, "", "FrmHikaku", 1),
    screen(10, "基準地登録", false, "", "FrmHikaku", 2),
    screen(11, "取引事例登録", false, "", "FrmHikaku", 3),
    screen(12, "事 例 選 択", false, "", "FrmChoise"),
    screen(13, "９.買収画地の個別格差率算定", true, "(9号-2,10号-3) ", "FrmKakusa", 1, T::HijunTables, M::M2),
    screen(14, "", false, "", "FrmKakusa", 2, T::HijunTables, M::M2),
    screen(15, "５.地域格差認定基準表作成と格差率算定", true, "(6号) ", "FrmKakusa", 3, T::HijunTables, M::M2),
    screen(16, "４.認定変動率登録", true, "(4号) ", "FrmHendo", 0, T::KakakuJiten, M::M3),
    areas(17, "６.比準価格の決定", true, "(3号) ", "FrmHijunKakaku", "比準価格算出を行うには『近隣地域』が必要です。"),
    areas(18, "収益価格算出表(直接)", false, "(7号-1) ", "FrmShuekiChoku",
          "収益価格算出(直接)を行うには『近隣地域』が必要です。"),
    areas(19, "収益価格算出表(間接) (7号)", false, "", "FrmShuekiKan",
          "収益価格算出(間接)を行うには『近隣地域』が必要です。"),
    areas(20, "積算価格算出表", false, "(8号-1) ", "FrmSekisan", "積算価格算出を行うには『近隣地域』が必要です。"),
    areas(21, "７.標準地評価調書（様式第2号の作成）", true, "(2号) ", "FrmHyojunKakaku",
          "標準地評価調書を行うには『近隣地域』が必要です。"),
    screen(22, "類似地域概要説明書", false, "", "FrmRuijiGaiyo"),
    areas(23, "８.買収画地登録", true, "(9号-1) ", "FrmBaishuKakaku", "買収地価格調書を行うには『近隣地域』が必要です。"),
    areas(24, "土地価格調整内訳表 (9-2)", false, "", "FrmChosei", "土地価格調整内訳表を行うには『近隣地域』が必要です。"),
    screen(25, "収益還元地登録", false, "", "FrmHikaku", 4),
    screen(26, "エクセル出力", true, "", "FrmHyokaPrint", 0, T::KakakuJiten, M::M3),
    noScreen(27, "ｵﾌﾟｼｮﾝ書式", A::PopupOptionMenu),
    screen(28, "調査日等登録", false, "", "FrmKobetsuSettei", 0, T::Areas, M::M5),
    withZanchi(screen(29, "１１.残地の個別格差率算出", false, "(10号-2) ", "FrmKakusa", 1, T::Areas, M::M4,
                      "残地の個別格差算出を行うには『近隣地域』が必要です。")),
    areas(30, "１０.残地補償額算定表作成", true, "(10号-1,10号-2-1) ", "FrmZanchiHyo",
          "残地補償額算定一覧表を行うには『近隣地域』が必要です。"),
};

// What a step's test found in the folder.
enum class Readiness {
    Ready,
    Lacking,     // the file holds nothing the step needs: the step's message
    Unreadable,  // the file could not be read, and its opening has said why: nothing more
};

Readiness readiness(const std::optional<bool>& passes) {
    if (!passes)
        return Readiness::Unreadable;
    return *passes ? Readiness::Ready : Readiness::Lacking;
}

// A count of 0 is Lacking, 3 is Ready, and no count at all is Unreadable. The explicit
// optional<bool> selects the overload above; a bare bool would convert equally well to either one.
Readiness readiness(const std::optional<qint32>& count) {
    return count ? readiness(std::optional<bool>(*count != 0)) : Readiness::Unreadable;
}

Readiness testReadiness(const HubMenuItem& item, const QString& path) {
    switch (item.test) {
    case T::None:
        return Readiness::Ready;
    case T::HijunTablesUnlessCard:
        // Both paths go through AddBackslash so that they are compared in the same form.
        if (IsSamePath(AddBackslash(path), AddBackslash(GetCardMDBPath())))
            return Readiness::Ready;
        // In any folder but the card folder this test is the plain HijunTables one.
        [[fallthrough]];
    case T::HijunTables:
        return readiness(readHijunMainCnt(path));
    case T::KakakuJiten:
        return readiness(readKakakuJiten(path));
    case T::Areas:
        return readiness(readJyokyoCnt(path));
    }
    // Each enumerator returns above. The switch has no default, so a compiler that warns about
    // unhandled enumerators can point out a new test that was not added here.
    return Readiness::Ready;
}

}  // namespace

const HubMenuItem (&hubMenuItems())[kHubMenuCount] {
    return kItems;
}

// The row is taken by position, so the order of kItems must match the index written in each row.
// The pointer leads into the constant table and is not the caller's to free.
const HubMenuItem* hubMenuItem(int index) {
    return index >= 0 && index < kHubMenuCount ? &kItems[index] : nullptr;
}

QString hubMenuMessageText(const HubMenuItem& item) {
    const QString areaLine = QStringLiteral("『近隣地域登録』を行ってください。");
    switch (item.message) {
    case M::None:
        return QString();
    case M::M1:
        return QStringLiteral("比準設定を行うには『比準表』が必要です。") + kCrLf +
               QStringLiteral("『比準表登録』を行ってください。");
    case M::M2:
        return QStringLiteral("格差を算出するには『比準表』が必要です。") + kCrLf +
               QStringLiteral("『比準表登録』を行ってください。");
    case M::M3:
        return QStringLiteral("『価格時点』が未入力です。") + kCrLf +
               QStringLiteral("時点修正を行うには『価格時点』が必要です。") + kCrLf +
               QStringLiteral("『表題入力』を行ってください。");
    case M::M4:
        // For row 17 this gives the line about 比準価格算出, a line break, and then the shared request
        // to register the areas.
        return item.m4FirstLine + kCrLf + areaLine;
    case M::M5:
        return QStringLiteral("調査日等登録を行うには『近隣地域』『類似地域』が必要です。") + kCrLf +
               QStringLiteral("『近隣地域登録』『類似地域登録』を行ってください。");
    }
    return QString();
}

bool isCardFolderMenuItem(int index) {
    // Row 1 carries the card folder itself; rows 6 and 7 are FrmHijun with kinds 1 and 2 and work
    // on whichever folder is displayed.
    return index == 1 || index == 6 || index == 7;
}

bool isHubMenuEnabled(int index, bool bCardFolder, bool registered) {
    const HubMenuItem* item = hubMenuItem(index);
    if (!item || (bCardFolder && !isCardFolderMenuItem(index)))
        return false;
    // Row 27 is enabled in a case folder even with `registered` false, because it opens a menu and
    // not a form. In the card folder the check above has already turned it away.
    return item->action != A::OpenScreen || registered;
}

bool isOptionPanelShown(const QVariant& optionPrint01) {
    return NzVal(optionPrint01) != 0;
}

HubMenuClick prepareHubMenuClick(int index, const QString& displayedFolder) {
    // Done before the first return, so that a mode left on by row 29 cannot carry over to row 13,
    // which opens the same form.
    AppContext::current().setZanchiMode(false);
    // A new click says Nothing, so returning it untouched is how the refusals below are answered.
    HubMenuClick click;
    const HubMenuItem* item = hubMenuItem(index);
    if (!item || item->action == A::Nothing)
        return click;
    if (item->action == A::PopupOptionMenu) {
        click.action = A::PopupOptionMenu;
        return click;
    }
    // A card row ignores the displayed folder, both for its test and for the path handed to the
    // screen.
    const QString path = item->cardFolder ? GetCardMDBPath() : displayedFolder;
    switch (testReadiness(*item, path)) {
    case Readiness::Ready:
        break;
    case Readiness::Lacking:
        MsgBox(hubMenuMessageText(*item), vbExclamation);
        return click;
    case Readiness::Unreadable:
        return click;
    }
    // Set after the test, as a refused click would otherwise leave the mode on with no screen
    // opened.
    if (item->zanchiMode)
        AppContext::current().setZanchiMode(true);
    click.action = A::OpenScreen;
    click.formName = item->formName;
    click.path = path;
    // Row 7 passes the single argument 2; row 0 has kind 0 and leaves the list empty.
    if (item->kind != 0)
        click.args.append(item->kind);
    return click;
}

}  // namespace pel
