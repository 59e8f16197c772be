/*
 * Estimates where texts lie on a figure and uses that to place further labels. elementTextBox
 * reads position, size and anchor back out of an element string, and writtenTextBoxes applies it
 * to the elements of a figure. figAddTextInRoom measures a new text at its candidate spots against
 * those boxes and writes it at the best one, so labels that must keep their place have to be
 * written before it is called. An installed measure affects measuredTextBox alone; label placement
 * keeps to the estimate.
 */
#include "figures/text_room.h"

#include "figures/fig_style.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace fl {

namespace {

// Wider than a digit of any figure font, so that an estimate never falls short.
constexpr double charWidthEm = 0.52;
// Shares of the font size above and below the baseline: 13.8 px and 4.05 px for 15 px text.
constexpr double ascentEm = 0.92, descentEm = 0.27;

std::string attribute(const std::string& tag, const char* name)
{
    // The leading blank keeps "x" from matching the end of a longer name such as "dx".
    const std::string key = std::string(" ") + name + "=\"";
    const auto at = tag.find(key);
    if (at == std::string::npos) return "";
    const auto start = at + key.size(), end = tag.find('"', start);
    return end == std::string::npos ? "" : tag.substr(start, end - start);
}

// Reads a decimal point whatever the locale. Text that holds no number leaves 0, which is how a
// missing font size makes elementTextBox return false.
double number(const std::string& text)
{
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

double overlapArea(const TextBox& a, const TextBox& b)
{
    const double w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const double h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

bool elementTextBox(const std::string& element, TextBox& box)
{
    // Searching from the back finds the last text of the string, past a halo copy written before
    // it.
    const auto open = element.rfind("<text");
    if (open == std::string::npos) return false;
    const auto tagEnd = element.find('>', open);
    const auto close = element.find("</text>", open);
    if (tagEnd == std::string::npos || close == std::string::npos || close < tagEnd) return false;
    const std::string tag = element.substr(open, tagEnd - open);
    const double size = number(attribute(tag, "font-size"));
    const double x = number(attribute(tag, "x")), baseline = number(attribute(tag, "y"));
    // "A = 12" at 15 px: 0.52 · 15 · 6 = 46.8 px wide.
    const double width = charWidthEm * size * visibleLength(element.substr(tagEnd + 1, close - tagEnd - 1));
    const std::string anchor = attribute(tag, "text-anchor");
    box.left = anchor == "end" ? x - width : (anchor == "middle" ? x - width / 2 : x);
    box.right = box.left + width;
    box.top = baseline - ascentEm * size;
    box.bottom = baseline + descentEm * size;
    return size > 0;
}

namespace {

// The static inside the function is constructed on first use, so it does not depend on the
// initialisation order of other source files.
TextMeasure& installedMeasure()
{
    static TextMeasure measure;
    return measure;
}

}  // namespace

bool measuredTextBox(const std::string& element, TextBox& box)
{
    const TextMeasure& measure = installedMeasure();
    return measure ? measure(element, box) : elementTextBox(element, box);
}

void setTextMeasure(TextMeasure measure)
{
    installedMeasure() = std::move(measure);
}

std::vector<TextBox> writtenTextBoxes(const Fig& fig)
{
    std::vector<TextBox> boxes;
    TextBox box;
    for (const std::string& element : fig.elements)
        if (elementTextBox(element, box)) boxes.push_back(box);
    return boxes;
}

Fig& figAddTextInRoom(Fig& fig, const std::vector<LabelSpot>& candidates, const std::string& text,
                      const std::string& cls)
{
    if (candidates.empty()) return fig;
    const std::vector<TextBox> written = writtenTextBoxes(fig);
    const LabelSpot* best = nullptr;
    double bestOverlap = 0;
    for (const LabelSpot& spot : candidates) {
        TextBox box;
        // Measured from the same figText call with the same class, because the class decides the
        // font size. If the text cannot be measured at one spot, trying others is pointless.
        if (!elementTextBox(figText(spot.pos.x, spot.pos.y, text, spot.anchor, cls), box)) break;
        box = {box.left - 1, box.top - 1, box.right + 1, box.bottom + 1};  // a pixel of air
        double overlap = 0;
        for (const TextBox& other : written) overlap += overlapArea(box, other);
        // Strictly less, so the earlier spot wins a tie.
        if (!best || overlap < bestOverlap) {
            best = &spot;
            bestOverlap = overlap;
        }
        if (overlap == 0) break;
    }
    // Without any measurement the preferred spot is used, so the label is still written.
    if (!best) best = &candidates.front();
    return figAddText(fig, best->pos.x, best->pos.y, text, best->anchor, cls);
}

std::vector<LabelSpot> spotsAround(Pt at, const std::string& anchor, double step, int rings)
{
    std::vector<LabelSpot> spots{{at, anchor}};
    // Up and down first: a label moved along the text line runs into its neighbours sooner.
    const Pt directions[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    // Steps sideways are twice those up and down: with step 9, ring 1 moves 18 px in x and 9 px in
    // y. Six rings give 1 + 6·8 = 49 spots.
    for (int ring = 1; ring <= rings; ++ring)
        for (const Pt& d : directions)
            spots.push_back({{at.x + ring * step * d.x * 2, at.y + ring * step * d.y}, anchor});
    return spots;
}

bool segmentMeetsBox(Pt a, Pt b, const TextBox& box)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y};
    // t0 to t1 is the stretch of the segment still inside the edges handled so far. From (0,5) to
    // (10,5) with a box from x 4 to 6, the left edge raises t0 to 0.4 and the right one lowers t1
    // to 0.6, so they meet.
    double t0 = 0, t1 = 1;
    for (int k = 0; k < 4; ++k) {
        // Parallel to this edge: outside it the segment can never enter, otherwise the edge sets
        // no limit. This also spares the division by zero, and a segment of no length becomes a
        // point test.
        if (p[k] == 0) {
            if (q[k] < 0) return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace fl
