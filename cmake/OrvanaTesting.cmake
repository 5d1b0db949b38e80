# orvana_add_test(NAME SOURCES ... LIBS ... LABELS ... [ENV k=v ...] [TIMEOUT s])
# A QtTest executable registered with CTest. Widget tests run offscreen unless they are
# labelled "integration", which the test script runs against its own Xvfb.
function(orvana_add_test name)
    cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name})
    set(env "QTWEBENGINE_DISABLE_SANDBOX=1" ${ORVANA_SANITIZER_ENV} ${T_ENV})
    if(NOT "integration" IN_LIST T_LABELS)
        list(APPEND env "QT_QPA_PLATFORM=offscreen")
    endif()
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}" ENVIRONMENT "${env}"
                                            TIMEOUT ${T_TIMEOUT})
    if("integration" IN_LIST T_LABELS)
        # Tests on the one shared X display take turns: a window another test shows there takes
        # the keyboard focus, and keys meant for this test's focused widget go nowhere.
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK shared_x_display)
    endif()
endfunction()
