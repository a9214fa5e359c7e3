# The Debian package: the bundle in /usr/lib/vst3, the factory presets in
# /usr/share/vst3/presets/<vendor>/rumblet/, the LV2 bundle with its presets in
# /usr/lib/lv2/rumblet.lv2, and vst3host with its man page. Its files are the
# "system" component, left out of a plain cmake --install; cpack installs that component alone
# under /usr.
set(RUMBLET_MAINTAINER "${RUMBLET_VENDOR} <${RUMBLET_EMAIL}>")
set(package_files "${CMAKE_BINARY_DIR}/package-files")

# The man page, the changelog and the copyright file carry the product's facts; Debian keeps
# the first two compressed.
configure_file(docs/vst3host.1.in "${package_files}/vst3host.1" @ONLY)
string(TIMESTAMP RUMBLET_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(packaging/changelog.in "${package_files}/changelog" @ONLY)
configure_file(packaging/copyright.in "${package_files}/copyright" @ONLY)
set(compressed "")
foreach(file vst3host.1 changelog)
    add_custom_command(OUTPUT "${package_files}/${file}.gz"
        COMMAND gzip -9nkf "${package_files}/${file}"
        DEPENDS "${package_files}/${file}"
        VERBATIM)
    list(APPEND compressed "${package_files}/${file}.gz")
endforeach()
add_custom_target(rumblet_package_files ALL DEPENDS ${compressed})

set(system_only COMPONENT system EXCLUDE_FROM_ALL)
rumblet_install_bundle(rumblet DESTINATION lib/vst3 ${system_only})
install(FILES ${RUMBLET_PRESET_FILES}
    DESTINATION "share/vst3/presets/${RUMBLET_VENDOR}/rumblet" ${system_only})
get_target_property(lv2_turtle rumblet_lv2 RUMBLET_LV2_TURTLE_FILES)
install(TARGETS rumblet_lv2 LIBRARY DESTINATION lib/lv2/rumblet.lv2
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ ${system_only})
install(TARGETS rumblet_lv2_ui LIBRARY DESTINATION lib/lv2/rumblet.lv2
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ ${system_only})
install(FILES ${lv2_turtle} DESTINATION lib/lv2/rumblet.lv2 ${system_only})
install(FILES ${RUMBLET_EDITOR_RESOURCES} DESTINATION lib/lv2/rumblet.lv2/resources ${system_only})
install(TARGETS vst3host RUNTIME DESTINATION bin ${system_only})
install(FILES "${package_files}/vst3host.1.gz" DESTINATION share/man/man1 ${system_only})
install(FILES "${package_files}/changelog.gz" "${package_files}/copyright"
    DESTINATION share/doc/rumblet ${system_only})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME "${RUMBLET_PRODUCT_NAME}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "${RUMBLET_VENDOR}")
set(CPACK_PACKAGE_CONTACT "${RUMBLET_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "amplifier tone stack as a VST 3 and LV2 audio effect")
# The long description under the summary, in lines of at most 80 as Debian wants them.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "rumblet models the passive tone stack of a classic amplifier, with Low, Mid,
High and Gain knobs and an editor that plots the stack's frequency response.
The package installs the VST 3 plug-in into /usr/lib/vst3 and the LV2 plug-in
into /usr/lib/lv2, where Linux hosts find them, their factory presets, and
vst3host, a small VST 3 host for the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};rumblet;system;/")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${RUMBLET_URL}")
# The runtime libraries (cairo, xcb, expat, fontconfig, sndfile, ...) come from dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# vst3host editor draws on a private Xvfb when there is no display.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS xvfb)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
