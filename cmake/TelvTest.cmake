# telv_add_test(<target> SOURCES ... LIBS ... [LABELS ...] [TIMEOUT s] [FIXTURES ...])
# Builds a GoogleTest executable and registers it with ctest: one wine process per
# executable, run in the Wine prefix and on the X display that scripts/test prepared.
function(telv_add_test target)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS;FIXTURES" ${ARGN})
  add_executable(${target} ${T_SOURCES})
  target_link_libraries(${target} PRIVATE ${T_LIBS} gmock gtest)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/common)
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/common/test_main.cpp)
  target_compile_options(${target} PRIVATE ${TELV_WARNINGS})
  add_test(NAME ${target}
           COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-exec $<TARGET_FILE:${target}> --gtest_color=no)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${target} PROPERTIES TIMEOUT ${T_TIMEOUT})
  if(T_LABELS)
    set_tests_properties(${target} PROPERTIES LABELS "${T_LABELS}")
    # Tests with real windows share one X display: run them one at a time, so no
    # window of another test covers the pixels a test reads back.
    if("gui" IN_LIST T_LABELS)
      set_tests_properties(${target} PROPERTIES RESOURCE_LOCK display)
    endif()
  endif()
  if(T_FIXTURES)
    set_tests_properties(${target} PROPERTIES FIXTURES_REQUIRED "${T_FIXTURES}")
  endif()
endfunction()
