#pragma once
// One sheet a circuit page was asked for ("Beregn", "Vis fremgangsmåden" or "Opgaveark"), from the
// click until it is shown and after: what it is made of (the circuit as it was at the click, solved,
// worked as a procedure or set as an exercise), what its last make found, the button that says
// "Regner…" until its start shows and whether the page goes to it then. A setting that changes how
// numbers are written makes it again from the same, on the background work as the click does,
// with the sheet shown standing until the new one is in. A newer run, or the result emptied, takes
// the place of the last whole: what comes back for a run that is no longer the page's is dropped.

#include <QPointer>
#include <QPushButton>
#include <QString>

#include <functional>
#include <optional>
#include <string>

#include "core/config.h"
#include "core/sheet_text.h"
#include "widgets/sheet.h"

namespace app {

// What a make found beside its sheet: the value warnings read at the click, said above the sheet,
// and the message of a make that failed, which the page shows in the sheet's place.
struct CircuitOutcome {
    std::string warnings;
    std::string error;
};

struct CircuitRun {
    // Makes the sheet on any thread, writing a failure to the outcome.
    using Maker = std::function<fl::SheetText(CircuitOutcome&)>;
    // Being made; set in the view, its start not shown yet; shown.
    enum class Stage { making, starting, shown };

    Maker sheet;
    CircuitOutcome outcome;  // of the last make taken
    Stage stage = Stage::making;
    AppConfig madeIn;  // the form of numbers it is being made, or was last made, in

    // A make under way: its sheet once made, and whether the passes after the click are done.
    std::optional<Sheet> made;
    bool passesDone = false;

    QPointer<QPushButton> busy;  // saying "Regner…" until the sheet's start shows
    QString busyText;            // its own text; null when no button says so
    bool scrollWhenShown = false;
};

}  // namespace app
