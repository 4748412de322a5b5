# The Windows build: the engine and the Windows backends in Gridmere.dll, and the
# test program that drives the DLL under Wine. The stand-in applications' file
# readers need libraries that have no MinGW build, so only their object models
# are built here, for the test program.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
# The MinGW runtimes (libgcc, libstdc++, winpthread) go into each binary, so that
# it imports system DLLs only.
add_link_options(-static -static-libgcc -static-libstdc++ $<$<CONFIG:Release>:-s>)
# GCC 12 warns of overlapping copies inside std::string concatenation that cannot
# happen (GCC bug 105329); only the MinGW builds inline deeply enough to hit it.
add_compile_options(-Wno-restrict)

add_subdirectory(src/base)
add_subdirectory(src/automation)
add_subdirectory(src/contract)
add_subdirectory(src/color)
add_subdirectory(src/platform)
add_subdirectory(src/host)
add_subdirectory(src/export)
add_subdirectory(src/load)
add_subdirectory(src/gridmere)

if(TABULO_BUILD_TESTS)
  enable_testing()
  # The DLL's tables, checked with objdump.
  add_test(NAME gridmere.tables
           COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-dll $<TARGET_FILE:Gridmere>
                   ${CMAKE_SYSTEM_PROCESSOR})
  # The setup program carrying this DLL builds: the product (x86-unicode) in the
  # 32-bit build, the amd64 variant in the 64-bit one (which tests/windows also
  # installs and uninstalls under Wine).
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(setup_target amd64)
  else()
    set(setup_target x86)
  endif()
  add_test(NAME setup.build
           COMMAND makensis -V2 -DARCH=${setup_target} -DDLL=$<TARGET_FILE:Gridmere>
                   -DFILES=${PROJECT_SOURCE_DIR}/install
                   -DOUTFILE=${PROJECT_BINARY_DIR}/TabuloSetup-${setup_target}.exe
                   ${PROJECT_SOURCE_DIR}/install/setup.nsi)
  # The stand-in applications, served to the DLL by the Wine tests, which only
  # the 64-bit build runs (wine64 runs no 32-bit programs here).
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    add_subdirectory(src/spreadsheet)
    add_subdirectory(src/drawing)
  endif()
  add_subdirectory(tests/windows)
endif()
