#pragma once

#include <QByteArray>
#include <QDialog>
#include <QFile>
#include <QSet>
#include <QStringList>

#include <memory>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace brevix
{

class Beeper;
class NotePadStore;
class Prompter;
struct NotePad;

// The restore dialog frmRestore: the backups of the ring, oldest first, in a
// list or one of them whole, and the restoring of one in place of the NotePad.
class RestoreDialog : public QDialog
{
    Q_OBJECT
public:
    RestoreDialog(NotePad &notePad, NotePadStore &store, Prompter &prompter, Beeper &beeper,
        QWidget *parent = nullptr);
    ~RestoreDialog() override;

    // What each activation does: list the backups anew, select the newest and
    // put the focus on Cancel.
    void refresh();

    QStringList entries() const { return m_entries; }
    int selectedRow() const;
    bool fileViewShown() const { return m_fileView; }
    // The file view shows a backup still being read, or is still taking in a
    // large one, piece by piece.
    bool fileViewFilling() const { return m_fillPos >= 0 || (m_reading && m_fileView); }
    // The selected backup is still being read.
    bool readingBackup() const { return m_reading != nullptr; }

    static QString columnHeader();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void selectionChanged();
    void showListView();
    void showFileView();
    void showSelectedEntryOrHeader();
    void focusShownView();
    void selectRow(int row);
    void previous();
    void next();
    void restoreSelected();
    void readNextPiece();
    void stopReading();
    void backupUnreadable();
    void backupTooLarge(const QString &path, const QString &why);
    void fillTextBox();
    void fillNextPiece();
    void stopFilling();

    NotePad &m_np;
    NotePadStore &m_store;
    Prompter &m_prompter;
    Beeper &m_beeper;

    QStringList m_entries;
    bool m_fileView = false;
    QString m_selectedText; // the whole text of the selected backup
    bool m_textBoxFilled = false; // txtBackup holds m_selectedText
    qsizetype m_fillPos = -1; // next character to take in; -1 while not filling
    std::unique_ptr<QFile> m_reading; // the selected backup, while it is read
    QByteArray m_readBytes; // what has been read of it, room for all of it
    qint64 m_readPos = 0;
    bool m_readBusy = false; // the busy pointer is up for the reading
    bool m_retryingUnreadable = false;
    QSet<QString> m_refusedFiles; // too large to hold, said so since shown
    bool m_listedForActivation = false; // shown and listed, not yet activated

    QLabel *m_backupLabel;
    QListWidget *m_backupList;
    QPlainTextEdit *m_backupFileText;
    QRadioButton *m_listViewOption;
    QRadioButton *m_fileViewOption;
    QPushButton *m_previousButton;
    QPushButton *m_nextButton;
    QPushButton *m_restoreButton;
    QPushButton *m_cancelButton;
};

} // namespace brevix
