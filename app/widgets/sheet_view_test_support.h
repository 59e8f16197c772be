#pragma once
// Sheet views side by side in one shown window, to compare what each makes of the same sheet, a
// table of numbers too wide for a narrow one and a run of short steps.

#include <QSize>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "core/background_work.h"
#include "core/sheet_text.h"
#include "widgets/sheet_view.h"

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

}  // namespace app::test
