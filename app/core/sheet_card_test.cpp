#include "core/sheet_card.h"

#include <regex>

#include <gtest/gtest.h>

#include "core/html_text_test_support.h"

namespace {

const std::string kStepsHead = "<h3 class=\"sh\">Udregning trin for trin</h3><div class=\"steps\">";

std::string step(int n, const std::string& titleAndRef, const std::string& body)
{
    return "<div class=\"step\"><p class=\"h4\"><span class=\"stnum\">" + std::to_string(n) + "</span> " + titleAndRef +
           "</p>" + body + "</div>";
}

TEST(HtmlSteps, NumbersEveryStep)
{
    EXPECT_EQ(app::htmlSteps({}).html(), kStepsHead + "</div>");
    EXPECT_EQ(
        app::htmlSteps({{"Find I", "<p>I = U / R</p>"}, {"", ""}, {"Kontrol", "ok"}}).html(),
        kStepsHead + step(1, "Find I", "<p>I = U / R</p>") + step(2, "", "") + step(3, "Kontrol", "ok") + "</div>");

    std::vector<app::PlainStep> many(11, {"t", "b"});
    std::string expected = kStepsHead;
    for (int i = 1; i <= 11; ++i) expected += step(i, "t", "b");
    EXPECT_EQ(app::htmlSteps(many).html(), expected + "</div>");

    // Each step is the record's, numbered there, and none is written beside it.
    const fl::SheetText sheet = app::htmlSteps(many);
    ASSERT_EQ(sheet.steps().size(), 11u);
    for (std::size_t i = 0; i < many.size(); ++i) EXPECT_EQ(sheet.steps()[i].number, std::to_string(i + 1));
    EXPECT_EQ(app::stepsWrittenByHand(sheet), 0);
}

TEST(HtmlStepsWithSource, ReferenceAfterTheTitle)
{
    std::vector<fl::SheetStep> steps(4);
    steps[0].title = "Strøm";
    steps[0].ref = "3";
    steps[0].body = "b1";
    steps[1].title = "Modstand";
    steps[1].ref = "– standardformel";
    steps[1].body = "b2";
    steps[2].title = "Effekt";
    steps[2].body = "b3";
    steps[2].found = "P";  // not shown
    steps[2].inputs = "I,U";
    steps[3].ref = "9 og formelhjulet";
    EXPECT_EQ(app::htmlStepsWithSource(steps).html(),
              kStepsHead + step(1, "Strøm <span class=\"crumb\">(formelsamlingen s. 3)</span>", "b1") +
                  step(2, "Modstand <span class=\"crumb\">(standardformel)</span>", "b2") + step(3, "Effekt", "b3") +
                  step(4, " <span class=\"crumb\">(formelsamlingen s. 9 og formelhjulet)</span>", "") + "</div>");
    EXPECT_EQ(app::htmlStepsWithSource(steps, true).html(), app::htmlStepsWithSource(steps).html());
    // Without references the list reads as the plain one.
    EXPECT_EQ(app::htmlStepsWithSource(steps, false).html(),
              app::htmlSteps({{"Strøm", "b1"}, {"Modstand", "b2"}, {"Effekt", "b3"}, {"", ""}}).html());
}

std::string head(const std::string& id, const std::string& kind, const std::string& heading)
{
    return "<div class=\"card sheet\" id=\"" + id + "\"><div class=\"sheet-head\"><div class=\"crumb\">" + kind +
           " · " + app::todayText() + "</div><h2>" + heading + "</h2></div>";
}

TEST(HtmlSheetCard, EmptySheetKeepsItsFrame)
{
    EXPECT_EQ(app::htmlSheetCard("tsheet", fl::CalcSheet{}).html(),
              head("tsheet", "", "") + kStepsHead + "</div>" + "<div class=\"spoiler\"></div>" + "</div>");
}

TEST(HtmlSheetCard, BlocksInTheirOrder)
{
    fl::CalcSheet s;
    s.kind = "Transformer";
    s.heading = "Transformerberegning";
    s.facit = "<b>I = 5 A</b>";
    s.spoiler = "SP";
    s.spoilerAlt = "ALT";
    s.intro = "<p>intro</p>";
    s.givens = {"<div>U = 230 V</div>", "<div>P = 1 kW</div>"};
    s.steps.resize(1);
    s.steps[0].title = "T";
    s.steps[0].ref = "12";
    s.steps[0].body = "B";
    s.results = "RES";
    s.check = "CHK";
    s.figure = "FIG";
    s.tail = "TAIL";
    EXPECT_EQ(app::htmlSheetCard("ensheet", s).html(),
              head("ensheet", "Transformer", "Transformerberegning") +
                  "<div class=\"spoiler\"><div class=\"facit\"><span class=\"k\">FACIT</span> &nbsp; <b>I = 5 "
                  "A</b></div></div>"
                  "<div class=\"spoiler\">SP</div><div class=\"spoiler-alt\">ALT</div><p>intro</p>"
                  "<h3 class=\"sh\">Givet</h3><div class=\"known\"><div>U = 230 V</div><div>P = 1 kW</div></div>" +
                  kStepsHead + step(1, "T <span class=\"crumb\">(formelsamlingen s. 12)</span>", "B") + "</div>" +
                  "<div class=\"spoiler\"><h3 class=\"sh\">Resultater</h3>RES<h3 class=\"sh\">Kontrol</h3>CHK"
                  "<h3 class=\"sh\">Grafik</h3>FIGTAIL</div></div>");

    const fl::SheetText card = app::htmlSheetCard("ensheet", s);
    ASSERT_EQ(card.steps().size(), 1u);
    EXPECT_EQ(card.steps()[0].number, "1");
    EXPECT_EQ(card.steps()[0].title, "T <span class=\"crumb\">(formelsamlingen s. 12)</span>");
    EXPECT_EQ(card.steps()[0].body, "B");
    EXPECT_EQ(app::stepsWrittenByHand(card), 0);

    // Sections without content leave no heading; the tail stays.
    s.results.clear();
    s.figure.clear();
    const std::string shorter = app::htmlSheetCard("ensheet", s).html();
    EXPECT_NE(shorter.find("<div class=\"spoiler\"><h3 class=\"sh\">Kontrol</h3>CHKTAIL</div></div>"),
              std::string::npos);
}

TEST(HtmlSheetCard, IdCannotBreakOutOfItsAttribute)
{
    const std::string card = app::htmlSheetCard("a\" onclick=\"x", fl::CalcSheet{}).html();
    EXPECT_EQ(card.rfind(head("a&quot; onclick=&quot;x", "", ""), 0), 0u);
}

TEST(TodayText, DayMonthYearWithoutLeadingZeros)
{
    EXPECT_EQ(app::dateText(2025, 3, 5), "5.3.2025");
    EXPECT_EQ(app::dateText(2025, 12, 21), "21.12.2025");
    EXPECT_TRUE(std::regex_match(app::todayText(), std::regex("[1-9][0-9]?\\.[1-9][0-9]?\\.[0-9]{4}")))
        << app::todayText();
}

}  // namespace
