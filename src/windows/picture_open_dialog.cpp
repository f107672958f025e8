/*
 * Offers the picture filter in both letter cases and runs the open dialog through ui(), in single
 * or multiple mode.
 */
#include "windows/picture_open_dialog.h"

PictureOpenDialog::PictureOpenDialog(bool multiSelect) : Multi(multiSelect) {
    // File names on Linux are case-sensitive, so both spellings are offered.
    Options.filter = QStringLiteral(
        "Obrazy (*.jpg *.jpeg *.png *.bmp *.gif *.tif *.tiff *.JPG *.JPEG *.PNG *.BMP *.GIF *.TIF *.TIFF);;"
        "Wszystkie pliki (*)");
}

bool PictureOpenDialog::Execute() {
    QStringList chosen;
    if (Multi) {
        chosen = ui().GetOpenFileNames(Options);
    } else {
        // An empty name means nothing was chosen, so the list stays empty.
        const QString one = ui().GetOpenFileName(Options);
        if (!one.isEmpty()) chosen << one;
    }
    if (chosen.isEmpty()) return false;
    Files = chosen;
    FileName = chosen.first();
    return true;
}
