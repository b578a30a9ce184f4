// Loading a statement file (read, decode, parse into the detail table) and building the monthly
// summary from it, at three sizes.
#include "statement_generator.h"

#include "shell/codec.h"
#include "shell/statement_file.h"
#include "statement/summary.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>

namespace {

// One generated file per size, made on first use and removed when the program ends.
class StatementFiles {
public:
    ~StatementFiles() {
        std::error_code ec;
        for (const auto& [rows, path] : m_paths)
            std::filesystem::remove(path, ec);
    }

    const std::filesystem::path& get(std::size_t rows) {
        auto it = m_paths.find(rows);
        if (it != m_paths.end())
            return it->second;
        const auto path =
            std::filesystem::temp_directory_path() /
            ("hoshizora-bench-" + std::to_string(::getpid()) + "-" + std::to_string(rows) + ".csv");
        const std::string bytes = generateStatement(rows, 7);
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return m_paths.emplace(rows, path).first->second;
    }

private:
    std::map<std::size_t, std::filesystem::path> m_paths;
};

StatementFiles files;

void report(benchmark::State& state, const std::filesystem::path& path) {
    state.SetItemsProcessed(std::int64_t(state.iterations()) * state.range(0));
    state.SetBytesProcessed(std::int64_t(state.iterations()) *
                            std::int64_t(std::filesystem::file_size(path)));
}

// The decoding alone, in the loader's 1 MiB pieces from bytes in memory: the part of a load
// that iconv does.
void BM_Decode(benchmark::State& state) {
    const auto& path = files.get(std::size_t(state.range(0)));
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    constexpr std::size_t Piece = std::size_t(1) << 20;
    std::u16string text;
    for (auto _ : state) {
        shell::AnsiDecoder decoder;
        for (std::size_t at = 0; at < bytes.size(); at += Piece) {
            text.clear();
            decoder.decode(std::string_view(bytes).substr(at, Piece), at + Piece >= bytes.size(),
                           text);
            benchmark::DoNotOptimize(text.data());
        }
    }
    report(state, path);
}

void BM_Load(benchmark::State& state) {
    const auto& path = files.get(std::size_t(state.range(0)));
    // One load before the timed ones, so that a single timed load of the largest file meets
    // the system as the many loads of the smaller ones do: with the pages of a load just freed.
    shell::openStatement(shell::NativePath::fromFilesystem(path));
    for (auto _ : state) {
        shell::StatementOutcome file =
            shell::openStatement(shell::NativePath::fromFilesystem(path));
        if (!file.ok()) {
            state.SkipWithError("the generated statement did not load");
            break;
        }
        benchmark::DoNotOptimize(file.load.detail.rowCount());
    }
    report(state, path);
}

void BM_LoadAndSummary(benchmark::State& state) {
    const auto& path = files.get(std::size_t(state.range(0)));
    for (auto _ : state) {
        shell::StatementOutcome file =
            shell::openStatement(shell::NativePath::fromFilesystem(path));
        if (!file.ok()) {
            state.SkipWithError("the generated statement did not load");
            break;
        }
        statement::Table monthly(statement::MonthlyColumnCount);
        statement::BuildMonthlySummary(file.load.detail, monthly);
        benchmark::DoNotOptimize(monthly.rowCount());
    }
    report(state, path);
}

} // namespace

BENCHMARK(BM_Decode)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndSummary)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
