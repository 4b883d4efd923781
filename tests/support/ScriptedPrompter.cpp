/*
 * Stands in for the user in tests. The box, file and folder calls record the request, and every
 * dialog takes the front of the queue for its own kind, so answers come out in the order queued
 * and kinds never mix. An empty queue adds a test failure but still yields a fallback, so the code
 * that asked runs on.
 */
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace pel::test {

QString crlf(const QStringList& lines) {
    return lines.join(QStringLiteral("\r\n"));
}

QStringList ScriptedPrompter::boxTexts() const {
    QStringList texts;
    for (const Box& box : m_boxes)
        texts << box.text;
    return texts;
}

int ScriptedPrompter::unusedAnswers() const {
    return int(m_answers.size() + m_openAnswers.size() + m_saveAnswers.size() + m_folderAnswers.size() +
               m_colorAnswers.size() + m_fontAnswers.size());
}

// Drops the answers still queued as well, so they no longer count as unused; what showBoxesBy set
// stays.
void ScriptedPrompter::clear() {
    m_boxes.clear();
    m_fileDialogs.clear();
    m_answers.clear();
    m_openAnswers.clear();
    m_saveAnswers.clear();
    m_folderAnswers.clear();
    m_colorAnswers.clear();
    m_fontAnswers.clear();
}

namespace {
// One function shared by all prompters; while empty it tests false and no box is shown.
std::function<void(const MessageBoxRequest&)>& boxShower() {
    static std::function<void(const MessageBoxRequest&)> show;
    return show;
}
}  // namespace

void ScriptedPrompter::showBoxesBy(std::function<void(const MessageBoxRequest&)> show) {
    boxShower() = std::move(show);
}

MsgResult ScriptedPrompter::messageBox(const MessageBoxRequest& r) {
    // Recorded before the box is shown, so that code run by the shower already finds it in
    // boxes().
    m_boxes.append(Box{r.title, r.text, r.buttons, r.icon, r.defaultButton});
    if (boxShower())
        boxShower()(r);
    if (m_answers.empty()) {
        ADD_FAILURE() << "Unexpected message box \"" << r.title.toStdString() << "\": " << r.text.toStdString();
        // defaultButton counts from 1: 2 gives index 1, the second answer. An index outside the
        // list gives vbOK.
        return r.answers().value(r.defaultButton - 1, vbOK);
    }
    MsgResult a = m_answers.front();
    m_answers.pop_front();
    // A wrong answer is reported, yet still returned.
    if (!r.answers().contains(a))
        ADD_FAILURE() << "Scripted answer " << int(a) << " is not a button of the box: " << r.text.toStdString();
    return a;
}

namespace {
template <typename T>
T takeOrFail(std::deque<T>& queue, const char* what, T fallback) {
    if (queue.empty()) {
        ADD_FAILURE() << "Unexpected " << what;
        return fallback;
    }
    T v = std::move(queue.front());
    queue.pop_front();
    return v;
}
}  // namespace

QStringList ScriptedPrompter::openFiles(const FileDialogRequest& request) {
    m_fileDialogs.append(request);
    return takeOrFail(m_openAnswers, "open-file dialog", QStringList());
}

QString ScriptedPrompter::saveFile(const FileDialogRequest& request) {
    m_fileDialogs.append(request);
    return takeOrFail(m_saveAnswers, "save-file dialog", QString());
}

QString ScriptedPrompter::chooseFolder(const QString& title, const QString& initialFolder) {
    FileDialogRequest r;
    r.title = title;
    // Goes into the same list as the file dialogs, with just the title and initial folder filled
    // in.
    r.initialFolder = initialFolder;
    m_fileDialogs.append(r);
    return takeOrFail(m_folderAnswers, "folder dialog", QString());
}

std::optional<quint32> ScriptedPrompter::chooseColor(quint32) {
    return takeOrFail(m_colorAnswers, "colour dialog", std::optional<quint32>());
}

std::optional<FontChoice> ScriptedPrompter::chooseFont(const FontChoice&) {
    // Taken apart from the shared helper: moving an empty optional of a struct of texts makes the
    // optimiser warn about members it never reads.
    std::optional<FontChoice> chosen;
    if (m_fontAnswers.empty()) {
        ADD_FAILURE() << "Unexpected font dialog";
        return chosen;
    }
    // An empty optional in the queue is an answer too: it is taken without a failure and nothing
    // is chosen.
    if (m_fontAnswers.front())
        chosen = *m_fontAnswers.front();
    m_fontAnswers.pop_front();
    return chosen;
}

}  // namespace pel::test
