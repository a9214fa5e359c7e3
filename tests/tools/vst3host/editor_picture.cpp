/*
 * Loads a PNG's pixels through cairo and parses a UI description with expat into an EditorLayout.
 * The layout holds the named colours, the size of the template named "view", and each view nested
 * in it with an absolute rectangle. The expat callbacks share one ParseState. In it, two parallel
 * stacks, origins and backgrounds, grow on every template or view start inside the template and
 * shrink on its end, so a view's position and inherited background come from the stack tops. find
 * then searches the flattened views in document order.
 */
#include "editor_picture.h"

#include <cairo.h>
#include <cstdio>
#include <cstring>
#include <expat.h>
#include <fstream>
#include <iterator>

Picture Picture::read(const std::string& path)
{
    Picture picture;
    // A missing or unreadable file still yields a surface, in an error state, so the status is
    // checked and the surface is destroyed on every path.
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    // Only the two 32-bit formats are read, since the loop takes 4 bytes per pixel; otherwise the
    // Picture stays empty with width and height 0.
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
        (format == CAIRO_FORMAT_RGB24 || format == CAIRO_FORMAT_ARGB32))
    {
        picture.width = cairo_image_surface_get_width(surface);
        picture.height = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        picture.pixels.resize(size_t(picture.width) * size_t(picture.height));
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
            {
                uint32_t pixel = 0;
                // Rows are stride bytes apart, which may be more than width * 4, so the offset
                // uses the stride; memcpy reads the native 32-bit word without an unaligned cast.
                std::memcpy(&pixel, data + y * stride + x * 4, 4);
                // Masking drops the alpha byte and leaves 0x00RRGGBB; for ARGB32 the colour
                // channels are cairo's premultiplied values.
                picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)] = pixel & 0xFFFFFF;
            }
    }
    cairo_surface_destroy(surface);
    return picture;
}

namespace
{

struct Point
{
    double x = 0, y = 0;
};

Point parsePoint(const std::string& text)
{
    Point point;
    // Accepts "10, 20" as well as "10,20"; a missing or malformed value leaves the unread
    // coordinates at 0.
    std::sscanf(text.c_str(), "%lf , %lf", &point.x, &point.y);
    return point;
}

// Nested views: each element's origin is relative to the view it sits in.
struct ParseState
{
    EditorLayout layout;
    bool inTemplate = false;
    std::vector<Point> origins;
    std::vector<std::string> backgrounds;
};

void startElement(void* data, const XML_Char* name, const XML_Char** rawAttributes)
{
    auto& state = *static_cast<ParseState*>(data);
    std::map<std::string, std::string> attributes;
    // Expat passes attributes as a null-terminated array of name, value pairs.
    for (int i = 0; rawAttributes[i]; i += 2)
        attributes[rawAttributes[i]] = rawAttributes[i + 1];
    const std::string element = name;
    if (element == "color")
    {
        unsigned rgba = 0;
        std::sscanf(attributes["rgba"].c_str(), "#%8x", &rgba);
        // The value is read as #RRGGBBAA and the shift drops the alpha byte, so "#FF800080" stores
        // 0x00FF8000; a missing rgba stores 0.
        state.layout.colors[attributes["name"]] = rgba >> 8;
    }
    else if (element == "template" && attributes["name"] == "view")
    {
        const Point size = parsePoint(attributes["size"]);
        state.layout.width = size.x;
        state.layout.height = size.y;
        state.inTemplate = true;
        state.origins.push_back({});
        // Roots both stacks: origin (0, 0), and the template's own background-color, which is
        // empty when absent.
        state.backgrounds.push_back(attributes["background-color"]);
    }
    else if (element == "view" && state.inTemplate)
    {
        const Point parent = state.origins.back();
        const Point origin = parsePoint(attributes["origin"]);
        const Point size = parsePoint(attributes["size"]);
        // Origins accumulate: a view at "10, 20" sized "100, 50" directly in the template gets
        // rect {10, 20, 110, 70}, and a child of it at "5, 5" starts at (15, 25).
        const Point at{parent.x + origin.x, parent.y + origin.y};
        // The operator[] calls above insert empty class, origin and size entries when they are
        // missing, so the stored map may hold keys the file did not have; parentBackground is the
        // stack top before this view pushes its own.
        state.layout.views.push_back({attributes["class"],
                                      {at.x, at.y, at.x + size.x, at.y + size.y},
                                      attributes,
                                      state.backgrounds.back()});
        state.origins.push_back(at);
        const auto background = attributes.find("background-color");
        // A view without its own background-color passes its container's colour on to its
        // children.
        state.backgrounds.push_back(background != attributes.end() ? background->second
                                                                   : state.backgrounds.back());
    }
}

void endElement(void* data, const XML_Char* name)
{
    auto& state = *static_cast<ParseState*>(data);
    const std::string element = name;
    // Skipping every other element keeps pushes and pops paired, since startElement pushed only
    // for these two elements inside the template.
    if (!state.inTemplate || (element != "view" && element != "template"))
        return;
    state.origins.pop_back();
    state.backgrounds.pop_back();
    if (element == "template")
        state.inTemplate = false;
}

} // namespace

EditorLayout EditorLayout::read(const std::string& uidescPath)
{
    std::ifstream stream(uidescPath, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(stream)),
                           std::istreambuf_iterator<char>());
    ParseState state;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(parser, startElement, endElement);
    const bool parsed = XML_Parse(parser, text.data(), int(text.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    // Any parse error, including an empty or missing file, gives an empty layout rather than a
    // partial one.
    return parsed ? state.layout : EditorLayout{};
}

const LaidOutView* EditorLayout::find(const std::string& viewClass,
                                      const std::string& controlTag) const
{
    for (const LaidOutView& view : views)
    {
        const auto tag = view.attributes.find("control-tag");
        // An empty controlTag matches the first view of that class in document order; the returned
        // pointer stays valid only while views is unchanged.
        if (view.viewClass == viewClass &&
            (controlTag.empty() || (tag != view.attributes.end() && tag->second == controlTag)))
            return &view;
    }
    return nullptr;
}
