#pragma once

class QWidget;

namespace app {

// Shows the welcome dialog modally over parent unless "welcome_seen" is true. The dialog does
// not exist yet, so nothing is shown.
void showWelcomeIfNew(QWidget* parent);

}  // namespace app
