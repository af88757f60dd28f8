#pragma once

#include <cstddef>
#include <cstdint>

namespace brevix
{

// Damage check of a shipped text file: the sum starts at the file's seed; each
// byte at 1-based position i adds its code and takes away i modulo the modulus.
// Plain C++ so that the build step that computes the expected values shares it.
inline std::int32_t DataFileSum(
    const unsigned char *bytes, std::size_t size, std::int32_t seed, std::int32_t modulus)
{
    std::uint32_t sum = static_cast<std::uint32_t>(seed);
    for (std::size_t i = 0; i < size; ++i) {
        sum += bytes[i];
        sum -= static_cast<std::uint32_t>((i + 1) % static_cast<std::size_t>(modulus));
    }
    return static_cast<std::int32_t>(sum);
}

} // namespace brevix
