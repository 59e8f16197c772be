#pragma once
// Test support for the practice pages: every figure and formula image a view refers to is drawn.

#include <gtest/gtest.h>

#include <QImage>
#include <QTextBrowser>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>

#include "core/qt_convert.h"
#include "widgets/sheet_view.h"

namespace app::test {

// Each "f:N" and "m:N" source in the view's HTML loads as an image; a stale index loads nothing.
inline void expectImagesDrawn(SheetView& view)
{
    static const QRegularExpression source(QStringLiteral("src=\"([fm]:\\d+)\""));
    auto it = source.globalMatch(toQ(view.html()));
    while (it.hasNext()) {
        const QString name = it.next().captured(1);
        const QImage image =
            static_cast<QTextBrowser&>(view).loadResource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
        EXPECT_FALSE(image.isNull()) << name.toStdString();
    }
}

}  // namespace app::test
