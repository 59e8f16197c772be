#include "reference/content/symbols.h"

#include "core/palette.h"
#include "core/registries.h"
#include "core/strings.h"

namespace fl {

std::string svgPath(const std::string& d)
{
    return "<path d=\"" + d + "\"/>";
}

namespace {

// Every "<text " gets the symbol font, centring and colour in front of its own attributes;
// a text that sets its own font-size keeps it.
std::string styledTexts(const std::string& body, const std::string& colour)
{
    static const std::string open = "<text ";
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = body.find(open); at != std::string::npos; at = body.find(open, from)) {
        const std::size_t tagEnd = body.find('>', at);
        const std::string tag = body.substr(at, tagEnd == std::string::npos ? std::string::npos : tagEnd - at);
        const bool ownSize = app::contains(tag, "font-size=");
        out += body.substr(from, at - from) + open + "fill=\"" + colour +
               "\" stroke=\"none\" font-family=\"'Segoe UI',system-ui,sans-serif\" font-weight=\"600\" " +
               (ownSize ? "" : "font-size=\"15\" ") + "text-anchor=\"middle\" dy=\"5\" ";
        from = at + open.size();
    }
    return out + body.substr(from);
}

}  // namespace

std::string planSymbolBody(const std::string& body, int width)
{
    const std::string& c = app::inkPalette().text;
    const std::string filled = app::replaceAll(body, "class=\"fillc\"", "fill=\"" + c + "\"");
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 120 60\" width=\"" + app::intToString(width) +
           "\" height=\"" + app::intToString(width / 2) + "\"><g fill=\"none\" stroke=\"" + c +
           "\" stroke-width=\"2.2\" stroke-linecap=\"round\" stroke-linejoin=\"round\">" + styledTexts(filled, c) +
           "</g></svg>";
}

std::string planSymbolSvg(const std::string& body, int width)
{
    // Shown at its own size, so the image is width x width / 2 exactly.
    return "<p class=\"fig\">" + figureTag(planSymbolBody(body, width), width, width / 2) + "</p>";
}

}  // namespace fl
