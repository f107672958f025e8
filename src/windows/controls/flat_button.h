#pragma once

#include <QString>
#include <Qt>

class QToolButton;
class QWidget;

// A flat tool button (raised only under the mouse) with its object name and
// caption, as the windows use for their speed buttons.
QToolButton* NewFlatButton(const QString& name, const QString& caption, QWidget* parent,
                           Qt::ToolButtonStyle style = Qt::ToolButtonTextBesideIcon);
