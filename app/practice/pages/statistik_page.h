#pragma once
// The statistics page "statistik": the statistics sheet, with a notice when the teacher collects
// class statistics; its links open pages, start practice in a category and clear the statistics.

#include <QString>

#include "widgets/page.h"

namespace app {

class MainWindow;
class SheetView;

class StatistikPage : public Page {
    Q_OBJECT
public:
    explicit StatistikPage(MainWindow* window);

    void render();
    void handleLink(const QString& link);

    void onShown() override;
    void onThemeChanged() override;

    MainWindow* mainWindow;
    SheetView* sheetView = nullptr;
};

}  // namespace app
