#include "core/house_style_part.h"

namespace app {

namespace {

class PanelPart : public StylePart {
public:
    using StylePart::StylePart;
};

}  // namespace

std::unique_ptr<StylePart> makePanelPart(const HouseStyle& style)
{
    return std::make_unique<PanelPart>(style);
}

}  // namespace app
