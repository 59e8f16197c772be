#include "widgets/sheet_images.h"

#include <QPainter>
#include <QSvgRenderer>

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

}  // namespace app
