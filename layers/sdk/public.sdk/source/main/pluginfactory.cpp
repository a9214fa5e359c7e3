/*
 * Implements the module's class factory. registerClass stores each class description with its
 * creation function in one list, whichever of the three description forms it arrives in, and the
 * IPluginFactory3 queries read that list by index or by class identifier. Every entry carries a
 * UTF-16 description, so lookup by identifier and the Unicode query work for all of them, while
 * the 8-bit queries refuse entries registered only in UTF-16. createInstance finds the entry by
 * identifier, calls its creation function and hands out only the requested interface.
 */
#include "public.sdk/source/main/pluginfactory.h"

#include <cstring>

// The destructor resets this only when it still points at the factory being destroyed, so a
// pointer to any other factory is left alone.
Steinberg::CPluginFactory* gPluginFactory = nullptr;

namespace Steinberg
{

CPluginFactory::CPluginFactory(const PFactoryInfo& info)
    : factoryInfo(info){FUNKNOWN_CTOR}

      CPluginFactory::~CPluginFactory()
{
    if (gPluginFactory == this)
        gPluginFactory = nullptr;
    FUNKNOWN_DTOR
}

IMPLEMENT_REFCOUNT(CPluginFactory)

tresult PLUGIN_API CPluginFactory::queryInterface(const TUID _iid, void** obj)
{
    QUERY_INTERFACE(_iid, obj, FUnknown::iid, IPluginFactory)
    QUERY_INTERFACE(_iid, obj, IPluginFactory::iid, IPluginFactory)
    QUERY_INTERFACE(_iid, obj, IPluginFactory2::iid, IPluginFactory2)
    QUERY_INTERFACE(_iid, obj, IPluginFactory3::iid, IPluginFactory3)
    *obj = nullptr;
    return kNoInterface;
}

bool CPluginFactory::registerClass(const PClassInfo* info, FUnknown* (*createFunc)(void*),
                                   void* context)
{
    if (!info || !createFunc)
        return false;
    // Widens the basic description to the extended form, with zero flags and null for the
    // remaining strings, and registers that, so every 8-bit registration takes one path.
    const PClassInfo2 info2(info->cid, info->cardinality, info->category, info->name, 0, nullptr,
                            nullptr, nullptr, nullptr);
    return registerClass(&info2, createFunc, context);
}

bool CPluginFactory::registerClass(const PClassInfo2* info, FUnknown* (*createFunc)(void*),
                                   void* context)
{
    if (!info || !createFunc)
        return false;
    PClassEntry entry;
    entry.info8 = *info;
    // The UTF-16 copy is what findEntry compares and what getClassInfoUnicode returns, so it is
    // filled for 8-bit registrations too.
    entry.info16.fromAscii(*info);
    entry.createFunc = createFunc;
    entry.context = context;
    classes.push_back(entry);
    return true;
}

bool CPluginFactory::registerClass(const PClassInfoW* info, FUnknown* (*createFunc)(void*),
                                   void* context)
{
    if (!info || !createFunc)
        return false;
    PClassEntry entry;
    entry.info16 = *info;
    entry.createFunc = createFunc;
    entry.context = context;
    // No 8-bit description exists for this entry; info8 keeps its default and the 8-bit queries
    // refuse it.
    entry.isUnicode = true;
    classes.push_back(entry);
    return true;
}

bool CPluginFactory::isClassRegistered(const FUID& cid)
{
    TUID tuid;
    // findEntry compares raw 16-byte identifiers, so the FUID is first written out in that form.
    cid.toTUID(tuid);
    return findEntry(tuid) != nullptr;
}

void CPluginFactory::removeAllClasses()
{
    classes.clear();
}

const CPluginFactory::PClassEntry* CPluginFactory::entryAt(int32 index) const
{
    // The negative case is tested first, so the cast to size_t only ever sees a non-negative
    // index.
    if (index < 0 || static_cast<size_t>(index) >= classes.size())
        return nullptr;
    return &classes[static_cast<size_t>(index)];
}

// Byte-for-byte: class identifiers are opaque 16-byte values, whatever their GUID layout.
const CPluginFactory::PClassEntry* CPluginFactory::findEntry(FIDString cid) const
{
    // Linear scan in registration order; if an identifier was registered twice, the first entry
    // wins.
    for (const PClassEntry& entry : classes)
        if (std::memcmp(entry.info16.cid, cid, sizeof(TUID)) == 0)
            return &entry;
    return nullptr;
}

tresult PLUGIN_API CPluginFactory::getFactoryInfo(PFactoryInfo* info)
{
    if (!info)
        return kInvalidArgument;
    *info = factoryInfo;
    return kResultOk;
}

int32 PLUGIN_API CPluginFactory::countClasses()
{
    return static_cast<int32>(classes.size());
}

tresult PLUGIN_API CPluginFactory::getClassInfo(int32 index, PClassInfo* info)
{
    if (!info)
        return kInvalidArgument;
    const PClassEntry* entry = entryAt(index);
    if (!entry)
        return kInvalidArgument;
    // UTF-16-only entries answer kResultFalse rather than kInvalidArgument, which keeps them
    // distinct from an out-of-range index.
    if (entry->isUnicode)
        return kResultFalse;
    *info = PClassInfo(entry->info8.cid, entry->info8.cardinality, entry->info8.category,
                       entry->info8.name);
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfo2(int32 index, PClassInfo2* info)
{
    if (!info)
        return kInvalidArgument;
    const PClassEntry* entry = entryAt(index);
    if (!entry)
        return kInvalidArgument;
    if (entry->isUnicode)
        return kResultFalse;
    *info = entry->info8;
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info)
{
    if (!info)
        return kInvalidArgument;
    const PClassEntry* entry = entryAt(index);
    if (!entry)
        return kInvalidArgument;
    *info = entry->info16;
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::createInstance(FIDString cid, FIDString _iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    *obj = nullptr;
    if (!cid || !_iid)
        return kInvalidArgument;
    const PClassEntry* entry = findEntry(cid);
    if (!entry)
        return kNoInterface;
    FUnknown* instance = entry->createFunc(entry->context);
    if (!instance)
        return kNoInterface;
    // The caller's reference comes from queryInterface; the creation reference goes, so a
    // refused interface destroys the instance here.
    if (instance->queryInterface(_iid, obj) != kResultOk)
        *obj = nullptr;
    instance->release();
    return *obj ? kResultOk : kNoInterface;
}

// Instances get the host context in initialize; the factory itself needs none.
tresult PLUGIN_API CPluginFactory::setHostContext(FUnknown* /*context*/)
{
    return kNotImplemented;
}

} // namespace Steinberg
