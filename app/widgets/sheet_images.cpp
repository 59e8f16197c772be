#include "widgets/sheet_images.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QPen>
#include <QSvgRenderer>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "core/qt_convert.h"
#include "core/strings.h"
#include "core/theme.h"
#include "engine/typesetter.h"
#include "figures/text_room.h"
#include "widgets/figure_fit.h"

namespace app {

namespace {

// The family fontconfig actually hands out for the font.
QString resolvedFamily(const QFont& font)
{
    return QFontInfo(font).family();
}

QFont hintedFont(const char* family, QFont::StyleHint hint)
{
    QFont font{QString::fromLatin1(family)};
    font.setStyleHint(hint);
    return font;
}

// What a generic CSS family name stands for here; empty when the name is not generic.
QString genericFamily(const QString& name)
{
    const QString key = name.toLower();
    if (key == QLatin1String("serif") || key == QLatin1String("ui-serif"))
        return resolvedFamily(hintedFont("serif", QFont::Serif));
    if (key == QLatin1String("sans-serif") || key == QLatin1String("ui-sans-serif"))
        return resolvedFamily(hintedFont("sans-serif", QFont::SansSerif));
    if (key == QLatin1String("monospace") || key == QLatin1String("ui-monospace"))
        return resolvedFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    if (key == QLatin1String("system-ui") || key == QLatin1String("ui-rounded"))
        return resolvedFamily(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    if (key == QLatin1String("cursive")) return resolvedFamily(hintedFont("cursive", QFont::Cursive));
    if (key == QLatin1String("fantasy")) return resolvedFamily(hintedFont("fantasy", QFont::Fantasy));
    if (key == QLatin1String("math")) return resolvedFamily(QFont(QStringLiteral("math")));
    return QString();
}

// Families a name lands on when fontconfig only has a generic fallback for it ("Cambria Math"
// goes to the math font, "Segoe UI" to the default); an entry resolving to one of these is not
// really there. A metric twin such as Liberation Serif for "Times New Roman" is not among them.
const std::set<QString>& fallbackFamilies()
{
    static const std::set<QString> families = [] {
        std::set<QString> out;
        for (const char* generic : {"serif", "sans-serif", "monospace", "system-ui", "cursive", "fantasy", "math"})
            out.insert(genericFamily(QString::fromLatin1(generic)).toLower());
        out.insert(resolvedFamily(QFont(QStringLiteral("tivalo-no-such-font"))).toLower());
        return out;
    }();
    return families;
}

// "'Cambria Math','Times New Roman',serif" as its entries, quotes and blanks taken off.
std::vector<QString> familyEntries(const std::string& list)
{
    std::string text = list;
    static const std::pair<const char*, const char*> quotes[] = {
        {"&quot;", "\""}, {"&#34;", "\""}, {"&apos;", "'"}, {"&#39;", "'"}};
    for (const auto& [entity, quote] : quotes) text = replaceAll(text, entity, quote);
    text = replaceAll(text, "&amp;", "&");
    std::vector<QString> out;
    for (const std::string& piece : splitString(text, ',')) {
        std::string entry = trim(piece);
        if (entry.size() >= 2 && (entry.front() == '\'' || entry.front() == '"') && entry.back() == entry.front())
            entry = trim(entry.substr(1, entry.size() - 2));
        if (!entry.empty()) out.push_back(QString::fromStdString(entry));
    }
    return out;
}

// The installed family the list picks: the first entry that is installed, has a metric twin or
// a real alias, a generic name standing for its fallback; failing all, whatever the first entry
// lands on.
QString pickFamily(const std::vector<QString>& entries)
{
    for (const QString& entry : entries) {
        if (QFontDatabase::hasFamily(entry)) return resolvedFamily(QFont(entry));
        if (const QString twin = metricTwin(entry); twin != entry) return twin;
        const QString generic = genericFamily(entry);
        if (!generic.isEmpty()) return generic;
        const QString resolved = resolvedFamily(QFont(entry));
        if (fallbackFamilies().count(resolved.toLower()) == 0) return resolved;
    }
    return resolvedFamily(QFont(entries.front()));
}

// The single family for a font-family value, remembered per distinct value; the value itself
// when it names no family at all.
std::string installedFamily(const std::string& list)
{
    static std::mutex mutex;
    static std::map<std::string, std::string> known;
    const std::lock_guard<std::mutex> lock(mutex);
    if (const auto it = known.find(list); it != known.end()) return it->second;
    const std::vector<QString> entries = familyEntries(list);
    const std::string family = entries.empty() ? list : htmlAttrEscape(pickFamily(entries).toStdString());
    known.emplace(list, family);
    return family;
}

}  // namespace

std::string cssWithInstalledFonts(const std::string& css)
{
    // The few style sheets there are (theme, text size, print) are each mapped once: asking the
    // font database costs more than the rest of showing a small sheet.
    static std::mutex mutex;
    static std::map<std::string, std::string> known;
    const std::lock_guard<std::mutex> lock(mutex);
    if (const auto it = known.find(css); it != known.end()) return it->second;
    // Longest name first: "Cambria" is also the start of "Cambria Math".
    static const char* const named[] = {"Cambria Math", "Cambria", "Times New Roman", "Segoe UI"};
    std::string out = css;
    for (const char* name : named) {
        const QString twin = metricTwin(QString::fromLatin1(name));
        if (twin == QLatin1String(name)) continue;
        const std::string quoted = std::string("\"") + name + "\"";
        out = replaceAll(out, quoted, "\"" + twin.toStdString() + "\"");
    }
    if (known.size() >= 16) known.clear();
    known.emplace(css, out);
    return out;
}

std::string svgWithInstalledFonts(const std::string& svg)
{
    static const std::string name = "font-family";
    std::string out;
    std::size_t done = 0;
    for (std::size_t at = svg.find(name); at != std::string::npos; at = svg.find(name, at + 1)) {
        if (at == 0 || !isSpace(svg[at - 1])) continue;  // only the attribute, not a longer name
        std::size_t pos = at + name.size();
        while (pos < svg.size() && isSpace(svg[pos])) ++pos;
        if (pos >= svg.size() || svg[pos] != '=') continue;
        ++pos;
        while (pos < svg.size() && isSpace(svg[pos])) ++pos;
        if (pos >= svg.size() || (svg[pos] != '"' && svg[pos] != '\'')) continue;
        const std::size_t end = svg.find(svg[pos], pos + 1);
        if (end == std::string::npos) break;
        out.append(svg, done, pos + 1 - done);
        out += installedFamily(svg.substr(pos + 1, end - pos - 1));
        done = end;
        at = end;
    }
    if (done == 0) return svg;
    out.append(svg, done, std::string::npos);
    return out;
}

void installFigureTextMeasure()
{
    fl::setTextMeasure([](const std::string& element, fl::TextBox& box) {
        // The element's own text: its halo copy, when it has one, comes first and is not measured.
        const std::size_t own = element.rfind("<text");
        if (own == std::string::npos) return false;
        const std::vector<FigureText> texts = figureTexts(svgWithInstalledFonts(element.substr(own)));
        if (texts.empty()) return false;
        const QRectF& r = texts.back().box;
        box = {r.left(), r.top(), r.right(), r.bottom()};
        return true;
    });
}

namespace {

// The view box mapped onto the target as the SVG renderer maps it.
QTransform viewToTarget(const QRectF& view, const QRectF& target)
{
    QTransform transform;
    transform.translate(target.left(), target.top());
    transform.scale(target.width() / view.width(), target.height() / view.height());
    transform.translate(-view.left(), -view.top());
    return transform;
}

// The figure's texts, in its view box mapped onto the target.
void drawTexts(QPainter& painter, const std::vector<FigureTextPaint>& texts, const QRectF& view, const QRectF& target)
{
    if (texts.empty() || view.isEmpty()) return;
    painter.save();
    painter.setWorldTransform(viewToTarget(view, target), true);
    for (const FigureTextPaint& text : texts) {
        painter.setPen(text.stroke.isValid()
                           ? QPen(text.stroke, text.strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)
                           : QPen(Qt::NoPen));
        painter.setBrush(text.fill.isValid() ? QBrush(text.fill) : QBrush());
        painter.drawPath(text.outline);
    }
    painter.restore();
}

}  // namespace

std::string svgAsDrawn(const std::string& svg, double labelScale)
{
    const std::string resolved = svgWithInstalledFonts(svg);
    if (!(labelScale > 1.0)) return svgWithLabelsInside(resolved);
    const double own = figureViewBox(resolved).width();
    double scale = labelScaleWithoutOverlaps(resolved, labelScale);
    std::string drawn = svgWithLabelsInside(svgWithLabelsScaled(resolved, scale));
    for (int round = 0; round < 3 && own > 0; ++round) {
        const double wanted = labelScaleWithoutOverlaps(resolved, labelScale * figureViewBox(drawn).width() / own);
        if (wanted <= scale * 1.01) break;
        scale = wanted;
        drawn = svgWithLabelsInside(svgWithLabelsScaled(resolved, scale));
    }
    return drawn;
}

FigureLayers figureLayersAsDrawn(const std::string& svg, double labelScale)
{
    return figureLayers(svgAsDrawn(svg, labelScale));
}

bool rasterOnly(const FigureLayers& layers)
{
    return layers.drawing.find("<text") == std::string::npos;
}

QImage figureImage(const std::string& svg, double ratio, const QColor& fill, double labelScale, int width)
{
    return drawnFigure(figureLayersAsDrawn(svg, labelScale), ratio, fill, width);
}

namespace {

// A figure of its own size is drawn at the width it is shown at: a 100-part circuit is 6 000 px
// wide of its own, which took 200 ms to draw against 80 ms at the 470 px its sheet shows. The
// size becomes the one drawn at.
void sizeAsDrawn(QSize& size, int width)
{
    if (!size.isValid() || size.width() < 1 || size.height() < 1) size = QSize(460, 280);
    if (width > 0 && width < size.width())
        size = QSize(width, std::max(1, static_cast<int>(std::lround(size.height() * double(width) / size.width()))));
}

QImage canvasOfSize(QSize& size, double ratio, int width)
{
    sizeAsDrawn(size, width);
    QImage image(static_cast<int>(size.width() * ratio), static_cast<int>(size.height() * ratio),
                 QImage::Format_ARGB32_Premultiplied);
    if (!image.isNull()) image.setDevicePixelRatio(ratio);
    return image;
}

}  // namespace

QImage blankLikeDrawnFigure(const FigureLayers& layers, double ratio, int width)
{
    QSize size = figureOwnSize(layers.drawing);
    if (size.isEmpty()) return QImage();
    sizeAsDrawn(size, width);
    // A blank is only measured, never shown: one of each size serves every figure (making a new
    // one each time was an eighth of "Beregn" on a small circuit).
    thread_local std::vector<QImage> blanks;
    const QSize pixels(static_cast<int>(size.width() * ratio), static_cast<int>(size.height() * ratio));
    for (const QImage& blank : blanks)
        if (blank.size() == pixels && blank.devicePixelRatio() == ratio) return blank;
    QImage blank = canvasOfSize(size, ratio, 0);
    if (blank.isNull()) return blank;
    blank.fill(Qt::transparent);
    if (blanks.size() >= 8) blanks.erase(blanks.begin());
    blanks.push_back(blank);
    return blank;
}

namespace {

// The drawing and the texts onto the image, whose logical size is size; with a clip, only within it.
void drawFigureOnto(QImage& image, QSvgRenderer& renderer, const std::vector<FigureTextPaint>& texts, QSize size,
                    const QRect& clip = QRect())
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (!clip.isNull()) painter.setClipRect(clip);
    const QRectF target(0, 0, size.width(), size.height());
    renderer.render(&painter, target);
    drawTexts(painter, texts, renderer.viewBoxF(), target);
}

}  // namespace

QImage drawnFigure(const FigureLayers& layers, double ratio, const QColor& fill, int width)
{
    QSvgRenderer renderer(QByteArray::fromStdString(layers.drawing));
    QSize size = renderer.defaultSize();
    QImage image = canvasOfSize(size, ratio, width);
    if (image.isNull()) return image;
    image.fill(fill);
    drawFigureOnto(image, renderer, layers.texts, size);
    return image;
}

namespace {

// Where to cut the canvas into at most count bands of about equal work: 0, the rows between, its
// height. The texts' halos are most of the work, and a text across a cut is drawn in both bands:
// each band gets about as many outline points, cut near there where the fewest cross. reach holds
// each text's rows.
std::vector<int> bandRows(const std::vector<std::pair<double, double>>& reach, const FigureLayers& layers, int height,
                          int step, int count)
{
    struct Work {
        double top, bottom;
        int points;
    };
    std::vector<Work> work;
    double total = 0;
    for (std::size_t k = 0; k < reach.size(); ++k) {
        const int points = layers.texts[k].outline.elementCount();
        work.push_back({reach[k].first, reach[k].second, points});
        total += points;
    }
    std::sort(work.begin(), work.end(),
              [](const Work& a, const Work& b) { return a.top + a.bottom < b.top + b.bottom; });
    const auto crossing = [&](int row) {
        double points = 0;
        for (const Work& w : work)
            if (w.top < row && w.bottom > row) points += w.points;
        return points;
    };
    std::vector<int> rows{0};
    double done = 0;
    std::size_t next = 0;
    for (int band = 1; band < count && !work.empty(); ++band) {
        while (next < work.size() && done + work[next].points <= total * band / count) done += work[next++].points;
        const int middle = next < work.size() ? static_cast<int>((work[next].top + work[next].bottom) / 2) : height;
        const int near = height / (4 * count);
        int best = -1;
        double fewest = 0;
        for (int row = std::max(middle - near, rows.back() + 1); row <= std::min(middle + near, height - 1); ++row) {
            if (row % step != 0) continue;
            const double points = crossing(row);
            if (best < 0 || points < fewest || (points == fewest && std::abs(row - middle) < std::abs(best - middle))) {
                best = row;
                fewest = points;
            }
        }
        if (best > 0) rows.push_back(best);
    }
    rows.push_back(height);
    return rows;
}

}  // namespace

FigureCanvas figureCanvas(const FigureLayers& layers, double ratio, const QColor& fill, int width, int bands)
{
    FigureCanvas canvas;
    const QSvgRenderer renderer(QByteArray::fromStdString(layers.drawing));
    canvas.size = renderer.defaultSize();
    canvas.image = canvasOfSize(canvas.size, ratio, width);
    if (canvas.image.isNull()) return canvas;
    canvas.pixels = canvas.image.bits();
    // Each band fills its own rows: the first touch of fresh memory costs 2–6 ms here.
    QImage one(1, 1, canvas.image.format());
    one.fill(fill);
    canvas.fill = *reinterpret_cast<const quint32*>(one.constBits());
    const int height = canvas.image.height();
    const QRectF view = renderer.viewBoxF();
    if (bands < 2 || ratio != std::floor(ratio) || view.isEmpty() || layers.texts.empty()) {
        canvas.rows = {0, height};
        canvas.texts.push_back(layers.texts);
        return canvas;
    }
    // Rows a text's halo may touch, with a margin for the antialiasing.
    const QTransform toTarget = viewToTarget(view, QRectF(0, 0, canvas.size.width(), canvas.size.height()));
    std::vector<std::pair<double, double>> reach;
    for (const FigureTextPaint& text : layers.texts) {
        const double halo = text.stroke.isValid() ? text.strokeWidth / 2 : 0;
        const QRectF box = toTarget.mapRect(text.outline.controlPointRect().adjusted(-halo, -halo, halo, halo));
        reach.emplace_back((box.top() - 2) * ratio, (box.bottom() + 2) * ratio);
    }
    canvas.rows = bandRows(reach, layers, height, static_cast<int>(ratio), bands);
    // A text goes to each band it reaches: as itself to the first, which alone draws it, as a copy
    // with data of its own to the others (a path keeps what drawing it derives).
    canvas.texts.resize(canvas.rows.size() - 1);
    for (std::size_t k = 0; k < layers.texts.size(); ++k) {
        bool first = true;
        for (std::size_t band = 0; band + 1 < canvas.rows.size(); ++band) {
            if (reach[k].second <= canvas.rows[band] || reach[k].first >= canvas.rows[band + 1]) continue;
            const FigureTextPaint& text = layers.texts[k];
            if (first) {
                canvas.texts[band].push_back(text);
                first = false;
                continue;
            }
            canvas.texts[band].push_back(ownCopy(text));
        }
    }
    return canvas;
}

void drawFigureBand(const std::string& drawing, const FigureCanvas& canvas, int band)
{
    const QImage& whole = canvas.image;
    const auto at = static_cast<std::size_t>(band);
    const int top = canvas.rows[at], bottom = canvas.rows[at + 1];
    for (int row = top; row < bottom; ++row) {
        auto* line = reinterpret_cast<quint32*>(canvas.pixels + static_cast<qsizetype>(row) * whole.bytesPerLine());
        std::fill(line, line + whole.width(), canvas.fill);
    }
    QImage rows(canvas.pixels, whole.width(), whole.height(), whole.bytesPerLine(), whole.format());
    rows.setDevicePixelRatio(whole.devicePixelRatio());
    QRect clip;  // none for the whole
    if (top > 0 || bottom < whole.height()) {
        const int ratio = static_cast<int>(whole.devicePixelRatio());  // whole where cut
        clip = QRect(0, top / ratio, canvas.size.width(), (bottom - top) / ratio);
    }
    QSvgRenderer renderer(QByteArray::fromStdString(drawing));
    drawFigureOnto(rows, renderer, canvas.texts[at], canvas.size, clip);
}

namespace {

constexpr double formulaPixelSize = 18.0;

MathTypesetter formulaTypesetter(const QColor& colour)
{
    MathTypesetter typesetter;
    typesetter.font = formulaFont(13);
    typesetter.colour = colour;
    return typesetter;
}

}  // namespace

QImage formulaImage(const std::shared_ptr<const fl::Node>& tree, const QColor& colour, double ratio)
{
    if (!tree) return QImage();
    return renderExpression(formulaTypesetter(colour), tree, formulaPixelSize, ratio);
}

QSizeF formulaImageSize(const std::shared_ptr<const fl::Node>& tree)
{
    if (!tree) return QSizeF();
    const MathBox box = formulaTypesetter(Qt::black).measure(tree, formulaPixelSize);
    const double margin = math::imageMargin * formulaPixelSize;
    return QSizeF(box.width + margin, box.ascent + box.descent + margin);
}

QImage formulaBlank(const std::shared_ptr<const fl::Node>& tree, double ratio)
{
    if (!tree) return QImage();
    if (!(ratio > 0) || !std::isfinite(ratio)) ratio = 1.0;  // as renderExpression takes it
    const QSizeF size = formulaImageSize(tree);
    QImage blank(static_cast<int>(std::ceil(size.width() * ratio)), static_cast<int>(std::ceil(size.height() * ratio)),
                 QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    blank.setDevicePixelRatio(ratio);
    return blank;
}

}  // namespace app
