#pragma once
// The recent-results bar above the page stack: the last results computed anywhere, newest
// first, as chips; a click writes the value into the input field the user last typed in.

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "core/sheet_records.h"

class QLabel;
class QLineEdit;

namespace app {

class FlowLayout;

class RecentResults : public QWidget {
    Q_OBJECT
public:
    static constexpr std::size_t maxResults = 10;

    // lastEdit answers which field a chip writes into: null when there is none (any more).
    RecentResults(QWidget* parent, std::function<QLineEdit*()> lastEdit);
    ~RecentResults() override;

    // Pushes a finite value to the front, keeping the newest ten; others are ignored.
    void addResult(const std::string& name, double value, const std::string& unit);
    // Rebuilds the chips from the list (also after the rounding or decimal sign changed).
    void updateResultsList();
    // Whether the page on show has a field a value can go into; the bar shows only there.
    void setShownHere(bool here);
    // A chip's click: the full value with 10 significant digits replaces the field's text.
    void insertResult(double value);

    const std::vector<fl::ToolValue>& results() const { return results_; }
    QLabel* resultsLabel = nullptr;

private:
    FlowLayout* flow_ = nullptr;
    std::vector<fl::ToolValue> results_;
    std::function<QLineEdit*()> lastEdit_;
    bool here_ = true;
};

}  // namespace app
