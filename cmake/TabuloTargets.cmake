# The engine's layers, lowest first; the libraries of one layer are peers. A
# library may link only libraries of the layers below its own (checked when the
# build is configured), so that, for example, the load cannot come to depend on
# the export, nor the registry on the automation objects' layer above it.
set(TABULO_LAYERS
    "base"
    "automation"
    "contract color platform"
    "spreadsheet drawing host"
    "spreadsheet_files export load")

# The index of the layer holding library `name` in `out`; -1 for any other name
# (system and third-party libraries).
function(tabulo_layer_of name out)
  set(index 0)
  foreach(layer IN LISTS TABULO_LAYERS)
    string(REPLACE " " ";" members "${layer}")
    if(name IN_LIST members)
      set(${out} ${index} PARENT_SCOPE)
      return()
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out} -1 PARENT_SCOPE)
endfunction()

function(tabulo_check_layers name)
  tabulo_layer_of(${name} own)
  if(own LESS 0)
    message(FATAL_ERROR "Library ${name} is in none of the TABULO_LAYERS (cmake/TabuloTargets.cmake).")
  endif()
  foreach(dep IN LISTS ARGN)
    tabulo_layer_of(${dep} layer)
    if(layer GREATER_EQUAL own)
      message(FATAL_ERROR "Library ${name} may not link ${dep}: ${dep} is not in a layer below "
                          "${name}'s (TABULO_LAYERS in cmake/TabuloTargets.cmake).")
    endif()
  endforeach()
endfunction()

# One library per source folder. Sources are globbed so that adding a file to a
# folder needs no edit here; EXCLUDE names further subfolders that are a library
# of their own. The Windows subfolders (win32/, com/) are built only for Windows,
# where the files named by PORTABLE_ONLY (the portable stand-ins of what those
# subfolders do with the system) are left out.
function(tabulo_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE;WIN32_DEPS;PORTABLE_ONLY" ${ARGN})
  tabulo_check_layers(${name} ${ARG_DEPS})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(WIN32)
    foreach(file IN LISTS ARG_PORTABLE_ONLY)
      list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    endforeach()
    list(APPEND ARG_DEPS ${ARG_WIN32_DEPS})
  else()
    list(FILTER sources EXCLUDE REGEX "/(win32|com)/")
  endif()
  foreach(folder IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${folder}/")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    target_compile_options(${name} PRIVATE -Wall -Wextra)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  add_library(tabulo::${name} ALIAS ${name})
endfunction()

# One GoogleTest executable per test folder, from every *_test.cpp in it.
function(tabulo_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest_main GTest::gmock)
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  # The corpus is reached through tests/support (support/corpus.h), which skips
  # the tests that need it when a clone has none.
  target_compile_definitions(${name} PRIVATE TABULO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                       DISCOVERY_TIMEOUT 60)
endfunction()

# Builds a data file into `target` unchanged: a source generated from it at build
# time (cmake/EmbedFile.cmake) defines `std::string_view FUNCTION()` in NAMESPACE,
# declared in HEADER. Plain CMake, so it works for every compiler, cross ones too.
function(tabulo_embed_file target file)
  cmake_parse_arguments(ARG "" "HEADER;NAMESPACE;FUNCTION" "" ${ARGN})
  get_filename_component(stem "${file}" NAME_WE)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${stem}_embedded.cpp)
  add_custom_command(
    OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${file} -DOUTPUT=${source} -DHEADER=${ARG_HEADER}
            -DNAMESPACE=${ARG_NAMESPACE} -DFUNCTION=${ARG_FUNCTION}
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
    DEPENDS ${file} ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
    COMMENT "Embedding ${stem}"
    VERBATIM)
  target_sources(${target} PRIVATE ${source})
endfunction()
