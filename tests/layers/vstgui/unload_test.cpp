#include "support/editorsupport.h"
#include "support/tempdirectory.h"
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace VSTGUI::Test
{
namespace
{

// Hosts scan plug-ins by loading and unloading them: each round must leave nothing behind (the
// memcheck run of this program watches that) and must work again after the previous unload.
TEST(ModuleUnloadTest, AModuleWithTheLibraryOpensEditorsAcrossLoadAndUnload)
{
    TempDirectory directory;
    const std::string description = directory.write("plug.uidesc", kEditorDescription);
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        void* module = dlopen(VSTGUI_EDITOR_MODULE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module, nullptr) << dlerror();
        using OpenAndDraw = int (*)(const char*);
        auto openAndDraw = reinterpret_cast<OpenAndDraw>(dlsym(module, "openAndDrawEditor"));
        ASSERT_NE(openAndDraw, nullptr);
        EXPECT_EQ(openAndDraw(description.c_str()), 1);
        EXPECT_EQ(dlclose(module), 0);
    }
}

} // namespace
} // namespace VSTGUI::Test
