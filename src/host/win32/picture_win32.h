#pragma once
#include <olectl.h>
#include <windows.h>

#include <memory>
#include <string>

namespace tabulo::host {

// A picture decoded through OLE (OleLoadPicture: JPEG, BMP, GIF, icons, metafiles).
class Picture {
 public:
  Picture() = default;
  // The picture in `path` (UTF-8); empty when the file is missing, unreadable,
  // larger than kMaxFileBytes or not a picture OLE can decode.
  static Picture Load(const std::string& path);

  bool empty() const { return !picture_; }
  // Its size in pixels of the screen ({0, 0} when empty).
  SIZE size() const;
  // Draws it at its own size, top-left corner at (left, top); nothing when empty.
  void Draw(HDC dc, int left, int top) const;

  static constexpr DWORD kMaxFileBytes = 16 * 1024 * 1024;

 private:
  struct Release {
    void operator()(IPicture* picture) const { picture->Release(); }
  };
  std::unique_ptr<IPicture, Release> picture_;
};

}  // namespace tabulo::host
