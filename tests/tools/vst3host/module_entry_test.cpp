// The module glue's entry counting, linked here with hooks that count their calls, and the
// same counting as a host meets it through the built bundle.
#include "loaded_bundle.h"

#include <string>
#include <vector>

// Defined by the module glue linked into this test, so these calls reach the real entry counting
// without loading a bundle.
extern "C" bool ModuleEntry(void* sharedLibraryHandle);
extern "C" bool ModuleExit();
// The glue's stored handle, read to see which entry's handle is kept.
extern void* moduleHandle;

namespace
{

int initCalls = 0;
int deinitCalls = 0;
bool initAnswer = true;

} // namespace

// The glue's init hook: it counts calls and answers whatever initAnswer holds, so a step can make
// initialization fail.
bool InitModule()
{
    ++initCalls;
    return initAnswer;
}

// Counts calls and always succeeds.
bool DeinitModule()
{
    ++deinitCalls;
    return true;
}

namespace
{

// One call in a sequence and what must hold right after it: the call's answer and the running
// totals of init and deinit calls.
struct Step
{
    enum Call
    {
        kEntry,
        kExit
    } call;
    bool answer;
    int initCalls;
    int deinitCalls;
    // False makes InitModule fail during this step.
    bool initSucceeds = true;
};

struct EntrySequence
{
    const char* name;
    std::vector<Step> steps;

    // ctest lists cases by name, not as raw bytes.
    friend void PrintTo(const EntrySequence& c, std::ostream* os) { *os << c.name; }
};

class ModuleEntryTest : public ::testing::TestWithParam<EntrySequence>
{
protected:
    void SetUp() override
    {
        // The counters are globals shared by all cases, so each case starts from zero with a
        // succeeding init.
        initCalls = deinitCalls = 0;
        initAnswer = true;
    }
};

TEST_P(ModuleEntryTest, FirstEntryInitializesAndLastExitDeinitializes)
{
    // Only its address matters; every entry in a sequence passes the same pointer.
    int handle = 0;
    for (size_t i = 0; i < GetParam().steps.size(); ++i)
    {
        const Step& step = GetParam().steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        // Set before the call, because the hook reads it during ModuleEntry.
        initAnswer = step.initSucceeds;
        const bool answer = step.call == Step::kEntry ? ModuleEntry(&handle) : ModuleExit();
        EXPECT_EQ(answer, step.answer);
        EXPECT_EQ(initCalls, step.initCalls);
        EXPECT_EQ(deinitCalls, step.deinitCalls);
    }
    // Each sequence ends with as many successful exits as successful entries, so the stored handle
    // must be cleared.
    EXPECT_EQ(moduleHandle, nullptr) << "every sequence ends unloaded";
}

using S = Step;
// In FailedInitLeavesTheModuleUnloaded the failed entry is not counted: the exit after it is
// refused without calling DeinitModule, and the next entry runs InitModule again.
INSTANTIATE_TEST_SUITE_P(Sequences, ModuleEntryTest,
                         ::testing::Values(EntrySequence{"NestedEntries",
                                                         {{S::kEntry, true, 1, 0},
                                                          {S::kEntry, true, 1, 0},
                                                          {S::kExit, true, 1, 0},
                                                          {S::kExit, true, 1, 1}}},
                                           EntrySequence{"ExitWithoutEntryIsRefusedAndNotCounted",
                                                         {{S::kExit, false, 0, 0},
                                                          {S::kEntry, true, 1, 0},
                                                          {S::kExit, true, 1, 1},
                                                          {S::kExit, false, 1, 1}}},
                                           EntrySequence{"ReloadInitializesAgain",
                                                         {{S::kEntry, true, 1, 0},
                                                          {S::kExit, true, 1, 1},
                                                          {S::kEntry, true, 2, 1},
                                                          {S::kExit, true, 2, 2}}},
                                           EntrySequence{"FailedInitLeavesTheModuleUnloaded",
                                                         {{S::kEntry, false, 1, 0, false},
                                                          {S::kExit, false, 1, 0},
                                                          {S::kEntry, true, 2, 0},
                                                          {S::kExit, true, 2, 1}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first entry's handle stays stored through nested entries and is cleared only when the count
// returns to zero.
TEST(ModuleHandle, IsTheFirstEntrysUntilTheLastExit)
{
    int first = 0, second = 0;
    ASSERT_TRUE(ModuleEntry(&first));
    ASSERT_TRUE(ModuleEntry(&second));
    EXPECT_EQ(moduleHandle, &first);
    ModuleExit();
    EXPECT_EQ(moduleHandle, &first);
    ModuleExit();
    EXPECT_EQ(moduleHandle, nullptr);
}

TEST(BundleEntry, CountsEntriesAndRefusesAnUnmatchedExit)
{
    // Calls go through the bundle's own exports found by dlsym, so the count here is the bundle's,
    // not that of the glue linked into this test.
    LoadedBundle bundle;
    EXPECT_TRUE(bundle.moduleEntry());
    EXPECT_TRUE(bundle.moduleEntry());
    EXPECT_TRUE(bundle.moduleExit());
    EXPECT_TRUE(bundle.moduleExit());
    // The third exit has no matching entry.
    EXPECT_FALSE(bundle.moduleExit());
    EXPECT_TRUE(bundle.moduleEntry()) << "a refused exit leaves the count usable";
    EXPECT_TRUE(bundle.moduleExit());
}

} // namespace
