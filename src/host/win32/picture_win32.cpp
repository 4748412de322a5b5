#include "host/win32/picture_win32.h"

#include <objidl.h>
#include <ocidl.h>

#include "automation/com/wide_text.h"

namespace tabulo::host {
namespace {

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using FileHandle = std::unique_ptr<void, HandleCloser>;

struct StreamRelease {
  void operator()(IStream* stream) const { stream->Release(); }
};

// Himetric (0.01 mm) to screen pixels.
int ToPixels(OLE_XSIZE_HIMETRIC himetric, int dpi) {
  return MulDiv(himetric, dpi, 2540);
}

int ScreenDpi(int axis) {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, axis);
  ReleaseDC(nullptr, screen);
  return dpi;
}

}  // namespace

Picture Picture::Load(const std::string& path) {
  Picture result;
  if (path.empty()) return result;
  // The path is UTF-8 (the install folder from the registry); the wide call keeps
  // names outside the ANSI code page.
  HANDLE opened = CreateFileW(automation::com::Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return result;
  FileHandle file(opened);
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0 || size.QuadPart > kMaxFileBytes) {
    return result;
  }
  const DWORD bytes = static_cast<DWORD>(size.QuadPart);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!memory) return result;
  void* data = GlobalLock(memory);
  DWORD read = 0;
  const BOOL ok = data && ReadFile(file.get(), data, bytes, &read, nullptr) && read == bytes;
  if (data) GlobalUnlock(memory);
  IStream* stream = nullptr;
  // The stream owns the memory from here on, and frees it when released.
  if (!ok || FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
    GlobalFree(memory);
    return result;
  }
  std::unique_ptr<IStream, StreamRelease> owned(stream);
  IPicture* picture = nullptr;
  if (SUCCEEDED(OleLoadPicture(stream, static_cast<LONG>(bytes), FALSE, IID_IPicture,
                               reinterpret_cast<void**>(&picture))) &&
      picture) {
    result.picture_.reset(picture);
  }
  return result;
}

SIZE Picture::size() const {
  if (!picture_) return {0, 0};
  OLE_XSIZE_HIMETRIC width = 0;
  OLE_YSIZE_HIMETRIC height = 0;
  picture_->get_Width(&width);
  picture_->get_Height(&height);
  return {ToPixels(width, ScreenDpi(LOGPIXELSX)), ToPixels(height, ScreenDpi(LOGPIXELSY))};
}

void Picture::Draw(HDC dc, int left, int top) const {
  if (!picture_) return;
  OLE_XSIZE_HIMETRIC width = 0;
  OLE_YSIZE_HIMETRIC height = 0;
  picture_->get_Width(&width);
  picture_->get_Height(&height);
  const SIZE pixels = size();
  // Himetric runs upward: start at the source's bottom and go up.
  picture_->Render(dc, left, top, pixels.cx, pixels.cy, 0, height, width, -height, nullptr);
}

}  // namespace tabulo::host
