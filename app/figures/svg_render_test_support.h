#pragma once
// For GUI tests of figures: whether an SVG document is well-formed XML that Qt's SVG renderer
// draws without complaint, and the figures a drawing registers in each theme.

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QtGlobal>

#include "core/palette.h"
#include "core/registries.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace figtest {

// "" when the document parses and renders cleanly, else what went wrong.
inline std::string svgRenderProblems(const std::string& document)
{
    const QByteArray svg = QByteArray::fromStdString(document);
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) xml.readNext();
    if (xml.hasError())
        return "XML: " + xml.errorString().toStdString() + " at " + std::to_string(xml.characterOffset());

    static QStringList complaints;
    complaints.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (type != QtDebugMsg && QString::fromUtf8(context.category ? context.category : "").startsWith("qt.svg"))
                complaints << message;
        });
    QSvgRenderer renderer(svg);
    QImage image(renderer.defaultSize(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        renderer.render(&painter);
    }
    qInstallMessageHandler(previous);
    if (!renderer.isValid()) complaints << "the renderer finds the document invalid";
    if (image.isNull()) complaints << "nothing was drawn";
    return complaints.join("; ").toStdString();
}

// A document that parses, renders cleanly and holds no coordinate that is not a number.
inline void expectRendersCleanly(const std::string& document)
{
    EXPECT_EQ(svgRenderProblems(document), "");
    EXPECT_EQ(document.find("nan"), std::string::npos);
}

// What draw registered on an empty figure list in one theme.
struct ThemeFigures {
    const char* theme;
    std::vector<std::string> figures;
};

// Runs draw in the light and then in the dark palette, each time on an empty figure list; the
// light palette is put back afterwards.
inline std::vector<ThemeFigures> figuresInBothThemes(const std::function<void()>& draw)
{
    std::vector<ThemeFigures> out;
    for (bool dark : {false, true}) {
        app::currentPalette() = dark ? app::darkPalette() : app::lightPalette();
        const fl::SheetImages images;
        draw();
        out.push_back({dark ? "dark" : "light", fl::openSheetImages().figures()});
    }
    app::currentPalette() = app::lightPalette();
    return out;
}

}  // namespace figtest
