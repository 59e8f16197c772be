# Read by ctest before it runs anything (through <program>_include.cmake, the way
# gtest_discover_tests(… DISCOVERY_MODE PRE_TEST) works): when the program is newer than its list,
# lists its tests and writes one ctest entry per test suite, which runs that suite's tests in one
# process (`--gtest_filter=Suite.*`). Starting a test program costs more than most single tests
# take, so an entry per test would spend most of the run starting programs. Measured on a busy
# machine (8 cores): tivalo_gui_tests starts and ends without a test in 0.2-0.5 s,
# tivalo_domain_tests in 0.2-0.4 s, while half of the 1046 domain tests take under 1 ms and nine
# in ten under 18 ms (87 s in all); one start per test would add 4-7 minutes to the domain tests
# alone.
#
# Set by the include file: TIVALO_PROGRAM, TIVALO_LIST_FILE, TIVALO_WORKDIR, TIVALO_ENVIRONMENT,
# TIVALO_LABEL.

if(NOT EXISTS "${TIVALO_PROGRAM}")
    get_filename_component(_name "${TIVALO_PROGRAM}" NAME)
    add_test("${_name}_NOT_BUILT" "${_name}_NOT_BUILT")
    return()
endif()

# Longest a suite may run before ctest stops it: far above any suite's time in a sanitizer build
# on two busy cores, far below ctest's default of 25 minutes.
set(_timeout 600)

if(NOT EXISTS "${TIVALO_LIST_FILE}"
   OR "${TIVALO_PROGRAM}" IS_NEWER_THAN "${TIVALO_LIST_FILE}"
   OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${TIVALO_LIST_FILE}")
    execute_process(COMMAND "${TIVALO_PROGRAM}" --gtest_list_tests
        WORKING_DIRECTORY "${TIVALO_WORKDIR}"
        OUTPUT_VARIABLE _listing ERROR_VARIABLE _errors RESULT_VARIABLE _result TIMEOUT 120)
    if(NOT _result EQUAL 0)
        message(FATAL_ERROR "${TIVALO_PROGRAM} could not list its tests (${_result}):\n${_listing}${_errors}")
    endif()
    string(REPLACE ";" "\\;" _env "${TIVALO_ENVIRONMENT}")
    set(_props "WORKING_DIRECTORY [==[${TIVALO_WORKDIR}]==] TIMEOUT ${_timeout} LABELS ${TIVALO_LABEL}")
    if(_env)
        string(APPEND _props " ENVIRONMENT [==[${_env}]==]")
    endif()
    set(_out "")
    string(REPLACE "\n" ";" _lines "${_listing}")
    foreach(_line IN LISTS _lines)
        # "Suite.", "Prefix/Suite." or "Suite/0.  # TypeParam = …"; tests are indented.
        string(REGEX REPLACE " *#.*" "" _line "${_line}")
        if(NOT _line MATCHES "^([A-Za-z0-9_/]+)\\.$")
            continue()
        endif()
        set(_suite "${CMAKE_MATCH_1}")
        string(APPEND _out
            "list(APPEND _suites [==[${_suite}]==])\n"
            "add_test([==[${_suite}]==] [==[${TIVALO_PROGRAM}]==] [==[--gtest_filter=${_suite}.*]==])\n"
            "set_tests_properties([==[${_suite}]==] PROPERTIES ${_props})\n")
        # GoogleTest leaves a DISABLED_ suite out; ctest says so rather than passing an empty run.
        if(_suite MATCHES "(^|/)DISABLED_")
            string(APPEND _out "set_tests_properties([==[${_suite}]==] PROPERTIES DISABLED TRUE)\n")
        endif()
    endforeach()
    file(WRITE "${TIVALO_LIST_FILE}" "${_out}")
endif()

set(_suites "")
include("${TIVALO_LIST_FILE}")

# A suite's name is its ctest entry's, so no suite of the second program may share it with one of
# the first: one that does becomes an entry of its own that fails, naming the suite.
foreach(_suite IN LISTS _suites)
    list(FIND TIVALO_SUITES_SEEN "${_suite}" _seen)
    if(NOT _seen EQUAL -1)
        add_test("${_suite}_NAMED_IN_BOTH_PROGRAMS" "${_suite}_NAMED_IN_BOTH_PROGRAMS")
    endif()
endforeach()
list(APPEND TIVALO_SUITES_SEEN ${_suites})
