#include "pluginterfaces/base/fplatform.h"

#if SMTG_OS_MACOS

#include <CoreFoundation/CoreFoundation.h>

#include <vector>

// The bundle of the module's first entry and its file-system path.
CFBundleRef ghInst = nullptr;
char gPath[2048] = {0};

bool InitModule();
bool DeinitModule();

extern "C"
{
    SMTG_EXPORT_SYMBOL bool bundleEntry(CFBundleRef bundle);
    SMTG_EXPORT_SYMBOL bool bundleExit();
}

namespace
{
int bundleEntryCount = 0;
// Every entry's bundle stays retained until the last exit, as hosts may pass distinct refs.
std::vector<CFBundleRef> retainedBundles;

void releaseBundles()
{
    for (CFBundleRef bundle : retainedBundles)
        CFRelease(bundle);
    retainedBundles.clear();
    ghInst = nullptr;
    gPath[0] = 0;
}

void rememberModuleBundle(CFBundleRef bundle)
{
    ghInst = bundle;
    if (CFURLRef url = CFBundleCopyBundleURL(bundle))
    {
        CFURLGetFileSystemRepresentation(url, true, reinterpret_cast<UInt8*>(gPath), sizeof(gPath));
        CFRelease(url);
    }
}
} // namespace

// A refused InitModule leaves the module unloaded, so the next entry tries it again.
bool bundleEntry(CFBundleRef bundle)
{
    if (!bundle)
        return true;
    ++bundleEntryCount;
    CFRetain(bundle);
    retainedBundles.push_back(bundle);
    if (!ghInst)
        rememberModuleBundle(bundle);
    if (bundleEntryCount > 1 || InitModule())
        return true;
    bundleEntryCount = 0;
    releaseBundles();
    return false;
}

// An exit without an entry is refused and not counted, so a later entry still initializes.
bool bundleExit()
{
    if (bundleEntryCount == 0)
        return false;
    if (--bundleEntryCount > 0)
        return true;
    DeinitModule();
    releaseBundles();
    return true;
}

#endif
