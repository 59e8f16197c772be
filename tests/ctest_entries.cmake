# Read by ctest (through <program>_include.cmake): lists the program's tests when the program is
# newer than the list, and gives ctest an entry for each test plus batch entries that run the tests
# in groups, one process a group (see test_runner.cpp). Set by the include file: TIVALO_PROGRAM,
# TIVALO_RUNNER, TIVALO_LIST_FILE, TIVALO_RESULTS, TIVALO_WORKDIR, TIVALO_ENVIRONMENT.

set(_batch_size 16)

# The entry that runs the tests gathered in _batch_tests, added to _batch_out.
macro(_tivalo_batch_entry)
    list(JOIN _batch_tests ":" _filter)
    string(APPEND _batch_out
        "add_test([=[${_batch}]=] \"${TIVALO_RUNNER}\" batch \"${TIVALO_RESULTS}\" \"${TIVALO_PROGRAM}\" [=[${_filter}]=])\n"
        "set_tests_properties([=[${_batch}]=] PROPERTIES LABELS batch ${_props})\n")
endmacro()

if(NOT EXISTS "${TIVALO_PROGRAM}")
    get_filename_component(_name "${TIVALO_PROGRAM}" NAME)
    add_test("${_name}_NOT_BUILT" "${_name}_NOT_BUILT")
    return()
endif()

if(NOT EXISTS "${TIVALO_LIST_FILE}"
   OR "${TIVALO_PROGRAM}" IS_NEWER_THAN "${TIVALO_LIST_FILE}"
   OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${TIVALO_LIST_FILE}")
    execute_process(COMMAND "${TIVALO_PROGRAM}" --gtest_list_tests
        WORKING_DIRECTORY "${TIVALO_WORKDIR}"
        OUTPUT_VARIABLE _listing RESULT_VARIABLE _result TIMEOUT 120)
    if(NOT _result EQUAL 0)
        message(FATAL_ERROR "${TIVALO_PROGRAM} could not list its tests (${_result}):\n${_listing}")
    endif()
    get_filename_component(_program_name "${TIVALO_PROGRAM}" NAME)
    string(REPLACE ";" "\\;" _env "${TIVALO_ENVIRONMENT}")
    set(_out "")
    set(_batch_out "")
    set(_props "WORKING_DIRECTORY \"${TIVALO_WORKDIR}\"")
    if(_env)
        string(APPEND _props " ENVIRONMENT \"${_env}\"")
    endif()
    set(_suite "")
    set(_batch "")
    set(_batch_tests "")
    set(_count 0)
    set(_batches 0)
    string(REPLACE "\n" ";" _lines "${_listing}")
    foreach(_line IN LISTS _lines)
        string(REGEX REPLACE " *#.*" "" _line "${_line}")
        if(_line MATCHES "^([A-Za-z0-9_/]+)\\.$")
            set(_suite "${CMAKE_MATCH_1}")
        elseif(_line MATCHES "^  ([A-Za-z0-9_/]+)$" AND _suite)
            set(_test "${_suite}.${CMAKE_MATCH_1}")
            if(_count EQUAL 0)
                math(EXPR _batches "${_batches} + 1")
                set(_batch "batch:${_program_name}:${_batches}")
                set(_batch_tests "")
            endif()
            list(APPEND _batch_tests "${_test}")
            string(APPEND _out
                "add_test([=[${_test}]=] \"${TIVALO_RUNNER}\" one \"${TIVALO_RESULTS}\" \"${TIVALO_PROGRAM}\" [=[${_test}]=])\n"
                "set_tests_properties([=[${_test}]=] PROPERTIES DEPENDS [=[${_batch}]=]"
                " ${_props} SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==])\n")
            math(EXPR _count "${_count} + 1")
            if(_count EQUAL _batch_size)
                set(_count 0)
                _tivalo_batch_entry()
            endif()
        endif()
    endforeach()
    if(NOT _count EQUAL 0)
        _tivalo_batch_entry()
    endif()
    # Batches first, so ctest starts them before the entries that wait for them.
    file(WRITE "${TIVALO_LIST_FILE}" "${_batch_out}${_out}")
endif()

include("${TIVALO_LIST_FILE}")
