// PDF export of a sheet: A4 in the light colours, spoilers open, "no-print" blocks left out,
// figures and formulas at three times screen resolution, a header and a page-number footer.

#include <QAbstractTextDocumentLayout>
#include <QDate>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <exception>
#include <map>

#include "core/palette.h"
#include "core/qt_convert.h"
#include "core/theme.h"
#include "widgets/sheet_images.h"
#include "widgets/sheet_markup.h"
#include "widgets/sheet_view.h"

namespace app {

namespace {

constexpr double kImageRatio = 3.0;
constexpr double kHeaderHeight = 22;
constexpr double kFooterHeight = 20;

// Everything read while printing, the producer included, sees the light colours; the screen's
// palette comes back on every way out.
class LightPaletteScope {
public:
    LightPaletteScope() : kept_(currentPalette()) { currentPalette() = lightPalette(); }
    ~LightPaletteScope() { currentPalette() = kept_; }
    LightPaletteScope(const LightPaletteScope&) = delete;
    LightPaletteScope& operator=(const LightPaletteScope&) = delete;

private:
    Palette kept_;
};

// The printed document answers its "m:" and "f:" images from the sheet, drawn for print, and
// nothing else: no file is ever read on behalf of sheet HTML.
class PrintDocument : public QTextDocument {
public:
    explicit PrintDocument(const Sheet& sheet) {
        const QColor text = qcolor(lightPalette().text);
        for (std::size_t i = 0; i < sheet.maths.size(); ++i)
            images_[QStringLiteral("m:%1").arg(i)] = formulaImage(sheet.maths[i], text, kImageRatio);
        for (std::size_t i = 0; i < sheet.figures.size(); ++i)
            images_[QStringLiteral("f:%1").arg(i)] = figureImage(sheet.figures[i], kImageRatio, Qt::white);
    }

protected:
    QVariant loadResource(int type, const QUrl& name) override {
        if (type != QTextDocument::ImageResource) return QVariant();
        const auto it = images_.find(name.toString());
        return it == images_.end() ? QVariant() : QVariant(it->second);
    }

private:
    std::map<QString, QImage> images_;
};

QString headerText(const QString& title) {
    const QString date = QLocale(QLocale::Danish, QLocale::Denmark).toString(QDate::currentDate(), QStringLiteral("d. MMMM yyyy"));
    QString text = QStringLiteral("Tivalo");
    if (!title.isEmpty()) text += QStringLiteral(" · ") + title;
    return text + QStringLiteral(" · ") + date;
}

bool printDocument(QTextDocument& doc, const Sheet& sheet, const QString& path, const QString& title) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(16, 14, 16, 14), QPageLayout::Millimeter);
    writer.setResolution(96);
    writer.setTitle(title.isEmpty() ? QStringLiteral("Tivalo") : title + QStringLiteral(" – Tivalo"));

    const QRectF page = writer.pageLayout().paintRectPixels(96);
    const double width = page.width();
    const double bodyHeight = page.height() - kHeaderHeight - kFooterHeight;
    doc.setPageSize(QSizeF(width, bodyHeight));
    doc.setHtml(toQ(printSheetHtml(sheet.html, static_cast<int>(width) - 70)));
    alignFormulaImages(doc);
    const int pages = std::max(1, doc.pageCount());

    QPainter painter;
    if (!painter.begin(&writer)) return false;
    // Line art turns muddy under JPEG; figures go in losslessly.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    const QFont headerFont = uiFont(8.5);
    const QColor textColour(QStringLiteral("#6b7480"));
    const QColor ruleColour(QStringLiteral("#d3d9e1"));
    const QString header = headerText(title);
    QAbstractTextDocumentLayout::PaintContext context;
    context.cursorPosition = -1;
    context.palette.setColor(QPalette::Text, qcolor(lightPalette().text));

    for (int p = 0; p < pages; ++p) {
        if (p > 0) writer.newPage();
        painter.save();
        painter.setFont(headerFont);
        painter.setPen(textColour);
        painter.drawText(QRectF(0, 0, width, 16), Qt::AlignLeft | Qt::AlignVCenter, header);
        painter.setPen(QPen(ruleColour, 1.0, Qt::SolidLine));
        painter.drawLine(QPointF(0, 18), QPointF(width, 18));
        painter.setPen(textColour);
        painter.drawText(QRectF(0, bodyHeight + 24, width, 18), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("Side %1 af %2").arg(p + 1).arg(pages));
        painter.restore();

        painter.save();
        const QRectF band(0, p * bodyHeight, width, bodyHeight);
        painter.translate(0, kHeaderHeight - p * bodyHeight);
        painter.setClipRect(band);
        context.clip = band;
        doc.documentLayout()->draw(&painter, context);
        painter.restore();
    }
    return painter.end();
}

}  // namespace

bool SheetView::exportPdf(const QString& path, const QString& title) {
    try {
        const LightPaletteScope light;
        bool failed = false;
        const Sheet sheet = producer_ ? buildSheetOrMessage(producer_, &failed) : currentSheet();
        if (failed) return false;
        PrintDocument doc(sheet);
        doc.setDefaultStyleSheet(toQ(cssWithInstalledFonts(printCss())));
        return printDocument(doc, sheet, path, title);
    } catch (const std::exception&) {
        return false;
    } catch (...) {
        return false;
    }
}

}  // namespace app
