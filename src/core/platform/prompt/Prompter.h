#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace pel {

// Message boxes and the common dialogs, as a service. Core code asks through prompter();
// the program installs the Qt implementation, tests a scripted one that answers from a queue.
// Nothing else shows a message box or a file chooser.

// The flags of a message box, as the program writes them: buttons | icon | default button.
enum MsgFlags : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

// The button pressed.
enum MsgResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

enum class MsgButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };

struct MessageBoxRequest {
    QString title;
    QString text;  // lines separated by CR LF, as the program builds them
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    int defaultButton = 1;  // 1-based position among the buttons

    static MessageBoxRequest fromFlags(const QString& text, int flags, const QString& title);
    // The buttons in order, as answers; defaultButton indexes this list.
    QList<MsgResult> answers() const;
};

struct FileDialogRequest {
    QString title;
    QString initialFolder;
    QString fileName;     // proposed name (save) or initial selection
    QString filter;       // "description|*.ext;*.ext2|description|*.*"
    int filterIndex = 1;  // 1-based
    QString defaultExtension;
    bool multiSelect = false;  // open only
};

struct FontChoice {
    QString family;
    double pointSize = 9.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool operator==(const FontChoice&) const = default;
};

class Prompter {
public:
    virtual ~Prompter() = default;
    // Shows the box and answers the button pressed; closing the box counts as Cancel
    // (or as the only button / No where there is no Cancel).
    virtual MsgResult messageBox(const MessageBoxRequest& request) = 0;
    // The chosen files (several when multiSelect); empty when the user cancels.
    virtual QStringList openFiles(const FileDialogRequest& request) = 0;
    // The chosen file name, which need not exist; empty when the user cancels.
    virtual QString saveFile(const FileDialogRequest& request) = 0;
    // The chosen folder; empty when the user cancels.
    virtual QString chooseFolder(const QString& title, const QString& initialFolder) = 0;
    // RGB as 0x00RRGGBB; nothing when the user cancels.
    virtual std::optional<quint32> chooseColor(quint32 initial) = 0;
    virtual std::optional<FontChoice> chooseFont(const FontChoice& initial) = 0;
};

// The installed prompter; throws when none is installed.
Prompter& prompter();
// Installs a prompter (not owned); returns the previous one.
Prompter* setPrompter(Prompter* prompter);

// The title a message box carries when its caller names none: the program's title, handed in
// once at start-up.
void setDefaultMessageTitle(const QString& title);
QString defaultMessageTitle();

// A message box as the program asks for one: flags as vbYesNo | vbQuestion | vbDefaultButton2,
// the default title when no title is given.
MsgResult MsgBox(const QString& text, int flags = vbOKOnly, const QString& title = QString());

// Keeps a prompter installed for a scope and puts the previous one back.
class PrompterScope {
public:
    explicit PrompterScope(Prompter* p) : m_previous(setPrompter(p)) {}
    ~PrompterScope() { setPrompter(m_previous); }
    PrompterScope(const PrompterScope&) = delete;
    PrompterScope& operator=(const PrompterScope&) = delete;

private:
    Prompter* m_previous;
};

}  // namespace pel
