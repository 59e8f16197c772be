/*
 * Drives the welcome dialog with simulated clicks and keys and checks two results: the widgets'
 * state and the value under "welcome_seen" in the data store. One test walks the pages to the end,
 * one closes the dialog in several ways with the box ticked or cleared, and one calls the start-up
 * function twice. The store is the only link between one dialog and the next, so each test sets or
 * clears the key before it relies on it.
 */
#include "school/welcome_dialog.h"

#include "window/window_test_support.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

namespace {

using app::Json;
using app::WelcomeDialog;

class WelcomeDialogTest : public app::test::WindowTest {};

// The page is counted from 0 but shown from 1: stepLine(1, 4) gives "○ ● ○ ○", three spaces and "2
// af 4". Each dot brings its own trailing space, and two more come before the number.
QString stepLine(int current, int count)
{
    QString line;
    for (int k = 0; k < count; ++k) line += k == current ? QStringLiteral("● ") : QStringLiteral("○ ");
    return line + QStringLiteral("  %1 af %2").arg(current + 1).arg(count);
}

TEST_F(WelcomeDialogTest, StepsThroughTheFourPages)
{
    WelcomeDialog dialog;
    dialog.show();
    ASSERT_EQ(dialog.pages->count(), 4);
    EXPECT_EQ(dialog.pages->currentIndex(), 0);
    EXPECT_FALSE(dialog.backButton->isEnabled());
    EXPECT_EQ(dialog.stepLabel->text(), stepLine(0, 4));
    EXPECT_TRUE(dialog.nextButton->isDefault());
    EXPECT_TRUE(dialog.skipButton->isVisible());

    struct Step {
        QPushButton* button;
        int page;
        const char* next;
    };
    // Page 0 is never returned to, which is why the loop can expect an enabled back button after
    // every click. The button's text turns to "Start" only on arriving at page 3.
    const Step steps[] = {
        {dialog.nextButton, 1, "Næste"}, {dialog.nextButton, 2, "Næste"}, {dialog.backButton, 1, "Næste"},
        {dialog.nextButton, 2, "Næste"}, {dialog.nextButton, 3, "Start"},
    };
    for (const Step& s : steps) {
        QTest::mouseClick(s.button, Qt::LeftButton);
        SCOPED_TRACE(s.page);
        EXPECT_EQ(dialog.pages->currentIndex(), s.page);
        EXPECT_EQ(dialog.nextButton->text(), s.next);
        EXPECT_TRUE(dialog.backButton->isEnabled());
        EXPECT_EQ(dialog.stepLabel->text(), stepLine(s.page, 4));
        // "Spring over" only while there is something left to skip.
        EXPECT_EQ(dialog.skipButton->isVisible(), s.page < 3);
        EXPECT_EQ(dialog.skipButton->text(), "Spring over");
    }
    // Takes the second label in child order, so the last page needs at least two; adding a label
    // before it shifts the index.
    const auto* text = dialog.pages->currentWidget()->findChildren<QLabel*>().at(1);
    EXPECT_TRUE(text->text().endsWith("God fornøjelse!"));

    QTest::mouseClick(dialog.nextButton, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(stored("welcome_seen").dump(0), "true");
}

// Each way out with the box as left or cleared; "welcome_seen" only ever becomes true.
TEST_F(WelcomeDialogTest, TheBoxDecidesWhetherItIsShownAgain)
{
    struct Case {
        const char* end;
        bool ticked;
        const char* before;  // stored value, or nullptr
        const char* after;
    };
    // An after of "null" means that nothing was stored. The last two rows show that a cleared box
    // leaves an earlier value as it was, even one that is not a bool.
    const Case cases[] = {
        {"Spring over", true, nullptr, "true"},  {"Escape", true, nullptr, "true"},
        {"Spring over", false, nullptr, "null"}, {"Escape", false, "true", "true"},
        {"close", false, "\"ja\"", "\"ja\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.end) + (c.ticked ? " ticked" : " cleared"));
        // The first row leaves "true" behind; without this the third would find that instead of
        // "null".
        app::dataStore().remove("welcome_seen");
        if (c.before) app::dataStore().put("welcome_seen", Json::parse(c.before));
        WelcomeDialog dialog;
        dialog.show();
        EXPECT_TRUE(dialog.dontShowBox->isChecked());
        // Clicks near the left edge, on the box itself: the default target is the widget's centre,
        // which can lie beyond the text when the layout stretches the widget.
        if (!c.ticked)
            QTest::mouseClick(dialog.dontShowBox, Qt::LeftButton, {}, QPoint(8, dialog.dontShowBox->height() / 2));
        EXPECT_EQ(dialog.dontShowBox->isChecked(), c.ticked);
        if (std::string(c.end) == "Escape")
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else if (std::string(c.end) == "close")
            dialog.close();
        else
            QTest::mouseClick(dialog.findChildren<QPushButton*>().at(0), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(stored("welcome_seen").dump(0), c.after);
    }
}

TEST_F(WelcomeDialogTest, ShownAtStartUntilSeen)
{
    int shown = 0;
    // Must be called before the start call, since a modal dialog holds that call until something
    // closes it.
    const auto answerIfShown = [&shown] {
        app::test::answerNextModal([&shown](QWidget* dialog) {
            ++shown;
            static_cast<QDialog*>(dialog)->reject();
        });
    };
    app::dataStore().put("welcome_seen", Json("true"));  // no bool: counts as not seen
    answerIfShown();
    app::showWelcomeIfNew(nullptr);
    EXPECT_EQ(shown, 1);
    // The string would dump with quotes, so this also shows that it was replaced by a real bool.
    EXPECT_EQ(stored("welcome_seen").dump(0), "true");

    answerIfShown();
    app::showWelcomeIfNew(nullptr);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(app::test::dropWaitingAnswers(), 1);  // no dialog came to use it
}

}  // namespace
