#include "practice/engine/exercise.h"

namespace fl {

std::string exerciseSolutionHtml(const std::string& solution)
{
    return "<div class=\"card\"><h3 class=\"sh\">Løsning</h3>" + solution + "</div>";
}

}  // namespace fl
