#pragma once
// The page a route shows until its real page is built: its title and a short line saying so.

#include "widgets/page.h"

namespace app {

class PlaceholderPage : public Page {
    Q_OBJECT
public:
    explicit PlaceholderPage(const QString& title);
};

}  // namespace app
