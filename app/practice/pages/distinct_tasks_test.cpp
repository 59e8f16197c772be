// Worksheets and exams of twenty tasks, made by their pages from the real tasks of every topic over
// many seeds, ask no task twice. Told apart here without the pages' own rule: a circuit task's
// answer is worked out again from the values on its page, with complex arithmetic for each kind of
// circuit, and two tasks of one kind asking the same are one task when every value the answer
// changes with is the same in both (a coil's current beside a parallel resistor and capacitor is
// the same whatever they are); two formula tasks are one when they ask the same of one formula
// from the same values.

#include "core/math_constants.h"
#include "formulas/examples.h"
#include "practice/engine/exercise.h"
#include "practice/pages/eksamen_page.h"
#include "practice/pages/opgaveark_page.h"
#include "widgets/widget_test_support.h"
#include "window/window_test_support.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Values = std::map<std::string, double>;
using cd = std::complex<double>;

// The values on a task's page by name: the givens and the values on the drawing.
Values valuesOf(const fl::Exercise& task)
{
    Values values;
    for (const auto* list : {&task.givens, &task.drawn})
        for (const fl::ToolValue& v : *list) values[v.name] = v.value;
    return values;
}

// The asked value of a circuit task worked out from its values, by the kind of circuit its title
// names; NaN for a kind or value this does not know.
double circuitAnswer(const std::string& title, const std::string& asked, const Values& v)
{
    const auto at = [&v](const std::string& name) {
        const auto it = v.find(name);
        return it == v.end() ? std::nan("") : it->second;
    };
    std::vector<double> rs;  // R1, R2, ... as drawn
    for (int k = 1; v.count("R" + std::to_string(k)); ++k) rs.push_back(at("R" + std::to_string(k)));
    const double u = at("U");
    const double w = fl::twoPi * (v.count("f") ? at("f") : 50.0);
    const cd coil(v.count("R_L1") ? at("R_L1") : 0.0, w * at("L1"));
    const cd cap(0, -1 / (w * at("C1")));
    if (title == "Serieforbindelse") {
        double r = 0;
        for (const double x : rs) r += x;
        const double i = u / r;
        if (asked == "I") return i;
        if (asked == "U_R2") return i * rs.at(1);
        if (asked == "P_tot") return u * i;
        if (asked == "R_tot") return r;
    } else if (title == "Parallelforbindelse") {
        double g = 0;
        for (const double x : rs) g += 1 / x;
        if (asked == "I") return u * g;
        if (asked == "R_tot") return 1 / g;
        if (asked == "I_R2") return u / rs.at(1);
    } else if (title == "Blandet forbindelse") {
        const double rp = 1 / (1 / rs.at(1) + 1 / rs.at(2));
        const double i = u / (rs.at(0) + rp);
        if (asked == "I") return i;
        if (asked == "U_A") return i * rp;
        if (asked == "I_R3") return i * rp / rs.at(2);
        if (asked == "P_R1") return i * i * rs.at(0);
    } else if (title == "Find den ukendte modstand") {
        if (asked == "R2") return u / at("I") - rs.at(0);
    } else if (title == "R, L og C i serie") {
        const cd z = rs.at(0) + coil + cap;
        if (asked == "I") return u / std::abs(z);
        if (asked == "Z") return std::abs(z);
        if (asked == "cosphi") return z.real() / std::abs(z);
        if (asked == "U_C1") return u / std::abs(z) * std::abs(cap);
    } else if (title == "Spole med tab i serie med en modstand") {
        const cd z = rs.at(0) + coil;
        const double i = u / std::abs(z);
        if (asked == "I") return i;
        if (asked == "U_L1") return i * std::abs(coil);
        if (asked == "P") return i * i * z.real();
    } else if (title == "R, L og C i parallel") {
        const cd y = 1 / rs.at(0) + 1.0 / coil + 1.0 / cap;
        if (asked == "I") return u * std::abs(y);
        if (asked == "cosphi") return y.real() / std::abs(y);
        if (asked == "I_L1") return u / std::abs(coil);
    } else if (title == "Kompensering") {
        // The lagging root of cos φ = 0,9 beside R and L in parallel.
        if (asked == "C1") return (1 / std::abs(coil) - std::tan(std::acos(0.9)) / rs.at(0)) / w;
    } else if (title == "Blandet vekselstrømskreds") {
        const cd zp = 1.0 / (1.0 / coil + 1.0 / cap);
        const cd z = rs.at(0) + zp;
        const double i = u / std::abs(z);
        if (asked == "I") return i;
        if (asked == "U_A") return i * std::abs(zp);
        if (asked == "cosphi") return z.real() / std::abs(z);
    }
    return std::nan("");
}

bool near(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * std::max(std::fabs(a), std::fabs(b));
}

// The values of a circuit task the answer changes with, each changed alone.
Values valuesThatCount(const fl::Exercise& task)
{
    const Values all = valuesOf(task);
    const double answer = circuitAnswer(task.title, task.asked, all);
    Values counting;
    for (const auto& [name, value] : all) {
        Values changed = all;
        changed[name] = value * 1.37;
        if (!near(circuitAnswer(task.title, task.asked, changed), answer)) counting[name] = value;
    }
    return counting;
}

bool askedTwice(const fl::Exercise& a, const fl::Exercise& b)
{
    if (a.category != b.category || a.asked != b.asked || a.subKey != b.subKey) return false;
    if (a.category.rfind("circ:", 0) == 0) return valuesThatCount(a) == valuesThatCount(b);
    return valuesOf(a) == valuesOf(b);
}

// Each pair of the tasks asked twice, named as a student reads them.
std::vector<std::string> repeats(const std::vector<fl::Exercise>& tasks)
{
    std::vector<std::string> found;
    for (std::size_t i = 0; i < tasks.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (askedTwice(tasks[j], tasks[i]))
                found.push_back("tasks " + std::to_string(j + 1) + " and " + std::to_string(i + 1) + ": " +
                                tasks[i].title + " asks " + tasks[i].asked + ", " + std::to_string(tasks[i].answer));
    return found;
}

// The topics a page offers, in its list's order.
std::vector<QString> topicsOf(QComboBox* box)
{
    std::vector<QString> keys;
    for (int i = 0; i < box->count(); ++i) keys.push_back(box->itemData(i).toString());
    return keys;
}

// The list's entry whose number is n.
void chooseCount(QComboBox* box, int n)
{
    for (int i = 0; i < box->count(); ++i)
        if (box->itemData(i).toInt() == n) box->setCurrentIndex(i);
    EXPECT_EQ(box->currentData().toInt(), n);
}

enum class Made { worksheet, exam };

// One set of topics (every third from first) made on one page kind.
struct TaskSet {
    Made page;
    int first;
};

void PrintTo(const TaskSet& set, std::ostream* out)
{
    *out << (set.page == Made::worksheet ? "worksheet" : "exam") << " from topic " << set.first;
}

class DistinctTasks : public app::test::WindowTest, public ::testing::WithParamInterface<TaskSet> {
protected:
    // Seeds per topic; the circuit topics, whose tasks are told apart by what their answers
    // depend on, get more.
    static int seedsFor(const QString& key) { return key == "dc" || key == "ac" || key.startsWith("circ:") ? 30 : 6; }
    std::vector<fl::Exercise> worksheet(app::OpgavearkPage& page, const QString& key)
    {
        app::test::chooseData(app::test::named<QComboBox>(page, "topicBox"), key);
        chooseCount(app::test::named<QComboBox>(page, "countBox"), 20);
        QTest::mouseClick(app::test::named<QPushButton>(page, "makeButton"), Qt::LeftButton);
        EXPECT_TRUE(app::test::waitUntil([&] { return !page.making(); }, 120000));
        return page.tasks;
    }
    std::vector<fl::Exercise> exam(const QString& key)
    {
        // A fresh page for each exam: a running one asks before it starts another.
        exam_ = std::make_unique<app::EksamenPage>(window_.get());
        app::EksamenPage& page = *exam_;
        app::test::chooseData(app::test::named<QComboBox>(page, "topicBox"), key);
        chooseCount(app::test::named<QComboBox>(page, "countBox"), 20);
        app::test::chooseData(app::test::named<QComboBox>(page, "timeBox"), QStringLiteral("0"));
        QTest::mouseClick(app::test::named<QPushButton>(page, "startButton"), Qt::LeftButton);
        return page.tasks;
    }
    void TearDown() override
    {
        exam_.reset();
        worksheet_.reset();
        WindowTest::TearDown();
    }

    std::unique_ptr<app::EksamenPage> exam_;
    std::unique_ptr<app::OpgavearkPage> worksheet_;
};

TEST_P(DistinctTasks, TwentyTaskSheetsOfEveryTopicAskNoTaskTwice)
{
    openWindow();
    worksheet_ = std::make_unique<app::OpgavearkPage>(window_.get());
    const std::vector<QString> topics = topicsOf(app::test::named<QComboBox>(*worksheet_, "topicBox"));
    ASSERT_GT(topics.size(), 10u);
    int sheets = 0, full = 0;
    for (std::size_t t = static_cast<std::size_t>(GetParam().first); t < topics.size(); t += 3) {
        const QString& key = topics[t];
        for (int seed = 1; seed <= seedsFor(key); ++seed) {
            SCOPED_TRACE(key.toStdString() + " seed " + std::to_string(seed));
            fl::reseedRng(static_cast<std::uint32_t>(seed * 7919 + t));
            const std::vector<fl::Exercise> tasks =
                GetParam().page == Made::worksheet ? worksheet(*worksheet_, key) : exam(key);
            EXPECT_FALSE(tasks.empty());
            // The reference works each circuit task's answer out as the task does.
            for (const fl::Exercise& task : tasks) {
                if (task.category.rfind("circ:", 0) != 0) continue;
                EXPECT_TRUE(near(circuitAnswer(task.title, task.asked, valuesOf(task)), task.answer))
                    << task.title << " asks " << task.asked << ": " << task.answer;
            }
            for (const std::string& repeat : repeats(tasks)) ADD_FAILURE() << repeat;
            ++sheets;
            full += tasks.size() == 20;
        }
    }
    // The topics with many tasks give the whole twenty.
    EXPECT_GT(full, sheets / 2);
}

INSTANTIATE_TEST_SUITE_P(WorksheetFirst, DistinctTasks, ::testing::Values(TaskSet{Made::worksheet, 0}));
INSTANTIATE_TEST_SUITE_P(WorksheetSecond, DistinctTasks, ::testing::Values(TaskSet{Made::worksheet, 1}));
INSTANTIATE_TEST_SUITE_P(WorksheetThird, DistinctTasks, ::testing::Values(TaskSet{Made::worksheet, 2}));
INSTANTIATE_TEST_SUITE_P(ExamFirst, DistinctTasks, ::testing::Values(TaskSet{Made::exam, 0}));
INSTANTIATE_TEST_SUITE_P(ExamSecond, DistinctTasks, ::testing::Values(TaskSet{Made::exam, 1}));
INSTANTIATE_TEST_SUITE_P(ExamThird, DistinctTasks, ::testing::Values(TaskSet{Made::exam, 2}));

}  // namespace
