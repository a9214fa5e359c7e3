/*
 * Runs vst3host moduleinfo once to standard output and once with a file path. It then checks that
 * the second run prints nothing, the file holds exactly the first run's text, and no other file is
 * left behind.
 */
#include "command_runner.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(written.out, "");
    EXPECT_EQ(readText(folder / "moduleinfo.json"), printed.out);
    EXPECT_EQ(folder.names(), std::set<std::string>{"moduleinfo.json"});
    EXPECT_NE(printed.out.find("\"Sub Categories\":[\"Fx\"]"), std::string::npos) << printed.out;
}

} // namespace
