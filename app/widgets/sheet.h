#pragma once
// What one run of a page's HTML producer yields: the sheet it wrote, its numbered steps apart
// (fl::SheetText), and copies of the figure and formula-image lists it filled, so the sheet stays
// drawable after later producers reuse them.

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
};

using SheetProducer = std::function<fl::SheetText()>;

// Empties the global lists, runs the producer and copies the lists it filled. An empty producer
// throws std::bad_function_call; whatever the producer throws passes through. A producer must
// not call this itself: the inner call would empty the lists the outer one is filling.
Sheet buildSheet(const SheetProducer& producer);

// buildSheet for the view's slots: a producer that throws gives the failure box (htmlFailureBox) as the
// sheet, and failed (when not null) says so.
Sheet buildSheetOrMessage(const SheetProducer& producer, bool* failed = nullptr);

// A kept sheet shown again from inside a later producer run: registers its figures and formula
// trees anew and points the "f:"/"m:" sources of its HTML, its steps' included, at the new names.
fl::SheetText reregisterFigures(const fl::SheetText& text, const std::vector<std::string>& figures,
                                const std::vector<std::shared_ptr<const fl::Node>>& maths);

}  // namespace app
