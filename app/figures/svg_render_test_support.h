#pragma once
// For GUI tests of figures: whether an SVG document is well-formed XML that Qt's SVG renderer
// draws without complaint.

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QtGlobal>

#include <string>

namespace figtest {

// "" when the document parses and renders cleanly, else what went wrong.
inline std::string svgRenderProblems(const std::string& document) {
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

}  // namespace figtest
