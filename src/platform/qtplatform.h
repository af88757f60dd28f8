#pragma once

#include "clipboard.h"
#include "prompter.h"
#include "screen.h"
#include "shell.h"

class QWidget;

namespace brevix
{

class QtPrompter : public Prompter
{
public:
    explicit QtPrompter(QWidget *parent = nullptr)
        : m_parent(parent)
    {
    }
    void setParent(QWidget *parent) { m_parent = parent; }
    Answer ask(const Message &message) override;
    std::optional<QString> inputAt(const QString &prompt, const QString &caption,
        const QString &defaultText, QPoint topLeft) override;
    std::optional<QString> input(
        const QString &prompt, const QString &caption, const QString &defaultText) override;

private:
    QWidget *m_parent;
};

class QtClipboard : public Clipboard
{
public:
    QString text() const override;
    void setText(const QString &text) override;
    bool isSecret() const override;
};

class QtShell : public Shell
{
public:
    bool open(const QString &path) override;
};

class QtBeeper : public Beeper
{
public:
    void beep() override;
};

class QtScreen : public Screen
{
public:
    QSize sizePixels() const override;
    double twipsPerPixelX() const override;
    double twipsPerPixelY() const override;
};

} // namespace brevix
