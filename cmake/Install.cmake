# What users get: the bundle and its factory presets, installed where Linux hosts look.
#   cmake --install build    the user's folders: ~/.vst3/rumblet.vst3 and
#                            ~/.vst3/presets/<vendor>/rumblet/ (hosts look for presets under
#                            the factory's vendor, RUMBLET_VENDOR of Product.cmake)
#   ./package                a Debian package with the system's folders (DebianPackage.cmake)

rumblet_add_factory_presets(rumblet_presets
    BUNDLE_TARGET rumblet
    LIST "${PROJECT_SOURCE_DIR}/plugin/presets/factory-presets.txt"
    OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/presets")
get_target_property(RUMBLET_PRESET_FILES rumblet_presets RUMBLET_PRESET_FILES)

set(RUMBLET_VST3_INSTALL_DIR "$ENV{HOME}/.vst3" CACHE PATH
    "Folder that cmake --install puts rumblet.vst3 and presets/ into")
rumblet_install_bundle(rumblet DESTINATION "${RUMBLET_VST3_INSTALL_DIR}")
install(FILES ${RUMBLET_PRESET_FILES}
    DESTINATION "${RUMBLET_VST3_INSTALL_DIR}/presets/${RUMBLET_VENDOR}/rumblet")
