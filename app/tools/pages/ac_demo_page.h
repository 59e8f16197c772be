#pragma once
// "Vekselstrøm – interaktiv": R, L and C in series or in parallel, set with five sliders; every
// change recomputes the demonstration and its phasor diagrams at once.

#include <string>
#include <vector>

#include "tools/solvers/ac_demo.h"
#include "widgets/page.h"

class QComboBox;
class QLabel;
class QSlider;

namespace app {

class PageHost;
class SheetView;

class AcDemoPage : public Page {
    Q_OBJECT
public:
    explicit AcDemoPage(PageHost* host);

    // Reads the sliders and the coupling, stores them and redraws both views.
    void upd();
    // The phasor view's producer from the current values.
    void drawPhasor();

    void onSettingsChanged() override { upd(); }

    PageHost* host = nullptr;
    std::string coupling = "S";
    double U = 230, f = 50, R = 50, L = 150, C = 40;  // V, Hz, Ω, mH, µF

private:
    // A slider, the label showing its value and the value it sets.
    struct Binding {
        double* value;
        QLabel* label;
        QSlider* slider;
    };

    // The parts a user works with; tests find each by its object name, the field's name. Each
    // binding's label is a "valueLabel" and its slider a "slider", in the order they stand.
    QComboBox* couplingChoice = nullptr;
    std::vector<Binding> bindings;
    SheetView* demoView = nullptr;
    SheetView* phasorView = nullptr;

    fl::AcDemoParams currentParams() const;
};

}  // namespace app
