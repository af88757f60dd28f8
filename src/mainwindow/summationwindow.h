#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace brevix {

class Screen;

// The texts frmSomma shows, as the summation command computed them.
struct SummationTexts
{
    QString count;        // lblFound: N with thousands separators
    QString countCaption; // lblTrovati: "Number(s) Found in the Selected Column(s)."
    QString total;        // lblTotal
    QString mean;         // lblMean
    QString spread;       // lblVariance, ending in "²"
};

// The summation results window frmSomma.
class SummationWindow : public QDialog
{
    Q_OBJECT
public:
    explicit SummationWindow(Screen &screen, QWidget *parent = nullptr);

    // Puts the texts into the labels, lays the window out for them (Dimensiona)
    // and centres it on the screen. The caller then shows it modally (exec()).
    void setResults(const SummationTexts &texts);

private:
    void dimensiona();

    Screen &m_screen;
    QLabel *m_imgFumetto;
    QLabel *m_lblFound;
    QLabel *m_lblTrovati;
    QLabel *m_lblTotale;
    QLabel *m_lblMedia;
    QLabel *m_lblVarianza;
    QLabel *m_lblTotal;
    QLabel *m_lblMean;
    QLabel *m_lblVariance;
    QPushButton *m_cmdOK;
};

} // namespace brevix
