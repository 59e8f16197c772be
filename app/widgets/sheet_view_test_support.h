#pragma once
// Sheet views side by side in one shown window, to compare what each makes of the same sheet, a
// table of numbers too wide for a narrow one and a run of short steps; what a view shows (its first
// figure, the lines read) and its sheet set whole in a view of its own.

#include <QImage>
#include <QString>
#include <QSize>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "core/background_work.h"
#include "core/qt_convert.h"
#include "core/sheet_text.h"
#include "widgets/sheet_view.h"
#include "widgets/widget_test_support.h"

namespace app::test {

// A table of numbers with their units, five columns: too wide for a narrow view, whose column
// would split a number inside ("0,|023333"). With data, its table is a table of data.
inline std::string wideNumbersTable(bool data = false)
{
    std::string rows;
    for (const char* n : {"0,023333", "0,0058333", "0,0021875", "951,09·10⁻⁶"})
        rows += std::string("<tr><td>") + n + " mm²</td><td>" + n + " Ω</td><td>" + n + " V</td><td>" + n +
                " %</td><td>✓</td></tr>";
    return std::string("<div class=\"tbl\"><table") + (data ? " class=\"data\"" : "") +
           "><tr><th>Tværsnit</th><th>R pr. leder</th><th>ΔU</th><th>ΔU%</th><th>Grænse 4 %</th></tr>" + rows +
           "</table></div>";
}

// The steps from to to as a producer writes them, each titled name and its number over a short
// equation: a long sheet's worth.
inline fl::SheetText numberedSteps(int from, int to, const std::string& name = "Trin")
{
    fl::SheetText out;
    for (int n = from; n <= to; ++n)
        out.addStep(fl::StepKind::worked, std::to_string(n), name + " " + std::to_string(n), "<p>R = U / I</p>");
    return out;
}

// How a view of the row is set: growing in slices or set whole, with the row's background work or
// without.
struct ViewSetting {
    bool slices = false;
    bool background = false;
};
inline constexpr ViewSetting kWhole{false, false};
inline constexpr ViewSetting kWholeWithWork{false, true};
inline constexpr ViewSetting kInSlices{true, false};
inline constexpr ViewSetting kInSlicesWithWork{true, true};

// A view for each setting, left to right, each of the size given and apart from the left of one to
// the left of the next, in a window as wide as their places and windowHeight high; shown (a test
// waits for it to be exposed).
struct ViewsSideBySide {
    ViewsSideBySide(const std::vector<ViewSetting>& settings, QSize size, int apart, int windowHeight)
    {
        window.resize(apart * static_cast<int>(settings.size()), windowHeight);
        for (const ViewSetting& setting : settings) {
            auto* view = new SheetView(&window);
            view->setGrowsInSlices(setting.slices);
            if (setting.background) view->setBackground(&work);
            view->setGeometry(static_cast<int>(views.size()) * apart, 0, size.width(), size.height());
            views.push_back(view);
        }
        window.show();
    }

    // Every view holds its whole sheet.
    bool complete() const
    {
        return std::all_of(views.begin(), views.end(), [](const SheetView* view) { return view->isComplete(); });
    }

    BackgroundWork work;  // outlives the views
    QWidget window;
    std::vector<SheetView*> views;
};

// The image the view's document holds for its first figure; null when it shows none.
inline QImage firstFigureImage(const SheetView& view)
{
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat()) continue;
            const QUrl name(format.toImageFormat().name());
            if (name.scheme() == QLatin1String("f"))
                return view.document()->resource(QTextDocument::ImageResource, name).value<QImage>();
        }
    return QImage();
}

// Something is drawn on the image: a blank standing in for a figure is clear throughout.
inline bool drawnOn(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) return true;
    return false;
}

// The lines a reader reads in the view: those that are not empty.
inline std::string readLines(const SheetView& view)
{
    return toStd(view.toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts).join(QLatin1Char('\n')));
}

// The view's sheet set whole, at once, in a shown view as wide: what a sheet that came in slices
// ends as.
struct SetWhole {
    explicit SetWhole(const SheetView& shown)
    {
        view->setGeometry(0, 0, shown.width(), 300);
        holder.show();
        exposed = QTest::qWaitForWindowExposed(&holder);
        view->setSheet(shown.sheet());
        settle();
    }
    QWidget holder;
    SheetView* view = new SheetView(&holder);
    bool exposed = false;
};

}  // namespace app::test
