# Fits an unpacked copy of the official SDK to MinGW-w64's headers; run once on the copy before
# a Windows cross-build:  cmake -DVST3_SDK_ROOT=<copy> -P cmake/PatchSdkForMinGW.cmake
# Each fix is a replacement of a few words; running it again changes nothing.
if(NOT EXISTS "${VST3_SDK_ROOT}/vstgui4")
    message(FATAL_ERROR "No official SDK at VST3_SDK_ROOT=${VST3_SDK_ROOT}")
endif()

function(replace_in file from to)
    set(path "${VST3_SDK_ROOT}/${file}")
    file(READ "${path}" text)
    string(FIND "${text}" "${to}" done)
    if(NOT done EQUAL -1)
        return()
    endif()
    string(FIND "${text}" "${from}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "${file}: '${from}' not found; is this SDK v3.7.14?")
    endif()
    string(REPLACE "${from}" "${to}" text "${text}")
    file(WRITE "${path}" "${text}")
    message(STATUS "${file}: '${from}' -> '${to}'")
endfunction()

# MinGW has _aligned_malloc, and its std::aligned_alloc is missing.
replace_in(public.sdk/source/vst/utility/alignedalloc.h "defined(_MSC_VER)"
    "(defined(_MSC_VER) || defined(__MINGW32__))")
replace_in(public.sdk/source/vst/utility/alignedalloc.h "#ifdef _MSC_VER"
    "#if defined(_MSC_VER) || defined(__MINGW32__)")
# MinGW's dwrite_3.h names the family-name overload of IDWriteFontSet::GetMatchingFonts so.
replace_in(vstgui4/vstgui/lib/platform/win32/direct2d/d2dfont.cpp "fs->GetMatchingFonts ("
    "fs->GetMatchingFonts_ (")
# VSTGUI's standalone library has no MinGW sources; the SDK switches it on whatever the cache
# says, so let the cache say it (the toolchain file sets VSTGUI_STANDALONE OFF).
replace_in(cmake/modules/SMTG_VstGuiSupport.cmake "    set(VSTGUI_STANDALONE ON)"
    "    if(NOT DEFINED VSTGUI_STANDALONE)\n        set(VSTGUI_STANDALONE ON)\n    endif()")
