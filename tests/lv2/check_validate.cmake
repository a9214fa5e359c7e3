# lv2_validate over the bundle's turtle files: fails on any error or warning it prints, and on
# its exit code. Prints its last line, the count of what it checked.
#   cmake -DVALIDATE=<lv2_validate> -DBUNDLE=<rumblet.lv2> -P check_validate.cmake
file(GLOB turtle "${BUNDLE}/*.ttl")
if(NOT turtle)
    message(FATAL_ERROR "no turtle files in ${BUNDLE}")
endif()
execute_process(COMMAND "${VALIDATE}" ${turtle}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE result)
set(all "${out}${err}")
string(STRIP "${all}" all)
string(REGEX MATCH "[^\n]*$" last "${all}")
message(STATUS "lv2_validate: ${last}")
string(TOLOWER "${all}" lower)
string(REGEX REPLACE "found 0 errors" "" lower "${lower}")
if(NOT result EQUAL 0 OR lower MATCHES "error|warning")
    message(FATAL_ERROR "lv2_validate found problems:\n${all}")
endif()
