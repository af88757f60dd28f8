#pragma once

#include "clipboard.h"
#include "prompter.h"
#include "screen.h"
#include "shell.h"

#include <QMetaObject>

class QWidget;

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
    QRect availablePixels() const override;
    QList<QRect> screensPixels() const override;
};

} // namespace brevix
