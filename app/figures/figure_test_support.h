#pragma once
// Shared set-up of the figure tests: light colours, decimal comma, and a figure whose data
// coordinates are pixels with y flipped, so expected pixel values can be written directly.

#include "core/config.h"
#include "core/display_scope_test_support.h"
#include "core/palette.h"
#include "core/registries.h"
#include "figures/fig.h"

#include <gtest/gtest.h>

#include <string>

namespace figtest {

// Light palette text colours used in expected SVG.
inline const std::string PANEL = "#ffffff", TEXT = "#1b1f24", MUTED = "#5d6672", LINE = "#d3d9e1", ACCENT = "#2457d6",
                         SOFT = "#e7edfc", TEAL = "#0b7a75", ORANGE = "#d9480f", VIOLET = "#7048e8", GREEN = "#2b8a3e";

// Light colours, decimal comma and precise rounding for the test, the settings put back after it.
class FigureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedPalette_ = app::currentPalette();
        app::currentPalette() = app::lightPalette();
    }
    void TearDown() override { app::currentPalette() = savedPalette_; }

private:
    app::Palette savedPalette_;
    DisplaySettingsScope display_;
};

// 600 x 600 figure of scale 1: the data point px(x, y) lands on pixel (x, y).
inline fl::Fig pixelFig()
{
    fl::Fig fig;
    fig.width = 600;
    fig.height = 600;
    fig.scale = 1;
    return fig;
}
inline fl::Pt px(double x, double y)
{
    return {x, 600 - y};
}

// The SVG document registered last.
inline std::string lastSvg()
{
    const auto& figures = fl::openSheetImages().figures();
    return figures.empty() ? std::string() : figures.back();
}

inline bool containsText(const std::string& hay, const std::string& needle)
{
    return hay.find(needle) != std::string::npos;
}

}  // namespace figtest
