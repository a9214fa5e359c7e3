# cmake --install of the build into a scratch root (DESTDIR): exactly the bundle, with its
# resources, and the factory presets land in the user's VST 3 folder, the presets under the
# factory's vendor, and there they load back to their values.
#   cmake -DBUILD_DIR=<build> -DINSTALL_DIR=<~/.vst3> -DVST3HOST=<vst3host>
#         -DPRESET_TEST=<factory_presets_test> -DSCRATCH=<folder> -P check_install.cmake

cmake_minimum_required(VERSION 3.25)

function(run)
    execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE output ERROR_VARIABLE error
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${ARGN} failed (${result}):\n${output}${error}")
    endif()
    set(output "${output}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${SCRATCH}")
run("${CMAKE_COMMAND}" -E env "DESTDIR=${SCRATCH}" "${CMAKE_COMMAND}" --install "${BUILD_DIR}")
set(root "${SCRATCH}${INSTALL_DIR}")
set(bundle "${root}/rumblet.vst3")

run("${VST3HOST}" info "${bundle}" --json)
string(JSON vendor GET "${output}" factory vendor)
set(presets "presets/${vendor}/rumblet")

file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${SCRATCH}" "${SCRATCH}/*")
list(SORT installed)
set(expected
    "rumblet.vst3/Contents/Resources/moduleinfo.json"
    "rumblet.vst3/Contents/Resources/knob_2x.png"
    "rumblet.vst3/Contents/Resources/knob-gain_2x.png"
    "rumblet.vst3/Contents/Resources/knob-gain.png"
    "rumblet.vst3/Contents/Resources/knob.png"
    "rumblet.vst3/Contents/Resources/menu_2x.png"
    "rumblet.vst3/Contents/Resources/menu.png"
    "rumblet.vst3/Contents/Resources/plug.uidesc"
    "rumblet.vst3/Contents/Resources/switch-bypass_2x.png"
    "rumblet.vst3/Contents/Resources/switch-bypass.png"
    "rumblet.vst3/Contents/Resources/switch-on_2x.png"
    "rumblet.vst3/Contents/Resources/switch-on.png"
    "rumblet.vst3/Contents/x86_64-linux/rumblet.so"
    "${presets}/Bass Boost.vstpreset"
    "${presets}/Bright.vstpreset"
    "${presets}/British Crunch.vstpreset"
    "${presets}/Chiming Top.vstpreset"
    "${presets}/Default.vstpreset"
    "${presets}/Glassy Clean.vstpreset"
    "${presets}/Scooped Mids.vstpreset"
    "${presets}/Tweed Warmth.vstpreset")
string(REGEX REPLACE "^/" "" prefix "${INSTALL_DIR}")
list(TRANSFORM expected PREPEND "${prefix}/")
list(SORT expected)
if(NOT installed STREQUAL expected)
    string(REPLACE ";" "\n  " installed "${installed}")
    string(REPLACE ";" "\n  " expected "${expected}")
    message(FATAL_ERROR "installed:\n  ${installed}\nexpected:\n  ${expected}")
endif()

run("${CMAKE_COMMAND}" -E env "RUMBLET_PRESET_DIR=${root}/${presets}" "${PRESET_TEST}")
file(REMOVE_RECURSE "${SCRATCH}")
