#pragma once

#include "texttools/summation.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace brevix
{

class Screen;

// The summation results window frmSomma.
class SummationWindow : public QDialog
{
    Q_OBJECT
public:
    explicit SummationWindow(Screen &screen, QWidget *parent = nullptr);

    // Puts the texts into the labels, lays the window out for them (LayoutSummationWindow)
    // and centres it on the screen. The caller then shows it modally (exec()).
    void setResults(const SummationResult &texts);

private:
    void layoutWindow();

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
