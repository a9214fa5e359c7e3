// The module entry of the official SDK in this plug-in's build. The SDK runs its own module
// initializers (VSTGUI's set-up among them) from an InitModule of its own, while this plug-in
// supplies InitModule and DeinitModule itself. The build renames the SDK's pair to
// runSdkModuleInitializers/runSdkModuleTerminators and points the platform entry
// (ModuleEntry, bundleEntry, DllMain) at the two functions below, which run both.
// Threading: called by the module entry and exit, on the host's main thread.

bool InitModule();
bool DeinitModule();
bool runSdkModuleInitializers();
bool runSdkModuleTerminators();

bool enterModule()
{
    return runSdkModuleInitializers() && InitModule();
}

bool exitModule()
{
    const bool result = DeinitModule();
    runSdkModuleTerminators();
    return result;
}
