# rumblet_add_moduleinfo(<target>)
#
# After each link of the bundle target, writes Contents/Resources/moduleinfo.json from the
# built module itself (vst3host moduleinfo loads its factory), so the file always says what
# the factory says. Hosts read it to list the bundle's classes without loading it.
function(rumblet_add_moduleinfo target)
    get_target_property(bundle ${target} RUMBLET_BUNDLE_DIR)
    add_dependencies(${target} vst3host)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${bundle}/Contents/Resources"
        COMMAND vst3host moduleinfo "${bundle}" "${bundle}/Contents/Resources/moduleinfo.json"
        COMMENT "Writing moduleinfo.json of ${bundle}"
        VERBATIM)
endfunction()
