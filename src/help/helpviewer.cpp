/*
 * Shows the topics of one HTML help file in a window with a contents list, a keyword index and a
 * topic page. Each public way of opening the window calls load first, which parses the file again
 * only if its size or time has changed, and ends with bringUp. The lists carry topic ids in their
 * rows, and clicks, index hits, context numbers and links in a page all lead to showTopic with
 * such an id. When no topics can be had, load leaves a message on the page and the window still
 * opens.
 */
#include "helpviewer.h"

#include "platform/filesystem.h"
#include "widgets/accessiblename.h"
#include "widgets/dialogunits.h"
#include "widgets/pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

namespace brevix
{

namespace
{
// Returns the value as written between double quotes, or an empty string if the attribute is
// missing, so callers cannot tell a missing one from an empty one. The name must stand at the
// start or after white space; otherwise "id" would also match the end of "data-id".
QString attribute(const QString &attributes, const QString &name)
{
    const QRegularExpression re(
        QStringLiteral("(?:^|\\s)%1\\s*=\\s*\"([^\"]*)\"").arg(QRegularExpression::escape(name)),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(attributes);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString plainText(const QString &html)
{
    // simplified() turns line breaks and runs of spaces into single spaces, so a phrase wrapped in
    // the HTML can still be found by the index search.
    return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
}

// The text of the first <h1> .. <h6> of a topic.
QString headingOf(const QString &html)
{
    // The digit test passes over tags such as <hr> or <head>. In "<hr><h2>Setup</h2>" the first
    // hit is followed by r and skipped, the second by 2, and the text between > and </h gives
    // "Setup".
    for (qsizetype at = html.indexOf(QLatin1String("<h"), 0, Qt::CaseInsensitive); at >= 0;
         at = html.indexOf(QLatin1String("<h"), at + 2, Qt::CaseInsensitive)) {
        if (at + 2 >= html.size() || html[at + 2] < QLatin1Char('1')
            || html[at + 2] > QLatin1Char('6'))
            continue;
        const qsizetype textStart = html.indexOf(QLatin1Char('>'), at);
        const qsizetype textEnd
            = html.indexOf(QLatin1String("</h"), textStart, Qt::CaseInsensitive);
        // One test covers both searches: with textStart at -1 the second search began at the last
        // character and found nothing either.
        if (textStart < 0 || textEnd < 0)
            return {};
        return plainText(html.mid(textStart + 1, textEnd - textStart - 1));
    }
    return {};
}

// Rows show the title but are looked up by this id, so two topics may have the same title.
constexpr int IdRole = Qt::UserRole;
} // namespace

// One pass over the file with plain searches, so that a damaged file with
// many unclosed tags costs no more than a sound one.
QList<HelpTopic> ParseHelpTopics(const QString &html)
{
    const QString open = QStringLiteral("<section");
    const QString close = QStringLiteral("</section>");
    QList<HelpTopic> topics;
    qsizetype at = 0;
    while ((at = html.indexOf(open, at, Qt::CaseInsensitive)) >= 0) {
        const qsizetype tagEnd = html.indexOf(QLatin1Char('>'), at);
        // Stopping is right here, not just skipping: if no > follows this tag, none follows a
        // later one. The same holds for the missing closing tag below, and it keeps the work to
        // one pass.
        if (tagEnd < 0)
            break;
        // A topic ends at the first closing tag, so sections in the help file must not be nested.
        const qsizetype bodyEnd = html.indexOf(close, tagEnd, Qt::CaseInsensitive);
        if (bodyEnd < 0)
            break;
        const QString attrs = html.mid(at + open.size(), tagEnd - at - open.size());
        // Moved on before the checks below, so that their continue statements go on behind this
        // section instead of finding it again.
        at = bodyEnd + close.size();
        if (!attrs.isEmpty() && !attrs.front().isSpace())
            continue; // another tag that begins alike
        HelpTopic t;
        t.id = attribute(attrs, QStringLiteral("id"));
        // Without an id the topic could not be reached, since showTopic and the list rows work by
        // id.
        if (t.id.isEmpty())
            continue;
        bool ok = false;
        t.context = attribute(attrs, QStringLiteral("data-topic")).toInt(&ok);
        // A missing or unreadable number becomes 0. Topics without a number share that value, so a
        // real context number should differ from it.
        if (!ok)
            t.context = 0;
        // Empty pieces are dropped and blanks trimmed: "Print; Paper ;;" gives "Print" and
        // "Paper".
        for (const QString &k :
            attribute(attrs, QStringLiteral("data-keywords")).split(QLatin1Char(';')))
            if (!k.trimmed().isEmpty())
                t.keywords << k.trimmed();
        t.html = html.mid(tagEnd + 1, bodyEnd - tagEnd - 1);
        t.title = headingOf(t.html);
        if (t.title.isEmpty())
            t.title = t.id;
        topics << t;
    }
    return topics;
}

// Widgets created here without a parent get one when they are added to the tabs, the splitter or a
// layout, and are deleted with the window.
HelpViewer::HelpViewer(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("Brevix Help"));
    setWindowIcon(BrevixWindowIcon());
    resize(DialogUnits(*this).size(760, 520));

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("tabHelp"));
    NameAfter(m_tabs, windowTitle());
    m_contents = new QListWidget;
    m_contents->setObjectName(QStringLiteral("lstContents"));
    m_tabs->addTab(m_contents, QStringLiteral("&Contents"));
    NameAfter(m_contents, QStringLiteral("&Contents"));

    auto *index = new QWidget;
    auto *indexLayout = new QVBoxLayout(index);
    auto *prompt
        = new QLabel(QStringLiteral("&Type the first letters of the word you are looking for:"));
    prompt->setWordWrap(true);
    m_keyword = new QLineEdit;
    m_keyword->setObjectName(QStringLiteral("txtKeyword"));
    prompt->setBuddy(m_keyword);
    m_keywords = new QListWidget;
    m_keywords->setObjectName(QStringLiteral("lstKeywords"));
    auto *foundLabel = new QLabel(QStringLiteral("Topics &Found:"));
    m_found = new QListWidget;
    m_found->setObjectName(QStringLiteral("lstFound"));
    foundLabel->setBuddy(m_found);
    indexLayout->addWidget(prompt);
    indexLayout->addWidget(m_keyword);
    indexLayout->addWidget(m_keywords, 2);
    indexLayout->addWidget(foundLabel);
    indexLayout->addWidget(m_found, 1);
    m_tabs->addTab(index, QStringLiteral("&Index"));

    m_page = new QTextBrowser;
    m_page->setObjectName(QStringLiteral("txtTopic"));
    NameAfter(m_page, QStringLiteral("Help Topic"));
    // Keeps the browser from following links by itself; anchorClicked is still sent, and onAnchor
    // decides.
    m_page->setOpenLinks(false);
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("lblStatus"));

    auto *split = new QSplitter;
    split->addWidget(m_tabs);
    split->addWidget(m_page);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    layout->addWidget(m_status);

    // Activation serves the keyboard and a click the mouse. Where a single click also activates,
    // both run and show the same topic twice, which does no harm.
    connect(m_contents, &QListWidget::itemActivated, this,
        [this](QListWidgetItem *item) { showTopic(item->data(IdRole).toString()); });
    connect(m_contents, &QListWidget::itemClicked, this,
        [this](QListWidgetItem *item) { showTopic(item->data(IdRole).toString()); });
    connect(m_found, &QListWidget::itemActivated, this,
        [this](QListWidgetItem *item) { showTopic(item->data(IdRole).toString()); });
    connect(m_found, &QListWidget::itemClicked, this,
        [this](QListWidgetItem *item) { showTopic(item->data(IdRole).toString()); });
    // textEdited reports typing but not setText, so showSearch has to call onKeywordTyped itself.
    connect(m_keyword, &QLineEdit::textEdited, this, &HelpViewer::onKeywordTyped);
    connect(m_keyword, &QLineEdit::returnPressed, this, [this] {
        if (m_found->count() > 0)
            showTopic(m_found->item(0)->data(IdRole).toString());
    });
    connect(m_keywords, &QListWidget::itemClicked, this,
        [this](QListWidgetItem *item) { showIndexFor(item->text()); });
    // Activating a keyword goes one step further than clicking it: a single hit is opened at once,
    // while several are left for the user to choose from.
    connect(m_keywords, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        showIndexFor(item->text());
        if (m_found->count() == 1)
            showTopic(m_found->item(0)->data(IdRole).toString());
    });
    connect(m_page, &QTextBrowser::anchorClicked, this, &HelpViewer::onAnchor);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void HelpViewer::setHelpFile(const QString &path)
{
    m_path = path;
    // -1 marks nothing as loaded, so the next load reads the new file. Until then the old topics
    // stay in the lists.
    m_loadedSize = -1;
}

// Returns true only if there is at least one topic, which showContents relies on when it takes the
// first. A file that was read but held no topics is remembered too, and is not parsed again until
// it changes.
bool HelpViewer::load()
{
    const QFileInfo info(m_path);
    if (m_loadedSize >= 0 && info.exists() && info.size() == m_loadedSize
        && info.lastModified() == m_loadedTime)
        return !m_topics.isEmpty();

    m_topics.clear();
    m_current.clear();
    // Stays at -1 if reading fails, so the next call tries again.
    m_loadedSize = -1;
    // Only a regular file, and only as much as its size: a FIFO would wait.
    const FileImage file = ReadRegularFile(m_path);
    if (file.read) {
        m_topics = ParseHelpTopics(QString::fromUtf8(file.bytes));
        m_loadedSize = info.size();
        m_loadedTime = info.lastModified();
    }

    m_contents->clear();
    m_keywords->clear();
    m_found->clear();
    QStringList keywords;
    for (const HelpTopic &t : std::as_const(m_topics)) {
        auto *item = new QListWidgetItem(t.title, m_contents);
        item->setData(IdRole, t.id);
        // Keywords that differ only in case appear once, in the spelling met first. The topics
        // keep their own lists, which showIndexFor searches.
        for (const QString &k : t.keywords)
            if (!keywords.contains(k, Qt::CaseInsensitive))
                keywords << k;
    }
    keywords.sort(Qt::CaseInsensitive);
    m_keywords->addItems(keywords);

    if (m_topics.isEmpty()) {
        m_page->setPlainText(QStringLiteral("The Help File %1 Can NOT Be Read.")
                                 .arg(QDir::toNativeSeparators(m_path)));
        m_status->clear();
        return false;
    }
    return true;
}

void HelpViewer::bringUp()
{
    // show alone does not bring a window that is already open to the front.
    show();
    raise();
    activateWindow();
}

// The first topic with the id is shown; an unknown id leaves page, status and current topic as
// they were. Selecting the contents row sends neither itemClicked nor itemActivated, so this does
// not call itself again.
void HelpViewer::showTopic(const QString &id)
{
    for (const HelpTopic &t : std::as_const(m_topics)) {
        if (t.id != id)
            continue;
        m_current = id;
        m_page->setHtml(t.html);
        m_status->setText(t.title);
        for (int i = 0; i < m_contents->count(); ++i)
            if (m_contents->item(i)->data(IdRole).toString() == id)
                m_contents->setCurrentRow(i);
        return;
    }
}

void HelpViewer::showContents()
{
    const bool loaded = load();
    // Tabs are chosen by number: 0 is Contents and 1 is Index, in the order the constructor adds
    // them.
    m_tabs->setCurrentIndex(0);
    if (loaded)
        showTopic(m_topics.first().id);
    bringUp();
    m_contents->setFocus();
}

void HelpViewer::showSearch(const QString &keyword)
{
    // The result is not needed: after a failed load the lists are empty, the search finds nothing
    // and the page holds the message. Loading must come first because it empties the list of found
    // topics.
    load();
    m_tabs->setCurrentIndex(1);
    m_keyword->setText(keyword);
    onKeywordTyped(keyword);
    bringUp();
    m_keyword->setFocus();
    m_keyword->selectAll();
}

void HelpViewer::showHelpOnHelp()
{
    if (load())
        showTopic(QStringLiteral("helponhelp"));
    bringUp();
}

// Returns whether a topic has the number. If the file could not be loaded, the page keeps the
// message from load instead of the one about the missing topic.
bool HelpViewer::showContext(int context)
{
    bool found = false;
    if (load()) {
        for (const HelpTopic &t : std::as_const(m_topics)) {
            if (t.context == context) {
                showTopic(t.id);
                found = true;
                break;
            }
        }
        if (!found) {
            // The page no longer shows a topic, so currentTopicId must not go on naming the last
            // one.
            m_current.clear();
            m_page->setPlainText(QStringLiteral("The Help Topic %1 Does NOT Exist.").arg(context));
            m_status->clear();
        }
    }
    bringUp();
    return found;
}

void HelpViewer::quit()
{
    close();
}

QString HelpViewer::currentTopicId() const
{
    // Empty until a topic is shown, after the file has been loaded anew, and after an unknown
    // context number.
    return m_current;
}

QStringList HelpViewer::indexTopicIds() const
{
    QStringList ids;
    for (int i = 0; i < m_found->count(); ++i)
        ids << m_found->item(i)->data(IdRole).toString();
    return ids;
}

// Marks the first keyword that begins with the typed text, but searches by the text itself. With
// "pr" typed, "Print" is marked, while topics under "Print Preview" are found as well.
void HelpViewer::onKeywordTyped(const QString &text)
{
    const QString typed = text.trimmed();
    m_keywords->clearSelection();
    if (!typed.isEmpty()) {
        for (int i = 0; i < m_keywords->count(); ++i) {
            if (m_keywords->item(i)->text().startsWith(typed, Qt::CaseInsensitive)) {
                m_keywords->setCurrentRow(i);
                m_keywords->scrollToItem(m_keywords->item(i), QAbstractItemView::PositionAtTop);
                break;
            }
        }
    }
    showIndexFor(typed);
}

// Topics with a keyword that begins with the text, or failing those, topics
// whose text mentions it.
void HelpViewer::showIndexFor(const QString &keyword)
{
    // Comes before the test for empty text, so that deleting the typed word also empties the list.
    m_found->clear();
    if (keyword.isEmpty())
        return;
    QList<const HelpTopic *> hits;
    for (const HelpTopic &t : std::as_const(m_topics))
        for (const QString &k : t.keywords)
            if (k.startsWith(keyword, Qt::CaseInsensitive)) {
                // Pointers into m_topics are good here because nothing changes that list before
                // they are used. The break below enters a topic once even if several of its
                // keywords match.
                hits << &t;
                break;
            }
    if (hits.isEmpty())
        for (const HelpTopic &t : std::as_const(m_topics))
            if (plainText(t.html).contains(keyword, Qt::CaseInsensitive))
                hits << &t;
    for (const HelpTopic *t : std::as_const(hits)) {
        auto *item = new QListWidgetItem(t->title, m_found);
        item->setData(IdRole, t->id);
    }
}

void HelpViewer::onAnchor(const QUrl &url)
{
    // Accepts only links within the help file, which name a topic id: "#printing" shows the topic
    // "printing". A link with a scheme or a path does nothing.
    if (url.scheme().isEmpty() && url.path().isEmpty() && url.hasFragment())
        showTopic(url.fragment());
}

} // namespace brevix
