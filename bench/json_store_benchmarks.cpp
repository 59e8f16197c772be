// Our JSON reader and writer and the store's put on the sample data; linked
// into bench_core and, for the side-by-side run with Qt, bench_core_qt.
#include "user_data_sample.h"

#include "core/json.h"
#include "core/store.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <stdlib.h>

namespace {

void BM_JsonParseDataFile(benchmark::State& state)
{
    const std::string text = bench::sampleDataFile();
    // The parsed value is a temporary of the loop body, so each timed round covers freeing it as
    // well as building it.
    for (auto _ : state) benchmark::DoNotOptimize(app::Json::parse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonParseDataFile);

void BM_JsonDumpDataFile(benchmark::State& state)
{
    // Parsed once ahead of the loop, so that only the writing is timed.
    const app::Json doc = app::Json::parse(bench::sampleDataFile());
    std::size_t size = 0;
    for (auto _ : state) {
        std::string text = doc.dump(1);
        // The document does not change between rounds, so the length of the last text stands for
        // every round in the byte count below.
        size = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(BM_JsonDumpDataFile);

void BM_JsonParseNestedValue(benchmark::State& state)
{
    const std::string text = bench::sampleLargestValue();
    for (auto _ : state) benchmark::DoNotOptimize(app::Json::parse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonParseNestedValue);

void BM_JsonDumpNestedValue(benchmark::State& state)
{
    const app::Json value = app::Json::parse(bench::sampleLargestValue());
    std::size_t size = 0;
    for (auto _ : state) {
        std::string text = value.dump();
        size = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(BM_JsonDumpNestedValue);

// One small put into a store of about 200 KB: the whole file is rewritten and synced.
void BM_StorePutSmallValue(benchmark::State& state)
{
    std::string folder = (std::filesystem::temp_directory_path() / "bench_store_XXXXXX").string();
    // mkdtemp writes the real name over the six X's in place, so folder must be a writable string
    // and is the true path only after this call.
    if (!::mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = folder + "/data.json";
    // The unnamed stream closes at the end of this statement, so the file is complete before
    // load() reads it.
    std::ofstream(path, std::ios::binary) << bench::sampleDataFile();
    app::DataStore store;
    store.setPath(path);
    store.load();
    int n = 0;
    // The counter gives each put a value unlike the one before it, 0, 1, 2 and so on.
    for (auto _ : state) store.put("last_page", n++);
    // Read after the last put and before the folder goes.
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StorePutSmallValue)->Unit(benchmark::kMicrosecond);

}  // namespace
