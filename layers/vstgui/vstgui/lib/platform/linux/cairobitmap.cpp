/*
 * Makes a bitmap from a PNG file by reading only the file's header for its size and leaving the
 * decoding for later. getSurface decodes the file the first time the pixels are needed and keeps
 * the result. releasePixels drops them, and the next getSurface decodes the file again.
 */
#include "cairobitmap.h"

#include <array>
#include <cstdint>
#include <fstream>

namespace VSTGUI
{

namespace
{

// The signature, then the IHDR chunk's length and type, then the width and height (big-endian).
constexpr std::array<unsigned char, 16> kPngStart{0x89, 'P',  'N',  'G',  '\r', '\n', 0x1a, '\n',
                                                  0,    0,    0,    13,   'I',  'H',  'D',  'R'};

// Reads four bytes, most significant first. For example, 0, 0, 1, 0 gives 256.
uint32_t bigEndian(const unsigned char* bytes)
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 |
           uint32_t(bytes[3]);
}

} // namespace

SharedPointer<CairoBitmap> CairoBitmap::openPng(const std::string& path)
{
    if (path.empty())
        return nullptr;
    // Holds the 16 fixed bytes followed by the width and the height, 4 bytes each.
    std::array<unsigned char, kPngStart.size() + 8> header{};
    std::ifstream file(path, std::ios::binary);
    // A missing file, a file shorter than the header, or a different start makes the read or the
    // comparison fail.
    if (!file.read(reinterpret_cast<char*>(header.data()), header.size()) ||
        !std::equal(kPngStart.begin(), kPngStart.end(), header.begin()))
        return nullptr;
    const uint32_t width = bigEndian(&header[kPngStart.size()]);
    const uint32_t height = bigEndian(&header[kPngStart.size() + 4]);
    // A zero width or height is refused.
    if (width == 0 || height == 0)
        return nullptr;
    return makeOwned<CairoBitmap>(path, CPoint(width, height));
}

cairo_surface_t* CairoBitmap::getSurface()
{
    if (surface)
        return surface;
    cairo_surface_t* decoded = cairo_image_surface_create_from_png(path.c_str());
    // On failure, cairo still returns a surface that must be destroyed. surface stays null, so a
    // later call tries to decode again.
    if (cairo_surface_status(decoded) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(decoded);
        return nullptr;
    }
    surface = decoded;
    return surface;
}

void CairoBitmap::releasePixels()
{
    if (surface)
        cairo_surface_destroy(surface);
    surface = nullptr;
}

} // namespace VSTGUI
