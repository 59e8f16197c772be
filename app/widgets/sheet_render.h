#pragma once
// One rendering of a sheet view's sheet, from its start until the view's document holds it whole:
// what it is made with (the view's width, the room cards leave its figures, the data tables written
// narrow, the palette), what the document shows of it (its tables' places, how it shows each
// figure), and everything it has under way (the slices of a sheet growing in pieces, the figures
// drawn ahead of them or after the first show, its text or its tables' verdict on the background
// work). The view makes a new one for each rendering, which takes the place of the last whole;
// what comes back for a rendering from the event loop or the background work is taken only while
// the rendering is still the view's.

#include <QString>
#include <QUrl>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/background_work.h"
#include "widgets/sheet_figures.h"
#include "widgets/sheet_figures_ahead.h"
#include "widgets/sheet_later_figures.h"
#include "widgets/sheet_markup.h"
#include "widgets/sheet_screen_text.h"
#include "widgets/sheet_slices.h"

namespace app {

constexpr int kSliceMs = 12;                  // the most one slice works before the event loop has its turn
constexpr qsizetype kFirstSliceChars = 4000;  // of HTML: some 10 ms of a circuit sheet's steps
// The most one slice takes: after a few quick slices the next could be many times the first, and
// a step slower than the ones before it (one with a figure, or the machine busy) held the window's
// thread for 60–150 ms.
constexpr qsizetype kMostSliceChars = 2 * kFirstSliceChars;

// The places of the data tables of a sheet whose card, and each long card in it, is a frame of the
// document, not one of its tables.
DataTablePlaces placesInSlices(DataTablePlaces places, const CardPieces& cut);

// How a rendering begins: anew (a new sheet, a step shown), at the view's first show (its first
// layout measures the figures as blanks, and lays out what of the window lies below the view), or
// as a sheet that begins as the one shown (the document shown stands while the new text is written
// on the background work).
enum class RenderStart { anew, atShow, keepingStart };

// What a rendering is made with, fixed when it starts. A rendering again, narrower, keeps the width
// it was started at.
struct RenderChoices {
    int width = -1000;     // the viewport's width when it was started
    std::string palette;   // key of the palette it is in
    double scale = 0;      // the text size it is in
    int figureShrink = 0;  // taken off the figure column where cards and steps leave less room
    RenderStart start = RenderStart::anew;
};

// What a rendering knows of its data tables: those written narrow, as they split words at full
// width, and whether that is the verdict on them, found for the whole sheet or ahead. It starts
// with what the rendering before found and takes what it finds itself.
struct RenderTables {
    std::vector<int> narrow;
    bool checked = false;
};

// What the document shows of a rendering: until the rendering shows its own text, what the one
// before it showed.
struct RenderShown {
    DataTablePlaces places;  // of the rich text shown
    ShownFigures figures;    // how it shows each figure
};

class SheetRender {
public:
    // figureDrawn runs when a figure drawn ahead is done that a slice waits for; drawLater puts a
    // figure laid out as a blank into the document, each turn for up to turnMs.
    SheetRender(RenderChoices choices, RenderTables tables, std::function<void()> figureDrawn,
                std::function<void(const QUrl&)> drawLater, int turnMs);
    // Replaced: what it handed out to the background work stops.
    ~SheetRender();
    SheetRender(const SheetRender&) = delete;
    SheetRender& operator=(const SheetRender&) = delete;

    // The next piece waits for the verdict on the tables: it holds one and they are being decided.
    bool waitsForTables(const QString& piece) const { return decidingTables && slices.holdsDataTable(piece); }
    // The document holds it whole: no slice to come, no text being written or waiting to be shown,
    // no check of the whole sheet queued.
    bool whole() const { return slices.whole() && !fitQueued && !writingText && !writtenText; }

    const RenderChoices choices;
    RenderTables tables;
    RenderShown shown;
    // What the rendering handed out to the background work asks.
    const GivenUp givenUp;
    // A rendering again at this width is queued; -1 when none is.
    int widthQueued = -1;

    // The first layout of a show only measures: a figure shown narrowed is laid out as a blank of
    // its width, and how many were is counted.
    bool blankFigures = false;
    int blanksGiven = 0;
    // At the first show, formulas and figures laid out as blanks, drawn after it.
    LaterFigures laterFigures;

    // A sheet growing in slices: its pieces, the figures drawn ahead of them, how much the next
    // slice takes and how long the last read took of the window's thread.
    FiguresAhead figuresAhead;
    SheetSlices slices;
    qsizetype sliceChars = 0;
    qint64 readMs = 0;
    bool fitQueued = false;                     // the whole sheet's check, a turn after the last slice
    bool decidingTables = false;                // which data tables split words, on the background work
    bool writingText = false;                   // its text, on the background work
    std::unique_ptr<RenderedText> writtenText;  // shown once the figures it shows are drawn
};

}  // namespace app
