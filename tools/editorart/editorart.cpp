// Draws the editor's bitmaps into a folder, at 1x and 2x ("_2x" files: VSTGUI reads the
// scale from the name; CMake copies no file with a "#" in its name): a film strip for each
// knob colour, a two-state image for each switch colour and the voicing menu's face. Both UI
// libraries then show the same pixels, on every platform; only bitmaps and straight lines draw
// everywhere.
//
//   editor-art <folder>
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

namespace
{

struct Rgb
{
    double r, g, b;
};

constexpr Rgb hex(unsigned value)
{
    return {((value >> 16) & 0xff) / 255., ((value >> 8) & 0xff) / 255., (value & 0xff) / 255.};
}

// The description's palette: "accent", "bypass", "knob-handle", "knob-shadow", "switch-off",
// "panel", "panel-edge", "value".
constexpr Rgb kAccent = hex(0x00c864);
constexpr Rgb kBypass = hex(0xe0a030);
constexpr Rgb kHandle = hex(0xece6d6);
constexpr Rgb kShadow = hex(0x0b0c0f);
constexpr Rgb kSwitchOff = hex(0x3a3f4a);
constexpr Rgb kPanel = hex(0x1e2128);
constexpr Rgb kPanelEdge = hex(0x2c3039);
constexpr Rgb kValue = hex(0xc9ced6);

constexpr double kKnobSize = 64.;
// Frames from the minimum to the maximum; value v shows frame floor(v * 100).
constexpr int kKnobFrames = 101;
constexpr double kStartAngle = 135.;
constexpr double kRangeAngle = 270.;
constexpr double kSwitchWidth = 40.;
constexpr double kSwitchHeight = 20.;
// The voicing menu's size in the description, and its text inset at the right.
constexpr double kMenuWidth = 210.;
constexpr double kMenuHeight = 24.;
constexpr double kMenuInset = 10.;
constexpr double kArrowWidth = 8.;

void setColor(cairo_t* cr, const Rgb& c, double alpha = 1.)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.;
}

// One knob at value 0..1 in a 64x64 square: a dimmed track and the value arc (3 wide, 2.5 in
// from the edge), a dark body disc and a short handle line towards the rim.
void drawKnob(cairo_t* cr, double value, const Rgb& corona)
{
    const double centre = kKnobSize / 2.;
    cairo_set_line_width(cr, 3.);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    const double ring = centre - 2.5;
    const double angle = kStartAngle + value * kRangeAngle;
    cairo_new_sub_path(cr);
    cairo_arc(cr, centre, centre, ring, radians(kStartAngle), radians(kStartAngle + kRangeAngle));
    setColor(cr, corona, 1. / 3.);
    cairo_stroke(cr);
    if (value > 0.)
    {
        cairo_new_sub_path(cr);
        cairo_arc(cr, centre, centre, ring, radians(kStartAngle), radians(angle));
        setColor(cr, corona);
        cairo_stroke(cr);
    }
    const double body = centre - 6.;
    cairo_arc(cr, centre, centre, body, 0., 2. * std::numbers::pi);
    setColor(cr, kShadow);
    cairo_fill(cr);
    const double reach = body * 0.85;
    const double c = std::cos(radians(angle)), s = std::sin(radians(angle));
    cairo_move_to(cr, centre + c * reach * 0.6, centre + s * reach * 0.6);
    cairo_line_to(cr, centre + c * reach, centre + s * reach);
    cairo_set_line_width(cr, 2.);
    setColor(cr, kHandle);
    cairo_stroke(cr);
}

// A rounded track in the state's colour with the thumb at the left (off) or the right (on).
void drawSwitch(cairo_t* cr, bool on, const Rgb& onColor)
{
    const double radius = kSwitchHeight / 2.;
    cairo_new_sub_path(cr);
    cairo_arc(cr, radius, radius, radius, radians(90.), radians(270.));
    cairo_arc(cr, kSwitchWidth - radius, radius, radius, radians(-90.), radians(90.));
    cairo_close_path(cr);
    setColor(cr, on ? onColor : kSwitchOff);
    cairo_fill(cr);
    const double inset = kSwitchHeight / 6.;
    const double thumb = kSwitchHeight - 2. * inset;
    const double left = on ? kSwitchWidth - inset - thumb : inset;
    cairo_arc(cr, left + thumb / 2., inset + thumb / 2., thumb / 2., 0., 2. * std::numbers::pi);
    setColor(cr, kHandle);
    cairo_fill(cr);
}

// The closed menu: the panel's colour in a one-pixel edge, and a small downward arrow at the
// right that says a list opens here.
void drawMenu(cairo_t* cr)
{
    cairo_rectangle(cr, 0., 0., kMenuWidth, kMenuHeight);
    setColor(cr, kPanel);
    cairo_fill(cr);
    cairo_rectangle(cr, 0.5, 0.5, kMenuWidth - 1., kMenuHeight - 1.);
    cairo_set_line_width(cr, 1.);
    setColor(cr, kPanelEdge);
    cairo_stroke(cr);
    const double middle = kMenuHeight / 2., right = kMenuWidth - kMenuInset;
    cairo_move_to(cr, right - kArrowWidth, middle - kArrowWidth / 4.);
    cairo_line_to(cr, right, middle - kArrowWidth / 4.);
    cairo_line_to(cr, right - kArrowWidth / 2., middle + kArrowWidth / 4.);
    cairo_close_path(cr);
    setColor(cr, kValue);
    cairo_fill(cr);
}

bool writeStrip(const std::string& path, int scale, double width, double frameHeight, int frames,
                void (*drawFrame)(cairo_t*, int, const Rgb&), const Rgb& color)
{
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width * scale),
                                   static_cast<int>(frameHeight * frames * scale));
    cairo_t* cr = cairo_create(surface);
    for (int frame = 0; frame < frames; ++frame)
    {
        cairo_save(cr);
        cairo_scale(cr, scale, scale);
        cairo_translate(cr, 0., frameHeight * frame);
        drawFrame(cr, frame, color);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!written)
        std::fprintf(stderr, "editor-art: cannot write %s\n", path.c_str());
    return written;
}

void knobFrame(cairo_t* cr, int frame, const Rgb& color)
{
    drawKnob(cr, frame / static_cast<double>(kKnobFrames - 1), color);
}

void switchFrame(cairo_t* cr, int frame, const Rgb& color)
{
    drawSwitch(cr, frame == 1, color);
}

void menuFrame(cairo_t* cr, int, const Rgb&)
{
    drawMenu(cr);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: editor-art <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    struct Image
    {
        const char* name;
        bool knob;
        Rgb color;
    };
    const Image images[] = {{"knob", true, kAccent},
                            {"knob-gain", true, kBypass},
                            {"switch-on", false, kAccent},
                            {"switch-bypass", false, kBypass}};
    bool ok = true;
    const auto pathOf = [&](const char* name, int scale)
    { return folder + "/" + name + (scale == 2 ? "_2x" : "") + ".png"; };
    for (int scale : {1, 2})
    {
        for (const Image& image : images)
            ok = (image.knob ? writeStrip(pathOf(image.name, scale), scale, kKnobSize, kKnobSize,
                                          kKnobFrames, knobFrame, image.color)
                             : writeStrip(pathOf(image.name, scale), scale, kSwitchWidth,
                                          kSwitchHeight, 2, switchFrame, image.color)) &&
                 ok;
        ok = writeStrip(pathOf("menu", scale), scale, kMenuWidth, kMenuHeight, 1, menuFrame,
                        kValue) &&
             ok;
    }
    return ok ? 0 : 1;
}
