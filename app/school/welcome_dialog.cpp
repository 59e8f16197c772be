#include "school/welcome_dialog.h"

namespace app {

void showWelcomeIfNew(QWidget* /*parent*/)
{
}

}  // namespace app
