#pragma once

#include "core/platform/db/Database.h"
#include "gui/common/AsLoaded.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/ToolBarSet.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace pel {

// A screen on one case folder opened by name from the hub (the per-page survey settings, the
// print options). It holds the case's Osmira.MDB from Disp until it closes, shows itself
// maximised in the frame, and when it closes saves (saveOrLeaveUnsaved: a failure asks once
// whether to close without the change), shows the hub again and calls the hub's LoadData (an
// invokable member found by name), so that the hub reads what changed.
//
// A screen gives its caption title, its print tools and three members:
//   loadCase()      fills the screen from database(); a failure raises;
//   saveCase()      writes the screen into database(); False or a raised error when that failed;
//   dispatchTool()  the tools beyond "ID_FILE_HOME", "ID_FILE_EXIT" and "ID_FILE_SAVE".
//
// Closing takes the figure being typed first (takeTypedEntry): a figure refused keeps the screen.
//
// Failures: a database that does not open or is not the program's (after the ownership message),
// or a loadCase that fails (after the error box), closes the screen at once, writing nothing, so
// that what was never shown cannot be saved over the stored data. A failed save from the toolbar
// is reported: "ﾃﾞｰﾀの書き込みに失敗しました。" for False, the unexpected-error box for a raised
// error; on close it is said in the one question of saveOrLeaveUnsaved, unless the user changed
// nothing the screen showed after loadCase (AsLoaded).
class CaseScreen : public QWidget, public NamedForm {
    Q_OBJECT
public:
    ~CaseScreen() override;

    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override;
    // Caption title + ":【" + szPath + "】", the database, the toolbar in the case-screen state,
    // the status bar cleared, loadCase, then the screen shown.
    void Disp(QWidget* obFrm, const QString& szPath);

    ToolBarSet& tools() const { return *m_tools; }

protected:
    CaseScreen(const QString& formName, const QString& captionTitle, const QList<ToolBarSet::ToolDef>& printTools,
               QWidget* parent);

    const QString& casePath() const { return m_szPath; }
    const DatabasePtr& database() const { return m_db; }
    // Where the screen puts its panels, below the toolbar.
    QVBoxLayout* body() const { return m_body; }
    // Saves and reports a failure; True when saved.
    bool saveReporting();

    virtual void loadCase() = 0;
    virtual bool saveCase() = 0;
    // Answers False for an id the screen has no action for.
    virtual bool dispatchTool(const QString& id);

    void closeEvent(QCloseEvent* event) override;

private:
    void onToolClick(const QString& id);
    // The save on leaving and the rest of the close; False when the user stays.
    bool unloadSteps();

    QString m_captionTitle;
    QString m_szPath;
    QPointer<QWidget> m_obFrm;
    DatabasePtr m_db;
    ToolBarSet* m_tools;
    QVBoxLayout* m_body;
    AsLoaded m_asLoaded;
    bool m_unloaded = false;
};

// Shows a working screen maximised in the frame's MDI area (in the sub-window it has, else a new
// one) and activates it; without a frame, as a window of its own. A screen that gave no widget the
// focus opens with it in its first input or list (the first that Tab reaches and no button).
void showInFrame(QWidget* screen);

// The file tools every working screen acts on alike: "ID_FILE_HOME" unloads the screen,
// "ID_FILE_EXIT" closes the frame (the program ends), "ID_FILE_SAVE" runs save once the figure
// being typed on the screen is taken (takeTypedEntry; none when it is refused). False for any
// other id.
bool runFileTool(QWidget* screen, const QString& id, const std::function<void()>& save);

// Shows the calling form again (with its sub-window), when it is still open; never reports an
// error.
void showCaller(QWidget* obFrm);
// Hides a working screen (with its sub-window) while a screen it opens is on show; that screen
// shows it again through showCaller when it closes.
void hideScreen(QWidget* screen);

// Runs the save a screen makes as the user leaves it (closes it, opens another record, the program
// ends) and answers whether the user goes on. No failed save keeps the user in the screen for
// ever, however it fails: raised, or answered False after its own box or without one, for a known
// cause or not. Whatever the save would have shown that only tells (an OK alone) is held back and
// said once, in one box that asks whether to go on without the change:
//   "変更した内容を保存できませんでした。" / the cause / "" / question /
//   "（「いいえ」を選ぶと、変更した内容はそのまま画面に残ります。）"
// The cause is a known one where the save met one (knownCauseText: the file and what happened,
// raised or noted by the write that failed), else what the save's own boxes said (an unexpected
// error as its box says it), else nothing. Yes and No, No the default, so that a hurried Enter
// keeps the change. Yes goes on, the change left unsaved; No stays. A save that succeeds shows
// what it held back after all, and the user goes on. A question the save itself asks (Yes/No, OK/
// Cancel) is asked as ever.
// `changed` False says that the user changed nothing (AsLoaded): what the save writes is only what
// the screen filled in or added by itself as it loaded. A case on a place that cannot be written
// then loses nothing of the user's by the failure, which is not said: the user goes on. Any other
// failure (a missing or damaged file, a full disk, a refusal) is asked about as above.
bool saveOrLeaveUnsaved(const std::function<bool()>& save, const QString& question, bool changed = true);
// The same, `changed` asked only where the save failed because the case cannot be written
// (AsLoaded::changedWhenAsked): a save that goes through, or fails otherwise, never compares.
bool saveOrLeaveUnsaved(const std::function<bool()>& save, const QString& question,
                        const std::function<bool()>& changed);
// Runs the save a screen makes before it opens another record in place of the one shown, and
// answers whether it may: the save's answer, its boxes shown as ever. Where the user changed nothing
// (`changed` False, AsLoaded) and the save fails because the case cannot be written, what failed is
// what the screen filled in by itself: nothing is said and the other record opens.
bool saveBeforeOpening(const std::function<bool()>& save, bool changed);
// The question of a screen being closed: "変更を保存せずに閉じますか？".
QString closeUnsavedQuestion();
// Says that a save which answered False instead of raising failed: by the cause its write noted
// where that is a known one (a case on a place that cannot be written, a full disk, with the
// file), shown as every error of its kind is and so held for saveOrLeaveUnsaved's one question;
// otherwise `text`, the screen's own words, as an exclamation.
void sayWriteFailed(const QString& text);

// Shows the calling form again (with its sub-window), when it is still open, and calls its
// LoadData (an invokable member found by name; a form without one is only shown), so that it
// reads what the closing screen changed.
void returnToCaller(QWidget* obFrm);

}  // namespace pel
