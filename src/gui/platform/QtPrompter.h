#pragma once

#include "core/platform/prompt/Prompter.h"

class QWidget;

namespace pel {

// The prompt service on Qt's message boxes and common dialogs.
class QtPrompter : public Prompter {
public:
    // Boxes are parented to the active window, or to the given fallback window.
    explicit QtPrompter(QWidget* fallbackParent = nullptr) : m_fallbackParent(fallbackParent) {}

    MsgResult messageBox(const MessageBoxRequest& request) override;
    QStringList openFiles(const FileDialogRequest& request) override;
    QString saveFile(const FileDialogRequest& request) override;
    QString chooseFolder(const QString& title, const QString& initialFolder) override;
    std::optional<quint32> chooseColor(quint32 initial) override;
    std::optional<FontChoice> chooseFont(const FontChoice& initial) override;

    // "Pictures|*.bmp;*.jpg|All|*.*" in Qt's filter form: "Pictures (*.bmp *.jpg);;All (*.*)".
    static QString qtFilter(const QString& vbFilter);

private:
    QWidget* parentWidget() const;
    QWidget* m_fallbackParent;
};

}  // namespace pel
