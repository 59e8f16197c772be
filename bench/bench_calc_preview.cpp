// The calculator's live preview, which runs on every keystroke: nested fractions, a long
// sum, and long lines that cannot be typeset or are over the length limit. Goal: under 20 ms
// a keystroke for any input up to the limit.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>

#include <string>

#include "core/strings.h"
#include "engine/typed_eval.h"
#include "widgets/calc_panel.h"

namespace {

std::string nestedFractions(int depth)
{
    std::string text = "1";
    for (int i = 0; i < depth; ++i) text = "(1)/(1+" + text + ")";
    return text;
}

// "1/(1/(1/(…1)))": the tightest nesting of fractions, 150 deep.
std::string fractionTower(int depth)
{
    return std::string() +
           [&] {
               std::string text;
               for (int i = 0; i < depth; ++i) text += "1/(";
               return text;
           }() +
           "1" + std::string(static_cast<std::size_t>(depth), ')');
}

std::string longSum()
{
    std::string text = "1";
    while (text.size() + 2 <= fl::maxTypedLength) text += "+1";
    return text;
}

const std::string& sample(int which)
{
    static const std::string samples[] = {nestedFractions(20),
                                          nestedFractions(100),
                                          fractionTower(150),
                                          longSum(),
                                          std::string(fl::maxTypedLength, '('),
                                          std::string(32767, '9'),
                                          std::string(32767, '(')};
    return samples[which];
}

// Each iteration types one more character onto the sample, as the user's next keystroke.
void BM_CalcPreviewKeystroke(benchmark::State& state)
{
    app::CalcPanel panel(true, nullptr);
    const QString text = QString::fromStdString(sample(static_cast<int>(state.range(0))));
    state.SetLabel(app::intToString(static_cast<int>(text.size())) + " chars: " + text.left(24).toStdString());
    panel.edit->setMaxLength(40000);
    for (auto _ : state) {
        state.PauseTiming();
        panel.edit->blockSignals(true);
        panel.edit->setText(text.left(text.size() - 1));
        panel.edit->blockSignals(false);
        state.ResumeTiming();
        panel.edit->setText(text);  // the change runs the preview
    }
}
BENCHMARK(BM_CalcPreviewKeystroke)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
