/*
 * Builds two HTML sheets from one shared list of verification tests and shows either of them, or a
 * calculator card with its result area, under a row of tab buttons. The key in tab decides what is
 * visible, and draw() turns it into button marks, visibility and sheet content, so a change of tab
 * sets the key first and draws afterwards. Clicks and tab links go through selectTab(), which also
 * stores the key, while onShown() picks up a key that was stored from elsewhere. The calculator
 * passes the field values and the chosen group through run() to installTestSolve(), which gives
 * either a result sheet with values or a message.
 */
#include "reference/pages/insttest_page.h"

#include "core/format.h"
#include "core/html.h"
#include "core/installation_limits.h"
#include "core/json.h"
#include "core/qt_convert.h"
#include "core/store.h"
#include "core/store_keys.h"
#include "core/strings.h"
#include "reference/content/install_test_calc.h"
#include "reference/content/verification_tests.h"
#include "reference/pages/guide_frame.h"
#include "tools/pages/tool_page.h"
#include "widgets/card.h"
#include "widgets/controls.h"
#include "widgets/page_host.h"
#include "widgets/page_utils.h"
#include "widgets/result_area.h"
#include "widgets/sheet.h"
#include "widgets/sheet_view.h"
#include "widgets/value_field.h"

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include <memory>

namespace app {

// A const at namespace scope has internal linkage by default; the extern declaration in the
// included header is what lets other files link to this one.
const char* const kInstallTestTabKey = "insttest_tab";

namespace {

// Its effect lies in its construction, during static initialization: it lists the tab key as one
// read as text, which matches the stateString() calls below.
const ReadStoreKeys installTestKeys([] { return StoreKeys{{kInstallTestTabKey, readsText}}; });

const char* const pageHint =
    "En ny installation eller en udvidelse skal verificeres, før den sættes i drift: eftersyn, afprøvning med en "
    "installationstester og rapport (DS/HD 60364-6). Her er de otte prøver – hvad de viser, hvilke grænser der "
    "gælder, og hvordan man gør. Siden bygger på en offentliggjort vejledning til installationstesteren Metrel "
    "MI3152; fremgangsmåden er den samme på andre testere.";

const char* const calcHint =
    "Største tilladte overgangsmodstand til jord ud fra berøringsspændingen og RCD'ens mærkeudløserstrøm – og "
    "spændingsfaldet i procent ud fra de to målte spændinger. Udfyld det ene sæt eller begge.";

// Both sheets put this in their last card, just before the closing div. The prefix has to match
// the "cards:" handler in the constructor, which receives the rest, "test", as its key.
const char* const cardsButton =
    "<p><a class=\"btn primary\" href=\"cards:test\">Øv test af installation med kort</a></p>";

// Goes through the list twice, first for the table and then for one card per test. The two are
// tied together by the test's id: the row's link "#t-re" leads to the anchor "t-re" in the card.
std::string explanationSheet()
{
    const auto& tests = fl::verificationTests();
    std::string html =
        "<div class=\"card\"><h3 class=\"sh\">Hvad er en verifikation?</h3><p>En ny installation eller en udvidelse "
        "skal <b>verificeres</b>, før den tages i brug. Verifikationen har tre dele: <b>eftersyn</b> (du ser "
        "installationen igennem: rigtigt materiel, farver, trækaflastning, afdækninger og mærkning), "
        "<b>afprøvning</b> (målinger med en installationstester) og <b>rapportering</b> (alle værdier skrives i en "
        "rapport til ejeren). Prøverne laves i en fast rækkefølge: først dem, der kræver en spændingsløs "
        "installation, og først når de er i orden, dem med spænding på.</p><table width=\"100%\" "
        "cellpadding=\"6\"><tr><th>Nr.</th><th style=\"text-align:left\">Prøve og kapitel</th><th>Tilstand</th>"
        "<th>Grænse (kort)</th></tr>";
    // Four columns, the chapter under the test's name; long words in the narrow cells break where
    // a word may, with a hyphen shown, and a value stays with its unit.
    int n = 0;
    // The numbers come from the order of the list. howToSheet() counts the same list in the same
    // way, so a test has the same number on both sheets.
    for (const fl::InstallTest& t : tests)
        html +=
            withWordBreaks("<tr><td><b>" + intToString(++n) + "</b></td><td style=\"text-align:left\"><a href=\"#t-" +
                           t.id + "\">" + t.title + "</a><br><span class=\"crumb\">kapitel " + t.clause +
                           "</span></td><td style=\"text-align:left\">" + t.state +
                           "</td><td style=\"text-align:left\">" + keepQuantitiesTogether(t.shortLimit) + "</td></tr>");
    html +=
        "</table><p class=\"hint0\">Grænserne er dem, vejledningen og DS/HD 60364-6 angiver. Tjek altid den "
        "gældende udgave af standarden og jeres undervisningsmateriale.</p></div>";
    for (const fl::InstallTest& t : tests) {
        std::string extra;
        // The chips hang on the literal ids "re" and "fald"; a changed id in the list would drop
        // them without an error. For other tests extra stays empty and adds nothing.
        if (t.id == "re")
            extra = " &nbsp; <a class=\"chip\" href=\"go:instRe\">→ Udregner: R<sub>e</sub> = U<sub>L</sub> / IΔn</a>";
        else if (t.id == "fald")
            extra =
                " &nbsp; <a class=\"chip\" href=\"tab:beregn\">→ Beregn spændingsfaldet</a> &nbsp; <a "
                "class=\"chip\" href=\"go:kabel\">→ Kabeldimensionering</a>";
        // The texts go in unescaped, so they have to be valid HTML as they stand in the list. The
        // state is lowered here, unlike in the table, because it follows a dot inside the heading.
        html += "<div class=\"card\"><a name=\"t-" + t.id + "\"></a><h3 class=\"sh\">" + t.title +
                " <span class=\"crumb\">· kapitel " + t.clause + " · " + toLowerAscii(t.state) +
                "</span></h3><p><b>Hvor:</b> " + t.where + "</p><p><b>Hvorfor:</b> " + t.why +
                "</p><p><b>Grænse:</b> " + t.requirement + "</p><p><b>Sådan læses resultatet:</b> " + t.judgement +
                "</p><p><a class=\"chip\" href=\"tab:hvordan\">→ Sådan gør du</a>" + extra + "</p></div>";
    }
    html +=
        "<div class=\"card\"><h3 class=\"sh\">Godt at vide</h3><ul>"
        "<li><b>Rækkefølgen</b> er vigtig: kontinuitet og isolation måles spændingsløst og skal være i orden, "
        "før der sættes spænding på – ellers kan du slå til på en fejl.</li>"
        "<li><b>Isolationstesten</b> lægger 500 V på. Afbryd elektronik, lysdæmpere, overspændingsbeskyttelse og "
        "apparater med filtre først, ellers går de i stykker eller giver en falsk lav værdi.</li>"
        "<li><b>Ved RCD-testen</b> mister gruppen strømmen flere gange. Advar brugerne, og tænk på frysere og "
        "it-udstyr.</li>"
        "<li><b>Jordmodstand og sløjfeimpedans</b> er to veje til samme mål: TT-system → mål jordmodstanden; "
        "TN-system → mål sløjfeimpedansen.</li>"
        "<li><b>Rapporten</b> er dokumentationen: skriv hver værdi, instrumentets type og datoen – ikke bare "
        "\"OK\".</li></ul>";
    // The literal above leaves its last card open so that the button lands inside it; this closes
    // the card.
    return html + cardsButton + "</div>";
}

// Puts a card of preparations first, then one card per test with its numbered steps, and last a
// card with two tables of limits. It writes no "t-" anchors, so the jump to a test works on the
// explanation sheet only.
std::string howToSheet()
{
    std::string html =
        "<div class=\"card\"><h3 class=\"sh\">Før du begynder</h3><ul>"
        "<li>Lav <b>eftersynet</b> først, og ret de fejl, du kan se, før du måler.</li>"
        "<li>Tjek <b>installationstesteren</b>: batteri, hele prøveledninger, hele sikringer i ledningerne, og at "
        "den er inden for sin kalibreringsdato.</li>"
        "<li>Gør installationen <b>spændingsløs</b> til de to første prøver, sikr den mod genindkobling, og "
        "kontrollér med en spændingstester.</li>"
        "<li>Hav en <b>blæksprutte</b> (kortslutningssæt), en lang måleledning og rapportskemaet klar.</li>"
        "</ul><p class=\"hint0\">Knapnavnene i trinene er dem på Metrel MI3152. På andre testere hedder funktionerne "
        "næsten det samme: R LOW / kontinuitet, R ISO / isolation, U / spænding, RCD, Z LOOP / Zs, Jord / "
        "R<sub>E</sub>.</p></div>";
    int n = 0;
    for (const fl::InstallTest& t : fl::verificationTests()) {
        html += "<div class=\"card\"><h3 class=\"sh\">" + intToString(++n) + ". " + t.title +
                " <span class=\"crumb\">· " + toLowerAscii(t.state) + "</span></h3><p class=\"hint0\"><b>Hvor:</b> " +
                t.where + "</p><ol>";
        for (const std::string& step : t.steps) html += "<li>" + step + "</li>";
        html += "</ol><p><b>Grænse:</b> " + t.requirement + "</p>";
        // A tip is optional; without the check an empty one would leave a bare "Tip:" line.
        if (!t.tip.empty()) html += "<p class=\"hint0\"><b>Tip:</b> " + t.tip + "</p>";
        std::string extra;
        // Both chips open this page's own calculator tab, whereas the explanation sheet sends "re"
        // on through a "go:" link.
        if (t.id == "re")
            extra = " &nbsp; <a class=\"chip\" href=\"tab:beregn\">→ Beregn grænsen for R<sub>e</sub></a>";
        else if (t.id == "fald")
            extra = " &nbsp; <a class=\"chip\" href=\"tab:beregn\">→ Beregn spændingsfaldet</a>";
        html += "<p><a class=\"chip\" href=\"tab:hvad\">→ Hvorfor laver man denne prøve?</a>" + extra + "</p></div>";
    }
    // These limits are written out here and not taken from the test list, whose requirement texts
    // appear in the cards above. A changed limit has to be looked for in both places.
    html +=
        "<div class=\"card\"><h3 class=\"sh\">Isolationstest – testspænding og grænse</h3><div class=\"tbl\"><table>"
        "<tr><th>Kreds</th><th>Testspænding U<sub>iso</sub></th><th>Mindste R<sub>iso</sub></th></tr>"
        "<tr><td style=\"text-align:left\">SELV og PELV</td><td>250 V</td><td>0,5 MΩ</td></tr>"
        "<tr><td style=\"text-align:left\">Til og med 500 V, og FELV</td><td>500 V</td><td>1 MΩ</td></tr>"
        "<tr><td style=\"text-align:left\">Over 500 V</td><td>1000 V</td><td>1 MΩ</td></tr>"
        "</table></div><h3 class=\"sh\">RCD – udløsetider</h3><div class=\"tbl\"><table>"
        "<tr><th>Prøvestrøm</th><th>Almindelig (G)</th><th>Selektiv (S)</th></tr>"
        "<tr><td>½ · IΔn</td><td>må ikke udløse</td><td>må ikke udløse</td></tr>"
        "<tr><td>1 · IΔn</td><td>≤ 300 ms</td><td>130–500 ms</td></tr>"
        "<tr><td>5 · IΔn</td><td>≤ 40 ms</td><td>50–150 ms</td></tr></table></div>";
    return html + cardsButton + "</div>";
}

// Top of the block that carries the anchor, in the view's document; -1 when there is none.
int anchorTop(SheetView* view, const QString& name)
{
    QTextDocument* doc = view->document();
    // Qt keeps anchor names in the character format of a text fragment, not on the block, so the
    // search goes through the fragments of each block. A fragment can carry several names, hence
    // contains(). The first match ends the search.
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorNames().contains(name))
                return static_cast<int>(doc->documentLayout()->blockBoundingRect(block).top());
    return -1;
}

}  // namespace

// Depends on nothing in the page but the key, so the builder that draw() hands to the sheet can
// call it at any later time. The key "beregn" would give the how-to sheet, but draw() returns
// before it gets that far.
std::string instTestSheetHtml(const std::string& tab)
{
    return tab == "hvad" ? explanationSheet() : howToSheet();
}

// The page starts without a parent, so whoever creates it owns it until it is placed in another
// widget. The host is kept as a bare pointer and has to outlive the page's use of it.
InstTestPage::InstTestPage(PageHost* pageHost) : Page(nullptr), host(pageHost)
{
    // "hvad" is the fallback for a store that holds no tab yet.
    tab = stateString(kInstallTestTabKey, "hvad");
    Card* header = addGuideHeader(this, QStringLiteral("Hjælp"), QStringLiteral("Test af installation"),
                                  QString::fromUtf8(pageHint));
    auto* tabRow = new QHBoxLayout;
    tabRow->setSpacing(6);
    const std::pair<const char*, const char*> tabs[] = {
        {"hvad", "Forklaring"}, {"hvordan", "Sådan gør du"}, {"beregn", "Udregner"}};
    for (const auto& [key, label] : tabs) {
        // The click handler captures this copy by value, so it does not depend on the loop or the
        // local array once the constructor has returned.
        const std::string k = key;
        QPushButton* button = makeTabButton(QString::fromUtf8(label), header);
        tabButtons[k] = button;
        button->setObjectName(toQ("tab:" + k));
        connect(button, &QPushButton::clicked, this, [this, k] { selectTab(k); });
        tabRow->addWidget(button);
    }
    tabRow->addStretch(1);
    header->layout->addLayout(tabRow);

    calcCard = addCard();
    calcCard->addSection(QStringLiteral("Grænser og spændingsfald"));
    calcCard->addHint(QString::fromUtf8(calcHint));
    for (const fl::ToolField& row : fl::installTestFields) addToolField(calcCard, row);
    // The first text of each pair is the key that run() compares with "lys"; the second is only
    // shown. The percentages come from kPublicSupplyDrop, so the labels follow a change of the
    // limits there.
    const ChoiceList groups{
        {QStringLiteral("andet"),
         toQ("Andre grupper – grænse " + app::formatQuantity(fl::kPublicSupplyDrop.other, "%"))},
        {QStringLiteral("lys"), toQ("Belysning – grænse " + app::formatQuantity(fl::kPublicSupplyDrop.lighting, "%"))}};
    groupChoice = calcCard->addChoice(QStringLiteral("Gruppe"), groups, QStringLiteral("andet"));
    QHBoxLayout* buttons = calcCard->addButtonRow();
    QPushButton* compute = addButton(calcCard, buttons, QStringLiteral("Beregn"), Look::primary);
    QPushButton* clear = addButton(calcCard, buttons, QStringLiteral("Ryd"));
    connect(compute, &QPushButton::clicked, this, [this] { run(); });
    connect(clear, &QPushButton::clicked, this, [this] { reset(); });
    // Has to stand after the loop that adds the fields, since it connects those the card holds at
    // this moment. Enter in a field then does the same as the compute button.
    for (ValueField* field : calcCard->fields()) connect(field, &ValueField::enterPressed, this, [this] { run(); });

    // A child of the card, so it disappears along with the card on the other tabs. It stays hidden
    // until run() has a message to show.
    messageView = new SheetView(calcCard);
    messageView->setMaximumHeight(200);
    messageView->hide();
    calcCard->layout->addWidget(messageView);

    resultArea = new ResultArea(host, QStringLiteral("Installationstest"), this);
    // The result area and the sheet have the same stretch, but draw() shows one and hides the
    // other. A hidden widget takes no room in the layout, so the visible one gets the space.
    addWidget(resultArea, 1);
    sheet = new SheetView(this);
    addWidget(sheet, 1);
    // Tests find the parts by these names; the calculator's card keeps "card", which its frame is
    // drawn by.
    nameParts(
        {{groupChoice, "groupChoice"}, {messageView, "messageView"}, {resultArea, "resultArea"}, {sheet, "sheet"}});
    // Each handler gets what follows its prefix: "tab:hvordan" calls selectTab("hvordan"), and
    // "#t-rcd" gives "rcd", to which "t-" is put back to form the anchor's name.
    connectGuideLinks(sheet, host,
                      {{QStringLiteral("cards:"), [this](const std::string& key) { openInstallDeck(host, key); }},
                       {QStringLiteral("tab:"), [this](const std::string& key) { selectTab(key); }},
                       {QStringLiteral("#t-"), [this](const std::string& id) {
                            const int top = anchorTop(sheet, toQ("t-" + id));
                            // The page scrolls in the coordinates of inner, so the point is mapped
                            // from the sheet, which must lie within inner for mapTo(). A missing
                            // anchor gives -1 and leaves the page where it is.
                            if (top >= 0) scrollToY(sheet->mapTo(inner, QPoint(0, top)).y());
                        }}});
    // Comes last because it uses the tab buttons, the card, the result area and the sheet, which
    // all have to exist by now.
    draw();
}

// Brings the widgets into line with tab and changes neither tab nor the store, so both selectTab()
// and onShown() can end with it.
void InstTestPage::draw()
{
    for (const auto& [key, button] : tabButtons) markTab(button, key == tab);
    const bool calculator = tab == "beregn";
    calcCard->setVisible(calculator);
    resultArea->setVisible(calculator);
    sheet->setVisible(!calculator);
    if (calculator) {
        calcCard->focusFirstEmpty();
        // The hidden sheet keeps its old builder; the next switch to a text tab sets a new one.
        return;
    }
    // The builder gets a copy of the key, so a later rebuild gives the sheet it was set for even
    // if tab has changed since.
    const std::string key = tab;
    sheet->setBuilder([key] { return instTestSheetHtml(key); });
}

// The key is not checked: an unknown one marks no button and shows the how-to sheet. Storing it
// matters beyond the next start, since onShown() would otherwise find the older key and switch the
// page back.
void InstTestPage::selectTab(const std::string& key)
{
    tab = key;
    storeGuideState(kInstallTestTabKey, tab);
    draw();
}

void InstTestPage::run()
{
    // Clears away the message of an earlier attempt, so a successful one leaves none standing.
    messageView->hide();
    const bool lighting = groupChoice->currentData().toString() == QLatin1String("lys");
    const auto fields = fieldValues(calcCard);
    // The outcome is shared with the builder because the view can be rebuilt after run() has
    // returned, when a local variable would be gone. Fields and group are captured by value, so a
    // rebuild solves for the input as it was when the user asked.
    auto out = std::make_shared<fl::ToolOut>();
    // The builder has to run before show() returns, since out->ok is read right after. Failing
    // input gives an empty sheet.
    resultArea->show([out, fields, lighting] {
        *out = fl::installTestSolve(fields, lighting);
        return out->ok ? out->sheet : std::string();
    });
    if (out->ok) {
        // Values are added here and not in the builder, so a rebuild does not add them again.
        // Their order counts: the last one added becomes the newest result.
        for (const fl::ToolValue& v : out->values) host->addResult(v.name, v.value, v.unit);
        scrollToWidget(resultArea);
        return;
    }
    // Removes the result of an earlier run, which no longer fits the input. If the message is
    // empty too, the page shows neither.
    resultArea->clear();
    if (!out->message.empty()) {
        const std::string message = out->message;
        messageView->setSheet(buildSheet([message] { return message; }));
        messageView->show();
        scrollIntoView(messageView);
    }
}

void InstTestPage::reset()
{
    fillFields(calcCard, true);
    resultArea->clear();
    messageView->hide();
}

void InstTestPage::onShown()
{
    // Passing tab as the fallback makes a missing key mean no change. When the keys agree nothing
    // is redrawn, so the sheet is not rebuilt and the focus does not move.
    const std::string stored = stateString(kInstallTestTabKey, tab);
    if (stored == tab) return;
    tab = stored;
    draw();
}

void InstTestPage::onSettingsChanged()
{
    // Goes past run() on purpose of the captured input: the result is rebuilt without reading the
    // fields again, adding to the results or scrolling.
    resultArea->view()->rebuild();
}

}  // namespace app
