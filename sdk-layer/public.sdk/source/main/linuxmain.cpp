#include "pluginterfaces/base/fplatform.h"

// The module handle the host passed to the first ModuleEntry; null while not entered.
void* moduleHandle = nullptr;

bool InitModule();
bool DeinitModule();

extern "C"
{
    SMTG_EXPORT_SYMBOL bool ModuleEntry(void* sharedLibraryHandle);
    SMTG_EXPORT_SYMBOL bool ModuleExit();
}

namespace
{
// Entries not yet matched by an exit. Hosts load and unload modules from their main thread.
int moduleEntryCount = 0;
} // namespace

bool ModuleEntry(void* sharedLibraryHandle)
{
    if (++moduleEntryCount > 1)
        return true;
    moduleHandle = sharedLibraryHandle;
    return InitModule();
}

// An exit without an entry is refused and not counted, so a later entry still initializes.
bool ModuleExit()
{
    if (moduleEntryCount == 0)
        return false;
    if (--moduleEntryCount == 0)
    {
        DeinitModule();
        moduleHandle = nullptr;
    }
    return true;
}
