#pragma once

#include "core/platform/prompt/Prompter.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace pel::test {

// Asks as the scripted prompter does, but each message box takes the activation from the window
// being worked in, as a real one does: the box typed in loses the focus to another window for as
// long as the question stands. After the answer the activation is not given back: a close that
// goes on at once finds no focused widget in the program, as it does while the window system has
// not yet activated the frame again. `takenFrom` counts the boxes that took it from a window.
class ActivationTakingPrompter final : public Prompter {
public:
    explicit ActivationTakingPrompter(ScriptedPrompter& answers) : m_answers(answers), m_previous(setPrompter(this)) {
        m_box.setWindowTitle(QStringLiteral("box"));
        m_box.resize(240, 90);
    }
    ~ActivationTakingPrompter() override { setPrompter(m_previous); }
    ActivationTakingPrompter(const ActivationTakingPrompter&) = delete;
    ActivationTakingPrompter& operator=(const ActivationTakingPrompter&) = delete;

    MsgResult messageBox(const MessageBoxRequest& request) override {
        const bool fromAWindow = QApplication::activeWindow() != nullptr;
        m_box.show();
        m_box.activateWindow();
        if (QTest::qWaitForWindowActive(&m_box) && fromAWindow)
            ++takenFrom;
        const MsgResult answer = m_answers.messageBox(request);
        m_box.hide();
        return answer;
    }
    QStringList openFiles(const FileDialogRequest& request) override { return m_answers.openFiles(request); }
    QString saveFile(const FileDialogRequest& request) override { return m_answers.saveFile(request); }
    QString chooseFolder(const QString& title, const QString& initialFolder) override {
        return m_answers.chooseFolder(title, initialFolder);
    }
    std::optional<quint32> chooseColor(quint32 initial) override { return m_answers.chooseColor(initial); }
    std::optional<FontChoice> chooseFont(const FontChoice& initial) override { return m_answers.chooseFont(initial); }

    int takenFrom = 0;

private:
    ScriptedPrompter& m_answers;
    Prompter* m_previous;
    QWidget m_box;
};

}  // namespace pel::test
