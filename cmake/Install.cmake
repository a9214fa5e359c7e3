# cmake --install: the bundle into the user's VST 3 folder, where every Linux host looks.
set(RUMBLET_VST3_INSTALL_DIR "$ENV{HOME}/.vst3" CACHE PATH
    "Folder that cmake --install puts rumblet.vst3 into")
rumblet_install_bundle(rumblet DESTINATION "${RUMBLET_VST3_INSTALL_DIR}")
