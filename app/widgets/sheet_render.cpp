#include "widgets/sheet_render.h"

#include <utility>

namespace app {

DataTablePlaces placesInSlices(DataTablePlaces places, const CardPieces& cut)
{
    const int card = dataTablePlaces(cut.before).tables;
    --places.tables;
    for (int& at : places.data)
        if (at > card) --at;
    return places;
}

SheetRender::SheetRender(std::function<void()> figureDrawn, std::function<void(const QUrl&)> drawLater, int turnMs)
    : laterFigures(std::move(drawLater), turnMs),
      figuresAhead(std::move(figureDrawn)),
      slices([this](const QString& piece) { return figuresAhead.drawingIn(piece) || waitsForTables(piece); })
{
}

}  // namespace app
