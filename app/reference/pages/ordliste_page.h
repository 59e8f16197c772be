#pragma once
// The glossary page ("ordliste"): every visible term as a card with symbol, unit, explanation,
// formula, figure and chips to the calculators and formulas that use it. A row of topic chips
// narrows the list to one group; a search text searches across all groups.

#include "reference/pages/ordliste_view.h"
#include "widgets/page.h"

#include <string>
#include <vector>

class QLineEdit;

namespace app {

class FlowLayout;
class PageHost;

// The store key of the glossary's search, which a glossary link also sets.
extern const char* const kGlossaryQueryKey;  // "ordliste_q"

// The rows of every visible term, in glossary order. Registers the cards' figures.
std::vector<OrdlisteRow> ordlisteRows();

class OrdlistePage : public Page {
    Q_OBJECT
public:
    explicit OrdlistePage(PageHost* host);

    // Rebuilds the topic chips with their counts of visible terms.
    void fillSections();
    // Makes the topic the chosen one, stores it and redraws chips and list.
    void setSection(const std::string& topic);
    // Shows what the current search text and topic find; the chips and the rows of every visible
    // term are made again first when the terms or links the teacher leaves open have changed.
    void draw();
    // Makes the rows of every visible term.
    void makeSheet();

    void onShown() override;

    PageHost* host;
    std::string section;  // chosen group; empty = all topics

private:
    QLineEdit* searchField = nullptr;
    QWidget* chipHolder = nullptr;
    FlowLayout* chipLayout = nullptr;
    OrdlisteView* listView = nullptr;
    std::vector<bool> madeFor_;  // the openings the list was made for
};

}  // namespace app
