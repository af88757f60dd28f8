#pragma once

#include "clipboard.h"
#include "prompter.h"
#include "screen.h"
#include "shell.h"

#include <QList>
#include <QMetaObject>

class QWidget;

class QProcess;

namespace brevix
{

// The width a window needs for its whole title in the title bar, beside the
// window's icon and buttons, by the desktop's font.
int WidthForTitle(const QString &title);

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
    QWidget *shownParent() const;
    QWidget *m_parent;
};

class QtClipboard : public Clipboard
{
public:
    QtClipboard();
    ~QtClipboard() override;
    QtClipboard(const QtClipboard &) = delete;
    QtClipboard &operator=(const QtClipboard &) = delete;
    QString text() const override;
    void setText(const QString &text) override;
    bool isSecret() const override;
    QByteArray offerStamp() const override;
    bool reportsChanges() const override { return m_reportsChanges; }

private:
    QMetaObject::Connection m_changedConnection;
    bool m_reportsChanges = false;
    quint64 m_changes = 0; // change notices received
    mutable quint64 m_changesSeen = 0;
    mutable QByteArray m_ownerStampSeen;
    mutable quint64 m_unsettled = 0;
};

// Programs are started directly; everything else goes to the desktop's
// opener (xdg-open), whose exit status is awaited without blocking.
class QtShell : public Shell
{
public:
    QtShell() = default;
    QtShell(const QtShell &) = delete;
    QtShell &operator=(const QtShell &) = delete;
    ~QtShell() override;
    bool open(const QString &path, QString &why) override;

    // An opener that ends later than this may have been running the program
    // it opened all along; its status then says nothing about the start.
    static constexpr int OpenerAnswerMs = 20000;
    // What the opener's exit code means for the start.
    static QString OpenerFailure(int exitCode);
    // Openers started and not yet ended.
    int openersRunning() const { return int(m_openers.size()); }

private:
    bool startProgram(const QString &program, QString &why);
    bool startOpener(const QString &path, QString &why);
    QList<QProcess *> m_openers;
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
    QList<QRect> screensPixels() const override;
};

} // namespace brevix
