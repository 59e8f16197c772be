/*
 * Drives the triangle page with typed text, keys and clicks, and reads the outcome back from its
 * named widgets. Each test calls page() first, since p() and the helpers built on it read that
 * page. Several tests check sheet and message together, because a refused run must empty the old
 * sheet as well as show a text.
 */
#include "tools/pages/tri_page.h"

#include <QApplication>

#include "tools/pages/tool_page_test_support.h"

namespace {

using app::test::named;

class TriPageTest : public app::test::PageTest {
protected:
    app::TriPage& page() { return make<app::TriPage>(); }
    app::TriPage& p() const { return *static_cast<app::TriPage*>(page_.get()); }
    std::string sheet() const { return named<app::ResultArea>(p(), "resultArea")->view()->html(); }
    std::string message() const
    {
        // A hidden message view reads as empty, so text left in it from an earlier run does not
        // count as shown.
        return named<app::SheetView>(p(), "messageView")->isHidden()
                   ? ""
                   : named<app::SheetView>(p(), "messageView")->html();
    }
    app::ValueField* field(const char* id) const { return named<app::Card>(p(), "card")->field(id); }
};

TEST_F(TriPageTest, FiveEmptyFieldsInOrder)
{
    page();
    std::vector<std::string> ids;
    for (app::ValueField* f : named<app::Card>(p(), "card")->fields()) {
        ids.push_back(app::toStd(f->id()));
        EXPECT_EQ(f->text(), "");
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "b", "c", "A", "B"}));
    EXPECT_EQ(named<QPushButton>(p(), "primaryButton")->text(), "Løs");
    ASSERT_NE(named<QPushButton>(p(), "clearButton"), nullptr);
    EXPECT_EQ(p().findChild<QPushButton*>(QStringLiteral("extraButton")), nullptr);
}

TEST_F(TriPageTest, TwoValuesSolveAndOtherCountsAreRefused)
{
    page();
    type(field("a"), "3");
    QTest::mouseClick(named<QPushButton>(p(), "primaryButton"), Qt::LeftButton);
    EXPECT_TRUE(has(message(), "Udfyld præcis 2 værdier, og mindst én skal være en side."));
    EXPECT_EQ(sheet(), "");
    type(field("b"), "4");
    enter(field("b"));
    EXPECT_TRUE(message().empty());
    EXPECT_TRUE(has(sheet(), "✓ Passer"));
    EXPECT_TRUE(has(sheet(), "<img"));
    const auto r = recent();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[2], "c=5.000000 ");  // c, A, B in this order, newest first
    // With legs 3 and 4, B is atan(4/3), about 53.13°.
    EXPECT_TRUE(has(r[0], "B=53.13"));
    // 5 is the right third side, yet the run is refused: the number of filled fields decides, not
    // whether they agree. The sheet from the run before must go too.
    type(field("c"), "5");
    QTest::mouseClick(named<QPushButton>(p(), "primaryButton"), Qt::LeftButton);
    EXPECT_TRUE(has(message(), "Udfyld præcis 2 værdier"));
    EXPECT_EQ(sheet(), "");
    EXPECT_TRUE(named<QPushButton>(p(), "primaryButton")->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Return and the keypad's Enter press the focused "Løs" as Space does.
TEST_F(TriPageTest, EnterPressesTheFocusedSolveButton)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        // A new page for each key, so a sheet made by Return cannot satisfy the check for Enter.
        page();
        type(field("a"), "3");
        type(field("b"), "4");
        named<QPushButton>(p(), "primaryButton")->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(sheet(), "");
        QTest::keyClick(named<QPushButton>(p(), "primaryButton"), key);
        EXPECT_TRUE(has(sheet(), "✓ Passer")) << sheet();
    }
}

TEST_F(TriPageTest, ImpossibleValuesShowTheFixedText)
{
    page();
    // A leg of 5 cannot be longer than the hypotenuse of 3, though the count of values is right.
    type(field("a"), "5");
    type(field("c"), "3");
    QTest::mouseClick(named<QPushButton>(p(), "primaryButton"), Qt::LeftButton);
    EXPECT_TRUE(has(message(), "Disse værdier giver ikke en retvinklet trekant."));
}

TEST_F(TriPageTest, ClearEmptiesEveryFieldAndFocusGoesToTheFirstEmpty)
{
    page();
    type(field("a"), "3");
    // One side and one angle are enough: c = 3 / sin 30° = 6.
    type(field("A"), "30");
    QTest::mouseClick(named<QPushButton>(p(), "primaryButton"), Qt::LeftButton);
    ASSERT_TRUE(has(sheet(), "✓ Passer"));
    QTest::mouseClick(named<QPushButton>(p(), "clearButton"), Qt::LeftButton);
    for (app::ValueField* f : named<app::Card>(p(), "card")->fields()) EXPECT_EQ(f->text(), "");
    EXPECT_EQ(sheet(), "");
    // With a filled again, b is the first empty field in order, so the focus must pass over a.
    type(field("a"), "3");
    p().onShown();
    EXPECT_TRUE(field("b")->edit->hasFocus());
}

}  // namespace
