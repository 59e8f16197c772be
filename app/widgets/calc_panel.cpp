#include "widgets/calc_panel.h"

#include "core/format.h"
#include "core/qt_convert.h"
#include "core/strings.h"
#include "core/text_pattern.h"
#include "core/theme.h"
#include "engine/eval_input.h"
#include "engine/reading_question.h"
#include "engine/typed_eval.h"
#include "engine/typed_formula.h"
#include "widgets/bounded_holder.h"
#include "widgets/calc_values.h"
#include "widgets/card.h"
#include "widgets/controls.h"
#include "widgets/flow_layout.h"
#include "widgets/page.h"
#include "widgets/page_utils.h"
#include "widgets/sheet.h"
#include "widgets/sheet_images.h"
#include "widgets/sheet_view.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <exception>
#include <limits>

namespace app {

const std::vector<CalcKey> calcKeys{
    {"frac", "▢/▢", "Brøk – Tab hopper til nævneren"},
    {"inv", "1/x", "1 delt med …"},
    {"sqrt(", "√", ""},
    {"^2", "x²", ""},
    {"^", "xʸ", ""},
    {"*10^", "×10ˣ", "Gange 10 i …"},
    {"π", "π", ""},
    {"(", "(", ""},
    {")", ")", ""},
    {"sin(", "sin", ""},
    {"cos(", "cos", ""},
    {"tan(", "tan", ""},
    {"asin(", "sin⁻¹", ""},
    {"acos(", "cos⁻¹", ""},
    {"atan(", "tan⁻¹", ""},
    {"ans", "ans", "Sidste resultat"},
    {"#BS", "⌫", "Slet"},
    {"#CLR", "C", "Ryd"},
};

namespace {

// The line as the calculator works it out: its numbers written as the one reader takes them ("3 000",
// "4,7 k", "1,2·10⁻⁶"), or the line itself where the reader takes no calculation from it ("5 1/2").
std::string calculatorText(const std::string& expr)
{
    std::string plain;
    return expr.size() <= fl::maxTypedLength && plainCalculation(expr, plain) ? plain : expr;
}

// The line's value: the one reader's where it reads the line, so the two never differ; else the
// evaluator's, which also knows "ans" and prefixes the reader takes for units ("9m"). Throws the
// evaluator's error. A division by zero flagged (FE_DIVBYZERO) is the evaluator's own.
double calculatorValue(const std::string& expr)
{
    const QuantityReading reading = readQuantity(expr, "");
    if (reading.ok()) return reading.value;
    const fl::VarMap names{{"ans", lastAnswer()}};
    std::feclearexcept(FE_DIVBYZERO);
    return fl::evalExpression(calculatorText(expr), &names);
}

bool isOperatorKey(const std::string& key)
{
    static const char* const ops[] = {"inv", "sqrt(", "^2", "^", "*10^", "π", "(", ")"};
    return std::any_of(std::begin(ops), std::end(ops), [&](const char* op) { return key == op; });
}

// The typeset expression, or the text itself escaped when it does not typeset.
std::string historyFormula(const std::string& expression)
{
    try {
        return fl::typedFormulaHtml(calculatorText(expression));
    } catch (...) {
        return htmlEscape(expression);
    }
}

// At most maxChars characters of the text, "…" marking a cut: a long line that cannot be
// typeset would otherwise be laid out as one unbroken span.
std::string shortened(const std::string& text, int maxChars)
{
    const QString whole = toQ(text);
    if (whole.size() <= maxChars) return text;
    int cut = maxChars;
    if (whole.at(cut - 1).isHighSurrogate()) --cut;
    return toStd(whole.left(cut)) + "…";
}

constexpr int previewChars = 120;
// A typeset preview larger than this (a tower of nested fractions) would take longer to draw
// than a keystroke may, and shows no more in the small preview box than its text does.
constexpr double previewMaxHeight = 600;
constexpr double previewMaxWidth = 3000;

bool fitsThePreview(const Sheet& sheet)
{
    for (const auto& tree : sheet.maths) {
        const QSizeF size = formulaImageSize(tree);
        if (size.height() > previewMaxHeight || size.width() > previewMaxWidth) return false;
    }
    return true;
}
constexpr int errorChars = 160;

// The keys in six equal columns, each as wide as the widest face needs, so no face is cut
// whatever the text size.
class Keypad : public QWidget {
public:
    using QWidget::QWidget;
    QSize minimumSizeHint() const override
    {
        QSize least = QWidget::minimumSizeHint();
        const auto* grid = qobject_cast<const QGridLayout*>(layout());
        if (!grid) return least;
        int widest = 0;
        for (const QPushButton* key : findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
            widest = std::max(widest, key->sizeHint().width());
        const int columns = grid->columnCount();
        const QMargins m = grid->contentsMargins();
        least.setWidth(std::max(least.width(),
                                columns * widest + (columns - 1) * grid->horizontalSpacing() + m.left() + m.right()));
        return least;
    }
};

}  // namespace

CalcPanel::CalcPanel(bool bigPanel, QWidget* parent) : QWidget(parent), big(bigPanel), historyLimit(bigPanel ? 30 : 8)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(6);
    auto* card = new Card(this);
    outer->addWidget(card);

    buildHeading(card);

    auto* inputRow = new QHBoxLayout;
    inputRow->setSpacing(6);
    edit = new QLineEdit(card);
    edit->setPlaceholderText(QStringLiteral("fx 230/47 eller √3·400·12"));
    edit->installEventFilter(this);
    inputRow->addWidget(edit, 1);
    QPushButton* equals = makePrimaryButton(QStringLiteral("="), card);
    equals->setMaximumWidth(44);
    inputRow->addWidget(equals, 0);
    card->layout->addLayout(inputRow);

    preview = new SheetView;
    card->layout->addWidget(new BoundedHolder(preview, big ? 56 : 44, big ? 110 : 80, false, card));

    buildKeypad();
    card->layout->addWidget(keypad);

    errorLabel = card->addLabel(QString());
    errorLabel->setTextFormat(Qt::PlainText);
    setTone(errorLabel, Tone::bad);
    errorLabel->hide();

    givenBox = new QWidget(card);
    auto* givenLayout = new QVBoxLayout(givenBox);
    givenLayout->setContentsMargins(0, 0, 0, 0);
    card->layout->addWidget(givenBox);
    givenBox->hide();

    history = new SheetView;
    card->layout->addWidget(new BoundedHolder(history, big ? 160 : 90, big ? 400 : 220, true, card));

    card->addCrumb(QString::fromUtf8(big ? "" : "Tryk <b>→ svar</b> for at bruge et resultat som dit svar. ") +
                   QStringLiteral("Brøk-knappen laver en tæller og en nævner – <b>Tab</b> hopper ned i "
                                  "nævneren. Pil op henter den sidste udregning."));

    connect(edit, &QLineEdit::textChanged, this, [this] { live(); });
    connect(edit, &QLineEdit::returnPressed, this, [this] { evaluate(); });
    connect(equals, &QPushButton::clicked, this, [this] { evaluate(); });
    connect(history, &SheetView::action, this, [this](const QString& href) { useHistory(href); });
    drawHist();
}

void CalcPanel::buildHeading(Card* card)
{
    if (big) {
        card->addTitle(QStringLiteral("Lommeregner"));
        card->addHint(QStringLiteral(
            "Vinkler er i <b>grader</b>. Du kan skrive + − * / ^ ( ), √, sin, cos, tan, sin⁻¹ …, π, log, "
            "ln, præfikser som 9m og 50µ, og <b>ans</b> (sidste svar). Decimalkomma virker også. "
            "Division vises som en brøk lige under feltet."));
        return;
    }
    // The name, and beside it in the muted colour of the theme in use the angle unit.
    auto* heading = new QWidget(card);
    auto* row = new QHBoxLayout(heading);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new QLabel(QStringLiteral("<b>Lommeregner</b>"), heading));
    auto* unit = new QLabel(QStringLiteral(" vinkler i grader"), heading);
    unit->setTextFormat(Qt::PlainText);
    setLook(unit, Look::unit);
    row->addWidget(unit);
    row->addStretch(1);
    card->layout->addWidget(heading);
}

void CalcPanel::buildKeypad()
{
    keypad = new Keypad(edit->parentWidget());
    auto* grid = new QGridLayout(keypad);
    grid->setContentsMargins(0, 2, 0, 2);
    grid->setSpacing(6);
    if (big) keypad->setMaximumWidth(560);
    for (std::size_t i = 0; i < calcKeys.size(); ++i) {
        const CalcKey& k = calcKeys[i];
        auto* button = new QPushButton(QString::fromUtf8(k.face), keypad);
        button->setCursor(Qt::PointingHandCursor);
        setLook(button, Look::key);
        setLookState(button, LookState::op, isOperatorKey(k.key));
        setLookState(button, LookState::erases, std::string(k.key) == "#BS" || std::string(k.key) == "#CLR");
        if (*k.tooltip) button->setToolTip(QString::fromUtf8(k.tooltip));
        // Clicking a key keeps the focus in the expression line.
        button->setFocusPolicy(Qt::NoFocus);
        // Beside a task the panel is narrow: narrower keys, and the six columns share the width
        // equally; the keypad asks for what the widest face needs in each.
        if (!big) {
            setLookState(button, LookState::compact, true);
            button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        }
        grid->addWidget(button, static_cast<int>(i / 6), static_cast<int>(i % 6));
        const std::string key = k.key;
        connect(button, &QPushButton::clicked, this, [this, key] { pressKey(key); });
    }
}

QSize CalcPanel::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    if (!big) hint.setWidth(std::max(kCompactWidth, minimumSizeHint().width()));
    return hint;
}

void CalcPanel::pressKey(const std::string& key)
{
    const QString text = edit->text();
    int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const int end = start + static_cast<int>(edit->selectedText().size());
    const QString selection = text.mid(start, end - start);

    if (key == "#CLR") {
        edit->setText(QString());
        return;
    }
    QString newText;
    int cursor = 0;
    if (key == "#BS") {
        if (end == start) start = std::max(start - 1, 0);
        newText = text.left(start) + text.mid(end);
        cursor = start;
    } else {
        QString insertion;
        if (key == "frac") {
            insertion = selection.isEmpty() ? QStringLiteral("()/()") : "(" + selection + ")/()";
            cursor = selection.isEmpty() ? start + 1 : start + static_cast<int>(insertion.size()) - 1;
        } else if (key == "inv") {
            insertion = "1/(" + selection + ")";
            cursor = start + static_cast<int>(insertion.size()) - (selection.isEmpty() ? 1 : 0);
        } else {
            insertion = toQ(key);
            cursor = start + static_cast<int>(insertion.size());
        }
        newText = text.left(start) + insertion + text.mid(end);
    }
    edit->setText(newText);
    edit->setCursorPosition(cursor);
    edit->setFocus();
    live();
}

void CalcPanel::live()
{
    const std::string expr = trim(toStd(edit->text()));
    // Text over the limit cannot be read, so it gets no preview at all.
    if (expr.empty() || expr.size() > fl::maxTypedLength) {
        preview->setSheet(Sheet{});
        return;
    }
    // "16.000*2" is 32 or 32 000: until Return asks which, the line shows as typed, without a value.
    const bool asked = !calculationQuestion(expr).empty();
    double value = std::numeric_limits<double>::quiet_NaN();
    if (!asked) {
        try {
            value = calculatorValue(expr);  // its noise is 0 already
        } catch (...) {
            // A half-typed expression simply shows without a value.
        }
    }
    bool typeset = !asked;
    Sheet sheet = buildSheet([&expr, &typeset] {
        if (!typeset) return std::string();
        try {
            return fl::typedFormulaHtml(calculatorText(expr));
        } catch (...) {
            typeset = false;
            return std::string();
        }
    });
    if (typeset && !fitsThePreview(sheet)) typeset = false;
    if (!typeset) {
        sheet.text = "<span class=\"crumb\">" + htmlEscape(shortened(expr, previewChars)) + "</span>";
    } else {
        const std::string valuePart =
            std::isfinite(value) ? " <span class=\"hl\">= " + formatNumber(value, 8) + "</span>" : "";
        sheet.text = "<span class=\"eq\">" + sheet.text + valuePart + "</span>";
    }
    preview->setSheet(sheet);
}

namespace {

// The parser speaks of tokens; the student is told in Danish what in the text cannot be read.
std::string unreadableExpression(const std::string& expr, const std::string& what)
{
    const bool parserMessage = what.rfind("parse:", 0) == 0 || what.rfind("forventede ", 0) == 0 ||
                               what.rfind("uventet", 0) == 0 || what.rfind("rest i ", 0) == 0;
    if (!parserMessage) return what;
    static const TextPattern spaceInNumber(R"(\d[ \t]+\d)");
    static const TextPattern twoDecimalMarks(R"(\d[.,]\d*[.,]\d)");
    if (spaceInNumber.foundIn(expr))
        return "Et tal har et mellemrum inde i sig – skriv fx 3000 eller 3 000, ikke 30 00.";
    if (twoDecimalMarks.foundIn(expr))
        return "Et tal har to decimaltegn – brug ét komma eller punktum, og · eller * for gange.";
    if (what.rfind("forventede )", 0) == 0) return "Der mangler en slutparentes )";
    if (what == "uventet slut") return "Udtrykket slutter for tidligt – der mangler et tal eller en parentes.";
    return "Jeg kan ikke læse udtrykket – tjek tegnene og parenteserne.";
}

}  // namespace

void CalcPanel::evaluate()
{
    const std::string expr = trim(toStd(edit->text()));
    if (expr.empty()) return;
    double value = std::numeric_limits<double>::quiet_NaN();
    std::string error;
    try {
        // An infinite answer without a division by zero is a number past the largest double.
        value = calculatorValue(expr);
        const fl::VarMap names{{"ans", lastAnswer()}};
        if (std::isinf(value) && !std::fetestexcept(FE_DIVBYZERO))
            error = "Tallet bliver for stort (over 10³⁰⁸)";
        else if (!std::isfinite(value))
            error = fl::dividesByZero(calculatorText(expr), &names) ? "Division med 0 giver intet svar"
                                                                    : "Intet reelt svar";
    } catch (const std::exception& e) {
        error = unreadableExpression(calculatorText(expr), e.what());
    } catch (...) {
        error = "Intet reelt svar";
    }
    // A line that reads two ways is asked about, as every field asks, before it becomes a result.
    if (error.empty()) error = calculationQuestion(expr);
    if (!error.empty()) {
        showError(error);
        return;
    }
    // The exact value travels on: only the display rounds a tiny result to 0, so chained
    // work such as √ans after (1e-7)² still comes back to 1e-7.
    lastAnswer() = value;
    entries.insert(entries.begin(), CalcHistoryEntry{expr, value});
    if (entries.size() > static_cast<std::size_t>(historyLimit)) entries.resize(static_cast<std::size_t>(historyLimit));
    lastExpression = expr;
    edit->clear();
    errorLabel->hide();
    live();
    drawHist();
    // The result's line, at the top of the history, in view with the line typed in: under a task
    // in a small window the history stands below the fold.
    if (Page* page = pageHolding(this)) page->scrollIntoView(history->parentWidget());
    emit result(value);
}

void CalcPanel::showError(const std::string& text)
{
    errorLabel->setText(toQ(shortened(text, errorChars)));
    errorLabel->show();
}

void CalcPanel::drawHist()
{
    // A result keeps its width: it never wraps inside the number, and when it does not fit beside
    // its expression it takes a row of its own under it.
    // Before the panel is first laid out, the room its size gives the history.
    const int viewWidth = history->isVisible() ? history->viewport()->width() : 0;
    const double room = viewWidth > 60 ? viewWidth - 16 : (big ? 560 : 290);
    QFont resultFont = uiFont(11);
    resultFont.setBold(true);
    const QFontMetricsF resultMetrics(resultFont);
    const QFontMetricsF textMetrics(formulaFont(12));
    history->setSheet(buildSheet([&] {
        std::string html = "<table width=\"100%\" cellspacing=\"0\">";
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const CalcHistoryEntry& e = entries[i];
            // Made as a sheet of its own, so its formula images can be measured.
            const Sheet typeset = buildSheet([&] { return historyFormula(e.expression); });
            const std::string expression = reregisterFigures(typeset.text, typeset).html();
            double expressionWidth = 0;
            for (const auto& tree : typeset.maths) expressionWidth += formulaImageSize(tree).width();
            if (typeset.maths.empty()) expressionWidth = textMetrics.horizontalAdvance(toQ(e.expression));
            const std::string value = formatNumber(e.value, 8);
            const std::string shown = "= " + value + (answerField ? "   → svar" : "");
            const bool besides = expressionWidth + resultMetrics.horizontalAdvance(toQ(shown)) + 24 <= room;
            const std::string link =
                answerField ? " &nbsp;<a class=\"chip\" href=\"use:" + uintToString(i) + "\">→&nbsp;svar</a>" : "";
            const std::string result = std::string("<td class=\"hl\" align=\"right\" style=\"white-space:nowrap\"") +
                                       (besides ? "" : " colspan=\"2\"") + ">= " + replaceAll(value, " ", "&nbsp;") +
                                       link + "</td>";
            const std::string formula = std::string("<td style=\"text-align:left\"") +
                                        (besides ? "" : " colspan=\"2\"") +
                                        "><span class=\"eq\" style=\"font-size:12pt\">" + expression + "</span></td>";
            html += besides ? "<tr>" + formula + result + "</tr>" : "<tr>" + formula + "</tr><tr>" + result + "</tr>";
        }
        return html + "</table>";
    }));
}

void CalcPanel::useHistory(const QString& href)
{
    if (!href.startsWith(QLatin1String("use:"))) return;
    bool ok = false;
    const int i = href.mid(4).toInt(&ok);
    if (!ok || !answerField || i < 0 || i >= static_cast<int>(entries.size())) return;
    if (QLineEdit* field = answerField()) {
        field->setText(toQ(answerText(entries[static_cast<std::size_t>(i)].value)));
        field->setFocus();
    }
}

void CalcPanel::reset()
{
    entries.clear();
    errorLabel->hide();
    edit->clear();
    live();
    drawHist();
}

void CalcPanel::clearGivenBox()
{
    clearLayout(givenBox->layout());
}

void CalcPanel::setGivenValues(const std::vector<fl::ToolValue>& values, double scale)
{
    answerScale = scale;
    clearGivenBox();
    if (values.empty()) {
        givenBox->hide();
        return;
    }
    auto* caption = new QLabel(QStringLiteral("Sæt et tal fra opgaven ind:"), givenBox);
    setLook(caption, Look::crumb);
    givenBox->layout()->addWidget(caption);
    auto* row = new QWidget(givenBox);
    auto* flow = new FlowLayout(row, 6, 6);
    givenBox->layout()->addWidget(row);
    for (const fl::ToolValue& v : values) {
        if (!std::isfinite(v.value)) continue;
        QPushButton* chip = makeResultChip(v, row);
        flow->addWidget(chip);
        const std::string number = formatNumber10(v.value);
        connect(chip, &QPushButton::clicked, this, [this, number] { pressKey(number); });
    }
    givenBox->show();
}

std::string CalcPanel::answerText(double v) const
{
    return calcAnswerText(v, answerScale);
}

void CalcPanel::setTarget(std::function<QLineEdit*()> provider)
{
    const bool hadTarget = static_cast<bool>(answerField);
    answerField = std::move(provider);
    // The "→ svar" links come and go with the provider.
    if (hadTarget != static_cast<bool>(answerField)) drawHist();
}

void CalcPanel::refresh()
{
    live();
    drawHist();
}

bool CalcPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up && !lastExpression.empty()) {
            edit->setText(toQ(lastExpression));
            live();
            return true;
        }
        if (key == Qt::Key_Tab) {
            const int target = tabTarget();
            if (target >= 0) {
                edit->setCursorPosition(target + 1);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

int CalcPanel::tabTarget() const
{
    const QString text = edit->text();
    const int c = edit->cursorPosition();
    const int open = static_cast<int>(text.indexOf(QLatin1Char('('), c));
    const int close = static_cast<int>(text.indexOf(QLatin1Char(')'), c));
    if (open < 0) return close;
    if (close < 0 || open < close) return open;
    // A numerator's closing bracket right before "/" leads on into the denominator.
    const bool beforeSlash = close + 1 < text.size() && text[close + 1] == QLatin1Char('/');
    return beforeSlash ? open : close;
}

}  // namespace app
