# VST 3 bundles as hosts scan them on Linux:
#   <name>.vst3/Contents/<arch>-linux/<name>.so, with resources in <name>.vst3/Contents/Resources.

# rumblet_add_bundle(<target> SOURCES <file>... [NAME <name>] [OUTPUT_DIRECTORY <dir>]
#                    [LIBRARIES <library>...] [RESOURCES <file>...] [PLUGIN_GLUE])
#
# Builds the module of <dir>/<name>.vst3 (name: the target's, dir: the current binary folder)
# and copies the RESOURCES into the bundle after each link. PLUGIN_GLUE links the SDK's class
# factory and entry points whole: nothing inside the module calls them, the host does. The
# bundle's folder is kept in the target property RUMBLET_BUNDLE_DIR.
function(rumblet_add_bundle target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "PLUGIN_GLUE" "NAME;OUTPUT_DIRECTORY"
        "SOURCES;LIBRARIES;RESOURCES")
    if(NOT arg_NAME)
        set(arg_NAME "${target}")
    endif()
    if(NOT arg_OUTPUT_DIRECTORY)
        set(arg_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
    endif()
    set(bundle "${arg_OUTPUT_DIRECTORY}/${arg_NAME}.vst3")

    add_library(${target} MODULE ${arg_SOURCES})
    target_link_libraries(${target} PRIVATE rumblet_warnings ${arg_LIBRARIES})
    if(arg_PLUGIN_GLUE)
        target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,vst3sdk_main>")
    endif()
    set_target_properties(${target} PROPERTIES
        PREFIX ""
        OUTPUT_NAME "${arg_NAME}"
        LIBRARY_OUTPUT_DIRECTORY "${bundle}/Contents/${CMAKE_SYSTEM_PROCESSOR}-linux"
        RUMBLET_BUNDLE_DIR "${bundle}")

    if(arg_RESOURCES)
        set(resources "")
        foreach(resource IN LISTS arg_RESOURCES)
            cmake_path(ABSOLUTE_PATH resource BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
            list(APPEND resources "${resource}")
        endforeach()
        add_custom_command(TARGET ${target} POST_BUILD
            COMMAND "${CMAKE_COMMAND}" -E make_directory "${bundle}/Contents/Resources"
            COMMAND "${CMAKE_COMMAND}" -E copy_if_different ${resources}
                    "${bundle}/Contents/Resources/"
            VERBATIM)
        # A changed resource relinks the module, and so copies it again.
        set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${resources})
    endif()
endfunction()

# rumblet_install_bundle(<target> DESTINATION <dir> [COMPONENT <component>] [EXCLUDE_FROM_ALL])
#
# Installs the bundle of <target> as <dir>/<name>.vst3. The module goes in through
# install(TARGETS), so packages strip it; it is not executable on its own.
function(rumblet_install_bundle target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "EXCLUDE_FROM_ALL" "DESTINATION;COMPONENT" "")
    get_target_property(bundle ${target} RUMBLET_BUNDLE_DIR)
    cmake_path(GET bundle FILENAME bundle_name)
    set(contents "${arg_DESTINATION}/${bundle_name}/Contents")
    set(options "")
    if(arg_COMPONENT)
        list(APPEND options COMPONENT "${arg_COMPONENT}")
    endif()
    if(arg_EXCLUDE_FROM_ALL)
        list(APPEND options EXCLUDE_FROM_ALL)
    endif()
    install(TARGETS ${target}
        LIBRARY DESTINATION "${contents}/${CMAKE_SYSTEM_PROCESSOR}-linux"
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        ${options})
    install(DIRECTORY "${bundle}/Contents/Resources" DESTINATION "${contents}"
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        ${options})
endfunction()
