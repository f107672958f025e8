#pragma once

#include <QPixmap>
#include <QVector>

// The document editor's image list: 0 the favourite mark on (a filled gold
// star), 1 off (a grey outline). 16 x 16, drawn once.
const QVector<QPixmap>& EditorImageList();
