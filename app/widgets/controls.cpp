#include "widgets/controls.h"

#include "core/format.h"
#include "core/qt_convert.h"
#include "core/strings.h"
#include "core/symbols.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace app {

QString resultChipText(const fl::ToolValue& result) {
    const std::string symbol = replaceAll(replaceAll(symbolHtml(result.name), "<sub>", ""), "</sub>", "");
    return toQ(symbol + " = " + formatQuantity(result.value, result.unit));
}

QPushButton* makeButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QPushButton* makePrimaryButton(const QString& text, QWidget* parent) {
    QPushButton* button = makeButton(text, parent);
    setLook(button, Look::primary);
    return button;
}

QPushButton* makeChip(const QString& text, QWidget* parent, bool) {
    QPushButton* button = makeButton(text, parent);
    setLook(button, Look::chip);
    return button;
}

QPushButton* addButton(QWidget* parent, QBoxLayout* row, const QString& text, Look look) {
    auto* button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    setLook(button, look);
    // A negative index appends, which covers a row without its stretch.
    row->insertWidget(row->count() - 1, button);
    return button;
}

QLabel* makeRichLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    return label;
}

namespace {
const char* const wordInputProperty = "wordInput";
}  // namespace

void markWordInput(QLineEdit* edit) {
    edit->setProperty(wordInputProperty, true);
}

bool takesValue(const QLineEdit* edit) {
    return edit && !edit->property(wordInputProperty).toBool();
}

bool holdsValueInput(const QWidget* widget) {
    const QList<QLineEdit*> edits = widget->findChildren<QLineEdit*>();
    return std::any_of(edits.begin(), edits.end(), [](const QLineEdit* edit) { return takesValue(edit); });
}

}  // namespace app
