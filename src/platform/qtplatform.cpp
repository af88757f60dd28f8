#include "qtplatform.h"

#include "clipboardoffer.h"
#ifdef BREVIX_DATA_CONTROL
#include "datacontrol.h"
#endif
#include "xselection.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QUrl>

#include <memory>
#include <utility>

namespace brevix
{

namespace
{
QMessageBox::StandardButton toStandard(Answer a)
{
    switch (a) {
    case Answer::Ok:
        return QMessageBox::Ok;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    case Answer::Retry:
        return QMessageBox::Retry;
    case Answer::Abort:
        return QMessageBox::Abort;
    case Answer::Ignore:
        return QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButtons buttonsOf(MessageButtons b)
{
    switch (b) {
    case MessageButtons::Ok:
        return QMessageBox::Ok;
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case MessageButtons::AbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon iconOf(MessageIcon i)
{
    switch (i) {
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// The answer a closed box gives: its Cancel or No where it has one.
Answer escapeAnswer(MessageButtons b)
{
    switch (b) {
    case MessageButtons::Ok:
        return Answer::Ok;
    case MessageButtons::YesNo:
        return Answer::No;
    case MessageButtons::AbortRetryIgnore:
        return Answer::Abort;
    default:
        return Answer::Cancel;
    }
}
} // namespace

Answer QtPrompter::ask(const Message &message)
{
    QString text = message.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(
        iconOf(message.icon), message.caption, text, buttonsOf(message.buttons), shownParent());
    // Every answer has its access key, OK and Cancel too.
    static const std::pair<Answer, const char *> AccessKeys[] = { { Answer::Ok, "&OK" },
        { Answer::Cancel, "&Cancel" }, { Answer::Yes, "&Yes" }, { Answer::No, "&No" },
        { Answer::Retry, "&Retry" }, { Answer::Abort, "&Abort" }, { Answer::Ignore, "&Ignore" } };
    for (const auto &[answer, caption] : AccessKeys)
        if (QAbstractButton *b = box.button(toStandard(answer)))
            b->setText(QString::fromLatin1(caption));
    box.setDefaultButton(toStandard(message.defaultButton));
    box.setEscapeButton(toStandard(escapeAnswer(message.buttons)));
    const int result = box.exec();
    for (Answer a : { Answer::Ok, Answer::Cancel, Answer::Yes, Answer::No, Answer::Retry,
             Answer::Abort, Answer::Ignore })
        if (result == toStandard(a))
            return a;
    return escapeAnswer(message.buttons);
}

int WidthForTitle(const QString &title)
{
    QFont font = QApplication::font();
    font.setBold(true); // title bars often are
    return QFontMetrics(font).horizontalAdvance(title) + 120;
}

namespace
{
// An input box at least as wide as its title, but not wider than the screen.
void FitTitle(QInputDialog &box)
{
    int width = WidthForTitle(box.windowTitle());
    if (const QScreen *s = QGuiApplication::primaryScreen())
        width = std::min(width, s->availableGeometry().width());
    // The box's layout sets its size from its parts: the text line gives the width.
    if (auto *line = box.findChild<QLineEdit *>())
        line->setMinimumWidth(width - 2 * box.style()->pixelMetric(QStyle::PM_LayoutLeftMargin));
    box.setMinimumWidth(width);
}
} // namespace

std::optional<QString> QtPrompter::input(
    const QString &prompt, const QString &caption, const QString &defaultText)
{
    QInputDialog box(shownParent());
    box.setWindowTitle(caption);
    box.setLabelText(prompt);
    box.setTextValue(defaultText);
    FitTitle(box);
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

// A box over a window not shown yet would create that window's native window
// early, before the desktop has framed it: its first place would then be
// taken for its client area, not its frame. Such a box stands alone.
//
// A box belongs to the window that asked: the open dialog, else the active
// window, so the desktop keeps the box and that window together above the main
// window instead of raising the main window over the one that asked.
QWidget *QtPrompter::shownParent() const
{
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->isVisible())
        return modal;
    if (QWidget *active = QApplication::activeWindow(); active && active->isVisible())
        return active;
    return m_parent && m_parent->isVisible() ? m_parent : nullptr;
}

std::optional<QString> QtPrompter::inputAt(
    const QString &prompt, const QString &caption, const QString &defaultText, QPoint topLeft)
{
    QInputDialog box(shownParent());
    box.setWindowTitle(caption);
    box.setLabelText(prompt);
    box.setTextValue(defaultText);
    FitTitle(box);
    box.move(topLeft);
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

QtClipboard::QtClipboard([[maybe_unused]] Watch watch)
{
    const auto writeThroughQt = [](const QString &text) {
        if (QClipboard *cb = QGuiApplication::clipboard())
            cb->setText(text);
    };
    const auto limit = [this] { return textLimit(); };
    const QString platform = QGuiApplication::platformName();
    m_throughXWayland = platform == u"xcb" && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#ifdef BREVIX_DATA_CONTROL
    if (watch == Watch::Desktop) {
        if (std::unique_ptr<DataControlWatcher> w = DataControlWatcher::connectToDesktop()) {
            w->setTextLimit(limit);
            m_offered = std::make_unique<OfferedClipboard>(writeThroughQt, w.get());
            m_dataControl = true;
            QObject::connect(w.get(), &DataControlWatcher::offered, m_offered.get(),
                [this](
                    const ClipboardOffer &offer, bool told) { m_offered->takeOffer(offer, told); });
            QObject::connect(w.get(), &DataControlWatcher::lost, this, [this] { stopWatching(); });
            // The selection there before the watch, told of while it was made.
            m_offered->takeOffer(w->present(), false);
            m_watcher = std::move(w);
        }
    }
#endif
    if (watch == Watch::Desktop && !m_offered && platform == u"xcb") {
        if (std::unique_ptr<XSelectionWatcher> w = XSelectionWatcher::connectToDisplay()) {
            w->setTextLimit(limit);
            m_offered = std::make_unique<OfferedClipboard>(writeThroughQt, w.get());
            OfferedClipboard *offered = m_offered.get();
            QObject::connect(w.get(), &XSelectionWatcher::offered, offered,
                [offered](
                    const ClipboardOffer &offer, bool told) { offered->takeOffer(offer, told); });
            QObject::connect(w.get(), &XSelectionWatcher::withdrawn, offered,
                [offered](quint64 serial) { offered->withdrawOffer(serial); });
            QObject::connect(w.get(), &XSelectionWatcher::settled, offered,
                [offered](quint64 serial) { offered->offerSettled(serial); });
            QObject::connect(w.get(), &XSelectionWatcher::lost, this, [this] { stopWatching(); });
            m_offered->takeOffer(w->present(), false);
            m_watcher = std::move(w);
        }
    }
    if (m_offered)
        QObject::connect(m_offered.get(), &Clipboard::changed, this, [this] {
            ++m_changes;
            emit changed();
        });
    if (QClipboard *cb = QGuiApplication::clipboard())
        m_changedConnection = QObject::connect(cb, &QClipboard::dataChanged, cb, [this] {
            // A watcher tells of every selection, this program's own too.
            if (m_offered)
                return;
            ++m_changes;
            emit changed();
        });
    // These platforms tell of other programs' offers too (the X server
    // through its selection events); elsewhere a change shows only once this
    // program is active again, so the clipboard is read to see.
    m_reportsChanges = platform == u"xcb" || platform == u"windows"
        || platform.startsWith(u"wayland") || platform == u"offscreen" || platform == u"minimal";
}

QtClipboard::~QtClipboard()
{
    QObject::disconnect(m_changedConnection);
    m_offered.reset();
}

// The compositor or X server went away: what Qt still reads is all there is.
void QtClipboard::stopWatching()
{
    m_offered.reset();
    m_dataControl = false;
    if (m_watcher)
        m_watcher.release()->deleteLater();
    emit changed();
}

bool QtClipboard::reportsChanges() const
{
    return m_offered ? true : m_reportsChanges;
}

bool QtClipboard::collectsUnfocused() const
{
    // A Wayland compositor gives its clipboard to the focused program only.
    // Its bridge to X programs (XWayland) passes every copy on where it was
    // tried (weston, GNOME's): a bridge that passed only focused ones would
    // be the compositor's choice, which no X program can see.
    if (m_offered || m_throughXWayland)
        return true;
    return !QGuiApplication::platformName().startsWith(u"wayland");
}

QByteArray QtClipboard::offerStamp() const
{
    if (m_offered)
        return m_offered->offerStamp();
    // Qt's clipboard holds one offer between two of its change notices.
    return "qt " + QByteArray::number(m_changes);
}

QList<ClipText> QtClipboard::takeOffers(const TextLimit &limit)
{
    return m_offered ? m_offered->takeOffers(limit) : Clipboard::takeOffers(limit);
}

void QtClipboard::readPresent()
{
    if (m_offered)
        m_offered->readPresent();
    else
        Clipboard::readPresent();
}

bool QtClipboard::mayWithdraw(const QByteArray &stamp) const
{
    return m_offered && m_offered->mayWithdraw(stamp);
}

QList<QByteArray> QtClipboard::settle()
{
    return m_offered ? m_offered->settle() : QList<QByteArray>();
}

QString QtClipboard::text() const
{
    if (const QClipboard *cb = QGuiApplication::clipboard())
        return cb->text();
    return {};
}

bool QtClipboard::hasText() const
{
    const QClipboard *cb = QGuiApplication::clipboard();
    const QMimeData *data = cb ? cb->mimeData() : nullptr;
    return data && data->hasText();
}

void QtClipboard::setText(const QString &text)
{
    if (QClipboard *cb = QGuiApplication::clipboard())
        cb->setText(text);
}

bool QtClipboard::isSecret() const
{
    if (m_offered)
        return m_offered->isSecret();
    const QClipboard *cb = QGuiApplication::clipboard();
    const QMimeData *data = cb ? cb->mimeData() : nullptr;
    return data && IsSecretHint(data->data(QString(PasswordHintFormat)));
}

QtShell::~QtShell()
{
    // An opener still running may be running what it opened: it is let go,
    // never ended with the program.
    for (QProcess *p : std::as_const(m_openers)) {
        p->disconnect();
        p->setParent(nullptr);
    }
}

QString QtShell::OpenerFailure(int exitCode)
{
    switch (exitCode) {
    case 2:
        return QStringLiteral("The File Does NOT Exist.");
    case 3:
        return QStringLiteral("The Desktop Has NO Program to Open It.");
    case 4:
        return QStringLiteral("The Desktop Could NOT Open It.");
    default:
        return QStringLiteral("The Desktop's Opener Ended with the Code %1.").arg(exitCode);
    }
}

bool QtShell::open(const QString &path, QString &why)
{
    const QFileInfo info(path);
    // A bare name that is no file here is a program on the search path.
    if (!path.contains(QLatin1Char('/')) && !path.contains(QLatin1Char('\\')) && !info.exists()
        && !info.isSymLink()) {
        const QString program = QStandardPaths::findExecutable(path);
        if (program.isEmpty()) {
            why = QStringLiteral("There Is NO Such File, and NO Program of That Name.");
            return false;
        }
        return startProgram(program, why);
    }
    if (!info.exists()) {
        why = info.isSymLink()
            ? QStringLiteral("It Is a Link to ") + QDir::toNativeSeparators(info.symLinkTarget())
                + QStringLiteral(", which Does NOT Exist.")
            : QStringLiteral("The File Does NOT Exist.");
        return false;
    }
    if (info.isFile() && info.isExecutable())
        return startProgram(info.absoluteFilePath(), why);
    // A pipe, a device or a socket is nothing the desktop opens.
    if (!info.isFile() && !info.isDir()) {
        why = QStringLiteral("It Is NOT a File or a Folder.");
        return false;
    }
    return startOpener(info.absoluteFilePath(), why);
}

bool QtShell::startProgram(const QString &program, QString &why)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments({});
    process.setStandardInputFile(QProcess::nullDevice());
    if (process.startDetached())
        return true;
    why = process.errorString();
    return false;
}

bool QtShell::startOpener(const QString &path, QString &why)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        why = QStringLiteral("The Desktop's Opener xdg-open Is NOT Installed.");
        return false;
    }
    auto *process = new QProcess;
    process->setProgram(opener);
    process->setArguments({ path });
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    m_openers << process;
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    const auto report = [this, path, started](const QString &reason) {
        if (laterFailure && started->elapsed() <= OpenerAnswerMs)
            laterFailure(path, reason);
    };
    QObject::connect(process, &QProcess::errorOccurred, process,
        [this, process, report](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) {
                report(QStringLiteral("The Desktop's Opener Can NOT Be Started: ")
                    + process->errorString());
                m_openers.removeOne(process);
                process->deleteLater();
            }
        });
    QObject::connect(process, &QProcess::finished, process,
        [this, process, report](int code, QProcess::ExitStatus status) {
            if (status == QProcess::CrashExit)
                report(QStringLiteral("The Desktop's Opener Ended Abnormally."));
            else if (code != 0)
                report(OpenerFailure(code));
            m_openers.removeOne(process);
            process->deleteLater();
        });
    process->start();
    return true;
}

QtBeeper::QtBeeper()
    : m_beeper(m_player, [] { QApplication::beep(); })
{
}

QSize QtScreen::sizePixels() const
{
    if (const QScreen *s = QGuiApplication::primaryScreen())
        return s->geometry().size();
    return { 1024, 768 };
}

double QtScreen::twipsPerPixelX() const
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? 1440.0 / s->logicalDotsPerInchX() : 15.0;
}

QRect QtScreen::availablePixels() const
{
    if (const QScreen *s = QGuiApplication::primaryScreen())
        return s->availableGeometry();
    return QRect(QPoint(0, 0), sizePixels());
}

QList<QRect> QtScreen::screensPixels() const
{
    QList<QRect> all;
    for (const QScreen *s : QGuiApplication::screens())
        all << s->availableGeometry();
    if (all.isEmpty())
        all << QRect(QPoint(0, 0), sizePixels());
    return all;
}

double QtScreen::twipsPerPixelY() const
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? 1440.0 / s->logicalDotsPerInchY() : 15.0;
}

} // namespace brevix
