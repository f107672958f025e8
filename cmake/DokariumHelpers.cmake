# Shared build helpers.

# Compiler warnings for the project's own targets.
function(dokarium_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# Headers that most of the program's files include, compiled once per layer
# library (precompiled headers): parsing them again for every file took most
# of the time spent on the program's own files. The layers below the windows
# get no QtWidgets headers.
set(DOKARIUM_PCH_CORE
    <algorithm> <atomic> <functional> <memory> <mutex> <optional> <string> <utility> <vector>
    <QByteArray> <QDate> <QDir> <QFile> <QFileInfo> <QHash> <QImage> <QObject> <QString>
    <QStringList> <QVariant>)
set(DOKARIUM_PCH_WIDGETS ${DOKARIUM_PCH_CORE}
    <QAction> <QApplication> <QFrame> <QGridLayout> <QHBoxLayout> <QLabel> <QLineEdit> <QMenu>
    <QPainter> <QPlainTextEdit> <QPushButton> <QTabWidget> <QToolButton> <QTreeWidget>
    <QVBoxLayout>)

# A layer library made of every source file in the given folders, with the
# given precompiled headers.
function(dokarium_layer_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;HEADERS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_FOLDERS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
    list(APPEND sources ${found})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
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
    # The test files themselves are built without optimisation and with line
    # tables only: the code they test is built as the program is, and the
    # tests' GoogleTest and Qt templates, optimised with full debug
    # information, took half of the whole build's time.
    target_compile_options(${target} PRIVATE -O0 -g1)
    if(DOKARIUM_SANITIZE)
      # The undefined-behaviour checks are for the program's code; in the test
      # files they made the sanitizer build's longest part half as long again.
      target_compile_options(${target} PRIVATE -fno-sanitize=undefined,float-cast-overflow)
    endif()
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
