# The official VST 3 SDK with VSTGUI in place of our layers (layers/sdk/, layers/vstgui/): the
# plug-in's sources are the same, the SDK's AudioEffect, factory, module entry, VSTGUI and
# bundle layout come from the official tree. Chosen when VST3_SDK_ROOT is a full official
# checkout (vstgui4 inside) or when RUMBLET_FETCH_SDK fetches one.
include_guard(GLOBAL)

option(RUMBLET_FETCH_SDK "Fetch the official VST 3 SDK with VSTGUI and build on it" OFF)
set(RUMBLET_SDK_REPOSITORY "https://github.com/steinbergmedia/vst3sdk.git")
set(RUMBLET_SDK_TAG "v3.7.14_build_55")

function(rumblet_is_official_sdk root result)
    if(EXISTS "${root}/vstgui4/vstgui/CMakeLists.txt"
       AND EXISTS "${root}/cmake/modules/SMTG_VST3_SDK.cmake")
        set(${result} ON PARENT_SCOPE)
    else()
        set(${result} OFF PARENT_SCOPE)
    endif()
endfunction()

# Sets VST3_SDK_ROOT to a fetched SDK. Where there is no network, FetchContent's
# FETCHCONTENT_SOURCE_DIR_VST3SDK names an unpacked copy instead.
macro(rumblet_fetch_official_sdk)
    include(FetchContent)
    FetchContent_Declare(vst3sdk
        GIT_REPOSITORY "${RUMBLET_SDK_REPOSITORY}"
        GIT_TAG "${RUMBLET_SDK_TAG}"
        GIT_SHALLOW ON
        GIT_SUBMODULES_RECURSE ON
        GIT_PROGRESS ON)
    FetchContent_GetProperties(vst3sdk)
    if(NOT vst3sdk_POPULATED)
        FetchContent_Populate(vst3sdk)
    endif()
    set(VST3_SDK_ROOT "${vst3sdk_SOURCE_DIR}" CACHE PATH "Root of the VST 3 SDK" FORCE)
endmacro()

if(RUMBLET_FETCH_SDK)
    rumblet_fetch_official_sdk()
endif()
if(DEFINED VST3_SDK_ROOT)
    rumblet_is_official_sdk("${VST3_SDK_ROOT}" RUMBLET_OFFICIAL_SDK)
else()
    set(RUMBLET_OFFICIAL_SDK OFF)
endif()
if(RUMBLET_FETCH_SDK AND NOT RUMBLET_OFFICIAL_SDK)
    message(FATAL_ERROR "The fetched SDK at ${VST3_SDK_ROOT} lacks vstgui4 or its cmake modules")
endif()

# Adds the SDK's libraries, VSTGUI and the validator, and the targets our folders link in
# place of the layers': vst3sdk (base and interfaces), vst3sdk_layer (plug-in and hosting
# classes), vst3sdk_main (the module entry, for test bundles) and vstgui (VSTGUI's own).
macro(rumblet_add_official_sdk)
    message(STATUS "Building on the official VST 3 SDK at ${VST3_SDK_ROOT}")
    set(SMTG_ENABLE_VST3_PLUGIN_EXAMPLES OFF CACHE BOOL "" FORCE)
    set(SMTG_ENABLE_VST3_HOSTING_EXAMPLES OFF CACHE BOOL "" FORCE)
    set(SMTG_CREATE_PLUGIN_LINK OFF CACHE BOOL "" FORCE)
    set(SMTG_RUN_VST_VALIDATOR OFF CACHE BOOL "" FORCE)
    set(SMTG_ENABLE_VSTGUI_SUPPORT ON CACHE BOOL "" FORCE)
    set(VSTGUI_TOOLS OFF CACHE BOOL "" FORCE)
    set(vst3sdk_SOURCE_DIR "${VST3_SDK_ROOT}")
    # The SDK builds only what our targets need (and the validator); its code is not ours to keep
    # warning-free.
    add_subdirectory("${VST3_SDK_ROOT}" "${CMAKE_BINARY_DIR}/vst3sdk" EXCLUDE_FROM_ALL SYSTEM)
    smtg_enable_vst3_sdk()

    # The SDK's own InitModule/DeinitModule run its module initializers; this plug-in brings its
    # own pair, so the SDK's are renamed and plugin/official/modulehooks.cpp runs both.
    set_source_files_properties("${VST3_SDK_ROOT}/public.sdk/source/main/moduleinit.cpp"
        DIRECTORY "${VST3_SDK_ROOT}/public.sdk"
        PROPERTIES COMPILE_DEFINITIONS
            "InitModule=runSdkModuleInitializers;DeinitModule=runSdkModuleTerminators")

    if(MINGW)
        rumblet_fit_sdk_to_mingw()
    endif()

    # SDK sources that no SDK library holds; hosts compile them themselves.
    add_library(vst3sdk_sources STATIC
        "${VST3_SDK_ROOT}/public.sdk/source/common/memorystream.cpp")
    target_link_libraries(vst3sdk_sources PUBLIC base pluginterfaces)
    target_include_directories(vst3sdk_sources SYSTEM PUBLIC "${VST3_SDK_ROOT}")

    add_library(vst3sdk INTERFACE)
    target_link_libraries(vst3sdk INTERFACE vst3sdk_sources base pluginterfaces sdk_common
        Threads::Threads ${CMAKE_DL_LIBS})
    target_include_directories(vst3sdk SYSTEM INTERFACE "${VST3_SDK_ROOT}")
    add_library(vst3sdk_layer INTERFACE)
    target_link_libraries(vst3sdk_layer INTERFACE sdk sdk_hosting vst3sdk)

    # VST3Editor's base registers VSTGUI's set-up as a module initializer (in sdk); the UI
    # description library uses VSTGUI's controls but names them as a dependency only on Linux.
    target_link_libraries(vstgui_support PUBLIC sdk)
    target_link_libraries(vstgui_uidescription PUBLIC vstgui)

    add_library(rumblet_module_hooks STATIC "${PROJECT_SOURCE_DIR}/plugin/official/modulehooks.cpp")
    target_link_libraries(rumblet_module_hooks PUBLIC sdk)
    add_library(vst3sdk_main STATIC)
    rumblet_add_module_entry(vst3sdk_main)
    target_link_libraries(vst3sdk_main PUBLIC rumblet_module_hooks vst3sdk)
endmacro()

# The SDK's module entry of this platform, pointed at plugin/official/modulehooks.cpp.
function(rumblet_module_entry_source result)
    set(main "${VST3_SDK_ROOT}/public.sdk/source/main")
    if(APPLE)
        set(${result} "${main}/macmain.cpp" PARENT_SCOPE)
    elseif(WIN32)
        set(${result} "${main}/dllmain.cpp" PARENT_SCOPE)
    else()
        set(${result} "${main}/linuxmain.cpp" PARENT_SCOPE)
    endif()
endfunction()

function(rumblet_add_module_entry target)
    rumblet_module_entry_source(entry)
    target_sources(${target} PRIVATE "${entry}")
    set_source_files_properties("${entry}" PROPERTIES COMPILE_DEFINITIONS
        "InitModule=enterModule;DeinitModule=exitModule")
endfunction()

# The plug-in bundle through the SDK's smtg_add_vst3plugin: rumblet.vst3 with
# Contents/x86_64-linux, Contents/x86_64-win or Contents/MacOS (Info.plist, PkgInfo), the UI
# description in Contents/Resources and the SDK's moduleinfo.json. On Linux the build folder
# gets a rumblet.vst3 link to it, where tests and tools look for the bundle.
function(rumblet_add_official_bundle)
    target_link_libraries(rumblet_plugin PUBLIC vstgui_support)

    smtg_add_vst3plugin(rumblet PACKAGE_NAME rumblet SOURCES_LIST vst3/plugfactory.cpp)
    # smtg_add_vst3plugin added the platform's module entry; it calls the hooks of both.
    rumblet_module_entry_source(entry)
    set_source_files_properties("${entry}" PROPERTIES COMPILE_DEFINITIONS
        "InitModule=enterModule;DeinitModule=exitModule")
    target_link_libraries(rumblet PRIVATE rumblet_plugin rumblet_version rumblet_module_hooks)
    target_link_libraries(rumblet PRIVATE rumblet_warnings)
    smtg_target_add_plugin_resources(rumblet RESOURCES "${PROJECT_SOURCE_DIR}/plugin/editor/plug.uidesc")

    if(APPLE)
        set(RUMBLET_BUNDLE_IDENTIFIER "example.veldrane.vst3.rumblet")
        configure_file("${PROJECT_SOURCE_DIR}/plugin/official/Info.plist.in"
            "${CMAKE_CURRENT_BINARY_DIR}/Info.plist" @ONLY)
        smtg_target_set_bundle(rumblet
            BUNDLE_IDENTIFIER "${RUMBLET_BUNDLE_IDENTIFIER}"
            INFOPLIST "${CMAKE_CURRENT_BINARY_DIR}/Info.plist")
        if(NOT XCODE)
            set_target_properties(rumblet PROPERTIES
                MACOSX_BUNDLE_INFO_PLIST "${CMAKE_CURRENT_BINARY_DIR}/Info.plist")
            add_custom_command(TARGET rumblet POST_BUILD
                COMMAND /bin/sh -c "printf BNDL???? > \"$<TARGET_BUNDLE_CONTENT_DIR:rumblet>/PkgInfo\""
                VERBATIM)
        endif()
    elseif(UNIX)
        # Only the module's entry points leave it, as in the default build.
        target_link_options(rumblet PRIVATE
            "LINKER:--version-script=${CMAKE_CURRENT_SOURCE_DIR}/vst3/rumblet.map"
            "LINKER:--no-undefined")
        set_property(TARGET rumblet APPEND PROPERTY LINK_DEPENDS
            "${CMAKE_CURRENT_SOURCE_DIR}/vst3/rumblet.map")
    endif()

    get_target_property(package rumblet SMTG_PLUGIN_PACKAGE_PATH)
    # A cross-build turns the SDK's own moduleinfo step off (it would run the tool directly) and
    # runs the tool through the emulator here.
    if(CMAKE_CROSSCOMPILING_EMULATOR AND NOT SMTG_CREATE_MODULE_INFO)
        add_dependencies(rumblet moduleinfotool)
        add_custom_command(TARGET rumblet POST_BUILD
            COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:moduleinfotool>
                -create -version ${PROJECT_VERSION} -path "${package}"
                -output "${package}/Contents/Resources/moduleinfo.json")
    endif()
    if(CMAKE_HOST_UNIX)
        add_custom_command(TARGET rumblet POST_BUILD
            COMMAND "${CMAKE_COMMAND}" -E create_symlink "${package}"
                "${CMAKE_BINARY_DIR}/rumblet.vst3")
    endif()
    set(RUMBLET_OFFICIAL_BUNDLE "${package}" CACHE INTERNAL "The official build's bundle")
endfunction()

# What MSVC would bring by itself and MinGW needs told: the validator's wide-character entry,
# and the system libraries that VSTGUI names with #pragma comment(lib).
function(rumblet_fit_sdk_to_mingw)
    target_link_options(validator PRIVATE -municode)
    target_link_libraries(vstgui PUBLIC d2d1 dwrite windowscodecs d3d11 dwmapi shlwapi opengl32)
    set_source_files_properties(
        "${VST3_SDK_ROOT}/vstgui4/vstgui/lib/platform/win32/win32directcomposition.cpp"
        DIRECTORY "${VST3_SDK_ROOT}/vstgui4/vstgui/lib"
        PROPERTIES COMPILE_OPTIONS
            "-include;${VST3_SDK_ROOT}/vstgui4/vstgui/lib/vstguibase.h;-include;${PROJECT_SOURCE_DIR}/cmake/toolchains/mingw-dcomp.h")
endfunction()
