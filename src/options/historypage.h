#pragma once

#include "options/workingcopy.h"

#include <QGroupBox>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace brevix
{

class Beeper;

// fraClipBoard, the options dialog's "ClipBoard History": the sheet that
// collects the history, the separator between entries (in two boxes of the
// history sheet's look, one of them shown), the most characters it may
// hold, and its three flags.
class ClipHistoryPage : public QGroupBox
{
    Q_OBJECT
public:
    ClipHistoryPage(const QRect &place, const OptionsCopy &copy, Beeper &beeper, QWidget *dialog);

    // cboACBTab, which the sheet list fills with the sheets.
    QComboBox *tabList() const { return m_tabList; }

    // The controls take the history's settings (its sheet among the listed ones).
    void fill(const ClipHistory &history);
    // The settings the controls hold, the maximum length corrected first.
    void read(ClipHistory &history);
    // The controls follow the chosen sheet: enabled with one, and the
    // separator box of its look.
    void onTabChosen();
    // The separator box of the history sheet, in its look.
    void styleSeparatorBoxes();
    // The separator box shown: the history sheet's box.
    int shownSeparatorBox() const { return m_separatorShown; }

signals:
    // A separator box has the focus (Enter breaks the line) or lost it.
    void okDefaultWanted(bool isDefault);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onSeparatorEdited(int index);
    void correctMaxLength();

    const OptionsCopy &m_copy;
    Beeper &m_beeper;
    bool m_syncingSeparators = false;
    QString m_separator; // the separator as it will be stored
    int m_separatorShown = 0;

    QComboBox *m_tabList;
    QLabel *m_separatorLabel;
    std::array<QPlainTextEdit *, 2> m_separatorBoxes {};
    QLabel *m_maxLengthLabel;
    QLineEdit *m_maxLengthText;
    QCheckBox *m_soundBox;
    QCheckBox *m_clearBox;
    QCheckBox *m_bottomBox;
};

} // namespace brevix
