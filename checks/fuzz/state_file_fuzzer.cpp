// The host tool's state-file reader: any bytes as a --state file, restored into the plug-in
// linked in. The file is refused exactly when the processor refuses its state (fewer than 24
// bytes, or a knob that is not finite); a restored one is what the processor then holds.

#include "expect.h"
#include "linkedplugin.h"
#include "savedstate.h"
#include "scratchfile.h"

#include "core/hosterror.h"
#include "core/statefiles.h"

using namespace Veldrane::Kelmora::Harness;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const ScratchFile stateFile("fuzz.state");
    const std::span<const uint8_t> bytes(data, size);
    stateFile.write(bytes);
    const auto state = SavedState::decode(bytes);
    const bool acceptable = state && state->finite();
    auto plugin = createLinkedPlugin();
    try
    {
        plugin->restoreComponentState(vst3host::readStateFile(stateFile.path()), "fuzz.state");
    }
    catch (const vst3host::HostError&)
    {
        expect(!acceptable, "a state file of a complete, finite state was refused");
        return 0;
    }
    expect(acceptable, "a state file the processor cannot take was restored");
    const std::vector<char> held = plugin->componentState();
    expect(std::vector<uint8_t>(held.begin(), held.end()) == state->restored(),
           "the processor does not hold the restored file's state");
    return 0;
}
