#pragma once

#include <QString>

namespace brevix
{

struct FontEffects;

// The printer as the print layout uses it: lines of text one under another,
// pages, a current font and its measuring. A failing operation gives false
// and errorText() describes the failure.
class PrintDevice
{
public:
    enum Orientation { Portrait = 1, Landscape = 2 };

    virtual ~PrintDevice() = default;
    virtual QString deviceName() const = 0;
    virtual QString port() const = 0;
    virtual int orientation() const = 0;
    virtual bool setOrientation(int orientation) = 0;
    virtual int copies() const = 0; // the printer's default number of copies
    // The name of the next document: the print job's name and a PDF file's title.
    virtual void setDocumentName(const QString &name) = 0;

    virtual bool setFont(const QString &name, double points, const FontEffects &effects) = 0;
    // Width of text in the current font, and the printable width of a page,
    // in one unit.
    virtual double textWidth(const QString &text) const = 0;
    virtual double pageWidth() const = 0;

    // Prints a line in the current font below the previous one; a full page
    // goes on to a new one.
    virtual bool printLine(const QString &text) = 0;
    virtual bool newPage() = 0;
    virtual bool endDocument() = 0;
    virtual QString errorText() const = 0;
};

} // namespace brevix
