/*
 * Runs the vst3host tool's moduleinfo command as a separate process and checks its exit code,
 * standard output, standard error and the files it leaves in a scratch folder. When it succeeds,
 * writing to a file must produce exactly the text that printing produces, with nothing on standard
 * output. The parameterised cases check that a usage error exits with 2 and a failure on valid
 * usage exits with 1. In each failing case there must be one line on standard error, no output,
 * and an empty folder.
 */
#include "command_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace
{

// The file and standard output carry the same text, written whole.
TEST(ModuleInfoCommand, WritesTheFileAsItPrints)
{
    ScratchFolder folder;
    const CommandResult printed = runVst3host({"moduleinfo", RUMBLET_BUNDLE});
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    const CommandResult written =
        runVst3host({"moduleinfo", RUMBLET_BUNDLE, folder / "moduleinfo.json"});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    // With an output path given, standard output stays empty.
    EXPECT_EQ(written.out, "");
    EXPECT_EQ(readText(folder / "moduleinfo.json"), printed.out);
    // The folder must hold exactly that one file, so no temporary file is left beside it.
    EXPECT_EQ(folder.names(), std::set<std::string>{"moduleinfo.json"});
    // Also checks that the printed JSON lists Fx as the sub-category.
    EXPECT_NE(printed.out.find("\"Sub Categories\":[\"Fx\"]"), std::string::npos) << printed.out;
}

struct BadModuleInfo
{
    const char* name;
    std::vector<std::string> arguments; // "{dir}" stands for the scratch folder
    int exitCode;
    const char* message;

    // Prints only the case name, so gtest reports show it in place of the struct's bytes.
    friend void PrintTo(const BadModuleInfo& c, std::ostream* os) { *os << c.name; }
};

class ModuleInfoErrorsTest : public ::testing::TestWithParam<BadModuleInfo>
{
};

// One line on standard error, and no file, not even a temporary one.
TEST_P(ModuleInfoErrorsTest, ReportsOneLineAndWritesNothing)
{
    ScratchFolder folder;
    // resolve puts the scratch folder's path in place of each "{dir}" before the tool runs.
    const CommandResult run = runVst3host(folder.resolve(GetParam().arguments));
    EXPECT_EQ(run.exitCode, GetParam().exitCode);
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
    // Exactly one newline means exactly one line of error text.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.out, "");
    // Even a failure after the output path was checked must leave nothing in the folder.
    EXPECT_TRUE(folder.names().empty());
}

// Each instance is named after its name field, through the lambda at the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModuleInfoErrorsTest,
    ::testing::Values(BadModuleInfo{"NoBundle", {"moduleinfo"}, 2, "expected BUNDLE [OUTPUT]"},
                      BadModuleInfo{"TooManyArguments",
                                    {"moduleinfo", RUMBLET_BUNDLE, "{dir}/a.json", "{dir}/b.json"},
                                    2,
                                    "expected BUNDLE [OUTPUT]"},
                      BadModuleInfo{"NotAPlugin",
                                    {"moduleinfo", NOT_A_PLUGIN_BUNDLE, "{dir}/moduleinfo.json"},
                                    1,
                                    "not a VST 3 module"},
                      BadModuleInfo{"OutputFolderMissing",
                                    {"moduleinfo", RUMBLET_BUNDLE, "{dir}/no/moduleinfo.json"},
                                    1,
                                    "cannot create the output"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
