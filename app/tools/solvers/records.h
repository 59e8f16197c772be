#pragma once
// The records the calculator solvers fill (fl::SheetStep, fl::CalcSheet, fl::ResultRow,
// fl::ToolValue) live with the other sheet records in core.

#include "core/sheet_records.h"
