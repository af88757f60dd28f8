#pragma once

#include "clipboard.h"
#include "prompter.h"
#include "screen.h"
#include "shell.h"
#include "soundtheme.h"

#include <QList>
#include <QMetaObject>

#include <memory>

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

class DataControlWatcher;
class XSelectionWatcher;
class OfferedClipboard;

// The desktop's clipboard. Where the Wayland compositor offers data-control,
// every selection is read through it, whole and unfocused; on X (XWayland
// too) through a watcher of the X clipboard of its own; elsewhere through
// Qt. Writes always go through Qt, and so do the readings of the present
// text for Brevix's own commands.
class QtClipboard : public Clipboard
{
public:
    // Without a watcher, only Qt's own clipboard is read.
    enum class Watch { Desktop, QtOnly };
    explicit QtClipboard(Watch watch = Watch::Desktop);
    ~QtClipboard() override;
    QtClipboard(const QtClipboard &) = delete;
    QtClipboard &operator=(const QtClipboard &) = delete;
    QString text() const override;
    bool hasText() const override;
    void setText(const QString &text) override;
    bool isSecret() const override;
    QByteArray offerStamp() const override;
    bool reportsChanges() const override;
    bool collectsUnfocused() const override;
    QList<ClipText> takeOffers(const TextLimit &limit) override;
    void readPresent() override;
    bool mayWithdraw(const QByteArray &stamp) const override;
    QList<QByteArray> settle() override;
    // Selections are read through data-control, or through the X watcher.
    bool watchesSelections() const { return m_offered != nullptr && m_dataControl; }
    bool watchesX() const { return m_offered != nullptr && !m_dataControl; }

private:
    void stopWatching();
    std::unique_ptr<QObject> m_watcher;
    std::unique_ptr<OfferedClipboard> m_offered;
    bool m_dataControl = false;
    QMetaObject::Connection m_changedConnection;
    bool m_reportsChanges = false;
    bool m_throughXWayland = false; // an X client of a Wayland desktop
    quint64 m_changes = 0; // change notices received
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

// The desktop's sound theme, else the X bell.
class QtBeeper : public Beeper
{
public:
    QtBeeper();
    void sound(BeepKind kind) override { m_beeper.sound(kind); }

private:
    CanberraPlayer m_player;
    SoundThemeBeeper m_beeper;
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
