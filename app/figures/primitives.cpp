#include "figures/primitives.h"

#include "figures/fig_style.h"

#include <cmath>

namespace fl {

std::string svgElement(const char* tag, const std::string& cls,
                       std::initializer_list<std::pair<const char*, std::string>> attrs)
{
    std::string out = std::string("<") + tag + figStrokeAttrs(cls);
    for (const auto& a : attrs) out += std::string(" ") + a.first + "=\"" + a.second + "\"";
    return out + "/>";
}

std::string lineElement(Pt a, Pt b, const std::string& cls)
{
    return svgElement("line", cls,
                      {{"x1", fmtCoord(a.x)}, {"y1", fmtCoord(a.y)}, {"x2", fmtCoord(b.x)}, {"y2", fmtCoord(b.y)}});
}

std::string pointsText(const std::vector<Pt>& pts)
{
    std::string out;
    for (const Pt& p : pts) {
        if (!out.empty()) out += ' ';
        out += fmtCoord(p.x) + "," + fmtCoord(p.y);
    }
    return out;
}

Fig& figLine(Fig& fig, Pt a, Pt b, const std::string& cls)
{
    fig.elements.push_back(lineElement(figMap(fig, a), figMap(fig, b), cls));
    return fig;
}

Fig& figPolygon(Fig& fig, const std::vector<Pt>& pts, const std::string& cls)
{
    std::vector<Pt> mapped;
    mapped.reserve(pts.size());
    for (const Pt& p : pts) mapped.push_back(figMap(fig, p));
    fig.elements.push_back(svgElement("polygon", cls, {{"points", pointsText(mapped)}}));
    return fig;
}

PixFig& figPolyline(PixFig& fig, const std::vector<Pt>& pts)
{
    fig.elements.push_back(svgElement("polyline", "wire", {{"points", pointsText(pts)}}));
    return fig;
}

// Unit vector from a to b, a zero length counting as 1.
static Pt direction(Pt a, Pt b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    double len = std::hypot(dx, dy);
    if (len == 0) len = 1;
    return {dx / len, dy / len};
}

Fig& figPath(Fig& fig, Pt vertex, Pt a, Pt b)
{
    const Pt v = figMap(fig, vertex);
    const Pt ua = direction(v, figMap(fig, a));
    const Pt ub = direction(v, figMap(fig, b));
    const Pt p1{v.x + 11 * ua.x, v.y + 11 * ua.y};
    const Pt p2{p1.x + 11 * ub.x, p1.y + 11 * ub.y};
    const Pt p3{v.x + 11 * ub.x, v.y + 11 * ub.y};
    fig.elements.push_back(
        svgElement("path", "thin", {{"d", "M" + fmtPoint(p1) + " L" + fmtPoint(p2) + " L" + fmtPoint(p3)}}));
    return fig;
}

Fig& figArc(Fig& fig, Pt centre, double radius, double fromDeg, double toDeg, const std::string& kind,
            const std::string& cls)
{
    const Pt c = figMap(fig, centre);
    const double r = radius * fig.scale;
    const Pt p0{c.x + r * std::cos(degToRad(fromDeg)), c.y - r * std::sin(degToRad(fromDeg))};
    const Pt p1{c.x + r * std::cos(degToRad(toDeg)), c.y - r * std::sin(degToRad(toDeg))};
    const std::string arc =
        "A" + fmtCoord(r) + " " + fmtCoord(r) + " 0 " + (toDeg - fromDeg > 180 ? "1" : "0") + " 0 " + fmtPoint(p1);
    std::string d;
    if (kind == "sector")
        d = "M" + fmtPoint(c) + " L" + fmtPoint(p0) + " " + arc + " Z";
    else if (kind == "segment")
        d = "M" + fmtPoint(p0) + " " + arc + " Z";
    else
        d = "M" + fmtPoint(p0) + " " + arc;
    fig.elements.push_back(svgElement("path", cls, {{"d", d}}));
    return fig;
}

Fig& figCircle(Fig& fig, Pt centre, double radius, const std::string& cls)
{
    const Pt c = figMap(fig, centre);
    fig.elements.push_back(
        svgElement("circle", cls, {{"cx", fmtCoord(c.x)}, {"cy", fmtCoord(c.y)}, {"r", fmtCoord(radius * fig.scale)}}));
    return fig;
}

Fig& figNode(Fig& fig, Pt p)
{
    const Pt c = figMap(fig, p);
    fig.elements.push_back(svgElement("circle", "node", {{"cx", fmtCoord(c.x)}, {"cy", fmtCoord(c.y)}, {"r", "3"}}));
    return fig;
}

PixFig& pixNode(PixFig& fig, double x, double y)
{
    fig.elements.push_back(svgElement("circle", "node", {{"cx", fmtCoord(x)}, {"cy", fmtCoord(y)}, {"r", "3.2"}}));
    return fig;
}

Fig& figTextAt(Fig& fig, Pt p, const std::string& text, double dx, double dy, const std::string& anchor,
               const std::string& cls)
{
    const Pt q = figMap(fig, p);
    return figAddText(fig, q.x + dx, q.y + dy, text, anchor, cls);
}

std::vector<LabelSpot> sideLabelSpots(const Fig& fig, Pt a, Pt b, Pt ref, double offset)
{
    const Pt pa = figMap(fig, a), pb = figMap(fig, b), pr = figMap(fig, ref);
    const Pt m{(pa.x + pb.x) / 2, (pa.y + pb.y) / 2};
    double len = std::hypot(pb.x - pa.x, pb.y - pa.y);
    if (len == 0) len = 1;
    Pt n{(pa.y - pb.y) / len, (pb.x - pa.x) / len};
    if ((pr.x - m.x) * n.x + (pr.y - m.y) * n.y > 0) n = {-n.x, -n.y};
    const bool level = std::fabs(n.x) < 0.4;  // a nearly horizontal side
    const double dist = offset != 0 ? offset : (level ? 15 : 10);
    auto spot = [&](Pt dir) {
        return LabelSpot{{m.x + dist * dir.x, m.y + dist * dir.y}, level ? "middle" : (dir.x > 0 ? "start" : "end")};
    };
    return {spot(n), spot({-n.x, -n.y})};
}

Fig& figSideLabel(Fig& fig, Pt a, Pt b, const std::string& text, Pt ref, const std::string& cls, double offset)
{
    const LabelSpot spot = sideLabelSpots(fig, a, b, ref, offset).front();
    return figAddText(fig, spot.pos.x, spot.pos.y, text, spot.anchor, cls);
}

Fig& figVertexLabel(Fig& fig, Pt vertex, Pt away, const std::string& text, const std::string& cls)
{
    const Pt p = figMap(fig, vertex), q = figMap(fig, away);
    double len = std::hypot(p.x - q.x, p.y - q.y);
    if (len == 0) len = 1;
    return figAddText(fig, p.x + 16 * (p.x - q.x) / len, p.y + 16 * (p.y - q.y) / len, text, "middle", cls);
}

PixFig& figPlates(PixFig& fig, double cx, double cy, const std::string& label, const std::string& labelCls,
                  const std::string& side)
{
    fig.elements.push_back(svgElement(
        "rect", "gap", {{"x", fmtCoord(cx - 18)}, {"y", fmtCoord(cy - 6)}, {"width", "36"}, {"height", "12"}}));
    fig.elements.push_back(lineElement({cx - 16, cy - 5}, {cx + 16, cy - 5}, "plate"));
    fig.elements.push_back(lineElement({cx - 8, cy + 5}, {cx + 8, cy + 5}, "plate short"));
    if (!label.empty()) {
        if (side == "left")
            pixAddText(fig, cx - 24, cy, label, "end", labelCls);
        else
            pixAddText(fig, cx + 24, cy, label, "start", labelCls);
    }
    return fig;
}

PixFig& pixBox(PixFig& fig, double x, double y, double w, double h, const std::string& caption)
{
    fig.elements.push_back(svgElement(
        "rect", "dash",
        {{"x", fmtCoord(x)}, {"y", fmtCoord(y)}, {"width", fmtCoord(w)}, {"height", fmtCoord(h)}, {"rx", "8"}}));
    if (!caption.empty()) pixAddText(fig, x + 8, y + 12, caption, "start", "mut");
    return fig;
}

PixFig& figMeter(PixFig& fig, double x, double y, const std::string& letter,
                 const std::vector<std::pair<std::string, std::string>>& labels, const std::string& side)
{
    fig.elements.push_back(svgElement("circle", "comp", {{"cx", fmtCoord(x)}, {"cy", fmtCoord(y)}, {"r", "16"}}));
    pixAddText(fig, x, y, letter, "middle", "sym");
    const int n = static_cast<int>(labels.size());
    for (int i = 0; i < n; ++i) {
        const auto& [text, cls] = labels[i];
        if (side == "right")
            pixAddText(fig, x + 24, y + (i - (n - 1) / 2.0) * 18, text, "start", cls);
        else
            pixAddText(fig, x, y - 28 - (n - 1 - i) * 18, text, "middle", cls);
    }
    return fig;
}

PixFig& figResistor(PixFig& fig, double cx, double cy, bool vertical, const std::string& name, const std::string& value,
                    const std::string& nameCls, const std::string& valueCls)
{
    const double w = vertical ? 16 : 46, h = vertical ? 46 : 16;
    fig.elements.push_back(svgElement("rect", nameCls == "hl" ? "comp hlc" : "comp",
                                      {{"x", fmtCoord(cx - w / 2)},
                                       {"y", fmtCoord(cy - h / 2)},
                                       {"width", fmtCoord(w)},
                                       {"height", fmtCoord(h)},
                                       {"rx", "2"}}));
    if (vertical) {
        pixAddText(fig, cx + 15, value.empty() ? cy : cy - 9, name, "start", nameCls);
        if (!value.empty()) pixAddText(fig, cx + 15, cy + 10, value, "start", valueCls);
    } else {
        pixAddText(fig, cx, cy - 21, name, "middle", nameCls);
        if (!value.empty()) pixAddText(fig, cx, cy + 21, value, "middle", valueCls);
    }
    return fig;
}

}  // namespace fl
