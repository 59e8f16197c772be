#include "practice/pages/formelkort_page.h"

#include "core/qt_convert.h"
#include "core/text_test_support.h"
#include "practice/engine/card_faces.h"
#include "widgets/card.h"
#include "widgets/sheet_view.h"
#include "window/keyboard_test_support.h"
#include "window/window_test_support.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include <cstdlib>

namespace {

using app::FormelkortPage;
using app::test::cachedPage;
using app::test::WindowTest;

class FormelkortTest : public WindowTest {
protected:
    FormelkortPage& open()
    {
        app::MainWindow& w = window_ ? *window_ : openWindow();
        w.navigate(QStringLiteral("formelkort"));
        app::test::settle();
        auto* page = dynamic_cast<FormelkortPage*>(cachedPage(w, QStringLiteral("formelkort")));
        EXPECT_NE(page, nullptr);
        return *page;
    }
    void SetUp() override
    {
        WindowTest::SetUp();
        fl::cardSchedule().clear();
    }
    static std::string face(FormelkortPage& p) { return app::test::named<app::SheetView>(p, "faceView")->html(); }
    static QStringList buttons(FormelkortPage& p)
    {
        QStringList out;
        QLayout* bar = app::test::named<QLayout>(p, "buttonLayout");
        for (int i = 0; bar && i < bar->count(); ++i)
            if (auto* b = qobject_cast<QPushButton*>(bar->itemAt(i)->widget())) out << b->text();
        return out;
    }
    static void press(FormelkortPage& p, const QString& text)
    {
        QLayout* bar = app::test::named<QLayout>(p, "buttonLayout");
        for (int i = 0; bar && i < bar->count(); ++i)
            if (auto* b = qobject_cast<QPushButton*>(bar->itemAt(i)->widget()); b && b->text() == text) {
                b->click();
                return;
            }
        ADD_FAILURE() << "no button " << text.toStdString();
    }
    // A point of the face over the link, or (-1, -1).
    static QPoint linkPoint(FormelkortPage& p, const QString& href)
    {
        app::SheetView* faceView = app::test::named<app::SheetView>(p, "faceView");
        QWidget* vp = faceView->viewport();
        for (int y = 0; y < vp->height(); y += 3)
            for (int x = 0; x < vp->width(); x += 4)
                if (faceView->anchorAt(QPoint(x, y)) == href) return {x, y};
        return {-1, -1};
    }
    void key(int k)
    {
        QTest::keyClick(window_->focusWidget() ? window_->focusWidget() : window_.get(), static_cast<Qt::Key>(k));
    }
    static QPushButton* resetButton(FormelkortPage& p)
    {
        for (auto* b : p.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Nulstil kortene")) return b;
        return nullptr;
    }
};

TEST_F(FormelkortTest, StoredOptionsChooseDeckAndDirection)
{
    app::Json options = app::Json::object();
    options["deck"] = "gl";
    options["mode"] = "fn";
    app::dataStore().put("fc_opt", options);
    FormelkortPage& p = open();
    EXPECT_EQ(app::test::named<QComboBox>(p, "deckCombo")->currentText(), QStringLiteral("Ordlisten"));
    EXPECT_EQ(app::test::named<QComboBox>(p, "modeCombo")->currentText(), QStringLiteral("Formel → navn"));
    const std::string n = std::to_string(fl::deckCards("gl").size());
    EXPECT_TRUE(has(app::test::named<app::SheetView>(p, "boxView")->html(), n + " kort i alt · " + n + " klar nu."))
        << app::test::named<app::SheetView>(p, "boxView")->html();
    EXPECT_TRUE(has(face(p), "Runden har 20 kort – af de " + n + ", der er klar nu.")) << face(p);
    EXPECT_EQ(buttons(p), QStringList{QStringLiteral("Start")});
}

// A direction belongs to formula cards: a glossary or installation deck offers none, and the
// choice comes back with a formula deck.
TEST_F(FormelkortTest, OnlyFormulaDecksOfferADirection)
{
    FormelkortPage& p = open();
    struct Case {
        const char* deck;
        bool direction;
    };
    const Case cases[] = {{"inst:farve", false}, {"alle", true}, {"gl", false}, {"Trefaset", true}, {"inst", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deck);
        app::test::named<QComboBox>(p, "deckCombo")
            ->setCurrentIndex(app::test::named<QComboBox>(p, "deckCombo")->findData(QString::fromUtf8(c.deck)));
        ASSERT_EQ(app::test::named<QComboBox>(p, "deckCombo")->currentData().toString(), QString::fromUtf8(c.deck));
        EXPECT_EQ(app::test::named<QComboBox>(p, "modeCombo")->isVisible(), c.direction);
        EXPECT_EQ(app::test::named<QLabel>(p, "modeLabel")->isVisible(), c.direction);
        EXPECT_EQ(app::test::named<QLabel>(p, "modeLabel")->text(), QStringLiteral("Retning"));
    }
}

// "Start" clicked: the focus goes to the card, not on to the window's top bar; a small deck's
// round says how many it has.
TEST_F(FormelkortTest, StartPutsTheFocusOnTheCard)
{
    FormelkortPage& p = open();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    std::string small;
    for (const char* deck :
         {"inst:farve", "inst:ip", "inst:sym", "inst:plan", "inst:sikring", "inst:maal", "inst:test"})
        if (small.empty() && fl::deckCards(deck).size() < 20) small = deck;
    ASSERT_FALSE(small.empty());
    app::test::named<QComboBox>(p, "deckCombo")
        ->setCurrentIndex(app::test::named<QComboBox>(p, "deckCombo")->findData(app::toQ(small)));
    const std::size_t deckSize = fl::deckCards(small).size();
    EXPECT_TRUE(has(face(p), "Runden har " + std::to_string(deckSize) + " kort.</p>")) << face(p);
    QPushButton* start = qobject_cast<QPushButton*>(app::test::named<QLayout>(p, "buttonLayout")->itemAt(0)->widget());
    ASSERT_TRUE(start);
    QTest::mouseClick(start, Qt::LeftButton);
    ASSERT_TRUE(p.round.active);
    EXPECT_EQ(QApplication::focusWidget(), app::test::named<app::SheetView>(p, "faceView"))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
    // Turning and grading by keys keep it there.
    key(Qt::Key_Space);
    key(Qt::Key_3);
    EXPECT_EQ(p.round.pos, 1u);
    EXPECT_EQ(QApplication::focusWidget(), app::test::named<app::SheetView>(p, "faceView"));
}

// By the keyboard alone, in the window at each size and text size: Tab to "Start" and Enter start
// a round with the card holding the focus; "Spring over" by Enter and by Space skips the card
// rather than turn it; Space on "Vend kortet" turns it, and the turned card with its grades stays
// within the window, no sideways scrolling; Enter on "✓ Kunne den" grades it. Each focus lands
// in sight.
TEST_F(FormelkortTest, StartSkipTurnAndGradeByTheKeyboardInEveryWindow)
{
    FormelkortPage& p = open();
    for (const app::test::WindowDisplay& display : app::test::kKeyboardDisplays) {
        SCOPED_TRACE(app::test::displayName(display));
        fl::cardSchedule().clear();
        p.round = fl::CardRound{};
        p.draw();
        ASSERT_NO_FATAL_FAILURE(app::test::showAt(*window_, display));
        app::SheetView* card = app::test::named<app::SheetView>(p, "faceView");
        const auto pressFocused = [&](Qt::Key k) {
            QTest::keyClick(QApplication::focusWidget(), k);
            app::test::settle();
            app::test::expectFocusInSight(*window_, &p);
        };
        ASSERT_NO_FATAL_FAILURE(app::test::tabIntoPage(*window_, &p));
        ASSERT_TRUE(app::test::tabTo(*window_, &p, app::test::buttonStarting("Start")));
        pressFocused(Qt::Key_Return);
        ASSERT_TRUE(p.round.active);
        EXPECT_EQ(QApplication::focusWidget(), card) << app::test::focusName();
        for (const Qt::Key k : {Qt::Key_Return, Qt::Key_Space}) {
            SCOPED_TRACE(k == Qt::Key_Return ? "Enter" : "Space");
            ASSERT_TRUE(app::test::tabTo(*window_, &p, app::test::buttonStarting("Spring over")));
            const std::string skipped = p.round.cards[p.round.pos];
            pressFocused(k);
            EXPECT_FALSE(p.round.flipped);
            EXPECT_EQ(p.round.pos, 0u);
            EXPECT_NE(p.round.cards[p.round.pos], skipped);
            EXPECT_EQ(p.round.cards.back(), skipped);
        }
        ASSERT_TRUE(app::test::tabTo(*window_, &p, app::test::buttonStarting("Vend kortet")));
        pressFocused(Qt::Key_Space);
        EXPECT_TRUE(p.round.flipped);
        EXPECT_EQ(p.horizontalScrollBar()->maximum(), 0) << "the turned card widens the page";
        for (QPushButton* grade : app::test::named<QWidget>(p, "buttonBar")->findChildren<QPushButton*>()) {
            if (!grade->isVisible()) continue;
            const int right = grade->mapTo(p.viewport(), QPoint(grade->width(), 0)).x();
            EXPECT_LE(right, p.viewport()->width()) << grade->text().toStdString();
        }
        ASSERT_TRUE(app::test::tabTo(*window_, &p, app::test::buttonStarting(QString::fromUtf8("✓ Kunne den"))));
        pressFocused(Qt::Key_Return);
        EXPECT_EQ(p.round.pos, 1u);
        EXPECT_FALSE(p.round.flipped);
    }
}

TEST_F(FormelkortTest, ARoundByClickKeysAndButtons)
{
    FormelkortPage& p = open();
    app::test::named<QComboBox>(p, "deckCombo")
        ->setCurrentIndex(app::test::named<QComboBox>(p, "deckCombo")->findData(QStringLiteral("Matematik")));
    EXPECT_EQ(app::dataStore().get("fc_opt").dump(), R"({"deck":"Matematik","mode":"nf"})");
    const std::size_t deckSize = fl::deckCards("Matematik").size();
    press(p, QStringLiteral("Start"));
    ASSERT_TRUE(p.round.active);
    const std::size_t n = p.round.cards.size();
    EXPECT_EQ(n, std::min<std::size_t>(deckSize, 20));
    EXPECT_TRUE(has(face(p), "Kort 1 af " + std::to_string(n) + " &nbsp;·&nbsp; nyt kort")) << face(p);
    EXPECT_EQ(buttons(p), (QStringList{QStringLiteral("Vend kortet  [mellemrum]"), QStringLiteral("Spring over")}));

    // The hint link shows the quantities and is not a flip.
    const QPoint hint = linkPoint(p, QStringLiteral("fc:hint"));
    ASSERT_GE(hint.x(), 0) << face(p);
    QTest::mouseClick(app::test::named<app::SheetView>(p, "faceView")->viewport(), Qt::LeftButton, {}, hint);
    EXPECT_TRUE(p.round.hintShown);
    EXPECT_FALSE(p.round.flipped);
    EXPECT_FALSE(has(face(p), "fc:hint"));

    // A click elsewhere turns the card; 1 grades it "Kunne ikke".
    QTest::mouseClick(app::test::named<app::SheetView>(p, "faceView")->viewport(), Qt::LeftButton, {},
                      QPoint(3, app::test::named<app::SheetView>(p, "faceView")->viewport()->height() - 3));
    EXPECT_TRUE(p.round.flipped);
    EXPECT_TRUE(has(face(p), "fcback"));
    const std::string first = p.round.cards[0];
    key(Qt::Key_1);
    EXPECT_EQ(p.round.pos, 1u);
    EXPECT_EQ(p.round.cards.size(), n + 1);
    EXPECT_EQ(fl::cardSchedule().at(first).box, 1);

    // Space turns, 3 grades "Kunne den"; Space on a turned card and 1 on a front are not taken.
    key(Qt::Key_2);
    EXPECT_EQ(p.round.pos, 1u);
    key(Qt::Key_Space);
    EXPECT_TRUE(p.round.flipped);
    const std::string second = p.round.cards[1];
    key(Qt::Key_3);
    EXPECT_EQ(fl::cardSchedule().at(second).box, 2);
    // Buttons do the same.
    press(p, QStringLiteral("Vend kortet  [mellemrum]"));
    EXPECT_EQ(buttons(p), (QStringList{QStringLiteral("✗ Kunne ikke  [1]"), QStringLiteral("~ Næsten  [2]"),
                                       QStringLiteral("✓ Kunne den  [3]")}));
    press(p, QStringLiteral("~ Næsten  [2]"));
    EXPECT_EQ(p.round.gradeCounts[0], 1);
    EXPECT_EQ(p.round.gradeCounts[1], 1);
    EXPECT_EQ(p.round.gradeCounts[2], 1);

    // Keys typed into a text field stay there.
    auto* edit = new QLineEdit(app::test::named<app::SheetView>(p, "faceView")->parentWidget());
    edit->show();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Space);
    EXPECT_FALSE(p.round.flipped);
    EXPECT_EQ(edit->text(), QStringLiteral(" "));
    delete edit;

    // The direction changes in the middle of the round; the card stays.
    const std::size_t pos = p.round.pos;
    app::test::named<QComboBox>(p, "modeCombo")->setCurrentIndex(1);
    EXPECT_EQ(p.round.pos, pos);
    EXPECT_TRUE(has(face(p), "Hvad hedder formlen")) << face(p);

    // Skip moves the card to the end; to the end of the round.
    const std::string current = p.round.cards[p.round.pos];
    press(p, QStringLiteral("Spring over"));
    EXPECT_EQ(p.round.cards.back(), current);
    while (p.round.pos < p.round.cards.size()) {
        press(p, QStringLiteral("Vend kortet  [mellemrum]"));
        press(p, QStringLiteral("✓ Kunne den  [3]"));
    }
    EXPECT_TRUE(has(face(p), "Runden er færdig")) << face(p);
}

TEST_F(FormelkortTest, SkipOnTheLastCardKeepsIt)
{
    FormelkortPage& p = open();
    p.round = fl::CardRound{};
    p.round.deck = p.deck;
    p.round.active = true;
    p.round.cards = {"ohm", "power"};
    p.round.pos = 1;
    p.draw();
    press(p, QStringLiteral("Spring over"));
    EXPECT_EQ(p.round.cards, (std::vector<std::string>{"ohm", "power"}));
    EXPECT_EQ(p.round.pos, 1u);
}

TEST_F(FormelkortTest, ReturnInTheResetQuestionAnswersTheQuestion)
{
    FormelkortPage& p = open();
    press(p, QStringLiteral("Start"));
    fl::cardSchedule()["gl:Strøm"] = {3, 1, 1, 0};
    press(p, QStringLiteral("Vend kortet  [mellemrum]"));
    press(p, QStringLiteral("✓ Kunne den  [3]"));
    ASSERT_EQ(fl::cardSchedule().size(), 2u);
    bool asked = false;
    app::test::answerNextModal([&](QWidget* dialog) {
        asked = true;
        EXPECT_TRUE(has(app::toStd(static_cast<QMessageBox*>(dialog)->text()), "Så starter de alle som nye."));
        // Keys go where the focus is: into the question once it has come up in front.
        EXPECT_TRUE(app::test::waitUntil([dialog] { return dialog->isActiveWindow(); }));
        QTest::keyClick(app::test::keyTarget(dialog), Qt::Key_Return);  // "Nej" is the default
    });
    resetButton(p)->click();
    EXPECT_TRUE(asked);
    EXPECT_EQ(fl::cardSchedule().size(), 2u);
    EXPECT_FALSE(p.round.flipped);  // the page took no key while the dialog was up

    app::test::answerNextModal([](QWidget* dialog) {
        for (auto* b : dialog->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Ja")) b->click();
    });
    resetButton(p)->click();
    // Only the formula cards of "alle" go; the glossary entry stays.
    ASSERT_EQ(fl::cardSchedule().size(), 1u);
    EXPECT_EQ(fl::cardSchedule().begin()->first, "gl:Strøm");
    EXPECT_FALSE(p.round.active);
}

TEST_F(FormelkortTest, AnotherPageChoosesTheDeck)
{
    FormelkortPage& p = open();
    press(p, QStringLiteral("Start"));
    ASSERT_TRUE(p.round.active);
    window_->navigate(QStringLiteral("hjem"));
    app::Json options = app::Json::object();
    options["deck"] = "inst:ip";
    options["mode"] = "nf";
    app::dataStore().put("fc_opt", options);
    open();
    EXPECT_FALSE(p.round.active);
    EXPECT_EQ(app::test::named<QComboBox>(p, "deckCombo")->currentData().toString(), QStringLiteral("inst:ip"));
    const std::string n = std::to_string(fl::deckCards("inst:ip").size());
    EXPECT_TRUE(has(app::test::named<app::SheetView>(p, "boxView")->html(), n + " kort i alt"))
        << app::test::named<app::SheetView>(p, "boxView")->html();

    // A deck with no cards: learnt for now, and a round of it ends at once.
    options["deck"] = "inst:ingen";
    app::dataStore().put("fc_opt", options);
    window_->navigate(QStringLiteral("hjem"));
    open();
    EXPECT_TRUE(has(face(p), "Alle kort i bunken er lært for nu – kom tilbage i morgen.")) << face(p);
    press(p, QStringLiteral("Øv alligevel"));
    EXPECT_TRUE(has(face(p), "✓ Kunne: <b>0</b>")) << face(p);
    EXPECT_EQ(buttons(p), QStringList{QStringLiteral("Øv alligevel")});
}

}  // namespace

namespace {

// The row just below the lowest text pixel inside the rectangle of the image (the baseline of
// text without descenders): the lowest row with a pixel as dark as text; -1 without one.
int textBaseline(const QImage& image, const QRect& rect)
{
    for (int y = rect.bottom(); y >= rect.top(); --y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (QColor(image.pixel(x, y)).lightness() < 110) return y + 1;
    return -1;
}

}  // namespace

// A label beside a combo box stands on the line of the combo box's text, as in a form.
TEST_F(FormelkortTest, LabelsStandOnTheLineOfTheirComboBoxes)
{
    FormelkortPage& p = open();
    app::test::named<QComboBox>(p, "deckCombo")
        ->setCurrentIndex(app::test::named<QComboBox>(p, "deckCombo")->findText(QStringLiteral("Alle formler")));
    ASSERT_EQ(app::test::named<QComboBox>(p, "deckCombo")->currentText(), QStringLiteral("Alle formler"));
    app::test::settle();
    QLabel* deckLabel = nullptr;
    for (QLabel* label : p.findChildren<QLabel*>())
        if (label->text() == QStringLiteral("Kort")) deckLabel = label;
    ASSERT_TRUE(deckLabel);
    QWidget* row = deckLabel->parentWidget();
    QComboBox* deckCombo = app::test::named<QComboBox>(p, "deckCombo");
    ASSERT_TRUE(deckCombo);
    ASSERT_EQ(deckCombo->parentWidget(), row);
    const QImage image = row->grab().toImage();
    const QRect labelRect = deckLabel->geometry();
    QStyleOptionComboBox option;
    option.initFrom(deckCombo);
    const QRect field = deckCombo->style()
                            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, deckCombo)
                            .translated(deckCombo->pos());
    const int labelLine = textBaseline(image, labelRect);
    const int comboLine = textBaseline(image, field);
    ASSERT_GE(labelLine, 0);
    ASSERT_GE(comboLine, 0);
    EXPECT_LE(std::abs(labelLine - comboLine), 1) << "label " << labelLine << ", combo box " << comboLine;
}
