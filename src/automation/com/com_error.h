#pragma once
#include <windows.h>

#include <string>

namespace tabulo::automation::com {

// The system's text for `hr` (FormatMessage), without the trailing line break;
// "Error 0x8000FFFF" style when the system has none.
std::string HResultText(HRESULT hr);

// Throws automation::Error with the system's text when `hr` is a failure.
void ThrowIfFailed(HRESULT hr);

}  // namespace tabulo::automation::com
