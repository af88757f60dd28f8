// A harness for testing the seed driver: writes each input on a line of its
// own to standard output, and aborts on an input that begins with "abort".
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::fwrite(data, 1, size, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    if (size >= 5 && std::memcmp(data, "abort", 5) == 0)
        std::abort();
    return 0;
}
