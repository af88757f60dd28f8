/*
 * Stands in for a printer by keeping printed text in memory, so a test can compare layout without
 * real font metrics. Each accepted line goes both to the current page and to a flat list, with the
 * font then set stored at the same index in fonts.
 */
#pragma once

#include "platform/printdevice.h"

#include <QStringList>

namespace brevix::test
{

// Every character is one unit wide; pages and lines are recorded as text.
class FakePrintDevice : public PrintDevice
{
public:
    QString deviceName() const override { return QStringLiteral("Fake"); }
    QString port() const override { return QStringLiteral("LPT1:"); }
    int orientation() const override { return m_orientation; }
    bool setOrientation(int o) override
    {
        m_orientation = o;
        return true;
    }
    int copies() const override { return 1; }
    void setDocumentName(const QString &name) override { documentName = name; }
    bool setFont(const QString &name, double points, const FontEffects &) override
    {
        font = QStringLiteral("%1 %2").arg(name).arg(points);
        return true;
    }
    // Counts UTF-16 units, so with the default width of 20 a line of 20 such units just fills the
    // page.
    double textWidth(const QString &text) const override { return double(text.size()); }
    double pageWidth() const override { return width; }
    bool printLine(const QString &text) override
    {
        // With failAfter at 2, two lines are accepted and the third is refused and not recorded; a
        // negative value turns this off.
        if (failAfter >= 0 && int(lines.size()) >= failAfter)
            return false;
        if (pages.isEmpty())
            pages.append(QStringList());
        pages.back() << text;
        lines << text;
        fonts << font;
        return true;
    }
    bool newPage() override
    {
        // A page break before any line still leaves an empty first page, so pages then holds two
        // entries.
        if (pages.isEmpty())
            pages.append(QStringList());
        pages.append(QStringList());
        return true;
    }
    bool endDocument() override
    {
        ended = true;
        return true;
    }
    QString errorText() const override { return QStringLiteral("The printer is out of paper."); }

    double width = 20;
    int failAfter = -1;
    QStringList lines;
    QStringList fonts;
    QList<QStringList> pages;
    QString font;
    QString documentName;
    bool ended = false;

private:
    int m_orientation = Portrait;
};

} // namespace brevix::test
