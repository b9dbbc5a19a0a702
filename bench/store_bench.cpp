// Cost of profile reads and writes: the SQLite store on a real file (every
// write synced to disk, so this measures the disk too) against the in-memory
// store. The file lives in $BROADSIDE_BENCH_DIR, else the system temp folder;
// on tmpfs a sync costs nothing, so point it at the disk the game would use.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/store/memory_store.h"
#include "platform/store/sqlite_store.h"

namespace {

namespace fs = std::filesystem;

class BenchFolder {
public:
    BenchFolder() {
        const char* chosen = std::getenv("BROADSIDE_BENCH_DIR");
        std::string pattern =
            ((chosen ? fs::path(chosen) : fs::temp_directory_path()) / "broadside-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    fs::path profile() const { return path_ / "profile.sqlite"; }

private:
    fs::path path_;
};

// About the size of a played profile: the first-start keys and some more.
constexpr int kProfileKeys = 80;

void fill(platform::KeyValueStore& store) {
    for (int i = 0; i < kProfileKeys; ++i) store.setInt("Ship" + std::to_string(i % 6) + "key" + std::to_string(i), i);
    store.setText("Nickname", "Player40000");
}

void BM_SqliteGetInt(benchmark::State& state) {
    BenchFolder folder;
    auto store = platform::SqliteStore::open(folder.profile()).store;
    fill(*store);
    for (auto _ : state) benchmark::DoNotOptimize(store->getInt("Ship3key39"));
}
BENCHMARK(BM_SqliteGetInt)->Unit(benchmark::kMicrosecond);

void BM_SqliteGetText(benchmark::State& state) {
    BenchFolder folder;
    auto store = platform::SqliteStore::open(folder.profile()).store;
    fill(*store);
    for (auto _ : state) benchmark::DoNotOptimize(store->getText("Nickname"));
}
BENCHMARK(BM_SqliteGetText)->Unit(benchmark::kMicrosecond);

void BM_SqliteSetInt(benchmark::State& state) {
    BenchFolder folder;
    auto store = platform::SqliteStore::open(folder.profile()).store;
    fill(*store);
    int gold = 0;
    for (auto _ : state) store->setInt("Gold", ++gold);
    if (!store->saving()) state.SkipWithError(store->problem().c_str());
}
BENCHMARK(BM_SqliteSetInt)->Unit(benchmark::kMicrosecond);

// What a game start pays: header, table and content checks on a played profile.
void BM_SqliteOpen(benchmark::State& state) {
    BenchFolder folder;
    fill(*platform::SqliteStore::open(folder.profile()).store);
    for (auto _ : state) benchmark::DoNotOptimize(platform::SqliteStore::open(folder.profile()).store);
}
BENCHMARK(BM_SqliteOpen)->Unit(benchmark::kMicrosecond);

void BM_MemoryGetInt(benchmark::State& state) {
    platform::MemoryStore store;
    fill(store);
    for (auto _ : state) benchmark::DoNotOptimize(store.getInt("Ship3key39"));
}
BENCHMARK(BM_MemoryGetInt);

void BM_MemorySetInt(benchmark::State& state) {
    platform::MemoryStore store;
    fill(store);
    int gold = 0;
    for (auto _ : state) store.setInt("Gold", ++gold);
}
BENCHMARK(BM_MemorySetInt);

}  // namespace
