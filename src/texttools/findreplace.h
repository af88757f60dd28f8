#pragma once

// The replacing of the find window: Replace All and its loop. It finds its
// matches by the rules of the search (findsearch.h), and Replace (one match)
// is the window's, through its host, followed by Find Next.

#include "texttools/findsearch.h"

namespace brevix
{

// Replace All from the caret, after its refusal and its question: the number
// of replacements made (-1 when refused or declined). The caller marks the
// NotePad modified and disables Undo when above 0, and puts the current
// sheet's Text into the box when it differs (in work.replaced, so that the
// sheets show the changes before the message).
int ReplaceAll(NotePad &notePad, const QString &findText, const QString &replaceText,
    const FindOptions &options, int caret, FindState &state, Prompter &prompter,
    const FindWork &work = {});

// The replacing loop alone, without messages or state: replaces every match
// from the caret as Replace All does, and gives how many it replaced.
int ReplaceMatches(NotePad &notePad, const QString &findText, const QString &replaceText,
    const FindOptions &options, int caret);

} // namespace brevix
