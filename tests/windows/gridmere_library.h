#pragma once
// Gridmere.dll loaded as a host loads it, its five exports resolved by name.
#include <windows.h>

#include <oaidl.h>

#include <string>

namespace tabulo::windows_test {

struct GridmereLibrary {
  using SetMenuFunction = void(__cdecl*)();
  using FillSheetFunction = void(__cdecl*)(IDispatch*, DWORD);
  using OptionsFunction = void(__cdecl*)(DWORD);  // a 4-byte slot, low 16 bits read
  using ImportXlsFunction = void(__cdecl*)(double, double, double);
  using AppnameFunction = void(__cdecl*)(IDispatch*);

  // Loads the DLL beside the test program; throws when it or an export is missing.
  GridmereLibrary();
  ~GridmereLibrary();
  GridmereLibrary(const GridmereLibrary&) = delete;
  GridmereLibrary& operator=(const GridmereLibrary&) = delete;

  // The address exported at `ordinal`, or null.
  FARPROC ByOrdinal(WORD ordinal) const;
  FARPROC ByName(const char* name) const;

  HMODULE module = nullptr;
  SetMenuFunction SetMenu = nullptr;
  FillSheetFunction FillSheet = nullptr;
  OptionsFunction Options = nullptr;
  ImportXlsFunction ImportXls = nullptr;
  AppnameFunction appname = nullptr;
};

}  // namespace tabulo::windows_test
