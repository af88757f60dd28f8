#pragma once

#include "notepad/notepad.h"

#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QScrollBar;

namespace brevix
{

// fraProgram, the options dialog's "Program Settings": what the close
// buttons do, the starting tab, the tray icon's rebuild, the backups, the
// toolbar, always on top and the start at log-in.
class ProgramSettingsPage : public QGroupBox
{
    Q_OBJECT
public:
    // place: the page's geometry in the dialog.
    ProgramSettingsPage(const QRect &place, QWidget *dialog);

    // cboStart, which the sheet list fills with the sheets.
    QComboBox *startingTabList() const { return m_startingTabList; }

    // The controls take the settings (the starting tab among the listed
    // sheets) and whether Brevix starts at log-in.
    void fill(const ProgramSettings &settings, bool startsAtLogIn);
    // The settings the controls hold, written into settings.
    void read(ProgramSettings &settings) const;
    bool onTop() const;
    bool startsAtLogIn() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onBackupsScrolled(int value);
    void updateToolBarBottom();

    QRadioButton *m_closeHidesOption;
    QRadioButton *m_closeExitsOption;
    QCheckBox *m_confirmExitBox;
    QComboBox *m_startingTabList;
    QComboBox *m_rebuildList;
    QLineEdit *m_backupCountText;
    QScrollBar *m_backupCountScroll;
    QCheckBox *m_toolBarBottomBox;
    QCheckBox *m_toolBarPictureBox;
    QCheckBox *m_toolBarTextBox;
    QCheckBox *m_onTopBox;
    QCheckBox *m_logInBox;
};

} // namespace brevix
