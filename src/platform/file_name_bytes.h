#pragma once

#include <QByteArray>
#include <QString>

// File names as the disk holds them: bytes, UTF-8 as a rule, but a name
// copied from an older system may hold bytes that are not (CP1250, say),
// and Qt's own conversions and folder listings lose or skip such a name.
// FileNameFromBytes keeps it whole in a QString: each byte that is not part
// of valid UTF-8 stands as a lone low surrogate U+DC80..U+DCFF (as Python's
// "surrogateescape" does), which valid UTF-8 never decodes to, and
// FileNameBytes gives the same bytes back. Valid UTF-8 reads as Qt reads it.

QString FileNameFromBytes(const QByteArray& bytes);
QByteArray FileNameBytes(const QString& name);

// Whether the name holds bytes that are not UTF-8.
bool HasNonUtf8Bytes(const QString& name);

// The name as a user may be shown it: each byte that is not UTF-8 shown as
// the replacement character U+FFFD.
QString DisplayedFileName(const QString& name);
