#include "window/route_icons.h"

#include "core/palette.h"
#include "core/strings.h"

namespace app {

// Inner SVG of each route's outline icon, drawn in a 48 × 48 box.
const std::map<std::string, std::string>& routeIcons()
{
    static const std::map<std::string, std::string> icons{
        {"kreds",
         "<path d=\"M6 10h10m8 0h18v24H6V10\"/><rect x=\"16\" y=\"6\" width=\"8\" height=\"8\"/><path d=\"M30 "
         "22v4m-4-2h8\"/><path d=\"M3 20h6M5 24h2\"/>"},
        {"kredsac",
         "<path d=\"M6 10h10m8 0h18v24H6V10\"/><rect x=\"16\" y=\"6\" width=\"8\" height=\"8\"/><path d=\"M30 "
         "22v4m-4-2h8\"/><path d=\"M3 20h6M5 24h2\"/><path d=\"M30 40c2-5 4-5 6 0s4 5 6 0\"/>"},
        {"kredsguide",
         "<path d=\"M6 10h10m8 0h18v24H6V10\"/><rect x=\"16\" y=\"6\" width=\"8\" height=\"8\"/><path d=\"M12 22h8M12 "
         "28h12M12 34h6\"/><path d=\"M34 20a4 4 0 1 1 4 4v3\"/><path d=\"M38 31v2\"/>"},
        {"kredsguideac",
         "<path d=\"M6 10h10m8 0h18v24H6V10\"/><rect x=\"16\" y=\"6\" width=\"8\" height=\"8\"/><path d=\"M12 22h8M12 "
         "28h12M12 34h6\"/><path d=\"M34 20a4 4 0 1 1 4 4v3\"/><path d=\"M38 31v2\"/><path d=\"M30 40c2-5 4-5 6 0s4 5 "
         "6 0\"/>"},
        {"opgaver",
         "<path d=\"M10 6h22l8 8v28H10z\"/><path d=\"M32 6v8h8\"/><path d=\"M16 22h16M16 28h16M16 34h10\"/><path "
         "d=\"M6 14l4 4 6-8\"/>"},
        {"trafo",
         "<path d=\"M4 8h10v4a3 3 0 0 1 0 6a3 3 0 0 1 0 6a3 3 0 0 1 0 6v4H4M44 8H34v4a3 3 0 0 0 0 6a3 3 0 0 0 0 6a3 3 "
         "0 0 0 0 6v4h10\"/><path d=\"M22 6v36M26 6v36\"/>"},
        {"trefase",
         "<path d=\"M24 6v12M24 18L10 38M24 18l14 20\"/><rect x=\"21\" y=\"9\" width=\"6\" height=\"8\"/><circle "
         "cx=\"24\" cy=\"18\" r=\"2\"/>"},
        {"komp", "<path d=\"M4 24h16m8 0h16M20 12v24M28 12v24\"/>"},
        {"kabel",
         "<path d=\"M4 18c10 0 10 12 20 12s10-12 20-12\"/><circle cx=\"24\" cy=\"30\" r=\"6\"/><circle cx=\"24\" "
         "cy=\"30\" r=\"2\"/>"},
        {"sf1",
         "<path d=\"M4 18c10 0 10 12 20 12s10-12 20-12\"/><circle cx=\"24\" cy=\"30\" r=\"6\"/><circle cx=\"24\" "
         "cy=\"30\" r=\"2\"/>"},
        {"sf3",
         "<path d=\"M4 18c10 0 10 12 20 12s10-12 20-12\"/><circle cx=\"24\" cy=\"30\" r=\"6\"/><circle cx=\"24\" "
         "cy=\"30\" r=\"2\"/>"},
        {"ikmax", "<path d=\"M27 6 14 26h9l-3 16 14-22h-9z\"/>"},
        {"ikmin", "<path d=\"M27 6 14 26h9l-3 16 14-22h-9z\"/><path d=\"M8 44h32\"/>"},
        {"acdemo",
         "<path d=\"M2 24c5-16 9-16 14 0s9 16 14 0s9-16 14 0\"/><path d=\"M2 24h44\" stroke-dasharray=\"2 3\"/>"},
        {"ac", "<path d=\"M2 24c5-14 9-14 14 0s9 14 14 0\"/><rect x=\"32\" y=\"20\" width=\"12\" height=\"8\"/>"},
        {"res", "<path d=\"M2 24h8m28 0h8\"/><rect x=\"10\" y=\"18\" width=\"28\" height=\"12\"/>"},
        {"ovelser", "<path d=\"M8 8h26l6 6v26H8z\"/><path d=\"M14 20l4 4 8-8M14 32h18\"/>"},
        {"eksamen", "<circle cx=\"24\" cy=\"26\" r=\"16\"/><path d=\"M24 26V16M24 26l7 5M20 4h8\"/>"},
        {"formel",
         "<rect x=\"10\" y=\"6\" width=\"28\" height=\"36\" rx=\"3\"/><path d=\"M16 16h16M16 24h16M16 32h10\"/>"},
        {"finder", "<circle cx=\"20\" cy=\"20\" r=\"12\"/><path d=\"M29 29l12 12M14 20h12M20 14v12\"/>"},
        {"ordliste",
         "<path d=\"M8 6h24a6 6 0 0 1 6 6v30H14a6 6 0 0 1-6-6z\"/><path d=\"M8 36a6 6 0 0 1 6-6h24M16 14h14M16 "
         "20h10\"/>"},
        {"minform", "<path d=\"M10 4h20l8 8v32H10z\"/><path d=\"M16 22h16M16 28h16M16 34h10M30 4v8h8\"/>"},
        {"calc",
         "<rect x=\"10\" y=\"4\" width=\"28\" height=\"40\" rx=\"3\"/><path d=\"M16 10h16v8H16zM16 26h2M23 26h2M30 "
         "26h2M16 33h2M23 33h2M30 33h2\"/>"},
        {"enheder", "<path d=\"M6 16h30l-6-6M42 32H12l6 6\"/>"},
        {"farve",
         "<path d=\"M2 24h8m28 0h8\"/><rect x=\"10\" y=\"17\" width=\"28\" height=\"14\" rx=\"5\"/><path d=\"M16 "
         "17v14M22 17v14M28 17v14M33 17v14\"/>"},
        {"energi", "<path d=\"M26 4L12 28h12l-4 16 16-26H24z\"/>"},
        {"tri", "<path d=\"M8 40h32L8 10z\"/><path d=\"M8 34h6v6\"/>"},
        {"vec", "<path d=\"M6 42L36 12\"/><path d=\"M26 12h10v10\"/><path d=\"M6 42h30\" stroke-dasharray=\"3 3\"/>"},
        {"motor", "<circle cx=\"20\" cy=\"24\" r=\"14\"/><path d=\"M34 24h12M13 30V18l7 8 7-8v12\"/>"},
        {"statistik", "<path d=\"M6 42h36M12 38V26M21 38V14M30 38V22M39 38V30\"/>"},
        {"opgaveark",
         "<path d=\"M10 4h20l8 8v32H10z\"/><path d=\"M16 18h16M16 25h16M16 32h8M30 4v8h8\"/><path d=\"M27 36l3 3 "
         "6-7\"/>"},
        {"formelkort",
         "<rect x=\"4\" y=\"14\" width=\"30\" height=\"22\" rx=\"3\"/><path d=\"M12 9h29a3 3 0 0 1 3 3v19M11 "
         "25h16\"/>"},
        {"install",
         "<path d=\"M14 6v10M26 6v10M8 16h24v8a12 12 0 0 1-24 0z\"/><path d=\"M20 36v8\"/><path d=\"M36 30h8M36 "
         "22h8M36 38h8\" stroke-dasharray=\"2 3\"/>"},
        {"tekstopgaver",
         "<path d=\"M10 4h20l8 8v32H10z\"/><path d=\"M16 16h12M16 22h16M16 28h16M16 34h10M30 4v8h8\"/>"},
        {"minedata", "<path d=\"M24 6v24M15 21l9 9 9-9\"/><path d=\"M8 32v8h32v-8\"/>"},
    };
    return icons;
}

const std::map<std::string, std::string>& routeDescriptions()
{
    static const std::map<std::string, std::string> descriptions{
        {"kreds", "Modstande og jævnstrøm – hele udregningen, også baglæns"},
        {"kredsguide", "Jævnstrøm – kun formlerne i rækkefølge med forklaring, så du regner selv"},
        {"kredsac", "R, L og C med vekselstrøm – hele udregningen, også baglæns"},
        {"kredsguideac", "Vekselstrøm – kun formlerne i rækkefølge med forklaring, så du regner selv"},
        {"opgaver", "Opgaver, din lærer har sendt til klassen – åbn, regn og aflever"},
        {"trafo", "Diagram og formelhjul – skriv det kendte, find resten"},
        {"trefase", "Stjerne og trekant, omkobling og fejl"},
        {"ovelser", "Tilfældige opgaver med svar-tjek og tips"},
        {"eksamen", "Opgaver på tid med point og gennemgang"},
        {"finder", "Klik dig frem til emnet og se alle formlerne til det"},
        {"udregnere", "Alle udregnere, ordnet efter emne – skriv det du kender, så regner programmet resten"},
        {"insttest", "De otte prøver ved verifikation: hvad, hvorfor, grænser og sådan gør du"},
        {"komp", "Find kondensatoren til en bedre cos φ"},
        {"kabel", "Find tværsnittet ud fra spændingsfaldet"},
        {"sf1", "Spændingsfald i volt og procent med R og X fra kabeltabellen"},
        {"sf3", "Spændingsfald mellem to faser med R og X fra kabeltabellen"},
        {"ikmax", "Største kortslutningsstrøm i gruppetavlen"},
        {"ikmin", "Mindste kortslutningsstrøm i tavlen og ved brugsgenstanden"},
        {"acdemo", "Skru på R, L, C og f – og se kurverne ændre sig"},
        {"ac", "R, L og C i serie – alt på én gang"},
        {"res", "Hurtig udregning af R<sub>total</sub>"},
        {"energi", "kWh, pris, besparelse og tilbagebetaling"},
        {"motor", "Mærkeplade: strøm, η, slip, moment og startstrøm"},
        {"statistik", "Se hvilke emner du har styr på – og hvilke du skal øve"},
        {"opgaveark", "Print opgaver at regne på papir – med facit bagerst"},
        {"formelkort", "Lær formlerne udenad med kort, der kommer igen"},
        {"tekstopgaver", "Opgaver som til prøven – find tallene i teksten og regn flere trin"},
    };
    return descriptions;
}
std::string routeDescription(const std::string& route)
{
    const auto& table = routeDescriptions();
    const auto found = table.find(route);
    return found == table.end() ? std::string() : found->second;
}

std::string pageIconSvg(const std::string& route, int size)
{
    std::string key = route;
    if (key == "udregnere")
        key = "formel";
    else if (key == "insttest")
        key = "install";
    const auto& icons = routeIcons();
    auto found = icons.find(key);
    if (found == icons.end()) found = icons.find("finder");
    const std::string px = intToString(size);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 48 48\" width=\"" + px + "\" height=\"" + px +
           "\"><g fill=\"none\" stroke=\"" + inkPalette().accent +
           "\" stroke-width=\"2.4\" stroke-linecap=\"round\" stroke-linejoin=\"round\">" + found->second + "</g></svg>";
}

std::string routeIcon(const std::string& route, int size)
{
    return pageIconSvg(route, size);
}

}  // namespace app
