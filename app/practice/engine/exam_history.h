#pragma once
// The last ten handed-in exams, kept only in the user-data store under "exam_hist".

#include <cstdint>
#include <string>
#include <vector>

namespace fl {

struct ExamRecord {
    std::string date;   // "5.3.2026"
    std::string topic;  // category label
    std::int32_t right = 0;
    std::int32_t count = 0;
    std::string time;  // "12:05"
};

// The stored records, newest first.
std::vector<ExamRecord> examHistory();
// Puts the record in front, keeps at most ten and saves.
void addExamHistory(const ExamRecord& record);
// The history table; the texts, which come from the data file, are escaped.
std::string examHistoryHtml(const std::vector<ExamRecord>& records);

}  // namespace fl
