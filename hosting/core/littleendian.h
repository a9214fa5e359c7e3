#pragma once

#include <cstddef>
#include <span>
#include <type_traits>

namespace vst3host
{

// A little-endian integer at `at`, whatever the host's byte order; the caller has checked
// that its bytes lie inside `bytes`.
template <typename Integer> Integer readLittleEndian(std::span<const char> bytes, std::size_t at)
{
    std::make_unsigned_t<Integer> value = 0;
    for (std::size_t i = sizeof(Integer); i-- > 0;)
        value =
            static_cast<decltype(value)>(value << 8 | static_cast<unsigned char>(bytes[at + i]));
    return static_cast<Integer>(value);
}

} // namespace vst3host
