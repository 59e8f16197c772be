#pragma once
// What one run of a page's HTML producer yields: the sheet it wrote, its numbered steps apart
// (fl::SheetText), and the figure and formula-image lists it filled, which belong to this sheet
// alone.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/sheet_text.h"

namespace fl {
struct Node;
}

namespace app {

struct Sheet {
    fl::SheetText text;
    std::vector<std::string> figures;                    // image "f:" + index
    std::vector<std::shared_ptr<const fl::Node>> maths;  // image "m:" + index

    // The whole sheet rendered.
    std::string html() const { return text.html(); }
    // The width its widest figure is shown at (the text records each figure's); 0 without one.
    int widestFigure() const { return text.widestFigure(); }
};

using SheetProducer = std::function<fl::SheetText()>;

// Runs the producer with lists of the sheet's own open (fl::SheetImages) and keeps what it
// registered there, with how each figure is shown recorded in the text. A producer may build
// another sheet inside its run: that one has lists of its own, and reregisterFigures shows it in
// the outer. An empty producer throws std::bad_function_call; whatever the producer throws passes
// through, and what it registered goes with its lists.
Sheet buildSheet(const SheetProducer& producer);

// buildSheet for the view's slots: a producer that throws gives the failure box (htmlFailureBox) as the
// sheet, and failed (when not null) says so.
Sheet buildSheetOrMessage(const SheetProducer& producer, bool* failed = nullptr);

// Text written with a kept sheet's lists (its own or a part of it), shown again from inside a
// later producer run: registers the kept figures, shown as the kept sheet shows them, and
// formula trees anew in the lists now open, and points the "f:"/"m:" sources of the text, its
// steps' included, at the new names. The build now running records how the result shows them.
fl::SheetText reregisterFigures(const fl::SheetText& text, const Sheet& kept);

}  // namespace app
