#pragma once
#include <windows.h>

namespace tabulo::platform {

// The module (DLL or program) this code is linked into, for window classes.
HINSTANCE ThisModule();

}  // namespace tabulo::platform
