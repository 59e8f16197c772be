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

// The sheet for a search text (trimmed and lowered in ASCII) or, without one, for a topic
// (a group name; empty = all). Reads the glossary and the teacher's switch-offs anew.
std::string ordlisteSheetHtml(const std::string& search, const std::string& topic);

// A visible term with the pieces of the whole glossary sheet it is shown with.
struct OrdlisteTerm {
    const fl::GlossEntry* entry = nullptr;
    std::string haystack;          // what a search looks in, lowered
    std::size_t groupPiece = 0;    // the heading of its group's run, when it has one
    std::size_t sectionPiece = 0;  // the heading of its section's run, when it has one
    std::size_t card = 0;
    bool hasGroupPiece = false;
    bool hasSectionPiece = false;
};

// The pieces of the sheet of every visible term, in order (joined, they are
// ordlisteSheetHtml("", "")), and the terms when asked. Registers the cards' figures.
std::vector<OrdlistePiece> ordlistePieces(std::vector<OrdlisteTerm>* terms = nullptr);

class OrdlistePage : public Page {
    Q_OBJECT
public:
    explicit OrdlistePage(PageHost* mainWindow);

    // Rebuilds the topic chips with their counts of visible terms.
    void fillSections();
    // Makes the topic the chosen one, stores it and redraws chips and sheet.
    void setSection(const std::string& topic);
    // Shows what the current search text and topic find; the sheet of every visible term is
    // made again first when the terms or links the teacher leaves open have changed.
    void draw();
    // Makes the sheet of every visible term and its rows.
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
