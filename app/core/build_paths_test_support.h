#pragma once
// Where a test finds the source tree and the program built beside it. Defined in a source the
// build writes for each test program, so the test sources themselves name no folder.

namespace app::test {

// The root of the source tree (the folder holding app/).
const char* sourceRoot();

// The program itself, as built.
const char* programFile();

}  // namespace app::test
