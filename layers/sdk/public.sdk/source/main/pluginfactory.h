#pragma once

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/base/ipluginbase.h"

#include <vector>

namespace Steinberg
{

// The class factory a module hands out from GetPluginFactory: it describes the vendor and the
// registered classes and creates their instances.
// Threads: hosts register and query from their main thread; reference counting is atomic, the
// class list itself is not guarded and must not change while instances are being created.
class CPluginFactory : public IPluginFactory3
{
public:
    explicit CPluginFactory(const PFactoryInfo& info);
    virtual ~CPluginFactory();
    CPluginFactory(const CPluginFactory&) = delete;
    CPluginFactory& operator=(const CPluginFactory&) = delete;

    bool registerClass(const PClassInfo* info, FUnknown* (*createFunc)(void*),
                       void* context = nullptr);
    bool registerClass(const PClassInfo2* info, FUnknown* (*createFunc)(void*),
                       void* context = nullptr);
    bool registerClass(const PClassInfoW* info, FUnknown* (*createFunc)(void*),
                       void* context = nullptr);

    bool isClassRegistered(const FUID& cid);
    void removeAllClasses();

    DECLARE_FUNKNOWN_METHODS

    tresult PLUGIN_API getFactoryInfo(PFactoryInfo* info) SMTG_OVERRIDE;
    int32 PLUGIN_API countClasses() SMTG_OVERRIDE;
    tresult PLUGIN_API getClassInfo(int32 index, PClassInfo* info) SMTG_OVERRIDE;
    tresult PLUGIN_API createInstance(FIDString cid, FIDString _iid, void** obj) SMTG_OVERRIDE;
    tresult PLUGIN_API getClassInfo2(int32 index, PClassInfo2* info) SMTG_OVERRIDE;
    tresult PLUGIN_API getClassInfoUnicode(int32 index, PClassInfoW* info) SMTG_OVERRIDE;
    tresult PLUGIN_API setHostContext(FUnknown* context) SMTG_OVERRIDE;

protected:
    struct PClassEntry
    {
        PClassInfo2 info8;
        PClassInfoW info16;
        FUnknown* (*createFunc)(void*) = nullptr;
        void* context = nullptr;
        // Registered in UTF-16 only: there is no faithful 8-bit description to hand out.
        bool isUnicode = false;
    };

    const PClassEntry* entryAt(int32 index) const;
    const PClassEntry* findEntry(FIDString cid) const;

    PFactoryInfo factoryInfo;
    std::vector<PClassEntry> classes;
};

} // namespace Steinberg

// The module's one factory while it lives; the factory clears it when it is destroyed.
// Typed as the concrete factory so that the SDK's BEGIN_FACTORY_DEF / DEF_CLASS2 macros,
// which register classes through it, compile against this layer.
extern Steinberg::CPluginFactory* gPluginFactory;
