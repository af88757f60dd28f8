#pragma once

#include "texttools/statistics.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace brevix
{

class Clipboard;
class NotePadStore;
struct NotePad;

// The statistics window frmStat: the facts of Brevix.ini on disk and the
// table of counts of every sheet, with Copy for the plain-text report.
class StatisticsWindow : public QDialog
{
    Q_OBJECT
public:
    StatisticsWindow(
        NotePad &notePad, NotePadStore &store, Clipboard &clipboard, QWidget *parent = nullptr);

    // Counts everything again and fills the controls; runs each time the
    // window is shown.
    void activate();

    const Statistics &statistics() const { return m_stats; }
    const FileFacts &fileFacts() const { return m_facts; }
    bool refreshRunning() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void refresh();
    void copyReport();
    void updateCopyButton();
    void highlight();
    void close();
    void placeRowLabels();

    NotePad &m_np;
    NotePadStore &m_store;
    Clipboard &m_clipboard;
    Statistics m_stats;
    FileFacts m_facts;
    int m_highlightToggle = 0;
    bool m_activating = false; // the focus moves to the box from activate()
    bool m_afterDoubleClick = false; // the release that ends a double-click

    QGroupBox *m_fileFrame;
    QLabel *m_picture;
    QLabel *m_fileNameLabel;
    QLabel *m_pathLabel;
    QLabel *m_lengthLabel;
    QLabel *m_modifiedLabel;
    QList<QLabel *> m_attributeLabels; // lblR, lblH, lblS, lblA, lblC
    QGroupBox *m_tableFrame;
    QPlainTextEdit *m_tableText;
    QList<QLabel *> m_rowLabels; // lblSheet .. lblStrokes
    QPushButton *m_refreshButton;
    QPushButton *m_copyButton;
    QPushButton *m_okButton;
    QTimer *m_refreshTimer;
};

} // namespace brevix
