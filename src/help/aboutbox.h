#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace brevix
{

class Clipboard;
class Screen;

// The About box frmInfo.
class AboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit AboutBox(Clipboard &clipboard, QWidget *parent = nullptr);

    // lblVersion: "Version " + the build's version text + " - For Linux Desktops" (the
    // platform of the build).
    static QString versionCaption();

    // txtReadMe: the ReadMe text as read, or the warning text start-up puts
    // there for a damaged ReadMe, shown bold at 11 points.
    void setReadMeText(const QString &text);
    void setReadMeWarning(const QString &warning);
    QString readMeText() const { return m_readMe; }

    // The place the help switches give it: centred on the screen.
    void centreOnScreen(const Screen &screen);

    // CancellaToolTips: hides the tooltip and restores the window's pointer.
    void cancelToolTips();
    bool toolTipShown() const;
    QString toolTipCaption() const;
    QPoint toolTipPlace() const; // top-left corner, in the window

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    enum class Address { Url, EMail };
    void copyAddress(Address which);
    void showToolTip(Address which, QPoint mouseInLabel);
    QString toolTipCaptionFor(Address which) const;
    QString addressOf(Address which) const;

    Clipboard &m_clipboard;
    QGroupBox *m_programFrame;
    QLabel *m_versionLabel;
    QLabel *m_noticeLabel;
    QLabel *m_homepageCaption;
    QLabel *m_homepageLink;
    QLabel *m_emailCaption;
    QLabel *m_emailLink;
    QLabel *m_tipLabel;
    QLabel *m_leftPicture;
    QLabel *m_rightPicture;
    QPushButton *m_okButton;
    QPlainTextEdit *m_readMeText;
    QString m_readMe;
};

} // namespace brevix
