/*
 * Loads the DLL once per object and resolves its five exports by name into typed function
 * pointers. ByName and ByOrdinal look up entries on the same module until the destructor frees it.
 */
#include "gridmere_library.h"

#include <stdexcept>

namespace tabulo::windows_test {

GridmereLibrary::GridmereLibrary() : module(LoadLibraryW(L"Gridmere.dll")) {
  if (!module) throw std::runtime_error("Gridmere.dll cannot be loaded");
  auto resolve = [this](const char* name) {
    FARPROC address = ByName(name);
    // The first missing export throws, so no object is left holding a null function pointer.
    if (!address) throw std::runtime_error(std::string("Gridmere.dll does not export ") + name);
    return reinterpret_cast<void*>(address);
  };
  SetMenu = reinterpret_cast<SetMenuFunction>(resolve("SetMenu"));
  FillSheet = reinterpret_cast<FillSheetFunction>(resolve("FillSheet"));
  Options = reinterpret_cast<OptionsFunction>(resolve("Options"));
  ImportXls = reinterpret_cast<ImportXlsFunction>(resolve("ImportXls"));
  appname = reinterpret_cast<AppnameFunction>(resolve("appname"));
}

GridmereLibrary::~GridmereLibrary() {
  FreeLibrary(module);
}

FARPROC GridmereLibrary::ByOrdinal(WORD ordinal) const {
  // MAKEINTRESOURCEA makes a pointer value with zero high bits, which GetProcAddress reads as an
  // ordinal, not a name.
  return GetProcAddress(module, MAKEINTRESOURCEA(ordinal));
}

FARPROC GridmereLibrary::ByName(const char* name) const {
  return GetProcAddress(module, name);
}

}  // namespace tabulo::windows_test
