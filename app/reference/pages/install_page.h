#pragma once
// The installation page ("install"): conductor and network-cable colours, IP codes, electrical
// and floor-plan symbols, fuses and measuring, one tab each; the IP tab reads a typed code.

#include "widgets/page.h"

#include <QString>

#include <map>
#include <string>

class QLineEdit;
class QPushButton;

namespace app {

class PageHost;
class SheetView;

class InstallPage : public Page {
    Q_OBJECT
public:
    explicit InstallPage(PageHost* host);

    // Marks the tab, shows the IP row on the IP tab only and gives the sheet a new producer.
    void draw();
    void selectTab(const std::string& key);
    // Stores the field's text as typed and redraws.
    void setIpCode();

    PageHost* host;
    std::string tab;

private:
    // The parts a user works with; tests find each by its object name, the field's name, and a
    // tab by "tab:" and its key.
    std::map<std::string, QPushButton*> tabButtons;
    QWidget* ipRow = nullptr;
    QLineEdit* ipEdit = nullptr;
    SheetView* sheet = nullptr;
};

}  // namespace app
