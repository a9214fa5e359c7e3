# Cross-building for 64-bit Windows with MinGW-w64 (posix threads) on Debian; programs that the
# build runs (the SDK's moduleinfotool) run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR wine)

# The SDK decides its platform from these; the bundle folder layout comes with the bundle option.
set(SMTG_WIN ON CACHE INTERNAL "")
set(SMTG_LINUX OFF CACHE INTERNAL "")
set(SMTG_CREATE_BUNDLE_FOR_WINDOWS ON CACHE BOOL "")
# No MinGW runtime DLLs beside the plug-in or the validator. What ships is stripped (-s), and
# two builds of one commit are byte for byte the same: no link time in the PE header, no build
# id, and no path of the build machine (the clone's and the SDK copy's are mapped to fixed ones).
set(RUMBLET_RELEASE_LINK "-static -s -Wl,--no-insert-timestamp -Wl,--build-id=none")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${RUMBLET_RELEASE_LINK}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${RUMBLET_RELEASE_LINK}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${RUMBLET_RELEASE_LINK}")
get_filename_component(RUMBLET_CLONE "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
set(RUMBLET_PREFIX_MAPS "-ffile-prefix-map=${RUMBLET_CLONE}=rumblet")
if(VST3_SDK_ROOT)
    get_filename_component(RUMBLET_SDK "${VST3_SDK_ROOT}" ABSOLUTE)
    string(APPEND RUMBLET_PREFIX_MAPS " -ffile-prefix-map=${RUMBLET_SDK}=vst3sdk")
endif()
set(CMAKE_C_FLAGS_INIT "${RUMBLET_PREFIX_MAPS}")
set(CMAKE_CXX_FLAGS_INIT "${RUMBLET_PREFIX_MAPS}")
set(SMTG_CREATE_MODULE_INFO OFF CACHE BOOL "")
# VSTGUI's standalone library has no MinGW sources (see cmake/PatchSdkForMinGW.cmake).
set(VSTGUI_STANDALONE OFF CACHE BOOL "")
