#include "window/routes.h"

#include "formulas/formula.h"
#include "formulas/nav.h"
#include "widgets/page.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

QStringList labelTexts(const QWidget* page)
{
    QStringList texts;
    for (const QLabel* label : page->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

TEST(Routes, EveryIndexedPageHasARouteAndNothingElseDoes)
{
    std::set<std::string> indexed;
    for (const fl::SearchEntry& entry : fl::searchIndex())
        indexed.insert(entry.id);
    std::set<std::string> routed;
    for (const auto& route : app::routeTable())
        routed.insert(route.first);
    EXPECT_EQ(routed, indexed);
    EXPECT_EQ(routed.size(), 38u);
}

TEST(Routes, EveryRouteMakesAFreshPageShowingItsTitle)
{
    for (const auto& route : app::routeTable()) {
        SCOPED_TRACE(route.first);
        std::unique_ptr<app::Page> first(app::makePage(route.first, nullptr));
        std::unique_ptr<app::Page> second(app::makePage(route.first, nullptr));
        ASSERT_TRUE(first);
        EXPECT_NE(first.get(), second.get());
        const QString title = app::routeTitle(route.first);
        EXPECT_FALSE(title.isEmpty());
        // Some headers name their page shorter than the index does; the home page carries the
        // program's name instead.
        static const std::map<std::string, QString> headerTitles{
            {"udregnere", QStringLiteral("Udregnere")}, {"minform", QStringLiteral("Min formelsamling")},
            {"ac", QStringLiteral("Vekselstrømskreds: R, L og C i serie")},
            {"ikmax", QStringLiteral("Ik max (største kortslutningsstrøm)")},
            {"ikmin", QStringLiteral("Ik min (mindste kortslutningsstrøm)")},
            {"opgaveark", QStringLiteral("Opgaveark")},
            {"komp", QStringLiteral("Kompensering (faseforbedring)")},
            {"kabel", QStringLiteral("Kabeldimensionering (spændingsfald)")},
            {"trefase", QStringLiteral("Trefaset belastning – stjerne og trekant")},
            {"kreds", QStringLiteral("Tegn et kredsløb, jævnstrøm")},
            {"kredsac", QStringLiteral("Tegn et kredsløb, vekselstrøm")},
            {"kredsguide", QStringLiteral("Kredsløb – fremgangsmåde, jævnstrøm")},
            {"kredsguideac", QStringLiteral("Kredsløb – fremgangsmåde, vekselstrøm")}};
        const auto header = headerTitles.find(route.first);
        // The statistics page draws its heading in its sheet, and only once it is shown.
        if (route.first != "hjem" && route.first != "statistik") {
            const QString shown = header == headerTitles.end() ? title : header->second;
            EXPECT_TRUE(labelTexts(first.get()).contains(shown.toHtmlEscaped()));
        }
    }
}

TEST(Routes, FormulasHaveAPageAndUnknownIdsNone)
{
    for (const fl::Formula& formula : fl::formulas()) {
        SCOPED_TRACE(formula.id);
        std::unique_ptr<app::Page> page(app::makePage(formula.id, nullptr));
        EXPECT_TRUE(page);
    }
    for (const char* id : {"xyz", "", "Trafo", "sec:n_ov", "go:ohm"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(app::makePage(id, nullptr), nullptr);
    }
}

TEST(Routes, TitlesArePlainText)
{
    struct Case { const char* route; const char* title; };
    const Case cases[] = {
        {"trafo", "Transformer"},
        {"hjem", "Forside"},
        {"laast", "Slået fra af din lærer"},
        {"ohm", "Ohms lov"},
        {"vd1", "Spændingsfald (ΔU = I·RL)"},
        {"tfS", "Tilsyneladende effekt (S = UN·IN·√3)"},
        {"xyz", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        EXPECT_EQ(app::routeTitle(c.route), QString::fromUtf8(c.title));
    }
}

TEST(Routes, WithoutTagsRemovesEveryTag)
{
    struct Case { const char* html; const char* text; };
    const Case cases[] = {
        {"U<sub>R</sub> = I·R", "UR = I·R"},
        {"<b class=\"x\">fed</b> tekst", "fed tekst"},
        {"a <> b", "a <> b"},
        {"ingen mærker", "ingen mærker"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(app::withoutTags(QString::fromUtf8(c.html)), QString::fromUtf8(c.text));
    }
}

}  // namespace
