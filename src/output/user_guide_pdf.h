#pragma once

#include <QString>

// The user guide shipped beside the program as dk.pdf, laid out from a plain
// text: a line "# text" is the title, "## text" a section heading, every other
// non-empty line a paragraph; blank lines only separate. A4 pages, word
// wrapped, with page breaks and the program's footer on the last page. The
// file is written whole or not at all; throws PdfError when it cannot be.
void WriteUserGuidePdf(const QString& text, const QString& path);
