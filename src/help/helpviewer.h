#pragma once

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;
class QUrl;

namespace brevix
{

// One topic of the help file: a <section id=... data-topic=... data-keywords=...>.
struct HelpTopic {
    QString id;
    int context = 0;
    QString title;
    QStringList keywords;
    QString html;
};

// Reads the topics of Brevix.hlp (UTF-8 HTML). Empty when there are none.
QList<HelpTopic> ParseHelpTopics(const QString &html);

// The program's help viewer on Brevix.hlp: contents, keyword index and topics.
// The help commands call it; it stays a window of its own until closed.
class HelpViewer : public QWidget
{
    Q_OBJECT
public:
    explicit HelpViewer(QWidget *parent = nullptr);

    // The help file to show; read again whenever it is opened after a change.
    void setHelpFile(const QString &path);

    void showContents(); // contents
    void showSearch(const QString &keyword = {}); // keyword search
    void showHelpOnHelp(); // how to use help
    bool showContext(int context); // the topic with that context number
    void quit(); // the program's end closes its help

    // The shown topic's id, empty when none (an unreadable file, say).
    QString currentTopicId() const;
    // Topics listed for the keyword typed in the index.
    QStringList indexTopicIds() const;

private:
    bool load();
    void showTopic(const QString &id);
    void showIndexFor(const QString &keyword);
    void onKeywordTyped(const QString &text);
    void onAnchor(const QUrl &url);
    void bringUp();

    QString m_path;
    qint64 m_loadedSize = -1;
    QDateTime m_loadedTime;
    QList<HelpTopic> m_topics;
    QString m_current;
    QTabWidget *m_tabs;
    QListWidget *m_contents;
    QLineEdit *m_keyword;
    QListWidget *m_keywords;
    QListWidget *m_found;
    QTextBrowser *m_page;
    QLabel *m_status;
};

} // namespace brevix
