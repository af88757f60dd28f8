#include "restoredialog.h"

#include "backups/backupring.h"
#include "notepad/notepad.h"
#include "notepad/storage.h"
#include "platform/filesystem.h"
#include "platform/prompter.h"
#include "platform/shell.h"
#include "widgets/accessiblename.h"
#include "widgets/dialogunits.h"
#include "widgets/storedcolour.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTextCursor>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace brevix
{

namespace
{
// The system's menu colour, behind the file view.
constexpr Colour MenuColour = static_cast<Colour>(0x80000004u);

// A large backup enters the file view in pieces of about this many
// characters, with the window's events handled in between.
constexpr qsizetype FillPiece = qsizetype(1) << 18;
// A backup is read in pieces of this many bytes.
constexpr qint64 ReadPiece = qint64(4) << 20;

constexpr QRect ViewPlace(8, 28, 541, 282);

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &text, int left)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(DialogUnits(*parent).rect(left, 330, 81, 25));
    return b;
}

// Where a piece that starts at from ends: after the last line break within
// the piece's size. A longer line goes in whole: laying a line out again
// for each piece of it would cost far more than laying it out once.
qsizetype pieceEnd(const QString &text, qsizetype from)
{
    const qsizetype end = from + FillPiece;
    if (end >= text.size())
        return text.size();
    const qsizetype lineBreak = QStringView(text).sliced(from, end - from).lastIndexOf(u'\n');
    if (lineBreak >= 0)
        return from + lineBreak + 1;
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), end);
    return lineEnd < 0 ? text.size() : lineEnd + 1;
}
} // namespace

// A tool window: not shown in the task bar, and without a close box.
RestoreDialog::RestoreDialog(
    NotePad &notePad, NotePadStore &store, Prompter &prompter, Beeper &beeper, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_np(notePad)
    , m_store(store)
    , m_prompter(prompter)
    , m_beeper(beeper)
{
    setObjectName(QStringLiteral("frmRestore"));
    // Smaller where it would not fit on the screen.
    ShrinkAsNamed(*this);
    setWindowTitle(QStringLiteral("Brevix - Restore a Backup File"));
    setModal(true);
    const DialogUnits units(*this);
    setFixedSize(units.size(557, 376));
    const QRect viewPlace = units.rect(ViewPlace);

    // One monospaced face for header, list and text, so the columns line up.
    // Whole-pixel advances, so that the bold header keeps the list's pitch.
    QFont mono = ShrunkFont(*this, QFont(QStringLiteral("Courier New"), 9));
    mono.setHintingPreference(QFont::PreferFullHinting);
    QFont monoBold = mono;
    monoBold.setBold(true);

    m_backupLabel = new QLabel(columnHeader(), this);
    m_backupLabel->setObjectName(QStringLiteral("lblBackup"));
    m_backupLabel->setFont(monoBold);
    m_backupLabel->setTextFormat(Qt::PlainText);

    m_backupList = new QListWidget(this);
    m_backupList->setObjectName(QStringLiteral("lstBackup"));
    NameAfter(m_backupList, QStringLiteral("List of Backups"));
    m_backupList->setFont(mono);
    m_backupList->setGeometry(viewPlace);
    m_backupList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_backupList->viewport()->installEventFilter(this);
    m_backupList->installEventFilter(this);
    // The header starts where the entries' text does, past frame and margin.
    const int indent = m_backupList->frameWidth()
        + style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_backupList) + 1;
    m_backupLabel->setGeometry(
        viewPlace.left() + indent, units.y(8), viewPlace.width() - indent, units.y(18));

    m_backupFileText = new QPlainTextEdit(this);
    m_backupFileText->setObjectName(QStringLiteral("txtBackup"));
    NameAfter(m_backupFileText, QStringLiteral("Selected Backup"));
    m_backupFileText->setFont(mono);
    m_backupFileText->setGeometry(viewPlace);
    m_backupFileText->setReadOnly(true);
    m_backupFileText->setUndoRedoEnabled(false);
    m_backupFileText->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_backupFileText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_backupFileText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette menu = m_backupFileText->palette();
    menu.setColor(QPalette::Base, StoredColour(MenuColour, menu));
    m_backupFileText->setPalette(menu);
    m_backupFileText->viewport()->installEventFilter(this);
    m_backupFileText->hide();

    m_listViewOption = new QRadioButton(QStringLiteral("Show the &List of Backups."), this);
    m_listViewOption->setObjectName(QStringLiteral("optList"));
    m_listViewOption->setGeometry(units.rect(8, 320, 190, 20));
    m_listViewOption->setChecked(true);
    m_fileViewOption = new QRadioButton(QStringLiteral("Show the Selected &Backup."), this);
    m_fileViewOption->setObjectName(QStringLiteral("optFile"));
    m_fileViewOption->setGeometry(units.rect(8, 344, 190, 20));
    // In a window drawn smaller the marks keep their size: a caption that
    // needs it takes some of the room before the buttons.
    for (QRadioButton *o : { m_listViewOption, m_fileViewOption })
        o->resize(
            std::clamp(o->sizeHint().width(), o->width(), units.x(204 - 2) - o->x()), o->height());

    m_previousButton
        = makeButton(this, QStringLiteral("cmdPrevious"), QStringLiteral("&Previous"), 204);
    m_nextButton = makeButton(this, QStringLiteral("cmdNext"), QStringLiteral("&Next"), 292);
    m_restoreButton
        = makeButton(this, QStringLiteral("cmdRestore"), QStringLiteral("&Restore"), 380);
    m_cancelButton = makeButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), 468);
    m_previousButton->setEnabled(false);
    m_nextButton->setEnabled(false);
    m_restoreButton->setEnabled(false);
    m_restoreButton->setDefault(true);

    connect(m_backupList, &QListWidget::currentRowChanged, this, &RestoreDialog::selectionChanged);
    connect(m_listViewOption, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            showListView();
    });
    connect(m_fileViewOption, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            showFileView();
    });
    connect(m_previousButton, &QPushButton::clicked, this, &RestoreDialog::previous);
    connect(m_nextButton, &QPushButton::clicked, this, &RestoreDialog::next);
    connect(m_restoreButton, &QPushButton::clicked, this, &RestoreDialog::restoreSelected);
    connect(m_cancelButton, &QPushButton::clicked, this, &RestoreDialog::reject);

    setTabOrder(m_backupList, m_backupFileText);
    setTabOrder(m_backupFileText, m_listViewOption);
    setTabOrder(m_listViewOption, m_fileViewOption);
    setTabOrder(m_fileViewOption, m_previousButton);
    setTabOrder(m_previousButton, m_nextButton);
    setTabOrder(m_nextButton, m_restoreButton);
    setTabOrder(m_restoreButton, m_cancelButton);
}

RestoreDialog::~RestoreDialog()
{
    stopReading();
    stopFilling();
}

QString RestoreDialog::columnHeader()
{
    return QStringLiteral(" Date        Time        Filename");
}

int RestoreDialog::selectedRow() const
{
    return m_backupList->currentRow();
}

void RestoreDialog::refresh()
{
    stopFilling();
    m_backupFileText->clear();
    m_textBoxFilled = false;
    m_entries = ListBackups(m_np.session.appDir);
    {
        const QSignalBlocker quiet(m_backupList);
        m_backupList->clear();
        m_backupList->addItems(m_entries);
        m_backupList->setCurrentRow(int(m_entries.size()) - 1);
    }
    selectionChanged();
    m_cancelButton->setFocus(Qt::OtherFocusReason);
}

void RestoreDialog::selectionChanged()
{
    stopReading();
    stopFilling();
    m_textBoxFilled = false;
    m_selectedText.clear();
    const int row = selectedRow();
    if (row < 0) {
        m_backupFileText->clear();
        m_backupLabel->setText(columnHeader());
        m_previousButton->setEnabled(false);
        m_nextButton->setEnabled(false);
        m_restoreButton->setEnabled(false);
        return;
    }

    showSelectedEntryOrHeader();
    m_previousButton->setEnabled(row > 0);
    m_nextButton->setEnabled(row < m_entries.size() - 1);
    m_restoreButton->setEnabled(true);
    m_backupFileText->clear();
    // The backup is read after the window has drawn itself, a piece at a
    // time with the events handled in between, so that a large one leaves
    // the dialog at once on screen and answering.
    const QString path = m_np.session.appDir + BackupEntryFileName(m_entries[row]);
    auto file = std::make_unique<QFile>(path);
    if (OpenRegularFile(*file) != OpenOutcome::Opened) {
        backupUnreadable();
        return;
    }
    if (const QString why = TooLargeToHold(file->size()); !why.isEmpty()) {
        backupTooLarge(path, why);
        return;
    }
    m_readBytes.resize(qsizetype(file->size()));
    m_readPos = 0;
    m_reading = std::move(file);
    m_readBusy = m_readBytes.size() > ReadPiece;
    if (m_readBusy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    QTimer::singleShot(0, this, &RestoreDialog::readNextPiece);
}

void RestoreDialog::readNextPiece()
{
    if (!m_reading)
        return;
    const qint64 size = m_readBytes.size();
    const qint64 want = std::min<qint64>(ReadPiece, size - m_readPos);
    const qint64 got = want > 0 ? ReadInto(*m_reading, m_readBytes.data() + m_readPos, want) : 0;
    if (got < 0) {
        stopReading();
        backupUnreadable();
        return;
    }
    m_readPos += got;
    // A file that shrank while it was read ends where it ends now.
    if (got == want && m_readPos < size) {
        QTimer::singleShot(0, this, &RestoreDialog::readNextPiece);
        return;
    }
    m_readBytes.truncate(qsizetype(m_readPos));
    const QByteArray bytes = std::exchange(m_readBytes, QByteArray());
    stopReading();
    m_selectedText = BackupText(bytes);
    if (m_fileView)
        fillTextBox();
}

void RestoreDialog::stopReading()
{
    if (!m_reading)
        return;
    m_reading.reset();
    m_readBytes.clear();
    if (std::exchange(m_readBusy, false))
        QApplication::restoreOverrideCursor();
}

void RestoreDialog::backupUnreadable()
{
    // The file went away or cannot be read: the list is made anew, once the
    // list has finished its own handling of the change. A listed file that
    // still cannot be read after that is shown empty, rather than listing
    // again and again.
    m_selectedText.clear();
    if (m_retryingUnreadable)
        return;
    m_beeper.beep();
    QTimer::singleShot(0, this, [this] {
        m_retryingUnreadable = true;
        refresh();
        m_retryingUnreadable = false;
    });
}

void RestoreDialog::backupTooLarge(const QString &path, const QString &why)
{
    // Said once for each such file while the dialog is open: closing the
    // message lists the backups anew and selects the same one again.
    m_selectedText.clear();
    const FileIdentity id = IdentityOf(path);
    const QString seen = path + QLatin1Char('|') + QString::number(id.size) + QLatin1Char('|')
        + QString::number(id.modifiedNs);
    if (m_refusedFiles.contains(seen))
        return;
    m_refusedFiles.insert(seen);
    QTimer::singleShot(
        0, this, [this, path, why] { m_prompter.warn(UnreadableFileMessage(path, true, why)); });
}

void RestoreDialog::showSelectedEntryOrHeader()
{
    const int row = selectedRow();
    m_backupLabel->setText(m_fileView && row >= 0 ? m_entries[row] : columnHeader());
}

void RestoreDialog::showListView()
{
    m_fileView = false;
    stopFilling();
    m_backupList->show();
    m_backupFileText->hide();
    showSelectedEntryOrHeader();
    m_backupList->setFocus(Qt::OtherFocusReason);
}

void RestoreDialog::showFileView()
{
    m_fileView = true;
    m_backupList->hide();
    m_backupFileText->show();
    showSelectedEntryOrHeader();
    m_backupFileText->setFocus(Qt::OtherFocusReason);
    fillTextBox();
}

void RestoreDialog::focusShownView()
{
    if (m_fileView)
        m_backupFileText->setFocus(Qt::OtherFocusReason);
    else
        m_backupList->setFocus(Qt::OtherFocusReason);
}

void RestoreDialog::selectRow(int row)
{
    m_backupList->setCurrentRow(row);
}

void RestoreDialog::previous()
{
    const int row = selectedRow();
    if (row <= 0) {
        m_beeper.beep();
        return;
    }
    // The button is about to be disabled: the focus goes where the user looks.
    if (row == 1)
        focusShownView();
    selectRow(row - 1);
}

void RestoreDialog::next()
{
    const int row = selectedRow();
    const int last = int(m_entries.size()) - 1;
    if (row < 0 || row >= last) {
        m_beeper.beep();
        return;
    }
    if (row == last - 1)
        focusShownView();
    selectRow(row + 1);
}

void RestoreDialog::restoreSelected()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // Taken before the question: closing its box re-lists the backups.
    const QString fileName = BackupEntryFileName(m_entries[row]);
    const Answer a = m_prompter.ask(
        { QStringLiteral("The Selected Backup File Will OVERWRITE the Current NotePad.")
                + QStringLiteral("\r\n\r\n") + QStringLiteral("Do You Want to Continue?"),
            WarningCaption, MessageIcon::Question, MessageButtons::YesNo, Answer::No });
    if (a != Answer::Yes)
        return;
    QString path = m_np.session.appDir + fileName;
    const LoadOutcome restored = m_store.restoreBackup(path);
    if (restored == LoadOutcome::Loaded) {
        m_store.markModified();
        accept();
        return;
    }
    // A backup too large to hold has been refused with its own message.
    if (restored != LoadOutcome::BackupTooLarge)
        m_prompter.warn(QStringLiteral("The Selected Backup File Is CORRUPTED."));
    refresh();
}

void RestoreDialog::fillTextBox()
{
    // A backup still being read goes in once it has been read.
    if (m_textBoxFilled || fileViewFilling())
        return;
    if (m_selectedText.size() <= FillPiece) {
        m_backupFileText->setPlainText(m_selectedText);
        m_textBoxFilled = true;
        return;
    }
    // The busy pointer is up before the first piece goes in.
    m_backupFileText->clear();
    m_fillPos = 0;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    QTimer::singleShot(0, this, &RestoreDialog::fillNextPiece);
}

void RestoreDialog::fillNextPiece()
{
    if (!fileViewFilling())
        return;
    const qsizetype end = pieceEnd(m_selectedText, m_fillPos);
    QTextCursor cursor(m_backupFileText->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(m_selectedText.mid(m_fillPos, end - m_fillPos));
    // Text put in at the box's caret pushes it along: the first piece
    // would leave the view at its end instead of the file's top.
    if (m_fillPos == 0)
        m_backupFileText->moveCursor(QTextCursor::Start);
    if (end < m_selectedText.size()) {
        m_fillPos = end;
        QTimer::singleShot(0, this, &RestoreDialog::fillNextPiece);
        return;
    }
    stopFilling();
    m_textBoxFilled = true;
}

void RestoreDialog::stopFilling()
{
    if (!fileViewFilling())
        return;
    m_fillPos = -1;
    QApplication::restoreOverrideCursor();
}

bool RestoreDialog::event(QEvent *event)
{
    // Listed when shown, also where the desktop does not activate it, and
    // again at every later activation; the one that follows the showing
    // finds the list just made.
    switch (event->type()) {
    case QEvent::Show:
        m_refusedFiles.clear();
        refresh();
        m_listedForActivation = true;
        break;
    case QEvent::WindowActivate:
        if (!std::exchange(m_listedForActivation, false))
            refresh();
        break;
    case QEvent::WindowDeactivate:
        m_listedForActivation = false;
        break;
    default:
        break;
    }
    return QDialog::event(event);
}

bool RestoreDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == m_backupList) {
        // Up and Down go through the backups as Previous and Next do, with
        // their beep at either end.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            if (key->key() == Qt::Key_Up) {
                previous();
                return true;
            }
            if (key->key() == Qt::Key_Down) {
                next();
                return true;
            }
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == m_backupList->viewport()) {
            m_fileViewOption->setChecked(true);
            return true;
        }
        if (watched == m_backupFileText->viewport()) {
            m_listViewOption->setChecked(true);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RestoreDialog::hideEvent(QHideEvent *event)
{
    // A closed dialog keeps no backup text; the next activation reads anew.
    stopReading();
    stopFilling();
    m_backupFileText->clear();
    m_selectedText.clear();
    m_textBoxFilled = false;
    QDialog::hideEvent(event);
}

} // namespace brevix
