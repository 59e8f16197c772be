#pragma once
// The glossary page ("ordliste"): every visible term as a card with symbol, unit, explanation,
// formula, figure and chips to the calculators and formulas that use it. A row of topic chips
// narrows the list to one group; a search text searches across all groups.

#include "widgets/page.h"

#include <string>

class QLineEdit;

namespace app {

class FlowLayout;
class MainWindow;
class SheetView;

// The sheet for a search text (trimmed and lowered in ASCII) or, without one, for a topic
// (a group name; empty = all). Reads the glossary and the teacher's switch-offs anew.
std::string ordlisteSheetHtml(const std::string& search, const std::string& topic);

class OrdlistePage : public Page {
    Q_OBJECT
public:
    explicit OrdlistePage(MainWindow* mainWindow);

    // Rebuilds the topic chips with their counts of visible terms.
    void fillSections();
    // Makes the topic the chosen one, stores it and redraws chips and sheet.
    void setSection(const std::string& topic);
    // Gives the sheet a producer made from the current search text and topic.
    void draw();

    void onShown() override;
    void onThemeChanged() override;

    MainWindow* mainWindow;
    std::string section;  // chosen group; empty = all topics
    QLineEdit* searchField = nullptr;
    QWidget* chipHolder = nullptr;
    FlowLayout* chipLayout = nullptr;
    SheetView* sheet = nullptr;
};

}  // namespace app
