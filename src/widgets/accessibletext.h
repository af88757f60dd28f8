#pragma once

class QLineEdit;

namespace brevix
{

// A screen reader reads the box's text whole when it comes to it. Qt's own
// reading of a one-line box tells screen readers that its text has no run
// of one look, so they read nothing of it, or all but its last character.
void ReadsItsText(QLineEdit *box);

} // namespace brevix
