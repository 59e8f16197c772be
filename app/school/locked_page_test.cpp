/*
 * Checks the wording of the explanation for a switched-off feature, first as a plain function and
 * then on the page in a real window. The table test covers known and unknown features and
 * profiles. The window tests lock routes through appConfig, navigate to them and read the label of
 * the cached "laast" page, which has to be the same object from one refusal to the next.
 */
#include "school/locked_page.h"

#include "core/config.h"
#include "window/window_test_support.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

namespace {

using app::test::cachedPage;
using app::test::named;

// The part of the text that is the same for every feature and profile. It begins with the full
// stop, so the expected openings in the tests end without one.
const QString rest = QStringLiteral(
    ".<br><br>Det er din lærer, der bestemmer, hvilke dele af programmet der er åbne – fx under en prøve. "
    "Funktionen kommer tilbage, når læreren slår den til igen, og du trykker »Opdatér« øverst til højre "
    "(eller genstarter programmet). Programmet er ikke i stykker.");

TEST(LockedExplanation, NamesTheFeatureAndTheProfile)
{
    struct Case {
        const char* feature;
        const char* profile;
        const char* start;
    };
    // "Proeve" shows that profile names match by case: it has no label, just like the empty name,
    // so the parenthesis is gone. The empty id and "nope" both fall back to "Denne funktion".
    const Case cases[] = {
        {"kreds", "proeve", "<b>Tegn et kredsløb</b> er slået fra på din skole (profil: Prøve)"},
        {"calc", "hjemme", "<b>Lommeregner</b> er slået fra på din skole (profil: Hjemmearbejde)"},
        {"jaevn", "jaevnstrom", "<b>Kredsløb med jævnstrøm</b> er slået fra på din skole (profil: Kun jævnstrøm)"},
        {"ordliste", "egen", "<b>Ordliste</b> er slået fra på din skole (profil: Egen)"},
        {"ordliste", "Proeve", "<b>Ordliste</b> er slået fra på din skole"},
        {"ordliste", "", "<b>Ordliste</b> er slået fra på din skole"},
        {"", "proeve", "<b>Denne funktion</b> er slået fra på din skole (profil: Prøve)"},
        {"nope", "", "<b>Denne funktion</b> er slået fra på din skole"},
    };
    for (const Case& c : cases) {
        // Names the failing row, for example "kreds/proeve".
        SCOPED_TRACE(c.feature + std::string("/") + c.profile);
        EXPECT_EQ(app::lockedExplanation(c.feature, c.profile), QString::fromUtf8(c.start) + rest);
    }
}

class LockedPageTest : public app::test::WindowTest {
protected:
    QString explanation() const
    {
        // An empty text when the page was not made or is of another type, so the comparison fails
        // instead of the test crashing.
        auto* page = dynamic_cast<app::LockedPage*>(cachedPage(*window_, QStringLiteral("laast")));
        return page ? named<QLabel>(*page, "explanation")->text() : QString();
    }
};

TEST_F(LockedPageTest, ASwitchedOffRouteShowsTheFeatureAndTheProfile)
{
    app::MainWindow& window = openWindow();
    app::appConfig().lockedPages = {"kreds", "calc"};
    app::appConfig().profileName = "proeve";
    window.navigate(QStringLiteral("kreds"));
    app::test::settle();
    // Asserted, not expected: without the redirect there is no locked page for the rest to look
    // at.
    ASSERT_EQ(window.currentRoute(), "laast");
    auto* page = dynamic_cast<app::LockedPage*>(cachedPage(window, QStringLiteral("laast")));
    ASSERT_TRUE(page);
    EXPECT_EQ(named<QStackedWidget>(window, "pageStack")->currentWidget(), page);
    EXPECT_EQ(explanation(), "<b>Tegn et kredsløb</b> er slået fra på din skole (profil: Prøve)" + rest);
    QStringList labels;
    for (const QLabel* label : page->findChildren<QLabel*>()) labels << label->text();
    EXPECT_TRUE(labels.contains("Slået fra af din lærer"));

    // The same page, refilled on the next refusal.
    app::appConfig().profileName = "ukendt";
    // "ukendt" has no label, so this refusal changes both the feature name and the parenthesis.
    // Text left from the first refusal would show in either.
    window.navigate(QStringLiteral("calc"));
    app::test::settle();
    EXPECT_EQ(cachedPage(window, QStringLiteral("laast")), page);
    EXPECT_EQ(explanation(), "<b>Lommeregner</b> er slået fra på din skole" + rest);

    QTest::mouseClick(named<QPushButton>(*page, "homeButton"), Qt::LeftButton);
    app::test::settle();
    EXPECT_EQ(window.currentRoute(), "hjem");
    EXPECT_EQ(app::lookOf(named<QPushButton>(*page, "homeButton")), app::Look::primary);
}

TEST_F(LockedPageTest, WithoutAStoredFeatureItSaysDenneFunktion)
{
    app::MainWindow& window = openWindow();
    // Goes straight to the page, so no refusal has stored a feature id and the fallback name is
    // used.
    window.navigate(QStringLiteral("laast"));
    app::test::settle();
    EXPECT_EQ(explanation(), "<b>Denne funktion</b> er slået fra på din skole" + rest);
}

}  // namespace
