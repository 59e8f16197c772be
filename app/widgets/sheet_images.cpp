#include "widgets/sheet_images.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <utility>
#include <vector>

#include "core/qt_convert.h"
#include "core/theme.h"
#include "engine/typesetter.h"

namespace app {

QImage figureImage(const std::string& svg, double ratio, const QColor& fill) {
    QSvgRenderer renderer(QByteArray::fromStdString(svg));
    QSize size = renderer.defaultSize();
    if (!size.isValid() || size.width() < 1 || size.height() < 1) size = QSize(460, 280);
    QImage image(static_cast<int>(size.width() * ratio), static_cast<int>(size.height() * ratio),
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return image;
    image.fill(fill);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    renderer.render(&painter, QRectF(0, 0, size.width(), size.height()));
    return image;
}

QImage formulaImage(const std::shared_ptr<const fl::Node>& tree, const QColor& colour, double ratio) {
    if (!tree) return QImage();
    MathTypesetter typesetter;
    typesetter.font = formulaFont(13);
    typesetter.colour = colour;
    return renderExpression(typesetter, tree, 18.0, ratio);
}

void alignFormulaImages(QTextDocument& document) {
    std::vector<std::pair<int, int>> spans;  // position, length of each formula image
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat() && format.toImageFormat().name().startsWith(QLatin1String("m:")))
                spans.emplace_back(fragment.position(), fragment.length());
        }
    }
    if (spans.empty()) return;
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    QTextCharFormat middle;
    middle.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    QTextCursor cursor(&document);
    for (const auto& [position, length] : spans) {
        cursor.setPosition(position);
        cursor.setPosition(position + length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(middle);
    }
    document.setUndoRedoEnabled(undo);
}

}  // namespace app
