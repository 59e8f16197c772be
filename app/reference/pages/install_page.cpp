/*
 * Builds the installation page once in the constructor and afterwards only replaces what its sheet
 * shows. A tab click and an edit of the IP field each store their value and then call draw(),
 * which marks the tab, shows or hides the IP row and hands the sheet a fresh builder. Links in the
 * sheet come back as "cards:" or "ip:" actions; an "ip:" link goes through the field, so it takes
 * the same path as typing.
 */
#include "reference/pages/install_page.h"

#include "core/json.h"
#include "core/qt_convert.h"
#include "core/store.h"
#include "core/store_keys.h"
#include "reference/content/install_cards.h"
#include "reference/pages/guide_frame.h"
#include "reference/pages/install_sheets.h"
#include "widgets/flow_layout.h"
#include "widgets/card.h"
#include "widgets/controls.h"
#include "widgets/page_host.h"
#include "widgets/page_utils.h"
#include "widgets/sheet_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace app {

namespace {

const char* const kInstallTabKey = "inst_tab";
const char* const kInstallIpKey = "inst_ip";
const ReadStoreKeys installKeys([] { return StoreKeys{{kInstallTabKey, readsText}, {kInstallIpKey, readsText}}; });

// The quoted words must fit the card button of each tab: a test takes "Øv " and " med kort" from
// here and compares them with the button texts.
const char* const pageHint =
    "Opslag til det praktiske: hvilke farver lederne har, hvad IP-koden betyder, og hvad symbolerne på et "
    "diagram hedder. Tryk \"Øv … med kort\" nederst på fanen for at lære det udenad.";

}  // namespace

InstallPage::InstallPage(PageHost* pageHost) : Page(nullptr), host(pageHost)
{
    // A stored key that no tab has is kept as it is: no button is marked then, and the symbol
    // sheet shows.
    tab = stateString(kInstallTabKey, "farve");
    Card* card = addGuideHeader(this, QStringLiteral("Hjælp"), QStringLiteral("Installation: farver, IP og symboler"),
                                QString::fromUtf8(pageHint));

    // The tabs wrap onto a second row in a narrow window.
    auto* tabHolder = new QWidget(card);
    auto* tabRow = new FlowLayout(tabHolder, 6, 6);
    tabRow->setContentsMargins(0, 0, 0, 0);
    for (const std::string& key : fl::installTabs) {
        QPushButton* button = makeTabButton(toQ(fl::installTabTitles.at(key)), tabHolder);
        tabButtons[key] = button;
        button->setObjectName(toQ("tab:" + key));
        connect(button, &QPushButton::clicked, this, [this, key] { selectTab(key); });
        tabRow->addWidget(button);
    }
    card->layout->addWidget(tabHolder);

    ipRow = new QWidget(card);
    auto* ipLayout = new QHBoxLayout(ipRow);
    ipLayout->setContentsMargins(0, 6, 0, 0);
    ipLayout->addWidget(new QLabel(QStringLiteral("Slå en IP-kode op"), ipRow), 0);
    ipEdit = new QLineEdit(ipRow);
    markWordInput(ipEdit);
    ipEdit->setPlaceholderText(QStringLiteral("fx IP44, IPX4 eller IP65"));
    // Filled before textChanged is connected, so opening the page writes nothing to the store.
    ipEdit->setText(toQ(stateString(kInstallIpKey, "IP44")));
    ipLayout->addWidget(ipEdit, 1);
    card->layout->addWidget(ipRow);
    connect(ipEdit, &QLineEdit::textChanged, this, [this] { setIpCode(); });

    sheet = addGuideSheet(this);
    // Tests find the parts by these names.
    nameParts({{ipRow, "ipRow"}, {ipEdit, "ipEdit"}, {sheet, "sheet"}});
    // Figures are painted on the background work: the colour tab's took longer to draw than its
    // whole sheet takes to lay out.
    if (host) sheet->setBackground(&host->background());
    connectGuideLinks(sheet, host,
                      {{QStringLiteral("cards:"), [this](const std::string& key) { openInstallDeck(host, key); }},
                       {QStringLiteral("ip:"), [this](const std::string& code) { ipEdit->setText(toQ(code)); }}});
    // Comes last, since it uses the tab buttons, the IP row, the field and the sheet.
    draw();
}

void InstallPage::draw()
{
    for (const auto& [key, button] : tabButtons) markTab(button, key == tab);
    ipRow->setVisible(tab == "ip");
    const std::string key = tab;
    const std::string ipText = toStd(ipEdit->text());
    // The builder owns copies of the key and the text, so it does not read the page's fields when
    // the sheet runs it.
    sheet->setBuilder([key, ipText] { return installSheetHtml(key, ipText); });
}

void InstallPage::selectTab(const std::string& key)
{
    tab = key;
    storeGuideState(kInstallTabKey, tab);
    draw();
}

void InstallPage::setIpCode()
{
    storeGuideState(kInstallIpKey, toStd(ipEdit->text()));
    draw();
}

}  // namespace app
