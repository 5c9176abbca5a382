# Project-wide compile flags. Third-party code (the cipher amalgamation) opts
# out by not linking glimmer_flags.
add_library(glimmer_flags INTERFACE)
target_compile_options(glimmer_flags INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Wunused -Woverloaded-virtual
  -Wimplicit-fallthrough)
if(GLIMMER_WERROR)
  target_compile_options(glimmer_flags INTERFACE -Werror)
endif()

if(GLIMMER_SANITIZE)
  set(_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_options(${_san})
  add_link_options(${_san})
  # GCC 12's flow analysis under the sanitizers flags libstdc++ internals
  # (std::function inside std::regex) as maybe-uninitialized; the optimised
  # build keeps the warning.
  target_compile_options(glimmer_flags INTERFACE -Wno-maybe-uninitialized)
endif()

# One helper for every folder: all sources below DIR, picked up automatically
# so that adding a file needs no edit here.
function(glimmer_sources out dir)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS "${dir}/*.cpp")
  set(${out} ${_src} PARENT_SCOPE)
endfunction()

# glimmer_library(NAME DIR [PUBLIC DEPS...] [PRIVATE DEPS...]): a static
# library of every .cpp below DIR, public include root at the project top
# (includes read "engine/..."). PUBLIC: what its headers expose; PRIVATE:
# what only its .cpp files use (a layer's third-party backends), so the
# layers above neither see those headers nor compile against them.
function(glimmer_library name dir)
  cmake_parse_arguments(PARSE_ARGV 2 _lib "" "" "PUBLIC;PRIVATE")
  glimmer_sources(_src "${dir}")
  if(_src)
    add_library(${name} STATIC ${_src})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} PRIVATE glimmer_flags ${_lib_PRIVATE} PUBLIC ${_lib_PUBLIC})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${_lib_PUBLIC} ${_lib_PRIVATE})
  endif()
endfunction()

# glimmer_test(NAME DIR [DEPS...]): one GoogleTest program of every .cpp below
# DIR, each test registered with CTest.
function(glimmer_test name dir)
  glimmer_sources(_src "${dir}")
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE glimmer_flags GTest::gtest GTest::gtest_main ${ARGN})
  target_compile_definitions(${name} PRIVATE
    GLIMMER_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    GLIMMER_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
    GLIMMER_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # The build's asset folder (generated art and sound plus the authored data),
  # when the asset generator is part of the build.
  if(DEFINED GLIMMER_ASSET_OUT)
    target_compile_definitions(${name} PRIVATE GLIMMER_BUILD_ASSET_DIR="${GLIMMER_ASSET_OUT}")
  endif()
  # What costs the most in a build is compiling the tests, and in an
  # optimised tree most of that is optimising the tests' own code, which
  # gains nothing from it: the code under test stays optimised in its
  # libraries. Every test file reads GoogleTest's header, parsed once here.
  if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    target_compile_options(${name} PRIVATE -O0 -g0)
  endif()
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <string> <vector> <memory> <functional>)
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endfunction()
