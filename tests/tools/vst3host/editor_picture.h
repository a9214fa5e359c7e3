#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A PNG file's pixels as 0x00RRGGBB, read with cairo; empty when the file is no PNG.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    static Picture read(const std::string& path);
    bool isEmpty() const { return pixels.empty(); }
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

inline int red(uint32_t rgb)
{
    return int(rgb >> 16 & 0xFF);
}
inline int green(uint32_t rgb)
{
    return int(rgb >> 8 & 0xFF);
}
inline int blue(uint32_t rgb)
{
    return int(rgb & 0xFF);
}

// The response curve's fill (0, 200, 100 at alpha 180) over the dark plot, and nothing else
// that is not drawn in the same accent colour.
inline bool isCurveGreen(uint32_t rgb)
{
    return green(rgb) > 120 && green(rgb) > red(rgb) + 60 && green(rgb) > blue(rgb) + 30;
}

struct Rect
{
    double left = 0, top = 0, right = 0, bottom = 0;

    Rect scaled(double scale) const
    {
        return {left * scale, top * scale, right * scale, bottom * scale};
    }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    double centerX() const { return (left + right) / 2; }
    double centerY() const { return (top + bottom) / 2; }
};

// One view of the editor's template, placed in editor coordinates.
struct LaidOutView
{
    std::string viewClass;
    Rect rect;
    std::map<std::string, std::string> attributes;
    std::string parentBackground; // the colour name of the container it sits in
};

// What a UI description file says about the template "view": its size, its views where they
// land on screen, and its named colours as 0x00RRGGBB.
struct EditorLayout
{
    double width = 0;
    double height = 0;
    std::vector<LaidOutView> views;
    std::map<std::string, uint32_t> colors;

    static EditorLayout read(const std::string& uidescPath);
    const LaidOutView* find(const std::string& viewClass, const std::string& controlTag = {}) const;
};
