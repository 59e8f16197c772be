/*
 * Runs an HTML producer while image lists of its own are open, then bundles the text with the
 * figures and formulas registered during the run. One variant turns an exception into a sheet that
 * shows the failure. For a sheet nested in another, the kept images are registered again in the
 * outer lists and the text's sources are rewritten to match.
 */
#include "widgets/sheet.h"

#include <algorithm>
#include <exception>
#include <map>

#include "core/html.h"
#include "core/registries.h"
#include "core/strings.h"

namespace app {

Sheet buildSheet(const SheetProducer& producer)
{
    if (!producer) throw std::bad_function_call();
    // Opened before the producer runs, since its figures and formulas are registered in the lists
    // then open; an exception closes them on the way out.
    const fl::SheetImages lists;
    Sheet sheet;
    sheet.text = producer();
    sheet.text.setFigureUses(lists.figureUses());
    sheet.figures = lists.figures();
    sheet.maths = lists.formulas();
    return sheet;
}

Sheet buildSheetOrMessage(const SheetProducer& producer, bool* failed)
{
    std::string what;
    try {
        Sheet sheet = buildSheet(producer);
        if (failed) *failed = false;
        return sheet;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
        what = "ukendt fejl";
    }
    // An empty producer ends up here too, through the std::bad_function_call that buildSheet
    // throws.
    if (failed) *failed = true;
    return Sheet{htmlFailureBox(what), {}, {}};
}

namespace {

// The html with each "src" naming a key of renamed pointed at its value.
std::string renamedSources(const std::string& html, const std::map<std::string, std::string>& renamed)
{
    // One pass over the original text, so a new name is never looked up again: with f:0 to f:1 and
    // f:1 to f:2, replacing in turn would send f:0 to f:2.
    static const std::string srcAttr = "src=\"";
    std::string out;
    out.reserve(html.size());
    std::size_t pos = 0;
    while (true) {
        const std::size_t a = html.find(srcAttr, pos);
        if (a == std::string::npos) break;
        const std::size_t from = a + srcAttr.size();
        const std::size_t b = html.find('"', from);
        if (b == std::string::npos) break;  // unclosed: the rest is copied as it stands
        out.append(html, pos, from - pos);
        const auto it = renamed.find(html.substr(from, b - from));
        if (it != renamed.end())
            out += it->second;
        else
            out.append(html, from, b - from);
        out += '"';
        pos = b + 1;
    }
    out.append(html, pos, std::string::npos);
    return out;
}

}  // namespace

fl::SheetText reregisterFigures(const fl::SheetText& text, const Sheet& kept)
{
    const std::vector<fl::FigureUse>& uses = kept.text.figureUses();
    std::map<std::string, std::string> renamed;
    // A figure without a recorded use gets a default one.
    for (std::size_t i = 0; i < kept.figures.size(); ++i)
        renamed["f:" + uintToString(i)] =
            fl::registerFigure(kept.figures[i], i < uses.size() ? uses[i] : fl::FigureUse());
    for (std::size_t i = 0; i < kept.maths.size(); ++i)
        renamed["m:" + uintToString(i)] = fl::registerFormulaImage(kept.maths[i]);
    fl::SheetText out = text.transformed([&renamed](const std::string& html) { return renamedSources(html, renamed); });
    out.setFigureUses({});  // recorded for the old names
    return out;
}

}  // namespace app
