#pragma once

#include <QString>
#include <QVariantList>

namespace pel {

// The hub's menu of screens as data: one row per panel index 0 to 30, in the order of the valuation
// record's steps. A click on a panel checks that the displayed case folder is ready for the step
// (prepareHubMenuClick) and answers the screen to create by name with its Disp arguments; the hub
// form hides itself, creates the screen and calls Disp. A panel whose form is not registered stays
// disabled, so a screen that is not part of the program is simply not offered.

// What a step needs of the displayed folder before its screen opens; a failure shows the message
// of the step and opens nothing.
enum class HubMenuTest {
    None,
    HijunTables,          // comparison tables in the folder's Hijun.MDB (GetHijunMainCnt)
    HijunTablesUnlessCard,  // the same, not asked when the folder is the card folder
    KakakuJiten,          // the valuation date of the title page (CheckKakakuJiten)
    Areas,                // neighbourhood areas in the folder's Osmira.MDB (GetJyokyoCnt)
};

// The message of a failed test.
enum class HubMenuMessage {
    None,
    M1,  // comparison tables, for the calculation settings
    M2,  // comparison tables, for the differentials
    M3,  // the valuation date
    M4,  // neighbourhood areas: the row's own first line, then the area registration
    M5,  // neighbourhood and similar areas, for the survey dates
};

// What a click does besides opening a screen.
enum class HubMenuAction {
    OpenScreen,       // create formName by name and call its Disp
    PopupOptionMenu,  // pop up the toolbar menu "ID_OPTION" at the pointer
    Nothing,          // a panel without a screen
};

struct HubMenuItem {
    int index = 0;
    QString caption;  // "" for an index without a panel of its own
    bool hasPanel = false;
    bool shown = false;   // visible as laid out (panel 27 is shown per case, see ShowTitle)
    QString label;        // the forms the step produces, beside the panel
    HubMenuAction action = HubMenuAction::Nothing;
    QString formName;
    // The kind Disp receives after the hub and the folder; 0 passes two arguments only.
    int kind = 0;
    bool cardFolder = false;  // the card folder replaces the displayed folder
    bool zanchiMode = false;  // opens the remaining-land variant of the differential sheet
    HubMenuTest test = HubMenuTest::None;
    HubMenuMessage message = HubMenuMessage::None;
    QString m4FirstLine;
};

constexpr int kHubMenuCount = 31;

// The rows, indexed by panel index.
const HubMenuItem (&hubMenuItems())[kHubMenuCount];
// The row of a panel index; nullptr outside 0 to 30.
const HubMenuItem* hubMenuItem(int index);

// The text of a failed test's message box (lines joined by CR LF).
QString hubMenuMessageText(const HubMenuItem& item);

// The panels enabled in the card folder: the master maintenance and the two table editors.
bool isCardFolderMenuItem(int index);

// Whether panel `index` is enabled: in a case folder every panel, in the card folder only the card
// panels, and in either only while its screen is part of the program (`registered`: a form is
// registered under its name). Panels that open no screen need no form.
bool isHubMenuEnabled(int index, bool bCardFolder, bool registered);

// Panel 27 (the option forms) is shown for a case whose title has F_OPTION_PRINT01 other than 0.
bool isOptionPanelShown(const QVariant& optionPrint01);

// What the hub does after a click on a panel.
struct HubMenuClick {
    HubMenuAction action = HubMenuAction::Nothing;
    QString formName;
    QString path;
    QVariantList args;  // after the hub and the path: the kind, when the row has one
};

// The checks of a click on panel `index` with `displayedFolder` shown: the remaining-land flag is
// cleared first (and set again only for the remaining-land differentials once their test passes);
// a failed test shows its message (exclamation) and answers Nothing. A file the test cannot read
// (damaged, empty, not the program's) is no file without data: its opening says why, and nothing
// more is said or opened. Item 8 is not tested on the card folder. Reading the folder's databases
// may raise; the caller then opens nothing.
HubMenuClick prepareHubMenuClick(int index, const QString& displayedFolder);

}  // namespace pel
