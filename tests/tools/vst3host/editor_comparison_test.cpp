// The editor on the official VSTGUI beside the same editor on our layer: both bundles' editors
// captured by vst3host at the same settings and compared control by control. Each control's
// region must match within the measured tolerance (text and antialiased edges differ a little
// between the two libraries' font and path rendering), and each switch must look different in
// its two states on both. The pairs and a side-by-side picture of each are kept in
// $RUMBLET_COMPARISON_OUT (default: the build's editor-comparison folder) for a person to see.
#include "command_runner.h"
#include "editor_picture.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <tuple>

namespace
{

const std::string kDefaultBundle = RUMBLET_DEFAULT_BUNDLE;
const std::string kOfficialBundle = RUMBLET_BUNDLE;

// A pixel differs when one of its channels is off by more than this (a faint antialiasing step
// does not count, a glyph stroke or a missing part does).
constexpr int kChannelStep = 48;
// The tolerances, from the measured figures (README): bitmap controls are pixel for pixel the
// same, and the response plot differs in at most 0.84 % of its pixels (the curve's antialiased
// edge, at 2x). Text differs in up to 17 % of a label's box, as the two libraries place
// and hint glyphs differently, so a label is held to its ink instead: the pixels off its
// background, which a missing or wrong text changes by far more than fonts do (measured: the
// smaller ink at least 0.99 of the larger).
constexpr double kBitmapShare = 0.;
constexpr double kPlotShare = 0.02;
constexpr double kTextShare = 0.25;
constexpr double kTextInkRatio = 0.75;
// The share of a switch's pixels that its two states must change.
constexpr double kSwitchChange = 0.25;

struct Setting
{
    const char* name;
    std::vector<std::string> arguments;
};

const Setting kSettings[] = {
    {"default", {}},
    {"switched", {"--set", "On=0", "--set", "Bypass=1", "--set", "Response=Circuit"}},
    {"knobs-min", {"--set", "Low=0", "--set", "Mid=0", "--set", "High=0", "--set", "Gain=0"}},
    {"knobs-max", {"--set", "Low=1", "--set", "Mid=1", "--set", "High=1", "--set", "Gain=1"}},
    {"knobs-mixed", {"--set", "Low=0.8", "--set", "Mid=0.3", "--set", "High=0.65", "--set",
                     "Gain=0.9"}},
    {"default@2x", {"--scale", "2"}},
    {"switched@2x",
     {"--scale", "2", "--set", "On=0", "--set", "Bypass=1", "--set", "Response=Circuit"}},
};

std::filesystem::path outputFolder()
{
    const char* folder = std::getenv("RUMBLET_COMPARISON_OUT");
    return folder && *folder ? folder : RUMBLET_COMPARISON_DEFAULT_OUT;
}

double scaleOf(const Setting& setting)
{
    for (size_t i = 0; i + 1 < setting.arguments.size(); ++i)
        if (setting.arguments[i] == "--scale")
            return std::atof(setting.arguments[i + 1].c_str());
    return 1.;
}

Picture capture(const std::string& bundle, const std::string& path, const Setting& setting)
{
    std::vector<std::string> arguments{"editor", bundle, path};
    arguments.insert(arguments.end(), setting.arguments.begin(), setting.arguments.end());
    const CommandResult run = runVst3host(arguments);
    EXPECT_EQ(run.exitCode, 0) << bundle << ": " << run.err;
    return Picture::read(path);
}

// The share of the region's pixels that differ by more than kChannelStep in a channel.
double differingShare(const Picture& a, const Picture& b, const Rect& region)
{
    int differing = 0, total = 0;
    for (int y = std::max(0, int(region.top)); y < std::min(a.height, int(region.bottom)); ++y)
        for (int x = std::max(0, int(region.left)); x < std::min(a.width, int(region.right)); ++x)
        {
            const uint32_t p = a.at(x, y), q = b.at(x, y);
            const int step = std::max({std::abs(red(p) - red(q)), std::abs(green(p) - green(q)),
                                       std::abs(blue(p) - blue(q))});
            differing += step > kChannelStep;
            ++total;
        }
    return total ? double(differing) / total : 0.;
}

bool isText(const std::string& viewClass)
{
    return viewClass == "CTextLabel" || viewClass == "CParamDisplay";
}

// The pixels that differ by more than kChannelStep from the region's most common colour.
int inkOf(const Picture& picture, const Rect& region)
{
    std::map<uint32_t, int> counts;
    for (int y = int(region.top); y < int(region.bottom); ++y)
        for (int x = int(region.left); x < int(region.right); ++x)
            ++counts[picture.at(x, y)];
    uint32_t background = 0;
    int most = 0;
    for (const auto& [color, count] : counts)
        if (count > most)
            std::tie(background, most) = std::tie(color, count);
    int ink = 0;
    for (const auto& [color, count] : counts)
        if (std::max({std::abs(red(color) - red(background)),
                      std::abs(green(color) - green(background)),
                      std::abs(blue(color) - blue(background))}) > kChannelStep)
            ink += count;
    return ink;
}

double inkRatio(const Picture& a, const Picture& b, const Rect& region)
{
    const int p = inkOf(a, region), q = inkOf(b, region);
    return std::max(p, q) ? double(std::min(p, q)) / std::max(p, q) : 1.;
}

double toleranceFor(const std::string& viewClass)
{
    if (viewClass == "CAnimKnob" || viewClass == "COnOffButton")
        return kBitmapShare;
    if (viewClass == "FrequencyView")
        return kPlotShare;
    return kTextShare;
}

std::string nameOf(const LaidOutView& view)
{
    const auto tag = view.attributes.find("control-tag");
    const auto title = view.attributes.find("title");
    return view.viewClass + (tag != view.attributes.end()     ? " " + tag->second
                             : title != view.attributes.end() ? " \"" + title->second + "\""
                                                              : "");
}

// Ours on the left, the official library's on the right.
void writeSideBySide(const std::string& left, const std::string& right, const std::string& path)
{
    cairo_surface_t* a = cairo_image_surface_create_from_png(left.c_str());
    cairo_surface_t* b = cairo_image_surface_create_from_png(right.c_str());
    const int width = cairo_image_surface_get_width(a), gap = 8;
    cairo_surface_t* both = cairo_image_surface_create(
        CAIRO_FORMAT_RGB24, 2 * width + gap, cairo_image_surface_get_height(a));
    cairo_t* cr = cairo_create(both);
    cairo_set_source_rgb(cr, 1., 1., 1.);
    cairo_paint(cr);
    cairo_set_source_surface(cr, a, 0, 0);
    cairo_paint(cr);
    cairo_set_source_surface(cr, b, width + gap, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(both, path.c_str());
    for (cairo_surface_t* surface : {a, b, both})
        cairo_surface_destroy(surface);
}

class EditorComparison : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        layout = EditorLayout::read(kOfficialBundle + "/Contents/Resources/plug.uidesc");
        std::filesystem::create_directories(outputFolder());
        for (const Setting& setting : kSettings)
        {
            const std::string base = (outputFolder() / setting.name).string();
            ours[setting.name] = capture(kDefaultBundle, base + ".png", setting);
            official[setting.name] = capture(kOfficialBundle, base + "-official.png", setting);
            writeSideBySide(base + ".png", base + "-official.png", base + "-side-by-side.png");
        }
    }

    static EditorLayout layout;
    static std::map<std::string, Picture> ours, official;
};

EditorLayout EditorComparison::layout;
std::map<std::string, Picture> EditorComparison::ours, EditorComparison::official;

TEST_F(EditorComparison, EachControlLooksTheSameOnBothLibraries)
{
    ASSERT_FALSE(layout.views.empty());
    std::printf("%-16s %-34s %10s %10s %10s\n", "setting", "control", "differing", "tolerance",
                "ink ratio");
    for (const Setting& setting : kSettings)
    {
        SCOPED_TRACE(setting.name);
        const Picture& a = ours.at(setting.name);
        const Picture& b = official.at(setting.name);
        ASSERT_FALSE(a.isEmpty() || b.isEmpty());
        ASSERT_EQ(a.width, b.width);
        ASSERT_EQ(a.height, b.height);
        const double scale = scaleOf(setting);
        EXPECT_EQ(a.width, int(layout.width * scale));
        for (const LaidOutView& view : layout.views)
        {
            if (view.viewClass == "CViewContainer")
                continue;
            const Rect region = view.rect.scaled(scale);
            const double share = differingShare(a, b, region);
            const double tolerance = toleranceFor(view.viewClass);
            std::printf("%-16s %-34s %9.2f%% %9.2f%%", setting.name, nameOf(view).c_str(),
                        100. * share, 100. * tolerance);
            EXPECT_LE(share, tolerance) << nameOf(view);
            if (isText(view.viewClass))
            {
                const double ink = inkRatio(a, b, region);
                std::printf(" %10.2f", ink);
                EXPECT_GE(ink, kTextInkRatio) << nameOf(view);
            }
            std::printf("\n");
        }
        const double whole = differingShare(a, b, Rect{0, 0, double(a.width), double(a.height)});
        std::printf("%-16s %-34s %9.2f%%\n", setting.name, "whole editor", 100. * whole);
    }
}

TEST_F(EditorComparison, EachSwitchShowsItsStateOnBothLibraries)
{
    for (const auto& [on, off] : {std::pair{"default", "switched"},
                                  std::pair{"default@2x", "switched@2x"}})
        for (const char* tag : {"On", "Bypass", "Response"})
        {
            const LaidOutView* button = layout.find("COnOffButton", tag);
            ASSERT_NE(button, nullptr) << tag;
            const Rect region = button->rect.scaled(std::string(on).ends_with("@2x") ? 2. : 1.);
            for (const auto* pictures : {&ours, &official})
            {
                const double change =
                    differingShare(pictures->at(on), pictures->at(off), region);
                std::printf("%-16s %-10s %-9s changes %6.2f%% of its pixels\n", on, tag,
                            pictures == &ours ? "ours" : "official", 100. * change);
                EXPECT_GE(change, kSwitchChange) << tag << " " << on;
            }
        }
}

} // namespace
