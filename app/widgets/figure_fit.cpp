#include "widgets/figure_fit.h"

#include <QCache>
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPointF>
#include <QTransform>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <unordered_map>
#include <memory>
#include <utility>

#include "core/format.h"
#include "core/palette.h"
#include "core/strings.h"
#include "figures/fig.h"
#include "figures/text_room.h"

namespace app {

namespace {

// The value of a name="…" or name='…' attribute among the attributes; empty when missing.
std::string attribute(const std::string& attrs, const std::string& name)
{
    for (std::size_t at = attrs.find(name); at != std::string::npos; at = attrs.find(name, at + 1)) {
        if (at > 0 && !isSpace(attrs[at - 1])) continue;
        std::size_t pos = at + name.size();
        if (pos >= attrs.size() || attrs[pos] != '=') continue;
        ++pos;
        if (pos >= attrs.size() || (attrs[pos] != '"' && attrs[pos] != '\'')) continue;
        const std::size_t end = attrs.find(attrs[pos], pos + 1);
        if (end == std::string::npos) return std::string();
        return attrs.substr(pos + 1, end - pos - 1);
    }
    return std::string();
}

double numberAttribute(const std::string& attrs, const std::string& name, double fallback)
{
    double value = fallback;
    const std::string text = attribute(attrs, name);
    return !text.empty() && readDouble(text, value) ? value : fallback;
}

// Character references and the five named entities as the text they stand for.
QString decodeEntities(const std::string& text)
{
    QString out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t amp = text.find('&', i);
        const std::size_t semi = amp == std::string::npos ? amp : text.find(';', amp);
        if (semi == std::string::npos) {
            out += QString::fromStdString(text.substr(i));
            break;
        }
        out += QString::fromStdString(text.substr(i, amp - i));
        const std::string name = text.substr(amp + 1, semi - amp - 1);
        static const std::map<std::string, char32_t> named{{"amp", U'&'},  {"lt", U'<'},    {"gt", U'>'},
                                                           {"quot", U'"'}, {"apos", U'\''}, {"nbsp", U'\u00A0'}};
        char32_t code = 0;
        if (const auto it = named.find(name); it != named.end()) {
            code = it->second;
        } else if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            unsigned long parsed = 0;
            bool ok = true;
            for (std::size_t k = hex ? 2 : 1; k < name.size() && ok; ++k) {
                const char c = name[k];
                const int digit = isDigit(c)                    ? c - '0'
                                  : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                                  : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                                : -1;
                ok = digit >= 0 && parsed < 0x110000;
                parsed = parsed * (hex ? 16 : 10) + static_cast<unsigned long>(std::max(digit, 0));
            }
            if (ok && parsed > 0 && parsed < 0x110000) code = static_cast<char32_t>(parsed);
        }
        if (code != 0)
            out += QString::fromUcs4(&code, 1);
        else
            out += QString::fromStdString(text.substr(amp, semi - amp + 1));
        i = semi + 1;
    }
    return out;
}

// A family at 100 px, as the SVG renderer lays its text out before it scales it.
QFont fontAt100(const std::string& family, bool bold, int weight, bool italic)
{
    QFont font{QString::fromStdString(family)};
    font.setPixelSize(100);
    if (weight > 0)
        font.setWeight(static_cast<QFont::Weight>(weight));
    else if (bold)
        font.setWeight(QFont::Bold);
    font.setItalic(italic);
    return font;
}

std::string fontKey(const std::string& family, bool bold, int weight, bool italic)
{
    return family + "|" + intToString(weight) + (bold ? "b" : "") + (italic ? "i" : "");
}

// Metrics of a family at 100 px, remembered per font and per thread: a font's engine comes from the
// font cache of the thread that asks, so metrics shared between threads would have one thread
// measure with an engine another thread's cache may have let go.
const QFontMetricsF& metricsAt100(const std::string& family, bool bold, int weight, bool italic)
{
    thread_local std::map<std::string, QFontMetricsF> known;
    const std::string key = fontKey(family, bold, weight, italic);
    if (const auto it = known.find(key); it != known.end()) return it->second;
    return known.emplace(key, QFontMetricsF(fontAt100(family, bold, weight, italic))).first->second;
}

// A text's advance at 100 px, remembered per thread as its font's metrics are: a figure's labels
// are measured up to eight times as the figure is made ready to draw (svgAsDrawn), 1 429 of them on
// a 75-part circuit, each measure shaping its text anew.
qreal advanceAt100(const std::string& family, bool bold, int weight, bool italic, const std::string& text)
{
    thread_local std::unordered_map<std::string, qreal> known;
    std::string key = fontKey(family, bold, weight, italic);
    key += '\n';
    key += text;
    if (const auto it = known.find(key); it != known.end()) return it->second;
    if (known.size() >= 20000) known.clear();  // a few thousand labels a figure
    const qreal advance = metricsAt100(family, bold, weight, italic).horizontalAdvance(decodeEntities(text));
    known.emplace(std::move(key), advance);
    return advance;
}

int numericWeight(const std::string& weight)
{
    double value = 0;
    return readDouble(weight, value) ? static_cast<int>(value) : 0;
}

bool isBold(const std::string& weight)
{
    return weight == "bold" || weight == "bolder";
}

struct Run {
    std::string text;
    double size;
    bool ownSize = false;  // a tspan's size of its own
    std::string weight;    // a tspan's weight of its own; empty for the element's
    std::string fill;      // a tspan's fill of its own; empty for the element's
};

// The element's text cut at its tspans, each part with its own size. The renderer keeps every
// part on the one baseline (it does not shift by dy), and so does the measure.
std::vector<Run> textRuns(const std::string& content, double size)
{
    std::vector<Run> runs;
    // Read by hand: a regular expression here took most of the time a circuit's labels are measured in.
    static const std::string open = "<tspan", close = "</tspan>";
    std::size_t done = 0;
    for (std::size_t at = content.find(open); at != std::string::npos; at = content.find(open, at + 1)) {
        const std::size_t tagEnd = content.find('>', at);
        if (tagEnd == std::string::npos) break;
        const std::size_t end = content.find('<', tagEnd);
        if (end == std::string::npos || content.compare(end, close.size(), close) != 0) continue;
        if (at > done) runs.push_back({content.substr(done, at - done), size, false, std::string(), std::string()});
        const std::string attrs = content.substr(at + open.size(), tagEnd - at - open.size());
        const double own = numberAttribute(attrs, "font-size", -1);
        runs.push_back({content.substr(tagEnd + 1, end - tagEnd - 1), own >= 0 ? own : size, own >= 0,
                        attribute(attrs, "font-weight"), attribute(attrs, "fill")});
        done = end + close.size();
        at = done - 1;
    }
    if (done < content.size()) runs.push_back({content.substr(done), size, false, std::string(), std::string()});
    return runs;
}

}  // namespace

QRectF figureViewBox(const std::string& svg)
{
    const std::size_t open = svg.find("<svg");
    const std::size_t close = open == std::string::npos ? open : svg.find('>', open);
    if (close == std::string::npos) return QRectF();
    const std::string box = attribute(svg.substr(open + 4, close - open - 4), "viewBox");
    std::vector<double> numbers;
    for (const std::string& piece : splitString(replaceAll(box, ",", " "), ' ')) {
        double value = 0;
        if (!piece.empty() && readDouble(piece, value)) numbers.push_back(value);
    }
    if (numbers.size() != 4 || numbers[2] <= 0 || numbers[3] <= 0) return QRectF();
    return QRectF(numbers[0], numbers[1], numbers[2], numbers[3]);
}

QSize figureOwnSize(const std::string& svg)
{
    const std::size_t open = svg.find("<svg");
    const std::size_t close = open == std::string::npos ? open : svg.find('>', open);
    if (close == std::string::npos) return QSize();
    const std::string root = svg.substr(open + 4, close - open - 4);
    int sides[2] = {0, 0};
    const char* names[2] = {"width", "height"};
    for (int k = 0; k < 2; ++k) {
        const std::string text = attribute(root, names[k]);
        double value = 0;
        std::size_t used = 0;
        if (text.empty() || !readDouble(text, value, &used) || used != text.size() || !(value >= 1 && value <= 1e5) ||
            value != std::floor(value))
            return QSize();
        sides[k] = static_cast<int>(value);
    }
    return QSize(sides[0], sides[1]);
}

namespace {

// A label measured once: what its box is with its labels any factor times their size
// (svgWithLabelsScaled) follows from that without the font.
struct MeasuredLabel {
    struct Part {
        double advance = 0;  // at 100 px
        double size = 0;
        bool scales = false;  // the size is an attribute, which the scaling multiplies
        bool empty = true;
    };
    std::vector<Part> parts;
    double ascent = 0, descent = 0;  // at 100 px
    double x = 0, y = 0;
    bool hasY = false;
    double anchor = 0;   // the share of the width left of x
    double ownSize = 0;  // the element's font-size attribute; 0 without one
    std::string content;
    bool halo = false;
};

std::vector<MeasuredLabel> measuredLabels(const std::string& svg)
{
    std::vector<MeasuredLabel> out;
    static const std::string open = "<text", close = "</text>";
    for (std::size_t at = svg.find(open); at != std::string::npos; at = svg.find(open, at + 1)) {
        const std::size_t tagEnd = svg.find('>', at);
        const std::size_t end = tagEnd == std::string::npos ? tagEnd : svg.find(close, tagEnd);
        if (end == std::string::npos) break;
        if (!isSpace(svg[at + open.size()]) && svg[at + open.size()] != '>') continue;  // not <textPath>
        const std::string attrs = svg.substr(at + open.size(), tagEnd - at - open.size());
        MeasuredLabel label;
        label.content = svg.substr(tagEnd + 1, end - tagEnd - 1);
        label.ownSize = isSpace(svg[at + open.size()]) ? numberAttribute(attrs, "font-size", 0) : 0;
        const double size = label.ownSize > 0 ? label.ownSize : 16;
        const std::string weight = attribute(attrs, "font-weight"), family = attribute(attrs, "font-family");
        const bool bold = isBold(weight), italic = attribute(attrs, "font-style") == "italic";
        const int numeric = numericWeight(weight);
        const QFontMetricsF& fm = metricsAt100(family, bold, numeric, italic);
        label.ascent = fm.ascent();
        label.descent = fm.descent();
        for (const Run& run : textRuns(label.content, size)) {
            label.parts.push_back({advanceAt100(family, bold, numeric, italic, run.text), run.size,
                                   run.ownSize || label.ownSize > 0, run.text.empty()});
        }
        label.x = numberAttribute(attrs, "x", 0);
        label.y = numberAttribute(attrs, "y", 0);
        label.hasY = !attribute(attrs, "y").empty();
        const std::string anchor = attribute(attrs, "text-anchor");
        label.anchor = anchor == "middle" ? 0.5 : anchor == "end" ? 1.0 : 0.0;
        label.halo = attrs.find(" stroke=") != std::string::npos;
        out.push_back(std::move(label));
    }
    return out;
}

// A number as the scaling writes it back into the SVG.
double asWritten(double value)
{
    double read = value;
    readDouble(fl::fmtCoord(value), read);
    return read;
}

// The label's box with every label factor times its size, as measuring the scaled SVG gives it.
QRectF boxAt(const MeasuredLabel& label, double factor)
{
    const bool scaled = factor > 1.0;
    double width = 0, highest = 0, lowest = 0;
    for (const MeasuredLabel::Part& part : label.parts) {
        const double size = scaled && part.scales ? asWritten(part.size * factor) : part.size;
        width += part.advance * size / 100;
        if (!part.empty) {
            highest = std::max(highest, label.ascent * size / 100);
            lowest = std::max(lowest, label.descent * size / 100);
        }
    }
    const double y =
        scaled && label.ownSize > 0 && label.hasY ? asWritten(label.y + 0.35 * label.ownSize * (factor - 1)) : label.y;
    return QRectF(label.x - width * label.anchor, y - highest, width, highest + lowest);
}

// A straight stroke of the figure: a line, or a side of a rectangle drawn with an outline.
struct Stroke {
    QPointF a, b;
    double halfWidth = 0.5;
    bool grid = false;  // in the ink's line colour, as a scale's grid lines are
    QRectF bounds() const { return QRectF(a, b).normalized().adjusted(-halfWidth, -halfWidth, halfWidth, halfWidth); }
};

// The numbers and command letters of a path's d or a polyline's points, in order; a letter as
// its own entry with no number.
struct PathToken {
    char command = 0;
    double number = 0;
};

std::vector<PathToken> pathTokens(const std::string& d)
{
    std::vector<PathToken> out;
    const char* at = d.data();
    const char* const end = d.data() + d.size();
    while (at < end) {
        const char c = *at;
        if (isSpace(c) || c == ',' || c == '+') {
            ++at;
            continue;
        }
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            if (c != 'e' && c != 'E') out.push_back({c, 0});
            ++at;
            continue;
        }
        double value = 0;
        const auto read = std::from_chars(at, end, value);
        if (read.ec != std::errc() || read.ptr == at) {
            ++at;
            continue;
        }
        out.push_back({0, value});
        at = read.ptr;
    }
    return out;
}

// The straight pieces of a path (M, L, H, V and Z, absolute or relative): a curve or an arc only
// moves the pen to its end, so a label beside a bend is not held to the chord.
std::vector<std::pair<QPointF, QPointF>> straightPieces(const std::string& d)
{
    std::vector<std::pair<QPointF, QPointF>> out;
    const std::vector<PathToken> tokens = pathTokens(d);
    QPointF pen, start;
    char command = 0;
    std::size_t k = 0;
    const auto number = [&](double& v) {
        if (k >= tokens.size() || tokens[k].command) return false;
        v = tokens[k++].number;
        return true;
    };
    while (k < tokens.size()) {
        if (tokens[k].command) command = tokens[k++].command;
        const bool relative = command >= 'a' && command <= 'z';
        const QPointF origin = relative ? pen : QPointF();
        const char kind = static_cast<char>(relative ? command - 'a' + 'A' : command);
        double x = 0, y = 0;
        if (kind == 'Z') {
            if (pen != start) out.emplace_back(pen, start);
            pen = start;
            if (k < tokens.size() && !tokens[k].command) ++k;  // a stray number
            continue;
        }
        if (kind == 'M' || kind == 'L') {
            if (!number(x) || !number(y)) break;
            const QPointF to = origin + QPointF(x, y);
            if (kind == 'L') out.emplace_back(pen, to);
            if (kind == 'M') {
                start = to;
                command = relative ? 'l' : 'L';  // further pairs after a move draw lines
            }
            pen = to;
        } else if (kind == 'H' || kind == 'V') {
            if (!number(x)) break;
            const QPointF to = kind == 'H' ? QPointF(origin.x() + x, pen.y()) : QPointF(pen.x(), origin.y() + x);
            out.emplace_back(pen, to);
            pen = to;
        } else {
            // Curves and arcs: the end point is the last pair of their numbers.
            const int count = kind == 'C' ? 6 : kind == 'S' || kind == 'Q' ? 4 : kind == 'T' ? 2 : kind == 'A' ? 7 : 0;
            if (count == 0) break;
            double v[7] = {};
            for (int n = 0; n < count; ++n)
                if (!number(v[n])) return out;
            pen = origin + QPointF(v[count - 2], v[count - 1]);
        }
    }
    return out;
}

std::vector<Stroke> figureStrokes(const std::string& svg)
{
    const std::string gridColour = inkPalette().line;
    std::vector<Stroke> out;
    for (std::size_t at = svg.find('<'); at != std::string::npos; at = svg.find('<', at + 1)) {
        const auto starts = [&](const char* name) { return svg.compare(at + 1, std::strlen(name), name) == 0; };
        const bool line = starts("line "), rect = starts("rect "), path = starts("path ");
        const bool poly = starts("polyline "), polygon = starts("polygon "), circle = starts("circle ");
        if (!line && !rect && !path && !poly && !polygon && !circle) continue;
        const std::size_t end = svg.find('>', at);
        if (end == std::string::npos) break;
        const std::string attrs = svg.substr(at, end - at);
        const std::string stroke = attribute(attrs, "stroke");
        if (stroke.empty() || stroke == "none") continue;
        const double half = numberAttribute(attrs, "stroke-width", 1) / 2;
        if (line) {
            out.push_back({{numberAttribute(attrs, "x1", 0), numberAttribute(attrs, "y1", 0)},
                           {numberAttribute(attrs, "x2", 0), numberAttribute(attrs, "y2", 0)},
                           half,
                           stroke == gridColour});
            continue;
        }
        if (circle) {
            // As a polygon of 24 sides, each within a 1 % of the radius of the curve.
            const QPointF centre(numberAttribute(attrs, "cx", 0), numberAttribute(attrs, "cy", 0));
            const double r = numberAttribute(attrs, "r", 0);
            const auto corner = [&](int k) {
                const double a = k * 2 * M_PI / 24;
                return centre + QPointF(r * std::cos(a), r * std::sin(a));
            };
            for (int k = 0; r > 0 && k < 24; ++k) out.push_back({corner(k), corner(k + 1), half});
            continue;
        }
        if (path || poly || polygon) {
            const std::string d = path
                                      ? attribute(attrs, "d")
                                      : "M" + attribute(attrs, "points") + (polygon ? std::string("Z") : std::string());
            for (const auto& [a, b] : straightPieces(d)) out.push_back({a, b, half});
            continue;
        }
        const double x = numberAttribute(attrs, "x", 0), y = numberAttribute(attrs, "y", 0);
        const double w = numberAttribute(attrs, "width", 0), h = numberAttribute(attrs, "height", 0);
        const QPointF corners[] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        for (int k = 0; k < 4; ++k) out.push_back({corners[k], corners[(k + 1) % 4], half});
    }
    return out;
}

// Whether the segment, as wide as it is drawn, passes through the box.
bool crosses(const Stroke& s, const QRectF& box)
{
    const QRectF r = box.adjusted(-s.halfWidth, -s.halfWidth, s.halfWidth, s.halfWidth);
    return fl::segmentMeetsBox({s.a.x(), s.a.y()}, {s.b.x(), s.b.y()}, {r.left(), r.top(), r.right(), r.bottom()});
}

// What a label keeps clear of another label and of a stroke: from 20 % below its top to 20 % above
// its bottom, and a tenth of its height to either side, so that two labels never run together.
QRectF clearBox(const QRectF& box)
{
    return box.adjusted(-box.height() * 0.1, box.height() * 0.2, box.height() * 0.1, -box.height() * 0.2);
}

// How many times the labels meet at the factor, as labelsMeeting finds them: pairs of labels whose
// clear boxes overlap, and labels whose clear box a stroke crosses. Labels are swept left to right,
// so that only boxes that meet across are compared; strokes are looked up in columns of 64 units.
int overlapsAt(const std::vector<MeasuredLabel>& labels, const std::vector<Stroke>& strokes, double factor)
{
    std::vector<QRectF> boxes;
    for (const MeasuredLabel& label : labels) {
        const QRectF box = boxAt(label, factor);
        if (!label.halo && !box.isEmpty()) boxes.push_back(clearBox(box));
    }
    std::vector<QRectF> sorted = boxes;
    std::sort(sorted.begin(), sorted.end(), [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
    int overlaps = 0;
    for (std::size_t i = 0; i < sorted.size(); ++i)
        for (std::size_t j = i + 1; j < sorted.size() && sorted[j].left() < sorted[i].right(); ++j)
            overlaps += sorted[i].intersects(sorted[j]);
    if (strokes.empty() || boxes.empty()) return overlaps;
    constexpr double column = 64;
    const auto columnOf = [](double x) { return static_cast<long>(std::floor(x / column)); };
    std::map<long, std::vector<std::size_t>> byColumn;
    for (std::size_t k = 0; k < strokes.size(); ++k) {
        const QRectF b = strokes[k].bounds();
        for (long c = columnOf(b.left()); c <= columnOf(b.right()); ++c) byColumn[c].push_back(k);
    }
    for (const QRectF& box : boxes) {
        const long first = columnOf(box.left());
        for (long c = first; c <= columnOf(box.right()); ++c) {
            const auto found = byColumn.find(c);
            if (found == byColumn.end()) continue;
            for (const std::size_t k : found->second) {
                // Each stroke once per label: in the first column both span.
                if (c != std::max(first, columnOf(strokes[k].bounds().left()))) continue;
                overlaps += crosses(strokes[k], box);
            }
        }
    }
    return overlaps;
}

// The strokes no label meets at its own size: a figure that writes on a line (a grid line under its
// tick labels) may go on writing on it, one that keeps its labels off a line (a group's frame, a
// wire) keeps them off as they grow.
std::vector<Stroke> strokesKeptClear(const std::vector<MeasuredLabel>& labels, std::vector<Stroke> strokes)
{
    std::vector<QRectF> boxes;
    for (const MeasuredLabel& label : labels) {
        const QRectF box = boxAt(label, 1.0);
        if (!label.halo && !box.isEmpty()) boxes.push_back(clearBox(box));
    }
    const auto written = [&boxes](const Stroke& stroke) {
        const QRectF bounds = stroke.bounds();
        return std::any_of(boxes.begin(), boxes.end(),
                           [&](const QRectF& box) { return box.intersects(bounds) && crosses(stroke, box); });
    };
    strokes.erase(std::remove_if(strokes.begin(), strokes.end(), written), strokes.end());
    return strokes;
}

}  // namespace

std::vector<FigureText> figureTexts(const std::string& svg)
{
    std::vector<FigureText> out;
    for (MeasuredLabel& label : measuredLabels(svg)) {
        FigureText text;
        text.box = boxAt(label, 1.0);
        text.content = std::move(label.content);
        text.halo = label.halo;
        out.push_back(std::move(text));
    }
    return out;
}

namespace {

// The tag's number attribute changed; the tag as it was without one.
void scaleNumberAttribute(std::string& tag, const std::string& name, const std::function<double(double)>& change)
{
    const std::string lead = " " + name + "=\"";
    const std::size_t at = tag.find(lead);
    if (at == std::string::npos) return;
    const std::size_t start = at + lead.size();
    const std::size_t end = tag.find('"', start);
    double value = 0;
    if (end == std::string::npos || !readDouble(tag.substr(start, end - start), value)) return;
    tag.replace(start, end - start, fl::fmtCoord(change(value)));
}

}  // namespace

std::string svgWithLabelsScaled(const std::string& svg, double factor)
{
    if (!(factor > 1.0) || svg.find("<text") == std::string::npos) return svg;
    std::string out;
    out.reserve(svg.size() + svg.size() / 16);
    std::size_t done = 0;
    for (std::size_t at = svg.find('<'); at != std::string::npos; at = svg.find('<', at + 1)) {
        const bool text = svg.compare(at, 6, "<text ") == 0, tspan = svg.compare(at, 7, "<tspan ") == 0;
        if (!text && !tspan) continue;
        const std::size_t end = svg.find('>', at);
        if (end == std::string::npos) break;
        std::string tag = svg.substr(at, end - at);
        const double size = numberAttribute(tag.substr(1), "font-size", 0);
        if (text && size > 0) scaleNumberAttribute(tag, "y", [&](double y) { return y + 0.35 * size * (factor - 1); });
        if (tspan) scaleNumberAttribute(tag, "dy", [&](double dy) { return dy * factor; });
        scaleNumberAttribute(tag, "font-size", [&](double s) { return s * factor; });
        out.append(svg, done, at - done);
        out += tag;
        done = end;
        at = end;
    }
    out.append(svg, done, std::string::npos);
    return out;
}

int labelOverlaps(const std::string& svg, const std::string& ownSize)
{
    const std::vector<MeasuredLabel> labels = measuredLabels(svg);
    const std::vector<Stroke> strokes = figureStrokes(svg);
    if (ownSize.empty()) return overlapsAt(labels, strokesKeptClear(labels, strokes), 1.0);
    return overlapsAt(labels, strokesKeptClear(measuredLabels(ownSize), strokes), 1.0);
}

namespace {

// The filled circles of the figure, as centre and radius.
std::vector<std::pair<QPointF, double>> filledCircles(const std::string& svg)
{
    std::vector<std::pair<QPointF, double>> out;
    for (std::size_t at = svg.find("<circle "); at != std::string::npos; at = svg.find("<circle ", at + 1)) {
        const std::size_t end = svg.find('>', at);
        if (end == std::string::npos) break;
        const std::string attrs = svg.substr(at, end - at);
        const double r = numberAttribute(attrs, "r", 0);
        if (attribute(attrs, "fill") != "none" && r > 0)
            out.emplace_back(QPointF(numberAttribute(attrs, "cx", 0), numberAttribute(attrs, "cy", 0)), r);
    }
    return out;
}

// A label written on the circle's face: its middle near the circle's and no wider than the
// circle (grown on a narrow sheet, a letter may reach past the face above and below).
bool insideCircle(const QRectF& box, const QPointF& centre, double r)
{
    const QPointF middle = box.center();
    return std::hypot(middle.x() - centre.x(), middle.y() - centre.y()) <= r / 2 && box.width() <= 2 * r;
}

}  // namespace

std::vector<std::string> labelsMeeting(const std::string& svg)
{
    struct Box {
        QRectF text, clear;
        std::string content;
        int face = -1;  // the filled circle it is written on, as a meter's letter; -1 for none
    };
    const std::vector<std::pair<QPointF, double>> faces = filledCircles(svg);
    std::vector<Box> boxes;
    for (const MeasuredLabel& label : measuredLabels(svg)) {
        const QRectF box = boxAt(label, 1.0);
        if (label.halo || box.isEmpty()) continue;
        Box b{clearBox(box), clearBox(box), label.content};
        for (std::size_t k = 0; k < faces.size() && b.face < 0; ++k)
            if (insideCircle(box, faces[k].first, faces[k].second)) b.face = static_cast<int>(k);
        boxes.push_back(std::move(b));
    }
    // A scale's grid, drawn in the ink's line colour, is written on.
    std::vector<Stroke> strokes = figureStrokes(svg);
    strokes.erase(std::remove_if(strokes.begin(), strokes.end(), [](const Stroke& s) { return s.grid; }),
                  strokes.end());
    const auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
    std::vector<std::string> out;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box& box = boxes[i];
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            if (box.text.intersects(boxes[j].text) && (box.face < 0 || box.face != boxes[j].face))
                out.push_back(quoted(box.content) + " and " + quoted(boxes[j].content));
        if (box.face >= 0) continue;  // what lies under the circle's face is covered
        for (const Stroke& s : strokes)
            if (s.bounds().intersects(box.clear) && crosses(s, box.clear))
                out.push_back(quoted(box.content) + " and the stroke from (" + fl::fmtCoord(s.a.x()) + ", " +
                              fl::fmtCoord(s.a.y()) + ") to (" + fl::fmtCoord(s.b.x()) + ", " + fl::fmtCoord(s.b.y()) +
                              ")");
    }
    return out;
}

// Each factor tried is measured from the one measurement of the labels: a 100-part circuit's 600
// labels measured again for every try took 130 ms of a "Beregn".
double labelScaleWithoutOverlaps(const std::string& svg, double wanted)
{
    if (!(wanted > 1.0)) return wanted;
    const std::vector<MeasuredLabel> labels = measuredLabels(svg);
    const std::vector<Stroke> strokes = strokesKeptClear(labels, figureStrokes(svg));
    const int own = overlapsAt(labels, strokes, 1.0);
    if (overlapsAt(labels, strokes, wanted) <= own) return wanted;
    double fits = 1.0, overlaps = wanted;
    for (int step = 0; step < 6; ++step) {
        const double middle = (fits + overlaps) / 2;
        (overlapsAt(labels, strokes, middle) <= own ? fits : overlaps) = middle;
    }
    return fits;
}

std::string svgWithLabelsInside(const std::string& svg)
{
    if (svg.find("<text") == std::string::npos) return svg;  // icons and bare drawings
    const QRectF view = figureViewBox(svg);
    if (view.isNull()) return svg;
    QRectF needed = view;
    for (const FigureText& text : figureTexts(svg))
        if (!text.box.isEmpty()) needed = needed.united(text.box.adjusted(-2, -2, 2, 2));
    if (needed == view) return svg;
    // One scale for both directions keeps the drawing's proportions; the grown box is centred
    // on what must be seen.
    const double scale = std::max(needed.width() / view.width(), needed.height() / view.height());
    QRectF grown(0, 0, view.width() * scale, view.height() * scale);
    grown.moveCenter(needed.center());
    const std::string box = fl::fmtCoord(grown.x()) + " " + fl::fmtCoord(grown.y()) + " " +
                            fl::fmtCoord(grown.width()) + " " + fl::fmtCoord(grown.height());
    const std::size_t at = svg.find("viewBox=\"");
    const std::size_t end = at == std::string::npos ? at : svg.find('"', at + 9);
    if (end == std::string::npos) return svg;
    return svg.substr(0, at + 9) + box + svg.substr(end);
}

namespace {

// The value the attribute has for a text: its own, else that of the innermost group that sets it.
std::string inherited(const std::string& attrs, const std::vector<std::string>& groups, const std::string& name)
{
    if (std::string own = attribute(attrs, name); !own.empty()) return own;
    for (auto group = groups.rbegin(); group != groups.rend(); ++group)
        if (std::string value = attribute(*group, name); !value.empty()) return value;
    return std::string();
}

QColor paintColour(const std::string& value)
{
    return value.empty() || value == "none" ? QColor() : QColor(QString::fromStdString(value));
}

// The parts' texts with their white space as the renderer shows it: each run of it one space,
// none at either end of the whole.
std::vector<QString> collapsedSpaces(const std::vector<Run>& runs)
{
    std::vector<QString> out;
    bool afterSpace = true;
    for (const Run& run : runs) {
        QString text;
        for (const QChar c : decodeEntities(run.text)) {
            const bool space = c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
            if (space && afterSpace) continue;
            text += space ? QChar(u' ') : c;
            afterSpace = space;
        }
        out.push_back(text);
    }
    for (auto text = out.rbegin(); text != out.rend(); ++text) {
        if (text->isEmpty()) continue;
        if (text->endsWith(u' ')) text->chop(1);
        break;
    }
    return out;
}

// A text's outline and advance in a font at 100 px, remembered per thread as metricsAt100 is: a
// circuit's figure shows the same labels at each "Beregn" and in its editor, and outlining them
// anew took 85–107 ms of "Beregn" on a 75-part circuit (15–45 ms remembered, a loaded machine).
struct TextOutline {
    QPainterPath glyphs;
    qreal advance = 0;
};

TextOutline outlineAt100(const QFont& font, const QString& text)
{
    thread_local QCache<QString, TextOutline> known(4000);  // a text each
    thread_local QString madeUnder;                         // the application's font they were made under
    // Outlines made after the text size changed the application's font can differ by a shade at
    // the glyphs' edges: they are made anew, as a figure drawn then would show them.
    if (const QString appFont = QGuiApplication::font().key(); appFont != madeUnder) {
        known.clear();
        madeUnder = appFont;
    }
    const QString key = font.key() + QChar(u'\n') + text;
    if (const TextOutline* kept = known.object(key)) return *kept;
    auto outline = std::make_unique<TextOutline>();
    if (!text.trimmed().isEmpty()) outline->glyphs.addText(0, 0, font, text);
    outline->advance = QFontMetricsF(font).horizontalAdvance(text);
    const TextOutline made = *outline;
    known.insert(key, outline.release());
    return made;
}

// A text element as the outlines of its parts, laid out as the renderer lays them: on the one
// baseline, each in its own size, weight and fill, placed by the anchor. The fonts are made
// here and outlive every outline taken in them.
std::vector<FigureTextPaint> textPaints(const std::string& attrs, const std::string& content,
                                        const std::vector<std::string>& groups)
{
    const auto value = [&](const char* name) { return inherited(attrs, groups, name); };
    double ownSize = 0;
    readDouble(value("font-size"), ownSize);
    const std::string family = value("font-family"), weight = value("font-weight");
    const bool italic = value("font-style") == "italic";
    const std::string fillValue = value("fill");
    // Text the SVG gives no fill is black.
    const QColor fill = fillValue.empty() ? QColor(Qt::black) : paintColour(fillValue),
                 stroke = paintColour(value("stroke"));
    double strokeWidth = 1;
    readDouble(value("stroke-width"), strokeWidth);
    const std::vector<Run> runs = textRuns(content, ownSize > 0 ? ownSize : 16);
    const std::vector<QString> texts = collapsedSpaces(runs);
    std::map<std::string, QFont> fonts;
    std::vector<FigureTextPaint> paints;
    double pen = 0;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        const Run& run = runs[k];
        const std::string& w = run.weight.empty() ? weight : run.weight;
        const QFont& font = fonts
                                .try_emplace(fontKey(family, isBold(w), numericWeight(w), italic),
                                             fontAt100(family, isBold(w), numericWeight(w), italic))
                                .first->second;
        const QString& text = texts[k];
        const double scale = run.size / 100;
        const TextOutline outline = outlineAt100(font, text);
        if (!text.trimmed().isEmpty()) {
            const QColor own = run.fill.empty() ? fill : paintColour(run.fill);
            paints.push_back({QTransform(scale, 0, 0, scale, pen, 0).map(outline.glyphs), own, stroke, strokeWidth});
        }
        pen += outline.advance * scale;
    }
    const std::string anchor = value("text-anchor");
    const double x = numberAttribute(attrs, "x", 0) - (anchor == "middle" ? pen / 2 : anchor == "end" ? pen : 0);
    for (FigureTextPaint& paint : paints) paint.outline.translate(x, numberAttribute(attrs, "y", 0));
    return paints;
}

bool startsTag(const std::string& svg, std::size_t at, const std::string& name)
{
    const std::size_t after = at + 1 + name.size();
    return svg.compare(at + 1, name.size(), name) == 0 && after < svg.size() &&
           (isSpace(svg[after]) || svg[after] == '>' || svg[after] == '/');
}

}  // namespace

FigureTextScan::FigureTextScan(const std::string& svg) : svg_(svg)
{
    const std::size_t open = svg.find("<svg");
    const std::size_t rootEnd = open == std::string::npos ? open : svg.find('>', open);
    if (rootEnd == std::string::npos || svg.find("<text", rootEnd) == std::string::npos) return;
    pos_ = rootEnd + 1;
}

bool FigureTextScan::next(std::string* drawing, std::vector<FigureTextPaint>* texts)
{
    for (std::size_t at = svg_.find('<', pos_); at != std::string::npos; at = svg_.find('<', pos_)) {
        const std::size_t tagEnd = svg_.find('>', at);
        if (tagEnd == std::string::npos) break;
        if (drawing) drawing->append(svg_, pos_, at - pos_);
        pos_ = tagEnd + 1;
        if (startsTag(svg_, at, "g") && svg_[tagEnd - 1] != '/') {
            groups_.push_back(svg_.substr(at + 2, tagEnd - at - 2));
        } else if (svg_.compare(at, 4, "</g>") == 0 && !groups_.empty()) {
            groups_.pop_back();
        } else if (startsTag(svg_, at, "text") && svg_[tagEnd - 1] != '/') {
            const std::size_t end = svg_.find("</text>", tagEnd);
            const bool moved = std::none_of(groups_.begin(), groups_.end(),
                                            [](const std::string& g) { return !attribute(g, "transform").empty(); });
            if (end != std::string::npos && moved) {
                std::vector<FigureTextPaint> paints = textPaints(svg_.substr(at + 5, tagEnd - at - 5),
                                                                 svg_.substr(tagEnd + 1, end - tagEnd - 1), groups_);
                if (texts)
                    for (FigureTextPaint& paint : paints) texts->push_back(std::move(paint));
                pos_ = end + 7;
                return true;
            }
        }
        if (drawing) drawing->append(svg_, at, pos_ - at);
    }
    return false;
}

FigureLayers figureLayers(const std::string& svg)
{
    FigureLayersInTurns layers(svg);
    layers.make(std::numeric_limits<int>::max());
    return layers.take();
}

FigureLayersInTurns::FigureLayersInTurns(std::string svg) : svg_(std::move(svg)), scan_(svg_) {}

bool FigureLayersInTurns::make(int budgetMs)
{
    if (done_) return true;
    if (!started_) {
        started_ = true;
        if (!scan_.hasTexts()) {
            layers_.drawing = svg_;
            return done_ = true;
        }
        layers_.drawing = svg_.substr(0, scan_.position());
    }
    QElapsedTimer spent;
    spent.start();
    do {
        if (!scan_.next(&layers_.drawing, &layers_.texts)) {
            layers_.drawing.append(svg_, scan_.position(), std::string::npos);
            return done_ = true;
        }
    } while (spent.elapsed() < budgetMs);
    return false;
}

TextOutlinesAhead::TextOutlinesAhead(std::string svg) : svg_(std::move(svg)), scan_(svg_) {}

bool TextOutlinesAhead::outline(int budgetMs)
{
    if (done_ || !scan_.hasTexts()) return true;
    QElapsedTimer spent;
    spent.start();
    while (spent.elapsed() < budgetMs)
        if (!scan_.next(nullptr, nullptr)) return done_ = true;
    return false;
}

FigureTextPaint ownCopy(const FigureTextPaint& text)
{
    FigureTextPaint copy;
    copy.outline.addPath(text.outline);
    copy.outline.setFillRule(text.outline.fillRule());
    copy.fill = text.fill;
    copy.stroke = text.stroke;
    copy.strokeWidth = text.strokeWidth;
    return copy;
}

FigureLayers ownCopy(const FigureLayers& layers)
{
    FigureLayers copy;
    copy.drawing = layers.drawing;
    copy.texts.reserve(layers.texts.size());
    for (const FigureTextPaint& text : layers.texts) copy.texts.push_back(ownCopy(text));
    return copy;
}

}  // namespace app
