#pragma once
// The plain reference of a shown sheet: a QTextBrowser that draws the sheet's figures straight
// from their SVG each time, as plain Qt would, and its formulas as the sheet does.

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSize>
#include <QSvgRenderer>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "widgets/sheet.h"
#include "widgets/sheet_figures.h"
#include "widgets/sheet_markup.h"

namespace bench {

class PlainSheetBrowser : public QTextBrowser {
public:
    app::Sheet sheet;
    int column = 0;  // the widest a figure is shown, as the view's column

protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (type != QTextDocument::ImageResource) return QVariant();
        const QString key = name.toString();
        const int at = name.path().toInt();
        if (!key.startsWith(QLatin1String("f:")) || at < 0 || at >= static_cast<int>(sheet.figures.size()))
            return app::sheetImage(sheet.figures, sheet.maths, key, devicePixelRatioF());
        QSvgRenderer renderer(QByteArray::fromStdString(sheet.figures[static_cast<std::size_t>(at)]));
        QSize size = renderer.defaultSize();
        const std::vector<fl::FigureUse>& uses = sheet.text.figureUses();
        const int shown = static_cast<std::size_t>(at) < uses.size()
                              ? app::shownSize(uses[static_cast<std::size_t>(at)], column).width
                              : 0;
        if (shown > 0 && shown < size.width())
            size = QSize(shown, std::max(1, size.height() * shown / std::max(1, size.width())));
        const qreal ratio = devicePixelRatioF();
        QImage image(static_cast<int>(size.width() * ratio), static_cast<int>(size.height() * ratio),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        image.setDevicePixelRatio(ratio);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, size.width(), size.height()));
        return image;
    }
};

}  // namespace bench
