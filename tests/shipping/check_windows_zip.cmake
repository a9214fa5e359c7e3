# scripts/windows-zip lays the Windows download out as Windows hosts and users expect: the
# bundle with its module in Contents/x86_64-win and every resource, the factory presets beside
# it, the install text naming the folders. The Linux bundle's resources stand in for the
# cross-built bundle's (the same files), an empty file for its module.
#   cmake -DZIP_SCRIPT=<windows-zip> -DBUNDLE=<rumblet.vst3> -DPRESETS=<folder>
#         -DSCRATCH=<folder> -P check_windows_zip.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${SCRATCH}")
set(windows "${SCRATCH}/rumblet.vst3")
file(COPY "${BUNDLE}/Contents/Resources" DESTINATION "${windows}/Contents")
file(MAKE_DIRECTORY "${windows}/Contents/x86_64-win")
file(TOUCH "${windows}/Contents/x86_64-win/rumblet.vst3")
function(pack zip)
    execute_process(COMMAND "${ZIP_SCRIPT}" "${windows}" "${PRESETS}" "Veldrane Audio" "${zip}"
        RESULT_VARIABLE result ERROR_VARIABLE error)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "windows-zip failed: ${error}")
    endif()
endfunction()
pack("${SCRATCH}/rumblet-1.0-windows-x64.zip")
# Packed again from files of other dates, under another umask: the same bytes.
file(TOUCH "${windows}/Contents/x86_64-win/rumblet.vst3")
file(GLOB again "${windows}/Contents/Resources/*")
file(TOUCH ${again})
execute_process(COMMAND sh -c "umask 077 && \"$0\" \"$@\"" "${ZIP_SCRIPT}" "${windows}"
        "${PRESETS}" "Veldrane Audio" "${SCRATCH}/again.zip"
    RESULT_VARIABLE result ERROR_VARIABLE error)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "windows-zip failed: ${error}")
endif()
file(SHA256 "${SCRATCH}/rumblet-1.0-windows-x64.zip" first)
file(SHA256 "${SCRATCH}/again.zip" second)
if(NOT first STREQUAL second)
    message(FATAL_ERROR "two packs of the same files differ")
endif()

file(MAKE_DIRECTORY "${SCRATCH}/unpacked")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xf "${SCRATCH}/rumblet-1.0-windows-x64.zip"
    WORKING_DIRECTORY "${SCRATCH}/unpacked")
file(GLOB_RECURSE listed LIST_DIRECTORIES false RELATIVE "${SCRATCH}/unpacked"
    "${SCRATCH}/unpacked/*")
file(GLOB resources RELATIVE "${BUNDLE}/Contents" "${BUNDLE}/Contents/Resources/*")
file(GLOB presets RELATIVE "${PRESETS}" "${PRESETS}/*.vstpreset")
list(TRANSFORM resources PREPEND "rumblet.vst3/Contents/")
list(TRANSFORM presets PREPEND "presets/")
set(expected "INSTALL.txt" "rumblet.vst3/Contents/x86_64-win/rumblet.vst3" ${resources} ${presets})
list(SORT expected)
list(SORT listed)
if(NOT listed STREQUAL expected)
    message(FATAL_ERROR "the zip holds\n  ${listed}\nexpected\n  ${expected}")
endif()
foreach(needed "plug.uidesc" "moduleinfo.json" "knob.png" "knob_2x.png")
    if(NOT "rumblet.vst3/Contents/Resources/${needed}" IN_LIST listed)
        message(FATAL_ERROR "the zip lacks Contents/Resources/${needed}")
    endif()
endforeach()

# Windows line endings: every line ends in CR LF. Read as bytes ("0d;0a;..."), since file(READ)
# drops carriage returns from text.
file(READ "${SCRATCH}/unpacked/INSTALL.txt" hex HEX)
string(REGEX REPLACE "(..)" "\\1;" bytes "${hex}")
string(REPLACE "0d;0a;" "" bare "${bytes}")
string(FIND "${bare}" "0a;" lf)
string(FIND "${bytes}" "0d;0a;" crlf)
if(NOT lf EQUAL -1 OR crlf EQUAL -1)
    message(FATAL_ERROR "INSTALL.txt has lines that do not end in CR LF")
endif()
file(READ "${SCRATCH}/unpacked/INSTALL.txt" text)
foreach(folder [[C:\Program Files\Common Files\VST3]] [[VST3 Presets\Veldrane Audio\rumblet]])
    string(FIND "${text}" "${folder}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "INSTALL.txt does not name ${folder}:\n${text}")
    endif()
endforeach()
