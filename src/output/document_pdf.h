#pragma once

#include "lang/failure_reason.h"

#include <QString>

#include <vector>

class _DA_Item;
class _DA_Obiekty;
class _DA_Osoby;
class PdfDocument;

// The path an export of something named `name` is written to: the export
// folder + the name made safe for a file name + ".pdf", or
// "dokariumEksport.pdf" there when nothing of the name is left.
QString ExportPdfPath(const QString& name);

// "wysoki", "normalny" or "niski" for the document's priority "0", "1" or
// "2"; "" for any other.
QString PriorityText(const _DA_Item& document);

// The footer on the current page: a rule across the page 25 points above
// its bottom, "Wydruk z programu: Dokarium" below it on the left and the
// program's web address on the right, in 7 points.
void PdfWriteFooter(PdfDocument& pdf);

// Writes the description PDF of the document to `path`: its name, the
// persons and objects it concerns (named from the dictionaries given), its
// fields, own fields and attached files, the footer on the last description
// page, then one page per photo, fitted to A4. The categories are named from
// gModel's. A photo that cannot be placed leaves its page blank and is
// returned with its reason; the rest goes on. The file is written whole or
// not at all; throws PdfError when it cannot be written.
std::vector<FailedFile> WriteDocumentPdf(const _DA_Item& document, const _DA_Osoby& persons, const _DA_Obiekty& objects,
                                         const QString& path);
