// Saved circuits and the clipboard of the circuit page: circuits kept under names in the
// store ("kreds_saved"), a preview of the chosen one, and circuits passed on as JSON text.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMessageBox>
#include <QTextBoundaryFinder>

#include <exception>
#include <string>

#include "circuit/model/circuit.h"
#include "circuit/model/circuit_draw.h"
#include "circuit/model/circuit_json.h"
#include "circuit/pages/kreds_page.h"
#include "core/html.h"
#include "core/json.h"
#include "core/qt_convert.h"
#include "core/registries.h"
#include "core/store.h"
#include "core/store_keys.h"
#include "core/strings.h"
#include "formulas/lookups.h"
#include "widgets/page_host.h"
#include "widgets/page_utils.h"
#include "widgets/result_area.h"
#include "widgets/sheet.h"
#include "widgets/sheet_view.h"

namespace app {

namespace {

const char* const kSavedKey = "kreds_saved";
const ReadStoreKeys savedCircuitKeys([] { return StoreKeys{{kSavedKey, readsObject}}; });

// The saved circuits; anything but an object means none.
Json savedCircuits()
{
    Json saved = dataStore().get(kSavedKey, Json());
    return saved.isObject() ? saved : Json::object();
}

// The saved circuit of that name, when there is one that reads as a circuit.
bool readSaved(const std::string& name, fl::Circuit& circuit)
{
    if (name.empty()) return false;
    const Json saved = savedCircuits();
    return saved.has(name) && fl::circuitFromJson(saved.get(name), circuit);
}

// A question box decides by itself whether its text is markup; a name typed with markup in it
// must show as typed, so the text is always markup, with the name escaped by the caller.
QString questionText(const std::string& html)
{
    return toQ("<p>" + html + "</p>");
}

// Whether replacing the entry name may go ahead: an entry of the other current type is not in
// the page's list, so the user is asked before it is overwritten.
bool mayReplace(QWidget* parent, const QString& title, const std::string& name, fl::CircuitMode pageMode)
{
    const Json saved = savedCircuits();
    if (!saved.has(name) || fl::circuitModeFromJson(saved.get(name)) == pageMode) return true;
    const std::string kind = pageMode == fl::CircuitMode::ac ? "jævnstrøms" : "vekselstrøms";
    return askYesNo(parent, title,
                    questionText("Navnet \"" + htmlEscape(name) + "\" bruges allerede til et gemt " + kind +
                                 "kredsløb. Vil du erstatte det?"));
}

std::string givensText(const fl::Circuit& c)
{
    static const std::pair<const char*, const char*> keys[] = {{"U", "V"}, {"f", "Hz"}, {"I", "A"}, {"P", "W"}};
    std::string out;
    for (const auto& [key, unit] : keys) {
        if (std::string(key) == "f" && c.mode != fl::CircuitMode::ac) continue;
        const auto found = c.src.find(key);
        if (found == c.src.end() || trim(found->second).empty()) continue;
        if (!out.empty()) out += " · ";
        // Typed text from a saved or pasted circuit: escaped like anything from outside.
        out += std::string(key) + " = " + htmlEscape(found->second) + " " + unit;
    }
    return out;
}

std::string previewHtml(const fl::Circuit& circuit, const std::string& name)
{
    double width = 400, height = 200;
    const std::string svg = fl::circuitSvg(circuit, nullptr, nullptr, nullptr, &width, &height);
    int count = 0;
    fl::forEachNode(circuit.root, [&count](const fl::CNodePtr& node) { count += node->isGroup ? 0 : 1; });
    std::string html = "<table cellspacing=\"0\" cellpadding=\"6\"><tr><td valign=\"top\">";
    html += fl::figureImg(svg, width, height, 360);
    html +=
        "</td><td valign=\"top\"><p><b style=\"font-size:12pt\">" + htmlEscape(name) + "</b></p><p class=\"hint0\">";
    html += std::string(circuit.mode == fl::CircuitMode::ac ? "Vekselstrøm" : "Jævnstrøm") + " · " +
            intToString(count) + (count == 1 ? " komponent" : " komponenter");
    const std::string givens = givensText(circuit);
    if (!givens.empty()) html += "<br>" + givens;
    html += "</p><p class=\"crumb\">Tryk Åbn for at hente kredsløbet ind i tegneren.</p></td></tr></table>";
    return html;
}

// The list's items show the names and keep the stored keys as their data: a name shown is not
// always the key's bytes (a leading U+FEFF is dropped from what is shown), and every action
// works on the entry the user chose.
std::string chosenKey(const QComboBox* list)
{
    return list->currentData().toByteArray().toStdString();
}

void chooseKey(QComboBox* list, const std::string& key)
{
    list->setCurrentIndex(list->findData(QByteArray::fromStdString(key)));
}

// Characters as a person counts them: an emoji or a letter with its accent is one.
std::size_t shownCharacters(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    std::size_t count = 0;
    while (finder.toNextBoundary() != -1) ++count;
    return count;
}

// Whether the name may be stored; the user is told which limit it passes when not.
bool nameFits(QWidget* parent, const QString& title, const std::string& name)
{
    const bool fewCharacters = shownCharacters(toQ(name)) <= fl::maxSavedCircuitNameChars;
    if (fewCharacters && name.size() <= fl::maxSavedCircuitNameBytes) return true;
    // Few characters of many bytes each: long emoji sequences.
    const QString why = fewCharacters
                            ? QString::fromUtf8(
                                  "Navnet fylder for meget: højst %1 byte, og en emoji fylder 4 "
                                  "byte eller flere (et bogstav 1 eller 2).")
                                  .arg(fl::maxSavedCircuitNameBytes)
                            : QString::fromUtf8("Navnet må højst have %1 tegn.").arg(fl::maxSavedCircuitNameChars);
    QMessageBox::warning(parent, title, why, QMessageBox::Ok);
    return false;
}

}  // namespace

void KredsPage::saveAs()
{
    bool ok = false;
    const QString typed =
        askText(this, QStringLiteral("Gem kredsløb"),
                QString::fromUtf8("Navn på kredsløbet (fx \"Opgave 3 side 12\"):"), savedList->currentText(), &ok);
    const std::string name = trim(toStd(typed));
    if (!ok || name.empty()) return;
    if (!nameFits(this, QStringLiteral("Gem kredsløb"), name)) return;
    const Json existing = savedCircuits();
    if (!existing.has(name) && existing.members().size() >= fl::maxSavedCircuits) {
        QMessageBox::warning(this, QStringLiteral("Gem kredsløb"),
                             QString::fromUtf8("Du kan højst gemme %1 kredsløb. Slet et af de gemte kredsløb, "
                                               "eller gem under et navn, der allerede er brugt.")
                                 .arg(fl::maxSavedCircuits),
                             QMessageBox::Ok);
        return;
    }
    if (!mayReplace(this, QStringLiteral("Gem kredsløb"), name, ownMode())) return;
    const Json circuit = fl::circuitToJson(fl::currentCircuit());
    dataStore().update(kSavedKey, [&](const Json& old) {
        Json saved = old.isObject() ? old : Json::object();
        saved[name] = circuit;
        return saved;
    });
    refreshSavedList();
    chooseKey(savedList, name);
}

void KredsPage::openSaved()
{
    const std::string name = chosenKey(savedList);
    if (name.empty()) return;
    fl::Circuit circuit;
    if (!readSaved(name, circuit)) {
        QMessageBox::warning(this, QString::fromUtf8("Åbn kredsløb"),
                             QString::fromUtf8("Det gemte kredsløb kunne ikke læses."), QMessageBox::Ok);
        return;
    }
    if (openElsewhere(circuit)) return;
    openHere(circuit);
}

void KredsPage::renameSaved()
{
    const std::string old = chosenKey(savedList);
    if (old.empty()) return;
    bool ok = false;
    const QString typed =
        askText(this, QString::fromUtf8("Omdøb kredsløb"), QStringLiteral("Nyt navn:"), toQ(old), &ok);
    const std::string name = trim(toStd(typed));
    if (!ok || name.empty() || name == old) return;
    if (!savedCircuits().has(old)) return;
    if (!nameFits(this, QString::fromUtf8("Omdøb kredsløb"), name)) return;
    if (!mayReplace(this, QString::fromUtf8("Omdøb kredsløb"), name, ownMode())) return;
    bool renamed = false;
    dataStore().update(kSavedKey, [&](const Json& current) {
        if (!current.isObject() || !current.has(old)) return current;
        Json saved = current;
        const Json circuit = saved.get(old);
        saved.obj().erase(old);
        saved[name] = circuit;
        renamed = true;
        return saved;
    });
    if (!renamed) return;
    refreshSavedList();
    chooseKey(savedList, name);
}

void KredsPage::deleteSaved()
{
    const std::string name = chosenKey(savedList);
    if (name.empty()) return;
    if (!askYesNo(this, QStringLiteral("Slet kredsløb"),
                  questionText("Slet det gemte kredsløb \"" + htmlEscape(name) + "\"?")))
        return;
    dataStore().update(kSavedKey, [&name](const Json& current) {
        Json kept = current;
        if (kept.isObject()) kept.obj().erase(name);
        return kept;
    });
    refreshSavedList();
}

bool KredsPage::savedListChanged() const
{
    return dataStore().storedText(kSavedKey) != listedSaved_;
}

void KredsPage::refreshSavedList()
{
    listedSaved_ = dataStore().storedText(kSavedKey);
    const std::string remembered = chosenKey(savedList);
    {
        const QSignalBlocker quiet(savedList);  // one preview at the end, not one per item
        savedList->clear();
        const Json saved = dataStore().get(kSavedKey, Json());
        if (saved.isObject())
            for (const auto& [name, circuit] : saved.members())
                if (fl::circuitModeFromJson(circuit) == ownMode())
                    savedList->addItem(toQ(name), QByteArray::fromStdString(name));
        const int again = savedList->findData(QByteArray::fromStdString(remembered));
        if (again >= 0) savedList->setCurrentIndex(again);
    }
    savedList->setPlaceholderText(savedList->count() == 0 ? QString::fromUtf8("ingen gemte endnu") : QString());
    drawSavedPreview();
}

void KredsPage::drawSavedPreview()
{
    if (!savedPreview) return;
    const std::string name = chosenKey(savedList);
    fl::Circuit circuit;
    if (!readSaved(name, circuit)) {
        savedPreview->clear();
        savedPreview->hide();
        return;
    }
    savedPreview->setBuilder([circuit, name] {
        try {
            return previewHtml(circuit, name);
        } catch (const std::exception&) {
            return htmlMessageBox("Det gemte kredsløb kunne ikke tegnes.", true);
        }
    });
    savedPreview->show();
}

void KredsPage::copyToClipboard()
{
    const std::string text = fl::circuitToJson(fl::currentCircuit()).dump(0);
    QApplication::clipboard()->setText(toQ(text), QClipboard::Clipboard);
    showNotice(
        htmlMessageBox("Kredsløbet er kopieret. Sæt det ind på lærersiden under \"Opgaver til klassen\", "
                       "eller send teksten til en kammerat."));
}

void KredsPage::pasteFromClipboard()
{
    const std::string text = toStd(QApplication::clipboard()->text(QClipboard::Clipboard));
    Json json;
    fl::Circuit circuit;
    if (!Json::tryParse(text, json) || !fl::circuitFromJson(json, circuit)) {
        noticeView->setSheet(
            buildSheet([] { return htmlMessageBox("Udklipsholderen indeholder ikke et kredsløb fra Tivalo.", true); }));
        revealResult();
        return;
    }
    if (openElsewhere(circuit)) return;
    openHere(circuit);
}

bool KredsPage::openElsewhere(const fl::Circuit& circuit)
{
    if (circuit.mode == ownMode()) return false;
    const bool ac = circuit.mode == fl::CircuitMode::ac;
    const std::string route = std::string(guideMode ? "kredsguide" : "kreds") + (ac ? "ac" : "");
    if (!fl::isPageOpen(route)) {
        const std::string html =
            htmlMessageBox(std::string("Det er et ") + (ac ? "vekselstrøms" : "jævnstrøms") +
                               "kredsløb, og din lærer har slået " + (ac ? "vekselstrøm" : "jævnstrøm") + " fra.",
                           true);
        noticeView->setSheet(buildSheet([html] { return html; }));
        revealResult();
        return true;
    }
    fl::setCircuitMode(circuit.mode);
    fl::setCurrentCircuit(circuit);
    fl::saveCurrentCircuit();
    if (host) host->navigate(toQ(route));
    return true;
}

}  // namespace app
