// Build step: writes the expected lengths and sums of the shipped files.
// Usage: brevix_datasum_tool OUT.h ReadMe.txt Brevix.hlp FILE_ID.DIZ
#include "datafilecheck.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

static std::vector<unsigned char> readAll(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path);
        std::exit(1);
    }
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

int main(int argc, char **argv)
{
    if (argc != 5)
        return 2;
    const auto readme = readAll(argv[2]);
    const auto help = readAll(argv[3]);
    const auto diz = readAll(argv[4]);

    // Seeds and modulus follow from the files too, so a new release of the
    // files changes every constant of the check.
    const std::int32_t modulus = 7 + static_cast<std::int32_t>((readme.size() + diz.size()) % 23);
    const std::int32_t readmeSeed
        = static_cast<std::int32_t>((readme.size() * 2654435761u) % 65521u);
    const std::int32_t dizSeed = static_cast<std::int32_t>((diz.size() * 40503u) % 65521u);

    std::FILE *out = std::fopen(argv[1], "w");
    if (!out)
        return 1;
    std::fprintf(out, "#pragma once\n// Generated from the shipped files; do not edit.\n");
    std::fprintf(out, "namespace brevix::datasums {\n");
    std::fprintf(out, "constexpr int Modulus = %d;\n", modulus);
    std::fprintf(out, "constexpr long long ReadMeLength = %zu;\n", readme.size());
    std::fprintf(out, "constexpr int ReadMeSeed = %d;\n", readmeSeed);
    std::fprintf(out, "constexpr int ReadMeSum = %d;\n",
        brevix::DataFileSum(readme.data(), readme.size(), readmeSeed, modulus));
    std::fprintf(out, "constexpr long long HelpLength = %zu;\n", help.size());
    std::fprintf(out, "constexpr long long DizLength = %zu;\n", diz.size());
    std::fprintf(out, "constexpr int DizSeed = %d;\n", dizSeed);
    std::fprintf(out, "constexpr int DizSum = %d;\n",
        brevix::DataFileSum(diz.data(), diz.size(), dizSeed, modulus));
    std::fprintf(out, "} // namespace brevix::datasums\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
