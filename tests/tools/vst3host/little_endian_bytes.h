#pragma once

#include <cstddef>
#include <string>
#include <type_traits>

// An integer's bytes as file formats lay them out little-endian, for files written by hand.
template <typename Integer> std::string littleEndian(Integer value)
{
    std::string bytes;
    for (std::size_t i = 0; i < sizeof(Integer); ++i)
        bytes += char((std::make_unsigned_t<Integer>(value) >> (8 * i)) & 0xFF);
    return bytes;
}
