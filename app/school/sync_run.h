#pragma once
// The steps of a synchronisation run with the school's server that touch no widget: the
// teacher's settings, class statistics, teacher tasks and the usage and crash reports. The run
// itself (its thread and the hand-over to the window) is in sync_thread.h.

#include "core/json.h"

#include <cstddef>
#include <string>
#include <vector>

namespace app {

class ApiClient;

// Store keys a run writes that other parts of the program read or write too.
extern const char* const kClassStatsKey;    // "class_stats": the teacher collects class statistics
extern const char* const kClassUidKey;      // "class_uid": the id class statistics and hand-ins are sent under
extern const char* const kClassTasksKey;    // "class_tasks": the teacher's tasks as kept
extern const char* const kTasksUpdatedKey;  // "tasks_updated": the teacher's stamp of those tasks
extern const char* const kTasksSeenKey;     // "tasks_seen": the tasks the student has seen
extern const char* const kUsageKey;         // "usage": page visits since the last usage report

struct SchoolProfile {
    std::vector<std::string> lockedPages;  // ids of switched-off features
    std::string name;
};

struct TeacherSettings {
    int status = 0;      // positive when fetched from the server
    std::string reason;  // why not, when status is 0
    bool classStats = false;
    double tasksUpdated = 0;
    std::string teacherMessage;     // cut like a task text
    std::string teacherMessageId;   // cut like a task id
    std::string teacherMessageKey;  // what "notice_seen" remembers it by (teacherMessageKey below)
    SchoolProfile schoolProfile;    // the last one obtained when the server did not answer
};

// 24 lower-case hex characters from the system's secure random source.
std::string randomHexId();

// The profile kept under "school_profile" (empty when none was ever obtained). What is kept of a
// server's profile is bounded: its name is cut like a task title, and of its switched-off
// features at most kMaxLockedFeatures ids, none longer than kMaxFeatureIdBytes (no feature's is).
constexpr std::size_t kMaxLockedFeatures = 300;
constexpr std::size_t kMaxFeatureIdBytes = 64;
SchoolProfile storedSchoolProfile();

// Posts "/tasks" once; on a usable reply (a JSON object with a "profile" object) reads the
// teacher's settings from it, keeps the profile and returns the reply in tasksReply. Otherwise
// status 0 with the reason and the stored profile.
TeacherSettings obtainTeacherSettings(ApiClient& client, std::string& tasksReply);
// The teacher's settings read from a "/tasks" reply as obtainTeacherSettings reads them.
TeacherSettings teacherSettingsFrom(const std::string& tasksReply);

// What is kept of a "/tasks" reply under "class_tasks": its "tasks" and "updated", at most
// kMaxTasks tasks, each with only the members the teacher-task page reads ("id", "title", "text",
// "due", "mode", "circuit"), texts cut at a character to their limits, and a circuit only when it
// is within the circuit limits. The tasks that would take the kept list's compact JSON past
// kMaxKeptTaskListBytes are left out like those past kMaxTasks. False when the reply is no object
// with a "tasks" array.
constexpr std::size_t kMaxTasks = 100;
constexpr std::size_t kMaxTaskTitleBytes = 300;
constexpr std::size_t kMaxTaskTextBytes = 8000;
constexpr std::size_t kMaxKeptTaskListBytes = 2 * 1024 * 1024;
bool keptTaskList(const std::string& tasksReply, Json& kept);

// The key a teacher's message is remembered by once its notice is closed: "class:" + the server's
// id, or, when it sends none, "class:#" + a short digest of the whole text as it came, so that
// the same text is known again and a long one takes no room.
std::string teacherMessageKey(const std::string& id, const std::string& wholeText);
// Whether a key kept in "notice_seen" is key: also an earlier version's "class:" + the whole
// text, for the digest of that text.
bool sameNoticeKey(const std::string& kept, const std::string& key);
// A kept key as it is kept now: an earlier version's "class:" + a text longer than any id becomes
// the digest key of that text.
std::string currentNoticeKey(const std::string& kept);

// Stores "class_stats"; when enabled, uploads statsJson (the practice statistics document) at
// most once every 20 hours and only when its "topics" hold something.
void uploadClassStats(ApiClient& client, bool enabled, const std::string& statsJson);

// Stores the "/tasks" reply already fetched by this run when the stamp changed and returns the
// titles of tasks not seen before, in the server's order.
std::vector<std::string> fetchTeacherTasks(const std::string& tasksReply, double stamp);

// The usage report (at most every 20 hours) and the crash log, when the user allows them.
void sendTelemetry(ApiClient& client, const std::string& dataFolder);

// Whole seconds since 1970 (UTC).
double nowSeconds();

}  // namespace app
