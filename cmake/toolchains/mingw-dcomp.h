#pragma once
// MinGW-w64's dcomp.h lacks IDCompositionVisual3, which VSTGUI asks a visual for only to animate
// its opacity. This stand-in answers to an identifier that no visual has, so the query fails and
// VSTGUI leaves the opacity unanimated, as it does where the interface is missing.
// Forced in after VSTGUI's vstguibase.h, which must see the platform before windows.h does.
#include <windows.h>
#include <dcomp.h>

struct IDCompositionVisual3 : IUnknown
{
    HRESULT SetOpacity(float) { return E_NOTIMPL; }
    HRESULT SetOpacity(IDCompositionAnimation*) { return E_NOTIMPL; }
};
__CRT_UUID_DECL(IDCompositionVisual3, 0x5d9a8f1e, 0x1c4b, 0x4f0e, 0x9a, 0x53, 0x52, 0x75, 0x6d,
                0x62, 0x6c, 0x74)
