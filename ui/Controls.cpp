/*
 * Creates controls with the settings the windows share and returns them without a position or
 * size. The parent passed in owns the control.
 */
#include "Controls.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace sorvinta {

QFrame* MakePanel(QWidget* parent, const QString& name, Bevel bevel) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    // With Bevel::None the frame keeps QFrame's default, which draws nothing.
    if (bevel != Bevel::None) {
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(bevel == Bevel::Lowered ? QFrame::Sunken : QFrame::Raised);
        panel->setLineWidth(1);
    }
    return panel;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption,
                        const QIcon& picture) {
    auto* button = new QPushButton(picture, caption, parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::ClickFocus);
    // In a QDialog push buttons are auto-default, so a focused one would take Enter from the
    // default button.
    button->setAutoDefault(false);
    button->setIconSize(QSize(16, 16));
    return button;
}

QToolButton* MakePictureButton(QWidget* parent, const QString& name, const QIcon& picture) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(picture);
    button->setIconSize(QSize(16, 16));
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return button;
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    // Qt would otherwise guess the format, and a caption that looks like HTML would be shown as
    // markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace sorvinta
