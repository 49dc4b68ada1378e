# pt_module(NAME DIR [LINKS ...]): a static library from every .cpp in DIR
# (subfolders included), so adding a file needs no edit here. A browser
# backend file ends in .web.cpp and, in the web build only, stands in for its
# native namesake (io/WebRequest.web.cpp for io/WebRequest.cpp).
function(pt_module name dir)
  cmake_parse_arguments(M "" "" "LINKS;PRIVATE_LINKS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(web_srcs ${srcs})
  list(FILTER web_srcs INCLUDE REGEX "\\.web\\.cpp$")
  list(FILTER srcs EXCLUDE REGEX "\\.web\\.cpp$")
  if(EMSCRIPTEN)
    foreach(web ${web_srcs})
      string(REGEX REPLACE "\\.web\\.cpp$" ".cpp" native ${web})
      list(REMOVE_ITEM srcs ${native})
    endforeach()
    list(APPEND srcs ${web_srcs})
  endif()
  if(srcs)
    add_library(${name} STATIC ${srcs})
  else()
    add_library(${name} STATIC ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${M_LINKS} PRIVATE ${M_PRIVATE_LINKS})
endfunction()

# pt_test_dir(DIR LINKS ...): one GoogleTest program per test folder,
# named after it (tests/platform/core -> test_platform_core).
function(pt_test_dir dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  string(REPLACE "/" "_" tname "test_${dir}")
  add_executable(${tname} ${srcs})
  target_link_libraries(${tname} PRIVATE ${ARGN} pt_test_main GTest::gtest GTest::gmock)
  target_compile_definitions(${tname} PRIVATE
    PTABLE_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/${dir}/data"
    PTABLE_RESOURCES="${CMAKE_BINARY_DIR}/resources"
    PTABLE_BINARY="${CMAKE_BINARY_DIR}/ptable")
  gtest_discover_tests(${tname} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
