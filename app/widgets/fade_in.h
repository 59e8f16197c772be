#pragma once

class QWidget;

namespace app {

// Fades w in from opacity 0.15 to 1 over 350 ms; the opacity effect is removed afterwards.
void fadeIn(QWidget* w);

}  // namespace app
