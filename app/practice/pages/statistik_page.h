#pragma once
// The statistics page "statistik": the statistics sheet, with a notice when the teacher collects
// class statistics; its links open pages, start practice in a category and clear the statistics.

#include <QString>

#include "widgets/page.h"

namespace app {

class PageHost;
class SheetView;

class StatistikPage : public Page {
    Q_OBJECT
public:
    explicit StatistikPage(PageHost* pageHost);

    void render();
    void handleLink(const QString& link);

    void onShown() override;

    PageHost* host;

private:
    // The statistics sheet; tests find it by its object name, the field's name.
    SheetView* sheetView = nullptr;
};

}  // namespace app
