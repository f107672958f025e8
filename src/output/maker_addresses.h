#pragma once

#include <QString>

// The web addresses exported PDF files name (set by the build): the
// program's page, in the description PDF's author and footer, and the
// maker's own page, in the images-to-PDF author.
QString ProgramWebAddress();
QString MakerWebAddress();
