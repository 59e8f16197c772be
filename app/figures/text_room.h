#pragma once
// Room for one more label on a figure: the boxes of the texts already written, estimated from
// their font size and length, and the first of a list of spots where a new text keeps clear
// of them. Used where a figure's fixed label spots can meet (steep or flat shapes).

#include "figures/diagram_layout.h"
#include "figures/fig.h"

#include <functional>
#include <string>
#include <vector>

namespace fl {

struct TextBox {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// The box of the text element an element string ends with (its halo aside), in pixels; a
// generous estimate, a little wider and taller than the fonts the figures name. False when
// the element holds no text.
bool elementTextBox(const std::string& element, TextBox& box);
// The box of a text element as the renderer draws it, for a figure whose layout is sized by its
// texts: the measure installed by the side that has the fonts, else elementTextBox's estimate.
bool measuredTextBox(const std::string& element, TextBox& box);
// Installed once before the first figure is drawn (the widgets' font metrics); read-only after.
using TextMeasure = std::function<bool(const std::string& element, TextBox& box)>;
void setTextMeasure(TextMeasure measure);
// The boxes of every text written on the figure so far.
std::vector<TextBox> writtenTextBoxes(const Fig& fig);

// Writes the text at the first candidate (its vertical middle, as figAddText takes it) whose
// box keeps clear of every text already written; when none does, at the one overlapping them
// least, the earlier one on a tie. Nothing is written for an empty list.
Fig& figAddTextInRoom(Fig& fig, const std::vector<LabelSpot>& candidates, const std::string& text,
                      const std::string& cls);

// The spot and the spots around it, nearest first: rings of 8 spots step px apart.
std::vector<LabelSpot> spotsAround(Pt at, const std::string& anchor, double step, int rings);

// Whether the segment from a to b passes through the box (Liang-Barsky clipping).
bool segmentMeetsBox(Pt a, Pt b, const TextBox& box);

}  // namespace fl
