/*
 * Builds the label of a quantity from the value map, and captions that end in the scale note.
 */
#include "figures/illustration_support.h"

#include "core/strings.h"
#include "core/symbols.h"
#include "figures/fig.h"

namespace fl {

std::string valueLabel(const FigureValues& vars, const char* name, const std::string& unit)
{
    return app::svgQuantityLabel(name, varOf(vars, name), unit);
}

std::string leadScaleCaption(const std::string& lead)
{
    // The caption's only capital is its first letter, so lowering the whole text changes just that
    // one.
    return lead + app::toLowerAscii(figScaleCaption);
}

}  // namespace fl
