#pragma once

#include <QByteArray>
#include <QString>

namespace brevix
{

class Clipboard
{
public:
    virtual ~Clipboard() = default;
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
};

} // namespace brevix
