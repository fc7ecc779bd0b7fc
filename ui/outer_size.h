#pragma once

#include <QSize>

class QWidget;

namespace vialtrex::ui {

// The windows' sizes are outer sizes, frame included, while Qt sizes the
// inside. The frame is known only once the window manager has framed the
// window, so the inside is shrunk by it just after the first showing.
// Without a frame (offscreen, a bare X server) nothing changes.
void KeepOuterSize(QWidget* window, QSize outer);

}  // namespace vialtrex::ui
