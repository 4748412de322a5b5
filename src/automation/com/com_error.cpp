/*
 * Turns an HRESULT into readable text, using the system's message when it has one and a
 * hexadecimal code otherwise, and throws that text as an automation Error for failure codes.
 */
#include "automation/com/com_error.h"

#include <cstdio>

#include "automation/com/wide_text.h"
#include "automation/error.h"

namespace tabulo::automation::com {

std::string HResultText(HRESULT hr) {
  wchar_t* buffer = nullptr;
  DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(hr), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text;
  if (buffer) {
    text.assign(buffer, length);
    LocalFree(buffer);
  }
  // System messages end in a line break. Trimming it also leaves a message of nothing but white
  // space empty, so that message falls through to the numeric code.
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
    text.pop_back();
  if (!text.empty()) return Narrow(text);
  char code[32];
  std::snprintf(code, sizeof code, "Error 0x%08lX", static_cast<unsigned long>(hr));
  return code;
}

void ThrowIfFailed(HRESULT hr) {
  if (FAILED(hr)) throw Error(HResultText(hr));
}

}  // namespace tabulo::automation::com
