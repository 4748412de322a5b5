#pragma once
// The stand-in applications served as COM objects, as the real ones are:
// "AutoCAD.Application" running in the running object table, "Excel.Application"
// as a class factory. Both ProgIDs are registered under HKEY_CLASSES_ROOT, where
// CLSIDFromProgID looks. Registrations end with these objects.
#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "automation/com/com_ptr.h"
#include "automation/object.h"

namespace tabulo::windows_test {

// The references `object` holds right now (AddRef, then what Release returns).
ULONG ReferenceCount(IUnknown* object);

// Registers progId -> clsid under HKEY_CLASSES_ROOT.
void RegisterProgId(const wchar_t* progId, const CLSID& clsid);

// A visible top-level window standing for the drawing host's main window, of a
// class `className` registered here with `procedure`.
HWND CreateHostWindow(const wchar_t* className, WNDPROC procedure = DefWindowProcW);

// An object served in the running object table under its class, as a running
// application registers itself.
class RunningObject {
 public:
  RunningObject(automation::ObjectPtr object, const CLSID& clsid);
  ~RunningObject();
  RunningObject(const RunningObject&) = delete;
  RunningObject& operator=(const RunningObject&) = delete;

  IDispatch* dispatch() const { return dispatch_.get(); }

 private:
  automation::com::ComPtr<IDispatch> dispatch_;
  DWORD cookie_ = 0;
};

// A class factory registered for `clsid`: each CoCreateInstance makes a new object
// with `make`, kept here so the test can look at it afterwards.
class ServedClass {
 public:
  using Maker = std::function<automation::ObjectPtr()>;
  ServedClass(const CLSID& clsid, Maker make);
  ~ServedClass();
  ServedClass(const ServedClass&) = delete;
  ServedClass& operator=(const ServedClass&) = delete;

  // Objects made so far, oldest first.
  const std::vector<automation::ObjectPtr>& made() const { return *made_; }

 private:
  std::shared_ptr<std::vector<automation::ObjectPtr>> made_;
  automation::com::ComPtr<IClassFactory> factory_;
  DWORD cookie_ = 0;
};

}  // namespace tabulo::windows_test
