// Runs a fuzz harness without libFuzzer: every file of the folders (or the
// files) named on the command line goes once through LLVMFuzzerTestOneInput,
// in the order of their names. The test run builds each harness with this
// driver and feeds it its committed seeds, so a harness that no longer builds
// or that fails on a seed fails the run. Before each seed its path is printed,
// and a harness that aborts or a sanitizer that stops it is told which seed it
// was on.
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);
// Optional in a harness, as with libFuzzer.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int *argc, char ***argv);
// Present only in a sanitizer build: called before a sanitizer ends the program.
extern "C" __attribute__((weak)) void __sanitizer_set_death_callback(void (*callback)());

namespace
{

namespace fs = std::filesystem;

// The message for the seed running now, ready to write from a signal handler.
char g_failedOn[4096] = "";

void TellFailedSeed()
{
    if (g_failedOn[0])
        (void)!write(STDERR_FILENO, g_failedOn, std::strlen(g_failedOn));
}

void OnAbort(int sig)
{
    TellFailedSeed();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// The seeds a command-line argument stands for, or an empty list with why.
std::vector<fs::path> SeedsOf(const fs::path &arg, std::string &why)
{
    std::error_code error;
    if (fs::is_regular_file(arg, error))
        return { arg };
    if (!fs::is_directory(arg, error)) {
        why = "no such file or folder";
        return {};
    }
    std::vector<fs::path> seeds;
    for (const fs::directory_entry &e : fs::directory_iterator(arg, error))
        if (e.is_regular_file(error))
            seeds.push_back(e.path());
    std::sort(seeds.begin(), seeds.end());
    if (seeds.empty())
        why = error ? error.message() : "the folder holds no seed";
    return seeds;
}

} // namespace

int main(int argc, char **argv)
{
    const char *self = argc > 0 ? argv[0] : "harness";
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SEED_FOLDER_OR_FILE...\n", self);
        return 2;
    }
    std::vector<fs::path> seeds;
    for (int i = 1; i < argc; ++i) {
        std::string why;
        const std::vector<fs::path> found = SeedsOf(argv[i], why);
        // A folder that lost its seeds would otherwise test nothing and pass.
        if (found.empty()) {
            std::fprintf(stderr, "%s: %s: %s\n", self, argv[i], why.c_str());
            return 2;
        }
        seeds.insert(seeds.end(), found.begin(), found.end());
    }

    std::signal(SIGABRT, OnAbort);
    if (__sanitizer_set_death_callback)
        __sanitizer_set_death_callback(TellFailedSeed);
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);

    for (const fs::path &seed : seeds) {
        std::ifstream in(seed, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: %s: cannot be read\n", self, seed.c_str());
            return 2;
        }
        const std::vector<char> bytes { std::istreambuf_iterator<char>(in),
            std::istreambuf_iterator<char>() };
        std::snprintf(
            g_failedOn, sizeof g_failedOn, "%s: failed on the seed %s\n", self, seed.c_str());
        std::fprintf(stderr, "seed %s (%zu bytes)\n", seed.c_str(), bytes.size());
        // An empty seed still passes a valid pointer, as libFuzzer does.
        static const std::uint8_t none = 0;
        LLVMFuzzerTestOneInput(
            bytes.empty() ? &none : reinterpret_cast<const std::uint8_t *>(bytes.data()),
            bytes.size());
    }
    g_failedOn[0] = '\0';
    std::fprintf(stderr, "%s: %zu seeds run\n", self, seeds.size());
    return 0;
}
