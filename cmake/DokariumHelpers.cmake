# Shared build helpers.

# Compiler warnings for the project's own targets.
function(dokarium_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# A layer library made of every source file in the given folders.
function(dokarium_layer_library name)
  set(sources)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
    list(APPEND sources ${found})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  dokarium_warnings(${name})
endfunction()

# One test executable per *_test.cpp file in a tests/ folder, each registered
# with CTest through gtest_discover_tests.
function(dokarium_test_folder folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_test.cpp)
  foreach(test_source IN LISTS tests)
    get_filename_component(test_name ${test_source} NAME_WE)
    set(target ${folder}_${test_name})
    add_executable(${target} ${test_source})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${target} PRIVATE ${ARG_LIBS})
    dokarium_warnings(${target})
    if(test_name IN_LIST DOKARIUM_SANE_TESTS)
      # See the script: SANE's test backend can hang in sane_cancel.
      set_target_properties(${target} PROPERTIES
        CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/tests/support/sane_hang_retry.sh)
    endif()
    gtest_discover_tests(${target}
      TEST_PREFIX "${folder}."
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    # Tests find the program's folder (template database, LANG/) through this.
    target_compile_definitions(${target} PRIVATE DOKARIUM_BIN_DIR="${DOKARIUM_OUTPUT_DIR}/"
                                                 DOKARIUM_SOURCE_DIR="${CMAKE_SOURCE_DIR}/")
  endforeach()
endfunction()
