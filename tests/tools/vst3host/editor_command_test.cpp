// vst3host editor as a user runs it: the PNG shows the editor laid out as its UI description
// says, with the settings, state and rate given; the interactive window closes as windows do;
// bad input ends with one line and no file. The OwnDisplay suite runs without DISPLAY, the
// others on the X server of $DISPLAY.
#include "command_runner.h"
#include "editor_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <sys/prctl.h>
#include <xcb/xcb.h>

namespace
{

const std::string kUidesc = std::string(RUMBLET_BUNDLE) + "/Contents/Resources/plug.uidesc";
constexpr int kHangGuardMilliseconds = 30000;

Picture captureEditor(const ScratchFolder& folder, const std::string& name,
                      const std::vector<std::string>& extra = {},
                      const std::vector<EnvironmentChange>& environment = {})
{
    std::vector<std::string> arguments{"editor", RUMBLET_BUNDLE, folder / name};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    const CommandResult run = runVst3host(arguments, environment);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return Picture::read(folder / name);
}

int differingPixels(const Picture& a, const Picture& b, const Rect& area)
{
    int count = 0;
    for (int y = int(area.top); y < int(area.bottom); ++y)
        for (int x = int(area.left); x < int(area.right); ++x)
            count += a.at(x, y) != b.at(x, y);
    return count;
}

bool near(uint32_t actual, uint32_t expected, int tolerance = 3)
{
    return std::abs(red(actual) - red(expected)) <= tolerance &&
           std::abs(green(actual) - green(expected)) <= tolerance &&
           std::abs(blue(actual) - blue(expected)) <= tolerance;
}

std::string hex(uint32_t rgb)
{
    char text[8];
    std::snprintf(text, sizeof(text), "%06x", unsigned(rgb));
    return text;
}

// "1x", "2x": ctest lists the cases by scale.
std::string scaleName(const ::testing::TestParamInfo<double>& info)
{
    return std::to_string(int(info.param)) + "x";
}

class EditorLayoutTest : public ::testing::TestWithParam<double>
{
protected:
    static void SetUpTestSuite() { layout = EditorLayout::read(kUidesc); }

    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr);
        ASSERT_GT(layout.width, 0) << "no template \"view\" in " << kUidesc;
        ASSERT_NE(responseView(), nullptr);
        picture = captureEditor(folder, "editor.png", {"--scale", std::to_string(GetParam())});
        ASSERT_FALSE(picture.isEmpty());
    }

    static const LaidOutView* responseView() { return layout.find("FrequencyView"); }
    Rect onScreen(const Rect& rect) const { return rect.scaled(GetParam()); }

    static inline EditorLayout layout;
    ScratchFolder folder;
    Picture picture;
};

TEST_P(EditorLayoutTest, HasTheTemplateSizeTimesTheScale)
{
    EXPECT_EQ(picture.width, int(layout.width * GetParam()));
    EXPECT_EQ(picture.height, int(layout.height * GetParam()));
}

// The accent colour of the knobs' coronas and of the On switch matches the curve's test, so
// the controls' own rectangles are left out of the search outside the response view.
TEST_P(EditorLayoutTest, DrawsTheCurveInsideTheResponseViewOnly)
{
    const Rect response = onScreen(responseView()->rect);
    std::vector<Rect> controls;
    for (const LaidOutView& view : layout.views)
        if (view.attributes.count("control-tag"))
            controls.push_back(onScreen(view.rect));
    int inside = 0;
    std::vector<std::string> strayAt;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
        {
            if (!isCurveGreen(picture.at(x, y)))
                continue;
            if (response.contains(x, y))
                ++inside;
            else if (std::none_of(controls.begin(), controls.end(),
                                  [&](const Rect& control) { return control.contains(x, y); }))
                strayAt.push_back(std::to_string(x) + "," + std::to_string(y));
        }
    const double area = (response.right - response.left) * (response.bottom - response.top);
    EXPECT_GT(inside, area / 10) << "the filled curve covers much of the plot at the defaults";
    EXPECT_TRUE(strayAt.empty()) << strayAt.size() << " curve-green pixels outside, first at "
                                 << strayAt.front();
}

TEST_P(EditorLayoutTest, PutsEachKnobWhereTheDescriptionSays)
{
    int knobs = 0;
    for (const LaidOutView& knob : layout.views)
    {
        if (knob.viewClass != "CAnimKnob")
            continue;
        ++knobs;
        const Rect rect = onScreen(knob.rect);
        // The film strips draw the value arc in the description's accent colours.
        const uint32_t corona =
            layout.colors.at(knob.attributes.at("bitmap") == "knob-gain" ? "bypass" : "accent");
        const uint32_t panel = layout.colors.at(knob.parentBackground);
        ASSERT_NE(corona, panel);
        int coronaPixels = 0;
        for (int y = int(rect.top); y < int(rect.bottom); ++y)
            for (int x = int(rect.left); x < int(rect.right); ++x)
                coronaPixels += near(picture.at(x, y), corona) ? 1 : 0;
        const uint32_t beside = picture.at(int(rect.left - 6 * GetParam()), int(rect.centerY()));
        EXPECT_GT(coronaPixels, 20 * GetParam() * GetParam()) << knob.attributes.at("control-tag");
        EXPECT_TRUE(near(beside, panel))
            << knob.attributes.at("control-tag") << ": " << hex(beside);
    }
    EXPECT_EQ(knobs, 4);
}

INSTANTIATE_TEST_SUITE_P(Scales, EditorLayoutTest, ::testing::Values(1.0, 2.0), scaleName);

class EditorSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        layout = EditorLayout::read(kUidesc);
        ASSERT_NE(layout.find("FrequencyView"), nullptr);
        ASSERT_NE(layout.find("CAnimKnob", "Gain"), nullptr);
        defaults = captureEditor(folder, "default.png");
        ASSERT_FALSE(defaults.isEmpty());
    }

    Rect response() const { return layout.find("FrequencyView")->rect; }

    ScratchFolder folder;
    EditorLayout layout;
    Picture defaults;
};

TEST_F(EditorSettingsTest, KnobSettingsChangeTheCurve)
{
    const Picture scooped =
        captureEditor(folder, "set.png", {"--set", "Low=1", "--set", "Mid=0", "--set", "High=1"});
    EXPECT_GT(differingPixels(defaults, scooped, response()), 1000);
}

TEST_F(EditorSettingsTest, GainMovesItsKnobButNotTheCurve)
{
    const Picture loud = captureEditor(folder, "gain.png", {"--set", "Gain=1"});
    EXPECT_EQ(differingPixels(defaults, loud, response()), 0);
    EXPECT_GT(differingPixels(defaults, loud, layout.find("CAnimKnob", "Gain")->rect), 100);
}

TEST_F(EditorSettingsTest, EachSwitchShowsItsState)
{
    const Picture flipped =
        captureEditor(folder, "switches.png",
                      {"--set", "On=0", "--set", "Bypass=1", "--set", "Response=Circuit"});
    for (const char* tag : {"On", "Bypass", "Response"})
    {
        SCOPED_TRACE(tag);
        const auto* button = layout.find("COnOffButton", tag);
        ASSERT_NE(button, nullptr);
        EXPECT_GT(differingPixels(defaults, flipped, button->rect), 200);
    }
    // Response's value display reads the design's name.
    const auto* shown = layout.find("CParamDisplay", "Response");
    ASSERT_NE(shown, nullptr);
    EXPECT_GT(differingPixels(defaults, flipped, shown->rect), 20);
}

// A click on the voicing menu opens its list over the response view, in the window, and the
// voicing chosen by name shows in the curve.
TEST_F(EditorSettingsTest, AClickOpensTheVoicingMenuAndAVoicingChangesTheCurve)
{
    const LaidOutView* menu = layout.find("COptionMenu", "Voicing");
    ASSERT_NE(menu, nullptr);
    const Picture other =
        captureEditor(folder, "voicing.png", {"--set", "Voicing=Small Chime '58"});
    EXPECT_GT(differingPixels(defaults, other, response()), 1000);
    const std::string at = std::to_string(int((menu->rect.left + menu->rect.right) / 2)) + "," +
                           std::to_string(int((menu->rect.top + menu->rect.bottom) / 2));
    const Picture open = captureEditor(folder, "open.png", {"--click", at});
    EXPECT_GT(differingPixels(defaults, open, response()), 1000);
    EXPECT_EQ(differingPixels(defaults, open, layout.find("CAnimKnob", "Gain")->rect), 0);
}

TEST_F(EditorSettingsTest, AStateOrPresetShowsAsItsSettingsDo)
{
    const std::vector<std::string> settings{"--set", "Low=0.9",  "--set", "Mid=0.2",
                                            "--set", "High=0.7", "--set", "Gain=0.6"};
    writeAudio(folder / "in.wav", {2, 48000, 0, std::vector<float>(256, 0.f)});
    std::vector<std::string> save{
        "process",      RUMBLET_BUNDLE,         folder / "in.wav", folder / "out.wav",
        "--save-state", folder / "saved.state", "--save-preset",   folder / "saved.vstpreset"};
    save.insert(save.end(), settings.begin(), settings.end());
    const CommandResult saved = runVst3host(save);
    ASSERT_EQ(saved.exitCode, 0) << saved.err;

    const Picture fromState =
        captureEditor(folder, "state.png", {"--state", folder / "saved.state"});
    const Picture fromPreset =
        captureEditor(folder, "preset.png", {"--preset", folder / "saved.vstpreset"});
    const Picture fromSettings = captureEditor(folder, "settings.png", settings);
    EXPECT_EQ(differingPixels(fromState, fromSettings, {0, 0, layout.width, layout.height}), 0);
    EXPECT_EQ(differingPixels(fromPreset, fromSettings, {0, 0, layout.width, layout.height}), 0);
    EXPECT_GT(differingPixels(fromState, defaults, response()), 1000);
}

TEST_F(EditorSettingsTest, TheProcessingRateReachesTheCurve)
{
    const Picture at48k = captureEditor(folder, "48k.png", {"--rate", "48000"});
    const Picture at22k = captureEditor(folder, "22k.png", {"--rate", "22050"});
    EXPECT_EQ(differingPixels(defaults, at48k, response()), 0) << "48000 Hz is the default";
    EXPECT_GT(differingPixels(defaults, at22k, response()), 100);
}

// The interactive editor, started in the background as a user starts it.
class InteractiveEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        connection = xcb_connect(nullptr, nullptr);
        ASSERT_EQ(xcb_connection_has_error(connection), 0) << "no X server at $DISPLAY";
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        child = fork();
        if (child == 0)
        {
            const int quiet = open((folder / "err").c_str(), O_WRONLY | O_CREAT, 0600);
            dup2(quiet, STDERR_FILENO);
            execl(VST3HOST_PATH, VST3HOST_PATH, "editor", RUMBLET_BUNDLE, "--interactive",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_TRUE(waitUntil([this] { return editorWindow() != 0; }))
            << "the editor never appeared: " << readText(folder / "err");
    }

    void TearDown() override
    {
        if (child > 0)
        {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        xcb_disconnect(connection);
    }

    // Polls the condition until it holds; false if vst3host ended or hangs first.
    bool waitUntil(const std::function<bool()>& condition)
    {
        for (int waited = 0; waited < kHangGuardMilliseconds; waited += 10)
        {
            if (condition())
                return true;
            if (waitpid(child, &status, WNOHANG) == child)
            {
                child = -1;
                return condition();
            }
            usleep(10000);
        }
        return false;
    }

    // The exit code once vst3host has ended; -1 if it hangs.
    int exitCode()
    {
        if (child > 0)
            waitUntil([] { return false; });
        if (child > 0)
            return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    xcb_window_t hostWindow() const
    {
        const std::string title = "vst3host editor: rumblet.vst3";
        auto tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
        xcb_window_t found = 0;
        const xcb_window_t* windows = tree ? xcb_query_tree_children(tree) : nullptr;
        for (int i = 0; tree && i < xcb_query_tree_children_length(tree) && !found; ++i)
        {
            auto name =
                xcb_get_property_reply(connection,
                                       xcb_get_property(connection, 0, windows[i], XCB_ATOM_WM_NAME,
                                                        XCB_ATOM_STRING, 0, 256),
                                       nullptr);
            if (name && std::string(static_cast<const char*>(xcb_get_property_value(name)),
                                    size_t(xcb_get_property_value_length(name))) == title)
                found = windows[i];
            std::free(name);
        }
        std::free(tree);
        return found;
    }

    // The editor's own window inside the host's.
    xcb_window_t editorWindow() const
    {
        const xcb_window_t host = hostWindow();
        if (!host)
            return 0;
        auto tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, host), nullptr);
        const xcb_window_t found =
            tree && xcb_query_tree_children_length(tree) > 0 ? xcb_query_tree_children(tree)[0] : 0;
        std::free(tree);
        return found;
    }

    std::pair<int, int> sizeOf(xcb_window_t window) const
    {
        auto geometry =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
        const std::pair<int, int> size =
            geometry ? std::pair<int, int>(geometry->width, geometry->height) : std::pair(0, 0);
        std::free(geometry);
        return size;
    }

    // What the user's window manager does when the user drags the window's edge.
    void resizeHostWindow(int width, int height)
    {
        const uint32_t values[] = {uint32_t(width), uint32_t(height)};
        xcb_configure_window(connection, hostWindow(),
                             XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
        xcb_flush(connection);
    }

    // What the window manager sends when the user clicks the window's close button.
    void closeHostWindow()
    {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = hostWindow();
        event.type = atom("WM_PROTOCOLS");
        event.data.data32[0] = atom("WM_DELETE_WINDOW");
        xcb_send_event(connection, 0, event.window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(connection);
    }

    xcb_atom_t atom(const char* name) const
    {
        auto reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : 0;
        std::free(reply);
        return result;
    }

    ScratchFolder folder;
    xcb_connection_t* connection{nullptr};
    xcb_window_t root{0};
    pid_t child{-1};
    int status{0};
};

TEST_F(InteractiveEditorTest, ClosingTheWindowEndsTheCommand)
{
    closeHostWindow();
    EXPECT_EQ(exitCode(), 0) << readText(folder / "err");
    EXPECT_EQ(hostWindow(), 0u);
}

TEST_F(InteractiveEditorTest, SigintClosesTheWindowAndEndsTheCommand)
{
    kill(child, SIGINT);
    EXPECT_EQ(exitCode(), 0) << readText(folder / "err");
    EXPECT_EQ(hostWindow(), 0u);
}

// The template allows 640x400 to 1280x800.
TEST_F(InteractiveEditorTest, TheEditorFollowsTheWindowWithinItsSizeLimits)
{
    resizeHostWindow(900, 500);
    EXPECT_TRUE(waitUntil([this] { return sizeOf(editorWindow()) == std::pair(900, 500); }));
    resizeHostWindow(2000, 1000);
    EXPECT_TRUE(waitUntil(
        [this]
        {
            return sizeOf(hostWindow()) == std::pair(1280, 800) &&
                   sizeOf(editorWindow()) == std::pair(1280, 800);
        }));
    closeHostWindow();
    EXPECT_EQ(exitCode(), 0) << readText(folder / "err");
}

struct BadInput
{
    const char* name;
    std::vector<std::string> arguments; // "{dir}" stands for the scratch folder
    std::vector<EnvironmentChange> environment;
    int exitCode;
    const char* message;

    friend void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }
};

class EditorErrorsTest : public ::testing::TestWithParam<BadInput>
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directory(folder / "folder");
        std::ofstream(folder / "junk.vstpreset") << "VST3 and nothing that makes a preset";
        std::ofstream(folder / "saved.state") << std::string(24, '\0');
        before = folder.names();
    }

    ScratchFolder folder;
    std::set<std::string> before;
};

TEST_P(EditorErrorsTest, ReportsOneLineAndWritesNothing)
{
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    const CommandResult run =
        runVst3host(folder.resolve(GetParam().arguments), GetParam().environment);
    EXPECT_EQ(run.exitCode, GetParam().exitCode);
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(folder.names(), before);
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a process of vst3host outlived it";
}

const std::string kOut = "{dir}/out.png";

std::vector<std::string> editor(std::vector<std::string> extra, std::string bundle = RUMBLET_BUNDLE,
                                std::string out = kOut)
{
    std::vector<std::string> arguments{"editor", bundle, out};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
}

const EnvironmentChange kNoDisplay{"DISPLAY", std::nullopt};

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorErrorsTest,
    ::testing::Values(
        BadInput{"NoEditor", editor({}, NOEDITOR_BUNDLE), {}, 1, "the plug-in has no editor"},
        // Our VSTGUI layer refuses to attach an editor whose template is missing; the official
        // one attaches it empty, at no size.
        BadInput {
            "AttachRefused", editor({}, VARIANT_BUNDLE), {}, 1,
#if RUMBLET_OFFICIAL_VSTGUI
                "the editor asks for an unusable size (0x0)"
        },
#else
                "the editor refused to attach to the host's window"
        },
#endif
        BadInput{"UnknownParameter", editor({"--set", "Treble=1"}), {}, 2, "no parameter 'Treble'"},
        BadInput{"ValueNotANumber", editor({"--set", "Low=loud"}), {}, 2, "'loud' is not a number"},
        BadInput{"ValueAboveOne", editor({"--set", "Low=1.5"}), {}, 2, "outside the normalized"},
        BadInput{"ClickWithoutY", editor({"--click", "20"}), {}, 2, "expected X,Y"},
        BadInput{"ClickRightOfTheEditor",
                 editor({"--click", "2000,30"}),
                 {},
                 2,
                 "--click 2000,30: outside the editor, which is 640x400 (0,0 to 639,399)"},
        BadInput{"ClickAboveTheEditor", editor({"--click", "30,-1"}), {}, 2, "outside the editor"},
        BadInput{
            "ClickJustBelowTheEditor", editor({"--click", "0,400"}), {}, 2, "outside the editor"},
        BadInput{"SettingWithoutValue", editor({"--set", "Low"}), {}, 2, "NAME_OR_TAG=VALUE"},
        BadInput{"MissingState",
                 editor({"--state", "{dir}/none.state"}),
                 {},
                 1,
                 "none.state': no such file"},
        BadInput{
            "ZeroRate", editor({"--rate", "0"}), {}, 2, "--rate: 0 lies outside 8000 to 768000 Hz"},
        BadInput{"HugeRate", editor({"--rate", "1e308"}), {}, 2, "1e308 lies outside"},
        BadInput{"DamagedPreset",
                 editor({"--preset", "{dir}/junk.vstpreset"}),
                 {},
                 1,
                 "junk.vstpreset': not a preset file"},
        BadInput{"StateAndPreset",
                 editor({"--state", "{dir}/saved.state", "--preset", "{dir}/junk.vstpreset"}),
                 {},
                 2,
                 "give one"},
        BadInput{"OutputIsTheState",
                 editor({"--state", "{dir}/./saved.state"}, RUMBLET_BUNDLE, "{dir}/saved.state"),
                 {},
                 2,
                 "saved.state' is the same file as --state"},
        BadInput{"ScaleTooLarge", editor({"--scale", "9"}), {}, 2, "--scale: 0.25 to 8"},
        BadInput{"ScaleNotANumber", editor({"--scale", "big"}), {}, 2, "'big' is not a number"},
        BadInput{"MissingBundle", editor({}, "{dir}/missing.vst3"), {}, 1, "no such bundle"},
        BadInput{"OutputFolderMissing",
                 editor({}, RUMBLET_BUNDLE, "{dir}/no/out.png"),
                 {},
                 1,
                 "cannot create the output"},
        BadInput{"OutputIsAFolder",
                 editor({}, RUMBLET_BUNDLE, "{dir}/folder"),
                 {},
                 1,
                 "is a folder, not a file name"},
        BadInput{"MissingOutput", {"editor", RUMBLET_BUNDLE}, {}, 2, "expected BUNDLE OUT.png"},
        BadInput{"InteractiveWithOutput",
                 {"editor", RUMBLET_BUNDLE, kOut, "--interactive"},
                 {},
                 2,
                 "expected BUNDLE with --interactive"},
        // The test's X screen is 1280x1024; the editor at scale 3 is 1920x1200.
        BadInput{"LargerThanTheScreen",
                 editor({"--scale", "3"}),
                 {},
                 1,
                 "(1920x1200) does not fit on the X screen (1280x1024)"},
        BadInput{"UnreachableDisplay",
                 editor({}),
                 {{"DISPLAY", ":65000"}},
                 1,
                 "cannot reach the X server at DISPLAY ':65000'"},
        BadInput{"InteractiveWithoutDisplay",
                 {"editor", RUMBLET_BUNDLE, "--interactive"},
                 {kNoDisplay},
                 1,
                 "--interactive needs an X display"},
        BadInput{"NoDisplayNorXvfb",
                 editor({}),
                 {kNoDisplay, {"PATH", "/nonexistent"}},
                 1,
                 "no X display is set and Xvfb is not installed"}),
    [](const auto& info) { return std::string(info.param.name); });

// An editor whose UI description is broken or missing refuses to attach; the error names the
// file, and the line where expat stopped. Each case breaks a copy of the bundle.
struct BrokenDescription
{
    const char* name;
    std::optional<std::string> contents; // none: no description at all
    const char* message;

    friend void PrintTo(const BrokenDescription& c, std::ostream* os) { *os << c.name; }
};

class BrokenDescriptionTest : public ::testing::TestWithParam<BrokenDescription>
{
};

TEST_P(BrokenDescriptionTest, NamesTheFileAndTheLine)
{
    ScratchFolder folder;
    const std::filesystem::path bundle = folder.path / "rumblet.vst3";
    std::filesystem::copy(RUMBLET_BUNDLE, bundle, std::filesystem::copy_options::recursive);
    const std::filesystem::path description = bundle / "Contents/Resources/plug.uidesc";
    if (GetParam().contents)
        std::ofstream(description) << *GetParam().contents;
    else
        std::filesystem::remove(description);
    const CommandResult run = runVst3host({"editor", bundle.string(), folder / "out.png"});
    EXPECT_EQ(run.exitCode, 1);
    // Our UI library refuses to attach; the official one attaches at no size.
    EXPECT_TRUE(run.err.find("the editor refused to attach to the host's window: ") !=
                    std::string::npos ||
                run.err.find("the editor asks for an unusable size (0x0): ") != std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(bundle.string() + "/Contents/Resources/" + GetParam().message),
              std::string::npos)
        << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(folder.names(), std::set<std::string>{"rumblet.vst3"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenDescriptionTest,
    ::testing::Values(BrokenDescription{"MismatchedTag",
                                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                        "<vstgui-ui-description version=\"1\">\n"
                                        "\t<template name=\"view\" size=\"640, 400\">\n"
                                        "</vstgui-ui-description>\n",
                                        "plug.uidesc:4: mismatched tag"},
                      BrokenDescription{"Empty", "", "plug.uidesc:1: no element found"},
                      BrokenDescription{"Missing", std::nullopt, "*.uidesc: missing"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without DISPLAY vst3host starts an X server of its own, sized for the editor, and stops it:
// as a subreaper, this test would inherit a server left running.
class OwnDisplayTest : public ::testing::TestWithParam<double>
{
};

TEST_P(OwnDisplayTest, CapturesOnAPrivateServerAndLeavesNoProcessBehind)
{
    ASSERT_EQ(std::getenv("DISPLAY"), nullptr) << "this suite runs without an X display";
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const EditorLayout layout = EditorLayout::read(kUidesc);
    ScratchFolder folder;
    const Picture picture =
        captureEditor(folder, "editor.png", {"--scale", std::to_string(GetParam())});
    EXPECT_EQ(picture.width, int(layout.width * GetParam()));
    EXPECT_EQ(picture.height, int(layout.height * GetParam()));
    // Just above the plot's bottom edge, where the filled curve always reaches.
    const Rect response = layout.find("FrequencyView")->rect;
    EXPECT_TRUE(isCurveGreen(picture.at(int(response.centerX() * GetParam()),
                                        int((response.bottom - 30) * GetParam()))));
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD) << "a process of vst3host outlived it";
    EXPECT_EQ(folder.names(), std::set<std::string>{"editor.png"});
}

// Three times the editor is larger than the usual virtual screen.
INSTANTIATE_TEST_SUITE_P(Scales, OwnDisplayTest, ::testing::Values(1.0, 3.0), scaleName);

} // namespace
