// Qt's JSON document and QSaveFile on the same data, to set beside our
// reader, writer and store put (json_store_benchmarks.cpp) in one run.
#include "user_data_sample.h"

#include <QByteArray>
#include <QDir>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QByteArray bytesOf(const std::string& text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

void BM_QtJsonParseDataFile(benchmark::State& state)
{
    const QByteArray text = bytesOf(bench::sampleDataFile());
    for (auto _ : state) benchmark::DoNotOptimize(QJsonDocument::fromJson(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_QtJsonParseDataFile);

void BM_QtJsonDumpDataFile(benchmark::State& state)
{
    const QJsonDocument doc = QJsonDocument::fromJson(bytesOf(bench::sampleDataFile()));
    qsizetype size = 0;
    for (auto _ : state) {
        QByteArray text = doc.toJson(QJsonDocument::Indented);
        size = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(BM_QtJsonDumpDataFile);

void BM_QtJsonParseNestedValue(benchmark::State& state)
{
    const QByteArray text = bytesOf(bench::sampleLargestValue());
    for (auto _ : state) benchmark::DoNotOptimize(QJsonDocument::fromJson(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_QtJsonParseNestedValue);

void BM_QtJsonDumpNestedValue(benchmark::State& state)
{
    const QJsonDocument doc = QJsonDocument::fromJson(bytesOf(bench::sampleLargestValue()));
    qsizetype size = 0;
    for (auto _ : state) {
        QByteArray text = doc.toJson(QJsonDocument::Compact);
        size = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(BM_QtJsonDumpNestedValue);

// The same bytes as a store put writes, through QSaveFile (which also syncs).
void BM_QtSaveFileSameBytes(benchmark::State& state)
{
    QTemporaryDir folder;
    const QByteArray text = bytesOf(bench::sampleDataFile());
    const QString path = folder.filePath("data.json");
    for (auto _ : state) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
            state.SkipWithError("QSaveFile failed");
            break;
        }
    }
    state.counters["file_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_QtSaveFileSameBytes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
