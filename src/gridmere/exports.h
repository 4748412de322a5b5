#pragma once
// The five exports of Gridmere.dll, under the names the code gives them;
// Gridmere.def exports them as SetMenu, FillSheet, Options, ImportXls and appname
// at ordinals 1 to 5. C calling convention; nothing is returned and no failure
// crosses the boundary. Interface arguments stay the caller's: each export takes
// a reference of its own for the call and releases it before returning.
#include <windows.h>

#include <oaidl.h>

extern "C" {

void __cdecl GridmereSetMenu();
void __cdecl GridmereFillSheet(IDispatch* excelApp, DWORD objectId);
// Only the low 16 bits of the 4-byte slot are read.
void __cdecl GridmereOptions(WORD code);
void __cdecl GridmereImportXls(double x, double y, double z);
void __cdecl GridmereAppname(IDispatch* app);
}
