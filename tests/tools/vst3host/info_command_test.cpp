/*
 * Runs the vst3host info command on the built bundle and checks its JSON and plain-text listings
 * by searching standard output for expected fragments. Two tests advance a search position, so
 * their fragments must appear in the given order. The middle test checks that each parameter's
 * three texts lie on that parameter's own line.
 */
#include "command_runner.h"
#include "rumblet_product.h"

#include <gtest/gtest.h>

namespace
{

// The listing a user reads: both classes, the stereo buses and the parameters in order.
TEST(InfoCommand, ListsClassesBusesAndParametersAsJson)
{
    const CommandResult run = runVst3host({"info", RUMBLET_BUNDLE, "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Each search starts where the last match began, so fragments must appear in this order,
    // though other text may lie between them.
    size_t at = 0;
    for (const char* expected :
         {"\"vendor\":\"" RUMBLET_VENDOR "\"", "\"name\":\"" RUMBLET_PRODUCT_NAME "\"",
          "\"subCategories\":\"Fx\"", "\"name\":\"" RUMBLET_CONTROLLER_NAME "\"",
          "\"direction\":\"input\"", "\"arrangement\":\"Stereo\"", "\"direction\":\"output\"",
          "\"tag\":100,\"title\":\"Bypass\"", "\"flags\":65537", "\"tag\":102,\"title\":\"Low\"",
          "\"tag\":103,\"title\":\"Mid\"", "\"tag\":104,\"title\":\"High\"",
          "\"tag\":110,\"title\":\"Gain\"", "\"default\":0.25",
          "\"minimumText\":\"-inf dB\",\"defaultText\":\"+0.0 dB\",\"maximumText\":\"+12.0 dB\"",
          "\"tag\":1000,\"title\":\"On\",\"shortTitle\":\"On\",\"units\":\"On/Off\"",
          "\"tag\":120,\"title\":\"Voicing\"", "\"stepCount\":25", "\"flags\":9",
          "\"valueStrings\":[\"Original\",\"Tweed Bass '59\",", "\"Vintage Bright '62\"]"})
    {
        const size_t found = run.out.find(expected, at);
        // ASSERT stops at the first missing fragment and prints the whole output once.
        ASSERT_NE(found, std::string::npos) << expected << " in order in " << run.out;
        at = found;
    }
}

// What a host shows at either end of each parameter and at its default.
TEST(InfoCommand, ShowsEachParametersTextsAtZeroItsDefaultAndOne)
{
    const CommandResult run = runVst3host({"info", RUMBLET_BUNDLE});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::pair<const char*, const char*> rows[] = {
        {"100    Bypass ", "Off / Off / On"},
        {"102    Low ", "0.0 / 5.0 / 10.0"},
        {"110    Gain ", "-inf dB / +0.0 dB / +12.0 dB"},
        {"1000   On ", "Off / On / On"},
        {"120    Voicing ", "Original / Original / Vintage Bright '62"}};
    for (const auto& [row, texts] : rows)
    {
        const size_t start = run.out.find(row);
        ASSERT_NE(start, std::string::npos) << row << " in " << run.out;
        // The row runs to the next newline; if there is none, find yields npos and substr clamps
        // the length to the end of the output.
        const std::string line = run.out.substr(start, run.out.find('\n', start) - start);
        EXPECT_NE(line.find(texts), std::string::npos) << line;
    }
}

// A list parameter's values, under it, with the normalized value that selects each.
TEST(InfoCommand, ListsAListParametersValueTexts)
{
    const CommandResult run = runVst3host({"info", RUMBLET_BUNDLE});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Searching from the first "Voicing" keeps the value rows tied to that parameter.
    size_t at = run.out.find("Voicing");
    ASSERT_NE(at, std::string::npos) << run.out;
    // Twenty-five steps give 26 values, and value i is selected at i / 25, so 1 gives 0.0400 and
    // 25 gives 1.0000.
    for (const char* expected : {"0  0.0000  Original", "1  0.0400  Tweed Bass '59",
                                 "25  1.0000  Vintage Bright '62"})
    {
        const size_t found = run.out.find(expected, at);
        ASSERT_NE(found, std::string::npos) << expected << " in order in " << run.out;
        at = found;
    }
}

} // namespace
