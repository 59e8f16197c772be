/*
 * Draws an expression tree at a baseline position and renders a whole formula into an image.
 * renderExpression measures the tree first to size the image, then calls paint, which picks the
 * drawing by node kind and recurses through the row, fraction, root and call helpers. Each step
 * that returns a number returns the advance, and the caller adds it to its pen to place the next
 * part. Fractions and roots also ask the layout for boxes, to centre rows and fit lines. Text and
 * lines share the painter's one pen, so each sets it before drawing.
 */
#include "engine/typesetter.h"

#include <QPainter>
#include <QPen>
#include <QPointF>
#include <algorithm>
#include <cmath>

namespace app {

namespace {

constexpr QFont::Style upright = QFont::StyleNormal;

}  // namespace

void MathTypesetter::drawText(QPainter& painter, const QString& text, double x, double y, double size,
                              QFont::Style style) const
{
    // Set on every call because a fraction bar or radical drawn earlier leaves its line pen in the
    // painter.
    painter.setPen(colour);
    double pen = x;
    // The same split into family runs as in measureText, so the drawn text ends where the layout
    // put its end.
    for (const FamilyRun& run : familyRuns(text, size, style)) {
        painter.setFont(familyFontAt(run.family, size, style));
        painter.drawText(QPointF(pen, y), run.text);
        pen += metricsAt(run.family, size, style).horizontalAdvance(run.text);
    }
}

double MathTypesetter::drawRich(QPainter& painter, const QString& html, double x, double y, double size,
                                bool italic) const
{
    double pen = x;
    for (const RichRun& run : splitRichRuns(html)) {
        const bool normal = run.kind == 0;
        const double runSize = normal ? size : math::scriptScale * size;
        // y grows downwards, so a subscript adds to the baseline and a superscript subtracts: at
        // size 20 they sit 5 below and 8 above. Both offsets follow the full size, not the reduced
        // script size.
        const double baseline = run.kind == 1   ? y + math::subscriptDrop * size
                                : run.kind == 2 ? y - math::superscriptRise * size
                                                : y;
        const QFont::Style style = italic && normal ? QFont::StyleItalic : upright;
        drawText(painter, run.text, pen, baseline, runSize, style);
        // Advances by the width that measureRich adds for this run, with the same reduced size and
        // upright style for scripts.
        pen += measureText(run.text, runSize, style).width;
    }
    return pen - x;
}

void MathTypesetter::setLinePen(QPainter& painter, double size) const
{
    // Lines are 0.06 of the size thick but at least 1: size 20 gives 1.2, and below about 16.7 the
    // minimum applies.
    QPen pen(QBrush(colour), std::max(math::lineWidth * size, math::minLineWidth), Qt::SolidLine, Qt::SquareCap,
             Qt::BevelJoin);
    painter.setPen(pen);
}

// The node, between "(" and ")" when asked; the closing one is advanced by the width of "(",
// as the layout counts it.
double MathTypesetter::paintBracketed(QPainter& painter, const fl::NodePtr& node, bool brackets, double x, double y,
                                      double size) const
{
    if (!brackets) return paint(painter, node, x, y, size);
    const double bracket = measureText(QStringLiteral("("), size, upright).width;
    drawText(painter, QStringLiteral("("), x, y, size, upright);
    const double inner = paint(painter, node, x + bracket, y, size);
    drawText(painter, QStringLiteral(")"), x + bracket + inner, y, size, upright);
    return inner + 2 * bracket;
}

// Repeats the steps of measureRow, including the "1" for an empty row and the dot before every
// factor but the first, so the returned advance equals that row's measured width.
double MathTypesetter::paintRow(QPainter& painter, const std::vector<fl::NodePtr>& factors, double x, double y,
                                double size) const
{
    if (factors.empty()) {
        drawText(painter, QStringLiteral("1"), x, y, size, upright);
        return measureText(QStringLiteral("1"), size, upright).width;
    }
    const bool several = factors.size() >= 2;
    const QString dot = QStringLiteral(" \u00B7 ");
    const double dotWidth = measureText(dot, size, upright).width;
    double pen = x;
    for (std::size_t i = 0; i < factors.size(); ++i) {
        if (i > 0) {
            drawText(painter, dot, pen, y, size, upright);
            pen += dotWidth;
        }
        pen += paintBracketed(painter, factors[i], fl::needsParens(factors[i], several), pen, y, size);
    }
    return pen - x;
}

// Rows centred over and under a bar inset 0.1 s from the fraction's edges; rows before the bar.
double MathTypesetter::paintFraction(QPainter& painter, const fl::Node& product, const fl::NodePtr& node, double x,
                                     double y, double size) const
{
    std::vector<fl::NodePtr> numerator, denominator;
    splitFactors(product, numerator, denominator);
    // The box is 0.5 s wider than the wider row, so that row starts 0.25 s in from the left and
    // the narrower one further in.
    const MathBox box = measure(node, size);
    const MathBox top = measureRow(numerator, size);
    const MathBox bottom = measureRow(denominator, size);
    const double axis = y - math::fractionAxis * size;
    // The numerator's baseline is lifted by its descent and the denominator's lowered by its
    // ascent, so that their facing edges each stay 0.18 s from the bar. With y = 100 and size 20
    // the axis is at 93.4, the numerator ends at 89.8 and the denominator begins at 97.
    paintRow(painter, numerator, x + (box.width - top.width) / 2, axis - math::fractionGap * size - top.descent, size);
    paintRow(painter, denominator, x + (box.width - bottom.width) / 2, axis + math::fractionGap * size + bottom.ascent,
             size);
    // Has to follow the rows, whose text sets the pen again; set earlier, the line width would be
    // lost before the bar is drawn.
    setLinePen(painter, size);
    const double inset = math::barInset * size;
    painter.drawLine(QPointF(x + inset, axis), QPointF(x + box.width - inset, axis));
    return box.width;
}

// The radical sign with its overbar, then the radicand.
double MathTypesetter::paintRoot(QPainter& painter, const fl::NodePtr& argument, double x, double y, double size) const
{
    const MathBox inner = measure(argument, size);
    const double r = math::radicalWidth * size;
    const double height = inner.ascent + inner.descent;
    const double top = y - inner.ascent - math::radicalTop * size;
    const double bottom = y + inner.descent;
    // Matches the width callBox gives a root: at size 20 a radicand 30 wide ends the overbar at x
    // + 15 + 30 + 3 = x + 48.
    const double end = x + r + inner.width + math::radicalOverhang * size;
    // The stroke starts 45 % of the radicand's height above its bottom, dips to the bottom, climbs
    // to the overbar and runs along it to the end. The overbar lies 0.12 s above the radicand,
    // inside the 0.22 s the layout reserves.
    const QPointF sign[] = {
        {x + 0.1 * r, bottom - 0.45 * height}, {x + 0.4 * r, bottom}, {x + 0.95 * r, top}, {end, top}};
    setLinePen(painter, size);
    painter.drawPolyline(sign, 4);
    paint(painter, argument, x + r + math::radicandOffset * size, y, size);
    return end - x;
}

// Draws name, "(", argument, an optional degree sign and ")" in that order, so the sign stands
// inside the brackets as in sin(30°). The closing bracket is advanced by the width of "(", as
// callBox counts it.
double MathTypesetter::paintCall(QPainter& painter, const fl::Node& call, double x, double y, double size) const
{
    if (call.name == "sqrt") return paintRoot(painter, call.argument, x, y, size);
    const double bracket = measureText(QStringLiteral("("), size, upright).width;
    double pen = x + drawRich(painter, functionText(call), x, y, size, false);
    drawText(painter, QStringLiteral("("), pen, y, size, upright);
    pen += bracket;
    pen += paint(painter, call.argument, pen, y, size);
    if (callShowsDegrees(call)) {
        drawText(painter, QStringLiteral("°"), pen, y, size, upright);
        pen += measureText(QStringLiteral("°"), size, upright).width;
    }
    drawText(painter, QStringLiteral(")"), pen, y, size, upright);
    return pen + bracket - x;
}

double MathTypesetter::paint(QPainter& painter, const fl::NodePtr& node, double x, double y, double size) const
{
    if (!node) return 0;
    switch (node->kind) {
    case fl::Num:
        return drawRich(painter, numberText(node), x, y, size, false);
    case fl::Pi:
        drawText(painter, QStringLiteral("π"), x, y, size, upright);
        return measureText(QStringLiteral("π"), size, upright).width;
    case fl::Var:
        return drawRich(painter, variableText(*node), x, y, size, true);
    case fl::Sum: {
        double pen = x;
        for (std::size_t i = 0; i < node->terms.size(); ++i) {
            const fl::Term& term = node->terms[i];
            const QString sign = termSignText(term, i);
            // A leading positive term has no sign text, so nothing is drawn and the pen stays put.
            if (!sign.isEmpty()) {
                drawText(painter, sign, pen, y, size, upright);
                pen += measureText(sign, size, upright).width;
            }
            pen += paintBracketed(painter, term.node, fl::termNeedsParens(term, i), pen, y, size);
        }
        return pen - x;
    }
    case fl::Product: {
        // The same test as a non-empty denominator in productBox: one factor with another operator
        // is enough for a bar.
        const bool fraction =
            std::any_of(node->factors.begin(), node->factors.end(), [](const fl::Factor& f) { return f.op != '*'; });
        if (fraction) return paintFraction(painter, *node, node, x, y, size);
        std::vector<fl::NodePtr> numerator, denominator;
        splitFactors(*node, numerator, denominator);
        return paintRow(painter, numerator, x, y, size);
    }
    case fl::Pow: {
        const double base = paintBracketed(painter, node->base, !fl::isPlainAtom(node->base), x, y, size);
        const double gap = math::exponentGap * size;
        // At size 20 the exponent starts 1 after the base, 9 above its baseline, at size 14.4. The
        // base's advance already includes any brackets.
        const double exponent =
            paint(painter, node->exponent, x + base + gap, y - math::exponentRise * size, math::scriptScale * size);
        return base + gap + exponent;
    }
    case fl::Func:
        return paintCall(painter, *node, x, y, size);
    default:
        return 0;
    }
}

QImage renderExpression(const MathTypesetter& typesetter, const fl::NodePtr& node, double size, double ratio)
{
    // Written as a negated comparison so that NaN is caught along with zero and negative ratios;
    // infinity needs the second test.
    if (!(ratio > 0) || !std::isfinite(ratio)) ratio = 1.0;  // a screen that reports nothing usable
    const MathBox box = typesetter.measure(node, size);
    const double margin = math::imageMargin * size;
    // Rounded up so that a fraction of a device pixel is not cut off: a box 50 wide at size 20 and
    // ratio 1.5 needs (50 + 5) · 1.5 = 82.5, so 83. A null node has a zero box and yields an image
    // of the margins alone.
    const int width = static_cast<int>(std::ceil((box.width + margin) * ratio));
    const int height = static_cast<int>(std::ceil((box.ascent + box.descent + margin) * ratio));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it must be cleared before anything is drawn over
    // it.
    image.fill(Qt::transparent);
    // Set before the painter is opened, so that painting works in logical pixels like the layout.
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    typesetter.paint(painter, node, math::imageLeft * size, box.ascent + math::imageTop * size, size);
    // Ends painting before the return, since the painter's destructor would run only after the
    // return value has been formed.
    painter.end();
    return image;
}

}  // namespace app
