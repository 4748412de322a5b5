#pragma once
// UTF-8 (the engine's strings) <-> UTF-16 (the Windows API's), for the Windows
// backends and the COM bridge.
#include <string>
#include <string_view>

namespace tabulo::automation::com {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

}  // namespace tabulo::automation::com
