#pragma once

#include "core/platform/prompt/Prompter.h"

#include <QList>
#include <deque>
#include <functional>
#include <optional>

namespace pel::test {

// A prompter for tests: records every box and dialog, and answers from queues the test fills.
// A box or dialog nobody queued an answer for fails the running test.
class ScriptedPrompter : public Prompter {
public:
    struct Box {
        QString title;
        QString text;
        MsgButtons buttons;
        MsgIcon icon;
        int defaultButton;
    };

    // Queue answers, consumed in order.
    void answer(MsgResult result) { m_answers.push_back(result); }
    void answerOpen(QStringList files) { m_openAnswers.push_back(std::move(files)); }
    void answerSave(QString file) { m_saveAnswers.push_back(std::move(file)); }
    void answerFolder(QString folder) { m_folderAnswers.push_back(std::move(folder)); }
    void answerColor(std::optional<quint32> rgb) { m_colorAnswers.push_back(rgb); }
    void answerFont(std::optional<FontChoice> font) { m_fontAnswers.push_back(std::move(font)); }

    const QList<Box>& boxes() const { return m_boxes; }
    // The texts of the boxes shown, in order.
    QStringList boxTexts() const;
    const QList<FileDialogRequest>& fileDialogs() const { return m_fileDialogs; }
    // Answers queued but never asked for.
    int unusedAnswers() const;
    void clear();

    MsgResult messageBox(const MessageBoxRequest& request) override;
    QStringList openFiles(const FileDialogRequest& request) override;
    QString saveFile(const FileDialogRequest& request) override;
    QString chooseFolder(const QString& title, const QString& initialFolder) override;
    std::optional<quint32> chooseColor(quint32 initial) override;
    std::optional<FontChoice> chooseFont(const FontChoice& initial) override;

    // Shows each message box as it is answered, as the program would (the GUI tests on a desktop
    // show a window that takes the activation while the question stands); by default none is.
    static void showBoxesBy(std::function<void(const MessageBoxRequest&)> show);

private:
    QList<Box> m_boxes;
    QList<FileDialogRequest> m_fileDialogs;
    std::deque<MsgResult> m_answers;
    std::deque<QStringList> m_openAnswers;
    std::deque<QString> m_saveAnswers;
    std::deque<QString> m_folderAnswers;
    std::deque<std::optional<quint32>> m_colorAnswers;
    std::deque<std::optional<FontChoice>> m_fontAnswers;
};

// Joins lines with CR LF, as the program builds box texts.
QString crlf(const QStringList& lines);

}  // namespace pel::test
