#pragma once
// The power triangle (P along, Q up, S slanting) of a compensated load before and after, and
// of a whole three-phase load; the same drawings serve the formula illustrations "komp",
// "tfPow", "tfY" and "tfD".

#include "figures/drawer_helpers.h"

#include <map>
#include <string>

namespace fl {

// Grey triangle before and blue S after compensation on the same P, with Q_C marked. Reads
// "P", "Q1", "Q2", "phi1", "phi2" (degrees), "S1", "S2", "QC". "" unless P and Q1 are positive.
std::string compTriangleSvg(const std::map<std::string, double>& vars);

// compTriangleSvg from P, "cosphi1", "cosphi2" and "QC" of a formula's values; "" without a
// positive P. The highlight function is not used.
std::string compTriangleFigure(const std::map<std::string, double>& vars, const HighlightFn& highlight);

// "tfY" and "tfD" draw the star or delta connection; any other id the power triangle of the
// whole load, from S (or U_N, I_N or U_F, I_F), P (or cos φ or φ) and Q. "" when S or P
// cannot be found, or Q is 0.
std::string threePhaseTriangleFigure(const std::string& figureId, const std::map<std::string, double>& vars,
                                     const HighlightFn& highlight);

// Hands the drawers of "komp", "tfPow", "tfY" and "tfD" to the formula illustrations; called
// once at start-up.
void installPowerTriangleFigures();

}  // namespace fl
