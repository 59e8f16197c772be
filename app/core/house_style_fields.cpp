#include "core/house_style_part.h"

namespace app {

namespace {

class FieldPart : public StylePart {
public:
    using StylePart::StylePart;
};

}  // namespace

std::unique_ptr<StylePart> makeFieldPart(const HouseStyle& style)
{
    return std::make_unique<FieldPart>(style);
}

}  // namespace app
