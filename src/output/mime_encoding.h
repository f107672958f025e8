#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The pieces of an Internet message's text that need encoding, each giving
// 7-bit bytes with CR LF line ends. Header values passed in must hold no CR
// or LF (callers check, see HasLineBreak).

// True when the text holds a carriage return or a line feed.
bool HasLineBreak(const QString& text);

// An unstructured header value (a subject): the text as it stands when it is
// short, plain ASCII and free of leading, trailing or doubled blanks;
// otherwise RFC 2047 "B" encoded words of UTF-8 (at most 75 characters each,
// never splitting a character), folded onto lines of their own.
QByteArray EncodeUnstructuredHeader(const QString& text);

// A display name for an address field: as an atom sequence when it is plain
// ASCII letters, digits and blanks, as a quoted string for other ASCII,
// encoded words otherwise.
QByteArray EncodeDisplayName(const QString& name);

// "name <address>", or the bare address when the name is empty.
QByteArray FormatMailbox(const QString& name, const QString& address);

// An address field from the user's whole text: ASCII text as it stands; a
// text "name <address>" with a non-ASCII name gets the name encoded; any
// other text is sent as UTF-8.
QByteArray FormatAddressField(const QString& text);

// The address an SMTP envelope uses for the user's text: the part inside the
// last "<...>" when there is one, otherwise the text without blanks around it.
QString EnvelopeAddress(const QString& text);

// True when the text is one bare e-mail address as an envelope takes it
// ("biuro@example.org"): a local part of dot-separated runs of characters
// other than blanks, controls, quotes, backslashes and @<>()[],;: then an
// "@" and a domain of dot-separated labels of letters and digits with inner
// hyphens. A name beside it ("Biuro <biuro@example.org>"), blanks or a
// quoted local part do not count.
bool IsMailAddress(const QString& text);

// RFC 5322 date with English day and month names and the local offset:
// "Sat, 05 Mar 2016 14:07:09 +0100".
QByteArray FormatMailDate(const QDateTime& dateTime);

// Quoted-printable of the text as UTF-8; line breaks of any kind become CR LF,
// encoded lines are at most 76 characters (soft breaks "=" CR LF), trailing
// blanks of a line are encoded. No CR LF after the last line.
QByteArray EncodeQuotedPrintable(const QString& text);

// Number of bytes base64 with 76-character lines, each ending in CR LF, makes
// of `bytes` bytes (the last line may be shorter; no line for 0 bytes).
qint64 Base64LinesSize(qint64 bytes);

// Base64 of the bytes in 76-character lines, each ending in CR LF. Bytes
// given in slices must be cut at multiples of 57 bytes (one full line) to
// join into the encoding of the whole.
QByteArray EncodeBase64Lines(const QByteArray& bytes);

// Bytes of one full base64 line.
inline constexpr qint64 kBase64LineBytes = 57;

// The parameters naming an attachment. For the Content-Type header:
// `; name="..."` (encoded words for a non-ASCII name, the older form
// clients still read); for Content-Disposition: `; filename="..."` for ASCII
// names, the RFC 2231 form `filename*=UTF-8''...` (split into numbered
// continuations when long) otherwise. Each parameter starts on a folded line.
QByteArray ContentTypeNameParameter(const QString& fileName);
QByteArray ContentDispositionFileNameParameter(const QString& fileName);
