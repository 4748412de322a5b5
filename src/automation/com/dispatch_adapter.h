#pragma once
// The other direction: an IDispatch over any in-process automation Object, so
// that COM callers can drive it (the tests serve the stand-in applications so).
#include <windows.h>

#include <oaidl.h>

#include "automation/com/com_ptr.h"
#include "automation/object.h"

namespace tabulo::automation::com {

// A new IDispatch over `object` (one reference, the caller's). GetIDsOfNames hands
// out an id per distinct name (case-insensitive) without asking the object;
// Invoke turns the call into Object::invoke: PROPERTYPUT / PROPERTYPUTREF as a
// write with the DISPID_PROPERTYPUT argument last, anything else as a read;
// by-reference arguments are written back; an Error becomes DISP_E_EXCEPTION with
// its text as the description. No exception leaves the interface.
ComPtr<IDispatch> MakeDispatch(ObjectPtr object);

}  // namespace tabulo::automation::com
