#pragma once

#include <QtGlobal>

class QWidget;

// The text colour of the fields of record windows (document editor, record,
// tags and file dialogs), as 0x00BBGGRR: RGB (8, 55, 114).
inline constexpr quint32 kRecordTextColour = 7485192;

// Gives an edit, memo or combo box of a record window its look: the
// info-tip background (the palette's tool-tip base colour) and the record
// text colour.
void ApplyRecordLook(QWidget* field);
