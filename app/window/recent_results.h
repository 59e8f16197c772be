#pragma once
// The recent-results bar above the page stack: the last results computed anywhere, newest
// first, as chips in one row; a click writes the value into the input field the user last typed
// in. The chips that do not fit beside the caption are left out, the oldest first, and the
// caption is shortened to make room for the newest few.

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "core/sheet_records.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QResizeEvent;

namespace app {

class RecentResults : public QWidget {
    Q_OBJECT
public:
    static constexpr std::size_t maxResults = 10;

    // lastEdit answers which field a chip writes into: null when there is none (any more).
    RecentResults(QWidget* parent, std::function<QLineEdit*()> lastEdit);
    ~RecentResults() override;

    // Pushes a finite value to the front, keeping the newest ten; others are ignored.
    void addResult(const std::string& name, double value, const std::string& unit);
    // Rebuilds the chips from the list; follows the rounding and the decimal sign.
    void updateResultsList();
    // Whether the page on show has a field a value can go into; the bar shows only there.
    void setShownHere(bool here);
    // A chip's click: the full value with 10 significant digits and its unit replaces the field's text.
    void insertResult(const fl::ToolValue& result);

    const std::vector<fl::ToolValue>& results() const { return results_; }
    QLabel* resultsLabel = nullptr;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Shows the newest chips that fit in the row and hides the rest.
    void fitChips();

    QHBoxLayout* row_ = nullptr;
    QString caption_;  // the caption's whole text; shortened on the label when room is short
    std::vector<fl::ToolValue> results_;
    std::function<QLineEdit*()> lastEdit_;
    bool here_ = true;
};

}  // namespace app
