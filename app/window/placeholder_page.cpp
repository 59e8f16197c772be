/*
 * Fills one card with the title, escaped so that markup characters stay literal, and a fixed hint.
 */
#include "window/placeholder_page.h"

#include "widgets/card.h"

namespace app {

PlaceholderPage::PlaceholderPage(const QString& title) : Page(nullptr)
{
    Card* card = addCard();
    card->addTitle(title.toHtmlEscaped());
    card->addHint(QStringLiteral("Denne side er ikke bygget endnu."));
}

}  // namespace app
