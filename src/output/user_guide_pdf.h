#pragma once

#include <QString>

// The user guide shipped beside the program as dk.pdf, laid out from a plain
// text, one block a line (blank lines only separate):
//   "# text"             the title, on the first page;
//   "## text"            a chapter, numbered ("3. text"), listed in the
//                        table of contents and in the PDF outline;
//   "### text"           a section of a chapter, numbered ("3.2. text") and
//                        in the outline under its chapter;
//   "- text"             an item of a bulleted list;
//   "> text"             a note, set off by a bar on its left;
//   "![caption](file)"   a picture: a PNG file of `imageFolder`, scaled to
//                        the page's width at most, with its numbered caption;
//   anything else        a paragraph.
// The table of contents ("Spis treści", with page numbers and links) comes
// before the first chapter. A4 pages, word wrapped, a heading kept with what
// follows it, a picture and its caption kept together, page numbers at the
// foot of every page and the program's footer on the last one. The file is
// written whole or not at all; throws PdfError when it cannot be, a picture
// that cannot be read included.
void WriteUserGuidePdf(const QString& text, const QString& path, const QString& imageFolder = QString());
