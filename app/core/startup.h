#pragma once
// The start-up steps between "the data folder exists" and "the theme can be applied", kept apart
// from main so they can run on a temporary folder.

#include "core/settings.h"

#include <string>

namespace app {

// The store key of the start count: counted up at every start, taken off by the usage report.
extern const char* const kStartCountKey;  // "usage_starts"

// On first use (no "data.json" in the folder) copies "data.json" from the sibling folder
// "../Tivalo", or else "../Quillet". Only the first sibling holding one is tried; failures are silent.
void seedDataFolder(const std::string& dataFolder);

// Points the crash log and the store into the folder, loads the store and counts the start
// ("usage_starts" + 1, restarting at 1 when it holds no number). The count is saved as any change
// is: inside a StoreBatch (the program's start) at the batch's end, else at once.
void openUserData(const std::string& dataFolder);

// After the first save that follows openUserData: when a damaged data file, or one holding
// members the program cannot use, was set aside, the notice naming the copy it was kept as
// ("data.json.bad-…"); empty otherwise. Plain text.
std::string damagedDataNotice();

// Reads the display settings into the display configuration and the text scale, each through
// its range (core/settings.h); returns the stored theme mode.
ThemeMode applyStoredSettings();

}  // namespace app
