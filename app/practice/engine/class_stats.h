#pragma once
// The class-statistics summary that the school link uploads for the teacher.

#include <string>

namespace fl {

// {"exams":{"avg":…,"n":…},"topics":{key:{"n":…,"name":…,"r":…}}} as compact JSON: every
// category with answers, and the mean exam score in percent over the exams with questions.
// Safe on the sync thread: the counters are copied under the statistics lock.
std::string classStatsJson();

}  // namespace fl
