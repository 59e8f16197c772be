#pragma once
// The installation-test page ("insttest"): the eight verification tests explained, their
// procedure step by step, and a calculator for the earth-resistance limit and the voltage drop.

#include "widgets/page.h"

#include <QString>

#include <map>
#include <string>

class QComboBox;
class QPushButton;

namespace app {

class Card;
class PageHost;
class ResultArea;
class SheetView;

// The store key of the tab last open, which a link to the tests also sets.
extern const char* const kInstallTestTabKey;  // "insttest_tab"

// "hvad" gives the explanation sheet, every other key the how-to sheet.
std::string instTestSheetHtml(const std::string& tab);

class InstTestPage : public Page {
    Q_OBJECT
public:
    explicit InstTestPage(PageHost* host);

    void selectTab(const std::string& key);
    void run();
    // Initial texts back, result and message gone; the group stays.
    void reset();

    void onShown() override;
    void onSettingsChanged() override;

    PageHost* host;
    std::string tab;

private:
    // The parts a user works with; tests find each by its object name, the field's name, and a
    // tab by "tab:" and its key. The calculator's card keeps "card", the name every card has.
    std::map<std::string, QPushButton*> tabButtons;
    Card* calcCard = nullptr;
    QComboBox* groupChoice = nullptr;
    SheetView* messageView = nullptr;
    ResultArea* resultArea = nullptr;
    SheetView* sheet = nullptr;

    void draw();
};

}  // namespace app
