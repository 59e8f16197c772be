#pragma once
// The formula finder ("finder") and the calculator index ("udregnere"): one page class that
// walks the formula sections by tiles, a chip row of the path and "← Tilbage", and keeps its
// position in the store under the route id + "_path".

#include "widgets/page.h"

#include <QString>

#include <string>

class QWidget;

namespace app {

class FlowLayout;
class PageHost;
class SheetView;

extern const char* const finderHint;
extern const char* const calculatorIndexHint;

class FinderPage : public Page {
    Q_OBJECT
public:
    FinderPage(PageHost* host, const std::string& route, const QString& crumb, const QString& title,
               const QString& hint, bool calculatorIndex);

    // The factories of the two routes.
    static Page* makeFinder(PageHost* host);
    static Page* makeCalculatorIndex(PageHost* host);

    // Moves to a section; a path that names none is ignored.
    void setPath(const std::string& newPath);

    PageHost* host;
    std::string route;
    std::string path;  // section ids from the root, joined by "/"; "" is the root
    bool calculatorIndex;

private:
    // The parts a user works with; tests find each by its object name, the field's name.
    QWidget* chipHolder = nullptr;
    FlowLayout* chipLayout = nullptr;
    SheetView* sheet = nullptr;

    void draw();
    void fillChipRow();
};

}  // namespace app
