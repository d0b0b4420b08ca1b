// Small factories for the plain controls of the windows, so that the window
// builders read as a list of named controls with their settings.
#pragma once

#include <QFrame>
#include <QIcon>
#include <QString>

class QLabel;
class QPushButton;
class QToolButton;

namespace sorvinta {

enum class Bevel { None, Lowered, Raised };

// A panel with an optional one-pixel bevel.
QFrame* MakePanel(QWidget* parent, const QString& name, Bevel bevel);

// A push button, optionally with a picture, that the Tab key skips.
QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption,
                        const QIcon& picture = QIcon());

// A picture button that never takes the focus.
QToolButton* MakePictureButton(QWidget* parent, const QString& name, const QIcon& picture);

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption);

// The pixel size of the window font ("MS Sans Serif", 8 pt, 11 pixels high).
inline constexpr int WindowFontPointSize = 8;

} // namespace sorvinta
