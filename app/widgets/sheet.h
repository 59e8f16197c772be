#pragma once
// What one run of a page's HTML producer yields: the HTML and copies of the figure and
// formula-image lists it filled, so the sheet stays drawable after later producers reuse them, and
// the kinds of the steps it wrote.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/sheet_records.h"

namespace fl {
struct Node;
}

namespace app {

struct Sheet {
    std::string html;
    std::vector<std::string> figures;                    // image "f:" + index
    std::vector<std::shared_ptr<const fl::Node>> maths;  // image "m:" + index
    std::vector<fl::StepKind> steps{};                   // of its numbered steps, in order
};

// How many leading steps state what is known or sought; step mode shows them at once.
int leadingGivenSteps(const std::vector<fl::StepKind>& steps);

using SheetProducer = std::function<std::string()>;

// Empties the global lists, runs the producer and copies the lists it filled. An empty producer
// throws std::bad_function_call; whatever the producer throws passes through. A producer must
// not call this itself: the inner call would empty the lists the outer one is filling.
Sheet buildSheet(const SheetProducer& producer);

// buildSheet for the view's slots: a producer that throws gives the failure box (htmlFailureBox) as the
// sheet, and failed (when not null) says so.
Sheet buildSheetOrMessage(const SheetProducer& producer, bool* failed = nullptr);

// A kept sheet shown again from inside a later producer run: registers its figures and formula
// trees anew and points the html's "f:"/"m:" sources at the new names; the kinds of the steps the
// html holds are registered anew too.
std::string reregisterFigures(const std::string& html, const std::vector<std::string>& figures,
                              const std::vector<std::shared_ptr<const fl::Node>>& maths,
                              const std::vector<fl::StepKind>& steps = {});

}  // namespace app
