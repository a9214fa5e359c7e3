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

// A refused InitModule leaves the module unloaded, so the next entry tries it again.
bool ModuleEntry(void* sharedLibraryHandle)
{
    if (++moduleEntryCount > 1)
        return true;
    moduleHandle = sharedLibraryHandle;
    if (InitModule())
        return true;
    moduleEntryCount = 0;
    moduleHandle = nullptr;
    return false;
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
