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
    QLabel *m_picture;
    QLabel *m_countLabel;
    QLabel *m_countCaption;
    QLabel *m_totalCaption;
    QLabel *m_meanCaption;
    QLabel *m_varianceCaption;
    QLabel *m_totalLabel;
    QLabel *m_meanLabel;
    QLabel *m_varianceLabel;
    QPushButton *m_okButton;
};

} // namespace brevix
