; The Windows installer, made by tools/windows.sh with Debian's NSIS from the zip's folder
; (STAGE): the game in Program Files, a Start menu entry and an uninstaller listed among the
; installed programs. The player's settings and records stay in %APPDATA%\roadrumbler.
; A 64-bit installer, as the game is: it installs in the 64-bit Program Files and registry,
; and runs where there is no 32-bit Windows beneath.
Target amd64-unicode
SetCompressor /SOLID lzma
!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\ROADRUMBLER"

Name "ROADRUMBLER ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\ROADRUMBLER"
RequestExecutionLevel admin
LicenseData "${STAGE}\licences\roadrumbler.txt"
Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section
    SetOutPath "$INSTDIR"
    File "${STAGE}\roadrumbler.exe"
    File "${STAGE}\README.txt"
    SetOutPath "$INSTDIR\licences"
    File "${STAGE}\licences\*.txt"
    SetShellVarContext all
    CreateShortcut "$SMPROGRAMS\ROADRUMBLER.lnk" "$INSTDIR\roadrumbler.exe"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    WriteRegStr HKLM "${KEY}" "DisplayName" "ROADRUMBLER"
    WriteRegStr HKLM "${KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${KEY}" "Publisher" "ROADRUMBLER Team"
    WriteRegStr HKLM "${KEY}" "DisplayIcon" "$INSTDIR\roadrumbler.exe"
    WriteRegStr HKLM "${KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegDWORD HKLM "${KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetShellVarContext all
    Delete "$SMPROGRAMS\ROADRUMBLER.lnk"
    Delete "$INSTDIR\roadrumbler.exe"
    Delete "$INSTDIR\README.txt"
    Delete "$INSTDIR\licences\*.txt"
    RMDir "$INSTDIR\licences"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${KEY}"
SectionEnd
