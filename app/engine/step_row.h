#pragma once
// The row record of a worked solution (fl::EqStep, fl::pushStep, fl::copySteps) lives with the
// other sheet records in core.

#include "core/sheet_records.h"
