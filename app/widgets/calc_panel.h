#pragma once
// The pocket calculator: an expression line with a live typeset preview, a keypad and a history
// of results. The big panel fills the calculator page; the compact one sits beside exercises,
// where a result goes into the answer field with "→ svar" and the task's numbers are chips.

#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "core/sheet_records.h"

class QLabel;
class QLineEdit;

namespace app {

class Card;
class SheetView;

// One key of the keypad: the text inserted or a command ("frac", "inv", "#BS", "#CLR").
struct CalcKey {
    const char* key;
    const char* face;
    const char* tooltip;  // "" for none
};

// The 18 keys, three rows of six.
extern const std::vector<CalcKey> calcKeys;

struct CalcHistoryEntry {
    std::string expression;  // trimmed, as evaluated
    double value = 0.0;      // exact, as computed
};

class CalcPanel : public QWidget {
    Q_OBJECT
public:
    CalcPanel(bool big, QWidget* parent);

    // Edits the expression as a key of the keypad would; a given-number chip passes its number.
    void pressKey(const std::string& key);
    // The typeset expression with its value, or nothing for an empty line.
    void live();
    // Evaluates the line: a result goes to the history, "ans" and the result signal; an error
    // shows under the keypad and leaves line and history alone.
    void evaluate();
    void drawHist();
    // "use:" + index from the history: the entry's value into the answer field.
    void useHistory(const QString& href);
    // A new task: history, error and line emptied; "ans", the last expression, the answer field
    // and the given numbers stay.
    void reset();
    // The task's numbers as chips that insert them; scale 1e-6 asks answers in micro units.
    void setGivenValues(const std::vector<fl::ToolValue>& values, double scale);
    // The text a history value takes in the answer field.
    std::string answerText(double v) const;
    // Where "→ svar" writes: asked at the click, may return null. Replaces an earlier provider.
    void setTarget(std::function<QLineEdit*()> provider);
    // Preview and history again, after a settings or theme change.
    void refresh();

    // The compact panel is kCompactWidth wide, or wider where its keys need more (large text).
    QSize sizeHint() const override;
    static constexpr int kCompactWidth = 340;

    const bool big;
    QLineEdit* edit = nullptr;
    SheetView* preview = nullptr;
    QWidget* keypad = nullptr;
    QLabel* errorLabel = nullptr;  // hidden while there is no error
    QWidget* givenBox = nullptr;   // hidden while there are no given numbers
    SheetView* history = nullptr;
    std::vector<CalcHistoryEntry> entries;  // newest first
    std::string lastExpression;             // recalled by the Up key
    const int historyLimit;
    std::function<QLineEdit*()> answerField;  // empty: no "→ svar" links
    double answerScale = 1.0;

signals:
    void result(double v);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeading(Card* card);
    void buildKeypad();
    void showError(const std::string& text);
    void clearGivenBox();
    // Tab in the line: the bracket to jump behind, or -1 when there is none to jump to.
    int tabTarget() const;
};

}  // namespace app
