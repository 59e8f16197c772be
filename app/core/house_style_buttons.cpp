#include "core/house_style_part.h"

namespace app {

namespace {

class ButtonPart : public StylePart {
public:
    using StylePart::StylePart;
};

}  // namespace

std::unique_ptr<StylePart> makeButtonPart(const HouseStyle& style)
{
    return std::make_unique<ButtonPart>(style);
}

}  // namespace app
