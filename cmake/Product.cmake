# The product's facts, written once: the factory (through the generated rumblet_product.h), the
# install rules, the Debian package, Info.plist and the test fixtures all read them from here.
# The version is project()'s.
set(RUMBLET_PRODUCT_NAME "${PROJECT_NAME}")
set(RUMBLET_CONTROLLER_NAME "${PROJECT_NAME}Controller")
set(RUMBLET_VENDOR "Veldrane Audio")
set(RUMBLET_URL "https://veldrane.example")
set(RUMBLET_EMAIL "support@veldrane.example")
set(RUMBLET_BUNDLE_IDENTIFIER "example.veldrane.vst3.${PROJECT_NAME}")
# The LV2 plug-in's URI: hosts save it in their sessions, so it never changes.
set(RUMBLET_LV2_URI "${RUMBLET_URL}/lv2/${PROJECT_NAME}")

configure_file("${CMAKE_CURRENT_LIST_DIR}/product.h.in"
    "${CMAKE_BINARY_DIR}/generated/rumblet_product.h" @ONLY)
add_library(rumblet_product INTERFACE)
target_include_directories(rumblet_product INTERFACE "${CMAKE_BINARY_DIR}/generated")
