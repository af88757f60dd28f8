#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace brevix
{

class Clipboard : public QObject
{
    Q_OBJECT

public:
    ~Clipboard() override = default;
    // Empty when there is no text or it cannot be read.
    virtual QString text() const = 0;
    virtual void setText(const QString &text) = 0;
    // True when a password manager marked the present text as secret
    // (x-kde-passwordManagerHint = "secret"); such text never enters the history.
    virtual bool isSecret() const = 0;
    // Names the clipboard's present offer: another offer gives another stamp.
    // The owner can change its offer between two reads; the same stamp before
    // and after them says they saw one offer. Empty where nothing tells.
    virtual QByteArray offerStamp() const { return {}; }
    // True where changed() tells of every new offer, other programs' too, so
    // that the clipboard needs reading only then; elsewhere it is read to see.
    virtual bool reportsChanges() const { return false; }
    // True where texts copied in other programs reach the history while
    // Brevix's window is not active; false where only the focused program
    // is given the clipboard.
    virtual bool collectsUnfocused() const { return true; }

signals:
    // The clipboard has a new offer (only where reportsChanges()).
    void changed();
};

} // namespace brevix
