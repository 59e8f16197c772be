#pragma once
// Three equal loads in star (Y) or delta (Δ) on the lines L₁, L₂, L₃, with net and phase
// voltage, line and phase current and the load per phase written beside the drawing.

#include <functional>
#include <map>
#include <string>

namespace fl {

using FigureHighlight = std::function<std::string(const std::string&)>;

// The connection of a delta whose line L₁ is broken: the lead stops short and is crossed out.
inline const char* const kDeltaLineBroken = "D-L1-afbrudt";

// The SVG of the connection ("Y" star, kDeltaLineBroken, anything else delta), and its size and
// caption.
// loadSymbol "" picks "R", or "Z_F" when only that one has a finite value.
std::string starDeltaSvg(const std::string& connection, const std::map<std::string, double>& values,
                         const FigureHighlight& highlight, std::string loadSymbol, double& width, double& height,
                         std::string& caption);

// The registered image, at most 540 wide, and the caption paragraph.
std::string starDeltaFigure(const std::string& connection, const std::map<std::string, double>& values,
                            const FigureHighlight& highlight, const std::string& loadSymbol);

}  // namespace fl
