#include "widgets/figure_fit.h"

#include <QFont>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <regex>

#include "core/format.h"
#include "core/strings.h"
#include "figures/fig.h"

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

// Metrics of a family at 100 px, as the SVG renderer lays its text out, remembered per font.
const QFontMetricsF& metricsAt100(const std::string& family, bool bold, int weight, bool italic)
{
    static std::mutex mutex;
    static std::map<std::string, QFontMetricsF> known;
    const std::string key = family + "|" + intToString(weight) + (bold ? "b" : "") + (italic ? "i" : "");
    const std::lock_guard<std::mutex> lock(mutex);
    if (const auto it = known.find(key); it != known.end()) return it->second;
    QFont font{QString::fromStdString(family)};
    font.setPixelSize(100);
    if (weight > 0)
        font.setWeight(static_cast<QFont::Weight>(weight));
    else if (bold)
        font.setWeight(QFont::Bold);
    font.setItalic(italic);
    return known.emplace(key, QFontMetricsF(font)).first->second;
}

int numericWeight(const std::string& weight)
{
    double value = 0;
    return readDouble(weight, value) ? static_cast<int>(value) : 0;
}

struct Run {
    std::string text;
    double size;
    bool ownSize = false;  // a tspan's size of its own
};

// The element's text cut at its tspans, each part with its own size. The renderer keeps every
// part on the one baseline (it does not shift by dy), and so does the measure.
std::vector<Run> textRuns(const std::string& content, double size)
{
    std::vector<Run> runs;
    static const std::regex tspan("<tspan([^>]*)>([^<]*)</tspan>");
    std::size_t done = 0;
    for (auto it = std::sregex_iterator(content.begin(), content.end(), tspan); it != std::sregex_iterator(); ++it) {
        const std::size_t at = static_cast<std::size_t>(it->position(0));
        if (at > done) runs.push_back({content.substr(done, at - done), size});
        const double own = numberAttribute((*it)[1].str(), "font-size", -1);
        runs.push_back({(*it)[2].str(), own >= 0 ? own : size, own >= 0});
        done = at + static_cast<std::size_t>(it->length(0));
    }
    if (done < content.size()) runs.push_back({content.substr(done), size});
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
        const std::string weight = attribute(attrs, "font-weight");
        const QFontMetricsF& fm = metricsAt100(attribute(attrs, "font-family"), weight == "bold" || weight == "bolder",
                                               numericWeight(weight), attribute(attrs, "font-style") == "italic");
        label.ascent = fm.ascent();
        label.descent = fm.descent();
        for (const Run& run : textRuns(label.content, size)) {
            label.parts.push_back({fm.horizontalAdvance(decodeEntities(run.text)), run.size,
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

// How many pairs of the labels overlap at the factor, each from 20 % below its top to 20 %
// above its bottom; swept left to right, so that only boxes that meet across are compared.
int overlapsAt(const std::vector<MeasuredLabel>& labels, double factor)
{
    std::vector<QRectF> boxes;
    for (const MeasuredLabel& label : labels) {
        const QRectF box = boxAt(label, factor);
        if (!label.halo && !box.isEmpty()) boxes.push_back(box.adjusted(0, box.height() * 0.2, 0, -box.height() * 0.2));
    }
    std::sort(boxes.begin(), boxes.end(), [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
    int overlaps = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size() && boxes[j].left() < boxes[i].right(); ++j)
            overlaps += boxes[i].intersects(boxes[j]);
    return overlaps;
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

int labelOverlaps(const std::string& svg)
{
    return overlapsAt(measuredLabels(svg), 1.0);
}

// Each factor tried is measured from the one measurement of the labels: a 100-part circuit's 600
// labels measured again for every try took 130 ms of a "Beregn".
double labelScaleWithoutOverlaps(const std::string& svg, double wanted)
{
    if (!(wanted > 1.0)) return wanted;
    const std::vector<MeasuredLabel> labels = measuredLabels(svg);
    const int own = overlapsAt(labels, 1.0);
    if (overlapsAt(labels, wanted) <= own) return wanted;
    double fits = 1.0, overlaps = wanted;
    for (int step = 0; step < 6; ++step) {
        const double middle = (fits + overlaps) / 2;
        (overlapsAt(labels, middle) <= own ? fits : overlaps) = middle;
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

}  // namespace app
