/*
 * Checks the busy wrapper, the two question boxes, the proposed PDF name and the clearing of a
 * layout against real Qt widgets. A test that expects a box hands its handler to answerNextModal
 * first, because the call that opens the box returns only once the box is closed. The handler
 * copies what it sees into locals of the test and then closes the box by key or click. The
 * expectations on those locals follow after the call, when the box itself can no longer be asked.
 */
#include "widgets/page_utils.h"

#include "widgets/widget_test_support.h"

#include <QApplication>
#include <QDateTime>
#include <QInputDialog>
#include <QLineEdit>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QVBoxLayout>
#include <QPushButton>
#include <QWindow>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <stdexcept>

using app::test::answerNextModal;
using app::test::keyTarget;

namespace {

// Compares the whole label and returns the first match, or null, so callers can test for a missing
// button as well as click one.
QPushButton* buttonWithText(QWidget* dialog, const QString& text)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

struct BusyCase {
    const char* what;
    std::function<void()> command;
    const char* reported;  // null: nothing to report
};

}  // namespace

TEST(Busy, ButtonAndCursorComeBackOnEveryWayOut)
{
    // The thrown 42 is no std::exception and carries no text, so the wrapper has to supply "ukendt
    // fejl" itself.
    const BusyCase cases[] = {
        {"returns", [] {}, nullptr},
        {"throws a runtime error", [] { throw std::runtime_error("Division med nul"); }, "Division med nul"},
        {"throws something else", [] { throw 42; }, "ukendt fejl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QPushButton button("Løs");
        bool ranBusy = false;
        std::vector<std::string> reports;
        app::runBusy(
            &button,
            [&] {
                // Recorded before c.command() may throw, and inside the command because the button
                // and cursor are already restored when runBusy returns.
                ranBusy = !button.isEnabled() && button.text() == QStringLiteral("Regner…") &&
                          QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
                c.command();
            },
            [&](const std::string& why) { reports.push_back(why); });
        EXPECT_TRUE(ranBusy);
        EXPECT_EQ(button.text(), QStringLiteral("Løs"));
        EXPECT_TRUE(button.isEnabled());
        // Null means the stack of override cursors is empty; one left behind would also show in
        // the next case.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        if (c.reported) {
            // An assertion rather than an expectation, since the next line indexes the first
            // report.
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_EQ(reports[0], c.reported);
        } else {
            EXPECT_TRUE(reports.empty());
        }
    }
}

// What the student sees while the command works: the button painted as "Regner…", before the
// command starts, on a shown page.
TEST(Busy, TheButtonShowsRegnerBeforeTheCommandRuns)
{
    // Declared before the page so that it is destroyed after the button it filters.
    app::test::PaintedTexts painted;
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* button = new QPushButton(QStringLiteral("Beregn"));
    layout->addWidget(button);
    page.show();
    // A window that is not yet exposed gets no painting, so the filter would have nothing to
    // record.
    ASSERT_TRUE(app::test::waitUntil([&] { return page.windowHandle() && page.windowHandle()->isExposed(); }));
    button->installEventFilter(&painted);
    QStringList seenByCommand;
    // The list is copied as the command starts. Read after runBusy, it could not tell whether the
    // text was painted before the command or later.
    app::runBusy(button, [&] { seenByCommand = painted.texts; }, {});
    EXPECT_TRUE(seenByCommand.contains(QStringLiteral("Regner…"))) << seenByCommand.join(u',').toStdString();
}

TEST(Busy, SurvivesACommandThatDeletesItsButton)
{
    // The button has no parent and is deleted inside the command, so the test must not delete it
    // again, and the wrapper must not touch the old pointer while restoring.
    auto* button = new QPushButton("Løs");
    app::runBusy(button, [&] { delete button; }, {});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(Busy, FailureReportThatThrowsDoesNotEscape)
{
    QPushButton button("Løs");
    // The second exception is thrown while the first is being reported; neither may reach the
    // caller, and the button must still be enabled again.
    EXPECT_NO_THROW(app::runBusy(
        &button, [] { throw std::runtime_error("a"); }, [](const std::string&) { throw std::runtime_error("b"); }));
    EXPECT_TRUE(button.isEnabled());
}

TEST(Busy, WithoutAReportHandlerTheFailureIsShownInAWarningBox)
{
    QPushButton button("Løs");
    QString shown;
    // The empty report handler passed below makes runBusy open a box, which Escape has to close
    // before runBusy can return.
    answerNextModal([&](QWidget* dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) shown = box->text();
        QTest::keyClick(keyTarget(dialog), Qt::Key_Escape);
    });
    app::runBusy(&button, [] { throw std::runtime_error("Ukendt enhed"); }, {});
    EXPECT_TRUE(shown.contains(QStringLiteral("Noget passer ikke – tjek værdierne.")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Ukendt enhed")));
    EXPECT_TRUE(button.isEnabled());
}

TEST(AskYesNo, EnterAndEscapeBothAnswerNo)
{
    // Qt gives the main Enter key and the one on the keypad separate codes, so both are tried.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        answerNextModal([key](QWidget* dialog) { QTest::keyClick(keyTarget(dialog), key); });
        EXPECT_FALSE(app::askYesNo(nullptr, "Slet", "Vil du slette kredsløbet?"));
    }
}

TEST(AskYesNo, JaAnswersYesAndTheBoxShowsTheQuestion)
{
    QString text;
    QString title;
    answerNextModal([&](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        // An ASSERT returns from the function it stands in, here only the handler, which must
        // therefore return void.
        ASSERT_NE(box, nullptr);
        text = box->text();
        title = box->windowTitle();
        EXPECT_EQ(box->defaultButton(), buttonWithText(dialog, "Nej"));
        QPushButton* ja = buttonWithText(dialog, "Ja");
        ASSERT_NE(ja, nullptr);
        QTest::mouseClick(ja, Qt::LeftButton);
    });
    EXPECT_TRUE(app::askYesNo(nullptr, "Slet", "Vil du slette kredsløbet?"));
    EXPECT_EQ(title, QStringLiteral("Slet"));
    EXPECT_EQ(text, QStringLiteral("Vil du slette kredsløbet?"));
}

TEST(AskText, ReturnsWhatWasTypedWhenAccepted)
{
    struct Case {
        const char* typed;
        Qt::Key key;
        const char* result;
        bool ok;
    };
    // Accepting an empty text and cancelling both give "", so only ok tells the last two cases
    // apart.
    const Case cases[] = {
        {" Min kreds ", Qt::Key_Return, " Min kreds ", true},  // returned as typed
        {"", Qt::Key_Return, "", true},
        {"Min kreds", Qt::Key_Escape, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        answerNextModal([&c](QWidget* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            // The field opens with "Kreds 1"; without clearing, the typed text would be mixed with
            // it and the empty case would not be empty.
            edit->clear();
            QTest::keyClicks(edit, QString::fromUtf8(c.typed));
            QTest::keyClick(keyTarget(dialog), c.key);
        });
        // Starts as the opposite of the expected value, so a call that never writes ok fails the
        // case.
        bool ok = !c.ok;
        const QString result = app::askText(nullptr, "Gem", "Navn:", "Kreds 1", &ok);
        EXPECT_EQ(result, QString::fromUtf8(c.result));
        EXPECT_EQ(ok, c.ok);
    }
}

TEST(AskText, ShowsDanishButtonsAndTheStartText)
{
    QString start;
    bool hasAnnuller = false;
    answerNextModal([&](QWidget* dialog) {
        start = dialog->findChild<QLineEdit*>()->text();
        hasAnnuller = buttonWithText(dialog, "Annuller") != nullptr;
        QPushButton* okButton = buttonWithText(dialog, "OK");
        ASSERT_NE(okButton, nullptr);
        QTest::mouseClick(okButton, Qt::LeftButton);
    });
    // Leaves out ok, which also covers the null default.
    EXPECT_EQ(app::askText(nullptr, "Gem", "Navn:", "Kreds 1"), QStringLiteral("Kreds 1"));
    EXPECT_EQ(start, QStringLiteral("Kreds 1"));
    EXPECT_TRUE(hasAnnuller);
}

TEST(PdfFileName, TitleAndTimeWithUnsafeCharactersReplaced)
{
    // One-digit month, day, hour and minute show that each is padded: 9:05 on 1 March becomes
    // "2026-03-01 09.05".
    const QDateTime at(QDate(2026, 3, 1), QTime(9, 5));
    struct Case {
        const char* title;
        const char* name;
    };
    // Each forbidden character becomes one hyphen and runs are not merged: in "C:\Temp\a" the
    // colon and the backslash after it give "C--Temp-a". Dots stay, so "../../Windows/x" becomes
    // "..-..-Windows-x", a plain name with no folder in it.
    const Case cases[] = {
        {"Formel", "Formel 2026-03-01 09.05.pdf"},
        {"Ohms lov – U = R·I", "Ohms lov – U = R·I 2026-03-01 09.05.pdf"},
        {"../../Windows/x", "..-..-Windows-x 2026-03-01 09.05.pdf"},
        {"C:\\Temp\\a", "C--Temp-a 2026-03-01 09.05.pdf"},
        {"a*b?c\"d<e>f|g", "a-b-c-d-e-f-g 2026-03-01 09.05.pdf"},
        {"to\nlinjer", "to-linjer 2026-03-01 09.05.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(app::pdfFileName(QString::fromUtf8(c.title), at), QString::fromUtf8(c.name));
    }
}

TEST(PdfFileName, UsesTheCurrentLocalTime)
{
    const QString name = app::pdfFileName("Kabel");
    static const QRegularExpression form(QStringLiteral("^Kabel (\\d{4}-\\d\\d-\\d\\d) \\d\\d\\.\\d\\d\\.pdf$"));
    const auto match = form.match(name);
    ASSERT_TRUE(match.hasMatch()) << name.toStdString();
    const QDate day = QDate::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd"));
    // One day of slack keeps the test from failing when midnight passes between naming the file
    // and reading the date.
    EXPECT_LE(std::abs(day.daysTo(QDate::currentDate())), 1);
}

TEST(ClearLayout, EmptiesTheLayoutAndDeletesTheWidgetsLater)
{
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    // A QPointer turns null when its object is deleted, so the test can ask about the widgets
    // after their deletion without a dangling pointer.
    QPointer<QLabel> label = new QLabel(QStringLiteral("a"), &host);
    QPointer<QPushButton> button = new QPushButton(QStringLiteral("b"), &host);
    layout->addWidget(label);
    layout->addWidget(button);
    // A stretch is a layout item without a widget; it must be taken out too for the count to reach
    // 0.
    layout->addStretch(1);
    // Showing the host shows its children, so the isHidden checks below see a change that
    // clearLayout made.
    host.show();
    app::clearLayout(layout);
    EXPECT_EQ(layout->count(), 0);
    ASSERT_TRUE(label && button);  // still there while the current event runs
    EXPECT_TRUE(label->isHidden());
    EXPECT_TRUE(button->isHidden());
    // No event loop runs in the test, so the pending deletions are delivered by hand; the null
    // receiver means those of all objects.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(label);
    EXPECT_FALSE(button);
}
