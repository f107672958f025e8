#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The main window's image list (ImageList1): 16 x 16 pictures with a
// transparent background, drawn by the program itself, shared by the filter
// tree, the breadcrumb, the search box, the list headers' sort arrows and the
// dictionary window. Each index keeps its role:
//   0 small black downward triangle (breadcrumb marker)
//   1 tray of stacked documents ("Wszystkie dokumenty")
//   2 yellow sun ("Ulubione")
//   3 green plus (add)
//   4 red square, yellow circle and blue triangle ("Kategoria")
//   5 red exclamation point ("Priorytet")
//   6 calendar leaf ("Ważność")
//   7 grey gear wheels ("Obiekty")
//   8 walking figure ("Osoby")
//   9 pencil (edit)
//  10 written page (entries under a group)
//  11 blue magnifying glass (empty search box)
//  12 red cross (search box holding text; delete)
//  13 grey upward triangle (ascending sort column)
//  14 grey downward triangle (descending sort column)
//  15 scanner (scan)
//  16 red question sign beside a blue curly brace ("Pliki", "Zdjęcia/Skany")
//  17 PDF page (description to PDF)
//  18 photograph (pictures)
inline constexpr int kProgramImageCount = 19;

// The picture at index; an empty pixmap for an index outside 0-18 (the
// "no picture" of index -1). Needs a running QGuiApplication; the pictures
// are drawn once and live as long as the application object.
const QPixmap& ProgramImage(int index);

// The same picture as an icon (an empty icon outside 0-18).
QIcon ProgramIcon(int index);

// The program's logo for the main window's banner and the about box, drawn at
// size x size pixels.
QPixmap ProgramLogo(int size);

// The flags of the language switch, 19 x 13 pixels: the Polish flag for the
// language code "PL", the British flag for "EN"; an empty pixmap for any
// other code.
QPixmap LanguageFlag(const QString& code);

// Lets rich text anywhere in the program show these pictures as
// <IMG src="idx:N"> (the breadcrumb's markers). Installed once by the main
// window; other image names go on to the provider installed before.
void InstallProgramImageProvider();
