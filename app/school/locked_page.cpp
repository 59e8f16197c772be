/*
 * Builds the page that stands in for a switched-off feature and words its explanation. The
 * constructor lays out a card with an empty label and a home button, and onShown fills the label:
 * it reads the refused feature's id from the stored state and the profile name from appConfig, and
 * lockedExplanation turns the two into HTML. Since all the filling happens in onShown, one page
 * object can serve one refusal after another.
 */
#include "school/locked_page.h"

#include "core/config.h"
#include "core/qt_convert.h"
#include "core/store.h"
#include "formulas/catalogue.h"
#include "formulas/lookups.h"
#include "widgets/card.h"
#include "widgets/controls.h"
#include "widgets/page_host.h"
#include "widgets/page_utils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace app {

const char* const kLockedFeatureKey = "locked_feature";
const char* const kLockedPageKey = "locked_page";

QString lockedExplanation(const std::string& featureId, const std::string& profileName)
{
    // Null for an id outside the catalogue, including the empty id of a page opened with nothing
    // refused.
    const fl::CatalogueEntry* entry = fl::findCatalogueEntry(featureId);
    const std::string name = entry ? entry->title : "Denne funktion";
    const std::string label = fl::assignmentKindLabel(profileName);
    // A profile name without a label drops the whole parenthesis: "proeve" gives " (profil:
    // Prøve)", an empty name gives nothing.
    const std::string profile = label.empty() ? std::string() : " (profil: " + label + ")";
    return toQ("<b>" + name + "</b> er slået fra på din skole" + profile +
               ".<br><br>Det er din lærer, der bestemmer, hvilke dele af programmet der er åbne – fx under en "
               "prøve. Funktionen kommer tilbage, når læreren slår den til igen, og du trykker »Opdatér« øverst "
               "til højre (eller genstarter programmet). Programmet er ikke i stykker.");
}

LockedPage::LockedPage(PageHost* pageHost) : Page(nullptr), host(pageHost)
{
    Card* card = addCard();
    card->addCrumb(QStringLiteral("Skolens indstillinger"));
    card->addTitle(QStringLiteral("Slået fra af din lærer"));
    explanation = card->addLabel(QString());
    explanation->setWordWrap(true);
    QHBoxLayout* row = card->addButtonRow();
    homeButton = addButton(card, row, QStringLiteral("Til forsiden"), Look::primary);
    homeButton->setCursor(Qt::PointingHandCursor);
    connect(homeButton, &QPushButton::clicked, this, [this] {
        if (host) host->navigate(QStringLiteral("hjem"));
    });
    // Tests find the parts by these names.
    nameParts({{explanation, "explanation"}, {homeButton, "homeButton"}});
    // Fills the label made empty above. Called from a constructor, this runs LockedPage's own
    // onShown, never an override in a derived class.
    onShown();
}

Page* LockedPage::make(PageHost* host)
{
    return new LockedPage(host);
}

void LockedPage::onShown()
{
    explanation->setText(lockedExplanation(stateString(kLockedFeatureKey, ""), appConfig().profileName));
}

}  // namespace app
