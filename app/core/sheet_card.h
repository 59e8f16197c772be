#pragma once
// The numbered step list of a worked calculation and the card of a calculation sheet.

#include <string>
#include <utility>
#include <vector>

#include "core/sheet_records.h"
#include "core/sheet_text.h"

namespace app {

// A plain step: title and body, both HTML, and what it tells.
struct PlainStep {
    PlainStep(std::string title_, std::string body_, fl::StepKind kind_ = fl::StepKind::worked)
        : title(std::move(title_)), body(std::move(body_)), kind(kind_)
    {
    }
    std::string title;
    std::string body;
    fl::StepKind kind;
};

// "Udregning trin for trin" with the steps numbered from 1, each a step of the sheet with its kind.
fl::SheetText htmlSteps(const std::vector<PlainStep>& steps);
// The same, with each step's formula-collection reference after its title; without
// showReferences the references are left out.
fl::SheetText htmlStepsWithSource(const std::vector<fl::SheetStep>& steps, bool showReferences = true);
// The whole card of a calculation sheet; id is the card's element id.
fl::SheetText htmlSheetCard(const std::string& id, const fl::CalcSheet& sheet);

// Today's local date as "5.3.2025".
std::string todayText();
// A date as "5.3.2025" (day, month, four-digit year, no leading zeros).
std::string dateText(int year, int month, int day);

}  // namespace app
