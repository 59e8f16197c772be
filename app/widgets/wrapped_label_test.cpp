/*
 * Compares WrappedLabel, which keeps the heights it has worked out, with a plain QLabel that works
 * out each height anew. One test runs through a table of changes: for each, both labels are built
 * fresh, asked their heights so that the kept ones are filled, changed alike and asked again. The
 * plain label is the measure, so no pixel height is written down and the result does not hang on
 * the platform's font or style.
 */
#include "widgets/wrapped_label.h"

#include <QFont>
#include <QLabel>
#include <functional>
#include <iterator>
#include <vector>
#include <gtest/gtest.h>

namespace {

// Each change, made to a wrapped label that has been asked its heights and to a plain QLabel alike:
// the wrapped one gives the plain one's heights afterwards, and the change moved at least one.
TEST(WrappedLabel, HeightsFollowEachChangeOfTextFontOrStyle)
{
    struct Case {
        const char* name;
        std::function<void(QLabel&)> change;
    };
    // Text, format, wrapping, margin and indent are noticed by comparison when a height is asked;
    // font, style sheet and contents margins reach the label as events. Both ways of forgetting
    // are covered.
    const Case cases[] = {
        {"text", [](QLabel& l) { l.setText(l.text() + QStringLiteral(" og endnu flere ord, der skal brydes")); }},
        {"font",
         [](QLabel& l) {
             QFont font = l.font();
             font.setPointSizeF(font.pointSizeF() * 2);
             l.setFont(font);
         }},
        {"style sheet", [](QLabel& l) { l.setStyleSheet(QStringLiteral("QLabel { font-size: 30px; }")); }},
        {"padding", [](QLabel& l) { l.setStyleSheet(QStringLiteral("QLabel { padding: 14px; }")); }},
        {"margin", [](QLabel& l) { l.setMargin(20); }},
        {"indent", [](QLabel& l) { l.setIndent(90); }},
        {"contents margins", [](QLabel& l) { l.setContentsMargins(0, 25, 0, 25); }},
        {"format", [](QLabel& l) { l.setTextFormat(Qt::PlainText); }},
        {"no wrap", [](QLabel& l) { l.setWordWrap(false); }},
    };
    const QString text = QStringLiteral("Værdien er modstanden <b>(Ω)</b>, induktansen (H) eller kapaciteten (F).");
    // Three widths fit in the four places the label keeps, so all three heights are still kept
    // when the change comes.
    const int widths[] = {90, 160, 400};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::WrappedLabel wrapped(text);
        QLabel plain(text);
        plain.setWordWrap(true);
        for (QLabel* label : {static_cast<QLabel*>(&wrapped), &plain}) {
            label->setTextFormat(Qt::RichText);
            // Polishing sends an event that empties the kept heights. Done here, it cannot come
            // after the change and hide that the change itself went unnoticed.
            label->ensurePolished();
        }
        std::vector<int> before;
        for (int width : widths) {
            before.push_back(plain.heightForWidth(width));
            ASSERT_EQ(wrapped.heightForWidth(width), before.back()) << width;
        }
        c.change(wrapped);
        c.change(plain);
        wrapped.ensurePolished();
        plain.ensurePolished();
        bool moved = false;
        for (std::size_t k = 0; k < std::size(widths); ++k) {
            const int after = plain.heightForWidth(widths[k]);
            // A change that moved no height would pass even with old heights kept, so at least one
            // width has to differ.
            moved = moved || after != before[k];
            EXPECT_EQ(wrapped.heightForWidth(widths[k]), after) << widths[k];
        }
        EXPECT_TRUE(moved) << "the change should move a height";
    }
}

}  // namespace
