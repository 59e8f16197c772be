/*
 * Renumbers data tables for a document whose cards are frames, and makes a rendering's slices wait
 * for figures and table verdicts.
 */
#include "widgets/sheet_render.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace app {

DataTablePlaces placesInSlices(DataTablePlaces places, const CardPieces& cut)
{
    // Tables count from 0, so the number before the card is the card's own place.
    std::vector<int> frames{dataTablePlaces(cut.before).tables};
    const auto last = std::find_if(cut.pieces.rbegin(), cut.pieces.rend(),
                                   [](const std::string& piece) { return cardOpeningPiece(piece).has_value(); });
    int tables = frames.front() + 1;
    // Ends at the last opening, as later pieces add no frame; with none it never runs.
    for (auto piece = cut.pieces.begin(); piece != last.base(); ++piece) {
        if (cardOpeningPiece(*piece)) frames.push_back(tables);
        tables += dataTablePlaces(*piece).tables;
    }
    places.tables -= static_cast<int>(frames.size());
    // With frames at 1 and 2, a data table at 3 moves to 1.
    for (int& at : places.data)
        at -= static_cast<int>(std::count_if(frames.begin(), frames.end(), [at](int frame) { return frame < at; }));
    return places;
}

// The slices' callback is asked only about pieces after a batch's first, which takeBatch takes
// unasked.
SheetRender::SheetRender(RenderChoices made, RenderTables found, std::function<void()> figureDrawn,
                         std::function<void(const QUrl&)> drawLater, int turnMs)
    : choices(std::move(made)),
      tables(std::move(found)),
      laterFigures(std::move(drawLater), turnMs),
      figuresAhead(std::move(figureDrawn)),
      slices([this](const QString& piece) { return figuresAhead.drawingIn(piece) || waitsForTables(piece); })
{
}

SheetRender::~SheetRender()
{
    givenUp.set();
}

}  // namespace app
