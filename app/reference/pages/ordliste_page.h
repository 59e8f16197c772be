#pragma once
// The glossary page ("ordliste"): every visible term as a card with symbol, unit, explanation,
// formula, figure and chips to the calculators and formulas that use it. A row of topic chips
// narrows the list to one group; a search text searches across all groups.

#include "reference/pages/ordliste_view.h"
#include "widgets/page.h"

#include <string>
#include <vector>

class QLineEdit;

namespace fl {
struct GlossEntry;
}

namespace app {

class FlowLayout;
class PageHost;

// A visible term with its rows in the glossary list: its group's heading, its section's
// heading and its card.
struct OrdlisteTerm {
    const fl::GlossEntry* entry = nullptr;
    std::string haystack;  // what a search looks in, lowered
    std::string title;     // the title, lowered: a search that finds it there lists the term first
    std::size_t groupRow = 0;
    std::size_t sectionRow = 0;
    std::size_t cardRow = 0;
};

// The rows of every visible term, in glossary order (three each), and the terms when asked.
// Registers the cards' figures.
std::vector<std::string> ordlisteRows(std::vector<OrdlisteTerm>* terms = nullptr);

// What a search text (trimmed and lowered in ASCII) or, without one, a topic (a group name;
// empty = all) shows: the lead line and the rows in order, headed as one sheet of those terms
// would be. A search lists the terms whose title holds it first.
struct OrdlisteShown {
    std::string lead;
    std::vector<std::size_t> rows;
};
OrdlisteShown ordlisteShown(const std::vector<OrdlisteTerm>& terms, const std::string& search, const std::string& topic);

class OrdlistePage : public Page {
    Q_OBJECT
public:
    explicit OrdlistePage(PageHost* mainWindow);

    // Rebuilds the topic chips with their counts of visible terms.
    void fillSections();
    // Makes the topic the chosen one, stores it and redraws chips and sheet.
    void setSection(const std::string& topic);
    // Shows what the current search text and topic find; the rows of every visible term are
    // made again first when the terms or links the teacher leaves open have changed.
    void draw();
    // Makes the rows of every visible term.
    void makeSheet();

    void onShown() override;
    void onThemeChanged() override;

    PageHost* mainWindow;
    std::string section;  // chosen group; empty = all topics
    QLineEdit* searchField = nullptr;
    QWidget* chipHolder = nullptr;
    FlowLayout* chipLayout = nullptr;
    OrdlisteView* sheet = nullptr;

private:
    std::vector<OrdlisteTerm> rows_;
    std::vector<bool> madeFor_;  // the openings the sheet was made for
};

}  // namespace app
