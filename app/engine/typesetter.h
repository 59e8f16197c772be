#pragma once
// Formula typesetter: lays an expression tree out textbook-style (fractions with a bar, radicals,
// raised and smaller exponents, italic quantity names) and paints it with a QPainter.
// Layout and painting walk the tree alike; painting asks the layout for every box it centres.
// All positions and sizes are logical pixels; y is always a baseline.

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QString>
#include <cstddef>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/node.h"

class QPainter;

namespace app {

struct MathBox {
    double width = 0;    // advance from the pen to the node's end
    double ascent = 0;   // extent above the baseline
    double descent = 0;  // extent below the baseline
};

// One piece of a short rich text; kind 0 normal, 1 subscript, 2 superscript.
struct RichRun {
    QString text;  // entities decoded
    int kind = 0;
};

// Runs of a short rich text such as "U<sub>N</sub>"; other tags are dropped.
std::vector<RichRun> splitRichRuns(const QString& html);

// Layout constants, as multiples of the current size s.
namespace math {
constexpr double ascentFactor = 0.85;
constexpr double descentFactor = 0.9;
constexpr int smallestPixelSize = 6;
constexpr double scriptScale = 0.72;
constexpr double subscriptDrop = 0.25;
constexpr double superscriptRise = 0.4;
constexpr double fractionAxis = 0.33;
constexpr double fractionGap = 0.18;
constexpr double fractionExtraWidth = 0.5;
constexpr double exponentRise = 0.45;
constexpr double exponentGap = 0.05;
constexpr double radicalWidth = 0.75;
constexpr double radicalOverhang = 0.15;
constexpr double radicalHeadRoom = 0.22;
// Painting.
constexpr double lineWidth = 0.06;
constexpr double minLineWidth = 1.0;
constexpr double barInset = 0.1;
constexpr double radicalTop = 0.12;
constexpr double radicandOffset = 0.05;
constexpr double imageMargin = 0.25;
constexpr double imageLeft = 0.1;
constexpr double imageTop = 0.12;
}  // namespace math

// Built by the caller for one image and only read while it works.
struct MathTypesetter {
    QFont font;     // family and attributes; size and style are set per use
    QColor colour;  // all text and lines

    // What this typesetter has measured, for the font it measured in. Painting measures each
    // subtree again at every level above it, which made deep nesting cost the square of its
    // depth; with the boxes kept, a formula is measured once. The nodes are held so their
    // addresses stay theirs.
    struct Memo {
        QFont font;
        std::map<std::pair<const fl::Node*, double>, std::pair<fl::NodePtr, MathBox>> boxes;
        std::map<std::tuple<int, int, int>, QFontMetricsF> metrics;  // by family, pixel size and style
    };
    mutable Memo memo = {};

    // A stretch of text that one family of the font's list shows: family is its index there, -1
    // for a character none of them has, left to Qt.
    struct FamilyRun {
        QString text;
        int family = 0;
    };

    // Layout (typesetter.cpp).
    QFont fontAt(double size, QFont::Style style) const;
    // The font of one family of the list alone, which shows no other family's glyphs; -1: the
    // whole list, as fontAt.
    QFont familyFontAt(int family, double size, QFont::Style style) const;
    // Each character in the first family of the list that has it. Left to Qt, a glyph the first
    // family lacks (φ and π here) came from one fallback font or another by what the thread had
    // loaded before, and a formula measured 2–3 px wider on some of the background work's threads.
    std::vector<FamilyRun> familyRuns(const QString& text, double size, QFont::Style style) const;
    const QFontMetricsF& metricsAt(int family, double size, QFont::Style style) const;
    MathBox measureText(const QString& text, double size, QFont::Style style) const;
    MathBox measureRich(const QString& html, double size, bool italic) const;
    MathBox measureFactor(const fl::NodePtr& factor, bool several, double size) const;
    MathBox measure(const fl::NodePtr& node, double size) const;
    // A numerator or denominator row: factors joined by " · ", the text "1" when empty.
    MathBox measureRow(const std::vector<fl::NodePtr>& factors, double size) const;

    // What layout and painting decide alike.
    // Sign before term i of a sum: "−" or nothing first, " − " or " + " after.
    static QString termSignText(const fl::Term& term, std::size_t index);
    // The multiplied factors of a product, and the divided ones, each in order.
    static void splitFactors(const fl::Node& product, std::vector<fl::NodePtr>& numerator,
                             std::vector<fl::NodePtr>& denominator);
    // sin, cos or tan of a plain number, which gets a degree sign after its argument.
    static bool callShowsDegrees(const fl::Node& call);
    // Display texts of a number, a quantity name and a function name.
    static QString numberText(const fl::NodePtr& number);
    static QString variableText(const fl::Node& variable);
    static QString functionText(const fl::Node& call);

    // Painting (typesetter_paint.cpp). Each paint returns the advance of the pen.
    void drawText(QPainter& painter, const QString& text, double x, double y, double size, QFont::Style style) const;
    double drawRich(QPainter& painter, const QString& html, double x, double y, double size, bool italic) const;
    double paint(QPainter& painter, const fl::NodePtr& node, double x, double y, double size) const;

private:
    double paintRow(QPainter& painter, const std::vector<fl::NodePtr>& factors, double x, double y, double size) const;
    double paintBracketed(QPainter& painter, const fl::NodePtr& node, bool brackets, double x, double y,
                          double size) const;
    double paintFraction(QPainter& painter, const fl::Node& product, const fl::NodePtr& node, double x, double y,
                         double size) const;
    double paintRoot(QPainter& painter, const fl::NodePtr& argument, double x, double y, double size) const;
    double paintCall(QPainter& painter, const fl::Node& call, double x, double y, double size) const;
    void setLinePen(QPainter& painter, double size) const;
};

// The whole formula as a transparent premultiplied image with the device pixel ratio set:
// a margin of 0.1 s left, 0.15 s right, 0.12 s above and 0.13 s below.
QImage renderExpression(const MathTypesetter& typesetter, const fl::NodePtr& node, double size, double ratio);

}  // namespace app
