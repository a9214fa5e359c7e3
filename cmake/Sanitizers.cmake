# Checked builds for the passes in .ci/ (sanitizers, fuzz, tsan); a plain build sets none of it.
#
#   RUMBLET_SANITIZE  sanitizers for every target, e.g. "address,undefined" or "thread". Any
#                     report ends the program (no recovery), so a test or fuzzer fails on it.
#   RUMBLET_FUZZERS   the libFuzzer targets in checks/fuzz/ (clang only): every target is compiled with
#                     coverage feedback, the fuzzers alone link libFuzzer's driver.
#   RUMBLET_STRESS    the threaded stress program in checks/stress/ (meant for "thread").
#
# Plug-in bundles are loaded with dlopen by an instrumented host or test, so every module must
# use the one runtime the host already has, and a bundle's --no-undefined link must find the
# runtime's symbols. GCC links its shared runtime into every module by itself; clang links a
# static runtime into executables only, so with clang every module links the shared runtime
# (-shared-libsan), found through an rpath. The fuzz targets load no bundle and keep the static
# runtime: libFuzzer's driver would otherwise be loaded before the runtime, which ASan refuses.
# One clang tree thus serves both the tests and the fuzz targets (.ci/sanitizers, .ci/fuzz).
set(RUMBLET_SANITIZE "" CACHE STRING "Sanitizers for every target (e.g. address,undefined)")
option(RUMBLET_FUZZERS "Build the libFuzzer targets in checks/fuzz/ (clang)" OFF)
option(RUMBLET_STRESS "Build the threaded stress program in checks/stress/" OFF)

if(RUMBLET_FUZZERS)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "RUMBLET_FUZZERS needs clang: -DCMAKE_CXX_COMPILER=clang++-14")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(RUMBLET_SANITIZE)
    add_compile_options(-fsanitize=${RUMBLET_SANITIZE} -fno-sanitize-recover=all
        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${RUMBLET_SANITIZE})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND RUMBLET_SANITIZE MATCHES "address")
        execute_process(COMMAND "${CMAKE_CXX_COMPILER}" --print-runtime-dir
            OUTPUT_VARIABLE RUMBLET_SANITIZER_RUNTIME_DIR OUTPUT_STRIP_TRAILING_WHITESPACE)
        add_link_options(-shared-libsan "LINKER:-rpath,${RUMBLET_SANITIZER_RUNTIME_DIR}")
    endif()
endif()

# pixman builds its table of CPU-specific implementations in a library constructor and never
# frees it; the bundle pulls pixman in through cairo, so a program that unloads the bundle loses
# that table once per load. LeakSanitizer reports it after the library is gone, as
# "<unknown module>", which no suppression can name: the programs of a leak-checked build keep
# pixman loaded instead, as a desktop host does anyway.
if(RUMBLET_SANITIZE MATCHES "address")
    add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:LINKER:--push-state,--no-as-needed,-lpixman-1,--pop-state>")
endif()
