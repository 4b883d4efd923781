/*
 * Turns a flag-style message box call into a structured request and hands it to the installed
 * prompter. MsgBox settles the title, fromFlags splits the flags, and prompter() supplies the
 * receiver or throws. The installed pointer and the default title are process-wide, so a prompter
 * must be set before the first box.
 */
#include "core/platform/prompt/Prompter.h"

#include "core/platform/VbError.h"

namespace pel {

namespace {
Prompter* g_prompter = nullptr;
QString& defaultTitle() {
    static QString title;
    return title;
}
}

Prompter& prompter() {
    if (!g_prompter)
        throw VbError(vberr::ObjectNotSet, QStringLiteral("No prompter is installed"));
    return *g_prompter;
}

Prompter* setPrompter(Prompter* p) {
    Prompter* previous = g_prompter;
    g_prompter = p;
    return previous;
}

MessageBoxRequest MessageBoxRequest::fromFlags(const QString& text, int flags, const QString& title) {
    MessageBoxRequest r;
    r.text = text;
    r.title = title;
    // The low three bits choose the button set; 0, 6 and 7 end as a lone OK.
    switch (flags & 0x7) {
    case vbOKCancel: r.buttons = MsgButtons::OkCancel; break;
    case vbAbortRetryIgnore: r.buttons = MsgButtons::AbortRetryIgnore; break;
    case vbYesNoCancel: r.buttons = MsgButtons::YesNoCancel; break;
    case vbYesNo: r.buttons = MsgButtons::YesNo; break;
    case vbRetryCancel: r.buttons = MsgButtons::RetryCancel; break;
    default: r.buttons = MsgButtons::Ok; break;
    }
    // Compared as a whole value, not bit by bit: 48 is Exclamation although it equals 16 | 32.
    switch (flags & 0x70) {
    case vbCritical: r.icon = MsgIcon::Critical; break;
    case vbQuestion: r.icon = MsgIcon::Question; break;
    case vbExclamation: r.icon = MsgIcon::Exclamation; break;
    case vbInformation: r.icon = MsgIcon::Information; break;
    default: r.icon = MsgIcon::None; break;
    }
    // 256 gives 2 and 768 gives 4. A position past the last button becomes 1, so vbYesNo |
    // vbDefaultButton3 selects Yes. answers() depends on buttons, which must be set by now.
    const int def = ((flags & 0x300) >> 8) + 1;
    r.defaultButton = def <= r.answers().size() ? def : 1;
    return r;
}

QList<MsgResult> MessageBoxRequest::answers() const {
    switch (buttons) {
    case MsgButtons::Ok: return {vbOK};
    case MsgButtons::OkCancel: return {vbOK, vbCancel};
    case MsgButtons::AbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case MsgButtons::YesNoCancel: return {vbYes, vbNo, vbCancel};
    case MsgButtons::YesNo: return {vbYes, vbNo};
    case MsgButtons::RetryCancel: return {vbRetry, vbCancel};
    }
    // Reached only when buttons holds a value outside the enumeration.
    return {vbOK};
}

void setDefaultMessageTitle(const QString& title) {
    defaultTitle() = title;
}

QString defaultMessageTitle() {
    return defaultTitle();
}

MsgResult MsgBox(const QString& text, int flags, const QString& title) {
    // The default title is read at each call, so a change shows from the next box on.
    return prompter().messageBox(
        MessageBoxRequest::fromFlags(text, flags, title.isEmpty() ? defaultTitle() : title));
}

}  // namespace pel
