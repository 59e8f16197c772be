#pragma once
// A worksheet of any size made as the worksheet page makes it, for tests and benches that print
// one without the page: each task made with its own figures, then put together on one sheet.

#include <string>
#include <vector>

#include "practice/engine/exercise_dispatch.h"
#include "practice/engine/worksheet.h"
#include "widgets/sheet.h"

namespace app::test {

// Up to count tasks of the topic (those the generator makes), the key at the back as facit says.
inline Sheet worksheetSheet(const std::string& topic, int count, const std::string& facit)
{
    std::vector<fl::Exercise> tasks;
    std::vector<Sheet> own;
    for (int i = 0; i < count; ++i) {
        fl::Exercise task;
        Sheet sheet = buildSheet([&] {
            task = fl::makeExercise(topic);
            return task.ok ? task.questionHtml + task.solution : std::string();
        });
        if (!task.ok) continue;
        tasks.push_back(task);
        own.push_back(std::move(sheet));
    }
    fl::WorksheetOptions options;
    options.cat = topic;
    options.n = count;
    options.facit = facit;
    return buildSheet([&] {
        std::vector<fl::Exercise> shown = tasks;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            shown[i].questionHtml = reregisterFigures(shown[i].questionHtml, own[i]).html();
            shown[i].solution = reregisterFigures(shown[i].solution, own[i]);
        }
        return fl::worksheetHtml(shown, options, "15-12-2026", true);
    });
}

}  // namespace app::test
