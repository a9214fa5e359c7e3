# rumblet_add_factory_presets(<target> BUNDLE_TARGET <bundle target> LIST <file>
#                             OUTPUT_DIRECTORY <dir>)
#
# Writes every preset of LIST (lines "Name: Param=value ...", see plugin/presets/factory-presets.txt)
# as <dir>/<Name>.vstpreset: vst3host sets the values on the built plug-in, runs a moment of
# audio through it and saves its state, so each file holds what the plug-in's getState writes.
# The preset files are kept in the target property RUMBLET_PRESET_FILES.
function(rumblet_add_factory_presets target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "BUNDLE_TARGET;LIST;OUTPUT_DIRECTORY" "")
    get_target_property(bundle ${arg_BUNDLE_TARGET} RUMBLET_BUNDLE_DIR)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${arg_LIST}")
    file(STRINGS "${arg_LIST}" lines REGEX "^[^#]")

    set(work "${CMAKE_CURRENT_BINARY_DIR}/${target}-work")
    set(input "${work}/moment.wav")
    add_custom_command(OUTPUT "${input}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${work}"
        COMMAND vst3host generate "${input}" --seconds 0.01
        DEPENDS vst3host
        VERBATIM)

    set(presets "")
    foreach(line IN LISTS lines)
        string(REGEX MATCH "^([^:]+)(:(.*))?$" matched "${line}")
        string(STRIP "${CMAKE_MATCH_1}" name)
        separate_arguments(values UNIX_COMMAND "${CMAKE_MATCH_3}")
        set(settings "")
        foreach(value IN LISTS values)
            list(APPEND settings --set "${value}")
        endforeach()
        set(preset "${arg_OUTPUT_DIRECTORY}/${name}.vstpreset")
        add_custom_command(OUTPUT "${preset}"
            COMMAND "${CMAKE_COMMAND}" -E make_directory "${arg_OUTPUT_DIRECTORY}"
            COMMAND vst3host process "${bundle}" "${input}" "${work}/${name}.wav" ${settings}
                    --save-preset "${preset}"
            DEPENDS vst3host ${arg_BUNDLE_TARGET} "${input}" "${arg_LIST}"
            COMMENT "Writing the factory preset ${name}"
            VERBATIM)
        list(APPEND presets "${preset}")
    endforeach()
    add_custom_target(${target} ALL DEPENDS ${presets})
    set_target_properties(${target} PROPERTIES RUMBLET_PRESET_FILES "${presets}")
endfunction()
