#pragma once

#include <QString>

// second when first is empty; otherwise first + separator + second (an empty
// second text is joined all the same, so the result then ends with the
// separator).
QString JoinWithSeparator(const QString& first, const QString& second, const QString& separator);

// The text without the blanks and control characters (codes up to and
// including 32) at its start and end. Other white space (a no-break space)
// stays.
QString TrimBlanks(const QString& text);

// Line breaks as a multi-line edit keeps them: CR LF and a lone CR become LF.
QString LineFeedsOnly(QString text);

// Every LF as CR LF, as mail and the settings keep line breaks (the text must
// hold LF line breaks only, as LineFeedsOnly gives).
QString CrLfLineBreaks(QString text);
