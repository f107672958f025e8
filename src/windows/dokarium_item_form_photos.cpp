// The document editor's photos tab "Skany i zdjęcia" and the main photo in
// the upper panel (AdvPanel5).

#include "windows/dokarium_item_form.h"

void TDokariumItemForm::BuildPhotosTab() {}

void TDokariumItemForm::RefreshPhotoStrip() {}
