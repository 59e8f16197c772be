#include "core/qt_convert.h"

#include <gtest/gtest.h>

namespace {

TEST(QtConvert, TextRoundTripsThroughUtf8)
{
    const std::string cases[] = {"", "Ohms lov", "æøå ÆØÅ", "Ω · 10⁻³ − √2", "a\0b", "😀 emoji"};
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(app::toStd(app::toQ(text)), text);
    }
    EXPECT_EQ(app::toQ("æ").size(), 1);
    EXPECT_EQ(app::toQ(std::string("a\0b", 3)).size(), 3);
    EXPECT_EQ(app::toStd(QStringLiteral("Ω")), "\xce\xa9");
}

TEST(QtConvert, PaletteColours)
{
    EXPECT_EQ(app::qcolor("#2457d6"), QColor(0x24, 0x57, 0xd6));
    EXPECT_EQ(app::qcolor("#0d1220").name(), "#0d1220");
    EXPECT_FALSE(app::qcolor("not a colour").isValid());
}

}  // namespace
