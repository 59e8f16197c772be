/*
 * Works out how much room an expression tree needs, as a width and extents above and below the
 * baseline. measure looks a node up in the memo and otherwise picks a box function by the node's
 * kind; that function measures the children through measure again, so the recursion shares the
 * memo. Leaves end in measureText, which splits text by font family and adds the advances.
 * Painting steps its pen by the same widths, so a spacing changed here must change there too. The
 * const methods write the memo, so one typesetter must not work on two threads at once.
 */
#include "engine/typesetter.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "core/qt_convert.h"
#include "core/symbols.h"
#include "engine/formula_markup.h"

namespace app {

namespace {

constexpr QFont::Style upright = QFont::StyleNormal;

MathBox zeroBox()
{
    return MathBox{};
}

// Merges heights only, for parts standing on the same baseline; the caller adds up the widths.
void growTo(MathBox& box, const MathBox& part)
{
    box.ascent = std::max(box.ascent, part.ascent);
    box.descent = std::max(box.descent, part.descent);
}

QString decodeEntities(QString text)
{
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    // The ampersand comes last so that nothing is decoded twice: "&amp;lt;" becomes the text
    // "&lt;", whereas decoding it first would go on to produce "<".
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

}  // namespace

// Cuts the text at each matched tag and gives every piece the kind in force there. "U<sub>N</sub>"
// yields U with kind 0 and N with kind 1; the empty piece after the closing tag is skipped.
std::vector<RichRun> splitRichRuns(const QString& html)
{
    // "b" and "i" also match tags that merely begin with them (<br>, <img …>): dropped alike.
    static const QRegularExpression tag(QStringLiteral("<(/?)(sub|sup|span|b|i)[^>]*>"));
    std::vector<RichRun> runs;
    int kind = 0;
    qsizetype last = 0;
    auto addRun = [&](qsizetype from, qsizetype to) {
        if (to > from) runs.push_back({decodeEntities(html.mid(from, to - from)), kind});
    };
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        addRun(last, m.capturedStart());
        const bool closing = !m.capturedView(1).isEmpty();
        const QStringView name = m.capturedView(2);
        // There is no stack of open tags: closing either script returns to normal text, and span,
        // b and i only split a run without changing its kind.
        if (name == QLatin1String("sub"))
            kind = closing ? 0 : 1;
        else if (name == QLatin1String("sup"))
            kind = closing ? 0 : 2;
        last = m.capturedEnd();
    }
    addRun(last, html.size());
    return runs;
}

QString MathTypesetter::termSignText(const fl::Term& term, std::size_t index)
{
    if (index == 0) return term.sign < 0 ? QStringLiteral("\u2212") : QString();
    return term.sign < 0 ? QStringLiteral(" \u2212 ") : QStringLiteral(" + ");
}

// Every operator but '*' sends its factor below the bar, so a·b/c gives the rows {a, b} and {c}.
void MathTypesetter::splitFactors(const fl::Node& product, std::vector<fl::NodePtr>& numerator,
                                  std::vector<fl::NodePtr>& denominator)
{
    for (const fl::Factor& f : product.factors) (f.op == '*' ? numerator : denominator).push_back(f.node);
}

bool MathTypesetter::callShowsDegrees(const fl::Node& call)
{
    const bool trig = call.name == "sin" || call.name == "cos" || call.name == "tan";
    return trig && call.argument && call.argument->kind == fl::Num && !call.argument->angle;
}

QString MathTypesetter::numberText(const fl::NodePtr& number)
{
    return toQ(fl::numDisplay(number));
}
QString MathTypesetter::variableText(const fl::Node& variable)
{
    return toQ(symbolHtml(variable.name));
}
QString MathTypesetter::functionText(const fl::Node& call)
{
    return toQ(fl::funcDisplay(call.name));
}

QFont MathTypesetter::fontAt(double size, QFont::Style style) const
{
    QFont f = font;
    // Pixel sizes are whole numbers and never below 6: a script at 0.72 · 12 = 8.64 is set in 9
    // px, one at 0.72 · 7 = 5.04 in 6 px. Offsets and gaps elsewhere use the unrounded size.
    f.setPixelSize(std::max(math::smallestPixelSize, static_cast<int>(std::lround(size))));
    f.setStyle(style);
    return f;
}

QFont MathTypesetter::familyFontAt(int family, double size, QFont::Style style) const
{
    QFont f = fontAt(size, style);
    const QStringList families = font.families();
    if (family < 0 || family >= families.size()) return f;
    f.setFamilies({families[family]});
    // Without this flag Qt could still take a missing glyph from another font, and the text shown
    // would no longer match the family it was measured in.
    f.setStyleStrategy(QFont::StyleStrategy(f.styleStrategy() | QFont::NoFontMerging));
    return f;
}

// The returned reference stays valid while other entries are added, since map elements do not
// move; it ends when a changed font resets the memo.
const QFontMetricsF& MathTypesetter::metricsAt(int family, double size, QFont::Style style) const
{
    if (memo.font != font) memo = Memo{font, {}, {}};
    const QFont sized = familyFontAt(family, size, style);
    // The key holds the rounded pixel size, so sizes 11.6 and 12.3 share the entry for 12.
    const auto key = std::make_tuple(family, sized.pixelSize(), static_cast<int>(style));
    auto found = memo.metrics.find(key);
    if (found == memo.metrics.end()) found = memo.metrics.emplace(key, QFontMetricsF(sized)).first;
    return found->second;
}

std::vector<MathTypesetter::FamilyRun> MathTypesetter::familyRuns(const QString& text, double size,
                                                                  QFont::Style style) const
{
    const int families = static_cast<int>(font.families().size());
    std::vector<FamilyRun> runs;
    // Going by code points keeps a surrogate pair together as one character for the glyph lookup.
    for (const char32_t c : text.toUcs4()) {
        int family = 0;
        while (family < families && !metricsAt(family, size, style).inFontUcs4(c)) ++family;
        // An empty family list ends here as well: 0 == 0 gives -1, which selects the whole font.
        if (family == families) family = -1;
        const QString piece = QString::fromUcs4(&c, 1);
        // Neighbours in the same family join into one run, so that they are measured and drawn as
        // one string.
        if (!runs.empty() && runs.back().family == family)
            runs.back().text += piece;
        else
            runs.push_back({piece, family});
    }
    return runs;
}

// Empty text has no width but still gets the full line height.
MathBox MathTypesetter::measureText(const QString& text, double size, QFont::Style style) const
{
    double width = 0;
    for (const FamilyRun& run : familyRuns(text, size, style))
        width += metricsAt(run.family, size, style).horizontalAdvance(run.text);
    // The line's height is the first family's, whatever shows the glyphs.
    const QFontMetricsF& first = metricsAt(0, size, style);
    return {width, math::ascentFactor * first.ascent(), math::descentFactor * first.descent()};
}

MathBox MathTypesetter::measureRich(const QString& html, double size, bool italic) const
{
    MathBox box = zeroBox();
    for (const RichRun& run : splitRichRuns(html)) {
        const bool normal = run.kind == 0;
        const MathBox part = measureText(run.text, normal ? size : math::scriptScale * size,
                                         italic && normal ? QFont::StyleItalic : upright);
        box.width += part.width;
        if (run.kind == 1) {
            // A subscript's box moves down by a quarter of the size: at size 20 its descent grows
            // by 5 and its ascent shrinks by 5.
            box.descent = std::max(box.descent, math::subscriptDrop * size + part.descent);
            box.ascent = std::max(box.ascent, part.ascent - math::subscriptDrop * size);
        } else if (run.kind == 2) {
            box.ascent = std::max(box.ascent, math::superscriptRise * size + part.ascent);
            box.descent = std::max(box.descent, part.descent);
        } else {
            growTo(box, part);
        }
    }
    return box;
}

MathBox MathTypesetter::measureFactor(const fl::NodePtr& factor, bool several, double size) const
{
    MathBox box = measure(factor, size);
    // Both brackets count as the width of "(", which is also how painting advances past them.
    if (fl::needsParens(factor, several)) box.width += 2 * measureText(QStringLiteral("("), size, upright).width;
    return box;
}

MathBox MathTypesetter::measureRow(const std::vector<fl::NodePtr>& factors, double size) const
{
    if (factors.empty()) return measureText(QStringLiteral("1"), size, upright);
    const bool several = factors.size() >= 2;
    const double dot = measureText(QStringLiteral(" \u00B7 "), size, upright).width;
    MathBox box = zeroBox();
    for (std::size_t i = 0; i < factors.size(); ++i) {
        const MathBox part = measureFactor(factors[i], several, size);
        // The dot belongs between factors, so the first adds none: three factors take two dots.
        box.width += part.width + (i > 0 ? dot : 0);
        growTo(box, part);
    }
    return box;
}

namespace {

MathBox sumBox(const MathTypesetter& t, const fl::Node& sum, double s)
{
    const double bracket = t.measureText(QStringLiteral("("), s, upright).width;
    MathBox box = zeroBox();
    for (std::size_t i = 0; i < sum.terms.size(); ++i) {
        const fl::Term& term = sum.terms[i];
        const MathBox part = t.measure(term.node, s);
        box.width += t.measureText(MathTypesetter::termSignText(term, i), s, upright).width + part.width +
                     (fl::termNeedsParens(term, i) ? 2 * bracket : 0);
        growTo(box, part);
    }
    return box;
}

// The bar lies 0.33 s above the baseline, each row 0.18 s clear of it.
MathBox fractionBox(const MathBox& numerator, const MathBox& denominator, double s)
{
    // The rows' full heights stack away from the bar. At s = 20 with both rows 20 high, the ascent
    // is 20 + 3.6 + 6.6 = 30.2 and the descent 20 + 3.6 - 6.6 = 17. A very low denominator could
    // end above the baseline, hence the floor of 0 on the descent.
    MathBox box;
    box.width = std::max(numerator.width, denominator.width) + math::fractionExtraWidth * s;
    box.ascent = numerator.ascent + numerator.descent + math::fractionGap * s + math::fractionAxis * s;
    box.descent =
        std::max(0.0, denominator.ascent + denominator.descent + math::fractionGap * s - math::fractionAxis * s);
    return box;
}

MathBox productBox(const MathTypesetter& t, const fl::Node& product, double s)
{
    std::vector<fl::NodePtr> numerator, denominator;
    MathTypesetter::splitFactors(product, numerator, denominator);
    const MathBox top = t.measureRow(numerator, s);
    // With nothing divided there is no bar and the row is the whole box. If everything is divided,
    // the empty numerator is measured as "1".
    if (denominator.empty()) return top;
    return fractionBox(top, t.measureRow(denominator, s), s);
}

MathBox powerBox(const MathTypesetter& t, const fl::Node& power, double s)
{
    MathBox base = t.measure(power.base, s);
    if (!fl::isPlainAtom(power.base)) base.width += 2 * t.measureText(QStringLiteral("("), s, upright).width;
    // The exponent is measured at 0.72 of the current size, and nesting multiplies: from 20 to
    // 14.4 to 10.368.
    const MathBox exponent = t.measure(power.exponent, math::scriptScale * s);
    return {base.width + math::exponentGap * s + exponent.width,
            std::max(base.ascent, math::exponentRise * s + exponent.ascent), base.descent};
}

MathBox callBox(const MathTypesetter& t, const fl::Node& call, double s)
{
    const MathBox argument = t.measure(call.argument, s);
    // A root has no name or brackets. It adds 0.75 s + 0.15 s to the argument's width and 0.22 s
    // above it for the sign, 18 and 4.4 at s = 20.
    if (call.name == "sqrt")
        return {math::radicalWidth * s + argument.width + math::radicalOverhang * s,
                argument.ascent + math::radicalHeadRoom * s, argument.descent};
    const MathBox name = t.measureRich(MathTypesetter::functionText(call), s, false);
    const MathBox bracket = t.measureText(QStringLiteral("("), s, upright);
    MathBox box{name.width + 2 * bracket.width + argument.width, 0, 0};
    if (MathTypesetter::callShowsDegrees(call)) box.width += t.measureText(QStringLiteral("°"), s, upright).width;
    growTo(box, name);
    growTo(box, argument);
    growTo(box, bracket);
    return box;
}

}  // namespace

namespace {

// Needs a non-null node, which measure has checked. Each case must take the same width as the
// matching case in paint, or the parts that follow are drawn out of place.
MathBox measureNode(const MathTypesetter& t, const fl::NodePtr& node, double size)
{
    switch (node->kind) {
    case fl::Num:
        return t.measureRich(MathTypesetter::numberText(node), size, false);
    case fl::Pi:
        return t.measureText(QStringLiteral("π"), size, upright);
    case fl::Var:
        return t.measureRich(MathTypesetter::variableText(*node), size, true);
    case fl::Sum:
        return sumBox(t, *node, size);
    case fl::Product:
        return productBox(t, *node, size);
    case fl::Pow:
        return powerBox(t, *node, size);
    case fl::Func:
        return callBox(t, *node, size);
    default:
        return zeroBox();
    }
}

}  // namespace

MathBox MathTypesetter::measure(const fl::NodePtr& node, double size) const
{
    if (!node) return zeroBox();
    // This must come before the lookup, as boxes measured in another font would be wrong for this
    // one.
    if (memo.font != font) memo = Memo{font, {}, {}};
    const auto key = std::make_pair(node.get(), size);
    if (const auto it = memo.boxes.find(key); it != memo.boxes.end()) return it->second.second;
    const MathBox box = measureNode(*this, node, size);
    // The entry is keyed by address and size and keeps the node alive, so the address cannot pass
    // to a different node while the box is stored. The children's boxes were added during the call
    // above. A node altered in place would still get its old box.
    memo.boxes.emplace(key, std::make_pair(node, box));
    return box;
}

}  // namespace app
