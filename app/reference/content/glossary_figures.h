#pragma once
// The figure under a glossary entry: a teaching figure named by the entry's key (sine curve,
// phase shift, triangles, series and parallel, star and delta, transformer) or a small
// component symbol. Figures are registered in the running producer's figure list.

#include "reference/content/glossary.h"

#include <string>

namespace fl {

// "" for an entry without key; else a div "glfig" around the figure, or a div "glfig small"
// around the component symbol of the key.
std::string glossaryFigureBlock(const GlossEntry& entry);

// The HTML of the figure that the key names exactly, or "".
std::string glossaryFigure(const std::string& key);

// A 160 × 60 SVG of the symbol "R", "L", "C", "A", "V", "src" or "dc"; any other key gives
// the empty drawing of the same size.
std::string componentSymbolSvg(const std::string& key);

}  // namespace fl
