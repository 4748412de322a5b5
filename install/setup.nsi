; Tabulo's setup program: installs Gridmere.dll and the installation folder's files
; (partial menu, help, About picture) into one folder and records that folder as
; "Path" (text) under HKEY_LOCAL_MACHINE\Software\Kestrova\VelmoraTabulo, in the
; registry view of the DLL it carries. The uninstaller removes the files and
; "Path" and keeps the user's settings ("Color Mapping", "Output Scale", "Font").
;
; Built by scripts/build-setup:
;   makensis -DARCH=x86   -DDLL=<i686 Gridmere.dll>   -DOUTFILE=TabuloSetup.exe        setup.nsi
;   makensis -DARCH=amd64 -DDLL=<x86_64 Gridmere.dll> -DOUTFILE=TabuloSetup-amd64.exe  setup.nsi
; x86 is the product (the host applications load the 32-bit library); amd64 is the
; variant the tests install under 64-bit Wine.

Unicode true
!ifndef ARCH
  !define ARCH x86
!endif
!ifndef DLL
  !error "Give the Gridmere.dll to install: -DDLL=path"
!endif
!ifndef OUTFILE
  !define OUTFILE "TabuloSetup.exe"
!endif
!define /ifndef FILES "."
!define SETTINGS_KEY "Software\Kestrova\VelmoraTabulo"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tabulo"

Target ${ARCH}-unicode
Name "Tabulo"
Caption "Tabulo 1.0 Setup"
OutFile "${OUTFILE}"
RequestExecutionLevel admin  ; HKEY_LOCAL_MACHINE and Program Files
SetCompressor /SOLID lzma
ShowInstDetails show
!if ${ARCH} == amd64
  InstallDir "$PROGRAMFILES64\Tabulo"
!else
  InstallDir "$PROGRAMFILES32\Tabulo"
!endif

VIProductVersion "1.0.0.0"
VIAddVersionKey /LANG=1033 "ProductName" "Tabulo"
VIAddVersionKey /LANG=1033 "FileDescription" "Tabulo setup"
VIAddVersionKey /LANG=1033 "FileVersion" "1.0"
VIAddVersionKey /LANG=1033 "ProductVersion" "1.0"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Kestrova"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; The library reads its key in its own registry view: the 32-bit view for the
; product, the 64-bit one for the amd64 variant.
!macro UseDllRegistryView
  !if ${ARCH} == amd64
    SetRegView 64
  !else
    SetRegView 32
  !endif
!macroend

Function .onInit
  !insertmacro UseDllRegistryView
  ; A folder recorded by an earlier installation is offered again.
  ReadRegStr $0 HKLM "${SETTINGS_KEY}" "Path"
  StrCmp $0 "" +2
    StrCpy $INSTDIR $0
FunctionEnd

Function un.onInit
  !insertmacro UseDllRegistryView
FunctionEnd

Section "Tabulo"
  SetOutPath "$INSTDIR"
  File "/oname=Gridmere.dll" "${DLL}"
  File "${FILES}/TABULO.MNS"
  File "${FILES}/Tabulo.chm"
  File "${FILES}/about.jpg"
  WriteRegStr HKLM "${SETTINGS_KEY}" "Path" "$INSTDIR"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Tabulo"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "1.0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Kestrova"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  ; A library still loaded by a host application goes at the next restart.
  Delete /REBOOTOK "$INSTDIR\Gridmere.dll"
  Delete "$INSTDIR\TABULO.MNS"
  Delete "$INSTDIR\Tabulo.chm"
  Delete "$INSTDIR\about.jpg"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir /REBOOTOK "$INSTDIR"
  ; Only "Path": the user's settings stay for a later installation.
  DeleteRegValue HKLM "${SETTINGS_KEY}" "Path"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
