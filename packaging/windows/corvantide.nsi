; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer: scripts/package-windows.sh runs makensis with
;   -DVERSION=x.y.z -DSTAGE=<folder with the programs and licences> -DOUTFILE=<setup.exe>
; It installs the four programs into Program Files\Corvantide, Start-menu
; shortcuts for the two windows, the "Open with" entry of firmware packages,
; bank files (.corva, .corvamulti) opened by the manager, the licences and an
; uninstaller, and registers itself in Apps & features.
; Silent with /S, both ways. The uninstaller removes what was installed and
; nothing of the user's (banks, backups, settings).
; A 64-bit installer, as the programs are.
Target amd64-unicode
SetCompressor /SOLID lzma

!define PRODUCT "Corvantide"
!define PUBLISHER "Corvantide"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define PACKAGE_PROGID "Corvantide.FirmwarePackage"
!define BANK_PROGID "Corvantide.Bank"
!define MULTI_BANK_PROGID "Corvantide.MultiBank"
; Explorer reads the file types again (SHCNE_ASSOCCHANGED).
!define FILE_TYPES_CHANGED "shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)"

; The manager's own file types: the manager is their default program.
!macro BankFileType EXTENSION PROGID DESCRIPTION
  WriteRegStr HKLM "Software\Classes\${PROGID}" "" "${DESCRIPTION}"
  WriteRegStr HKLM "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\corvantide-manager.exe,0"
  WriteRegStr HKLM "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\corvantide-manager.exe" "%1"'
  WriteRegStr HKLM "Software\Classes\${EXTENSION}" "" "${PROGID}"
  WriteRegStr HKLM "Software\Classes\${EXTENSION}\OpenWithProgids" "${PROGID}" ""
!macroend

; Takes the type away, and the extension with it while it still names the
; manager's type; an extension another program took over since stays its.
!macro un.BankFileType EXTENSION PROGID
  DeleteRegValue HKLM "Software\Classes\${EXTENSION}\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty HKLM "Software\Classes\${EXTENSION}\OpenWithProgids"
  ReadRegStr $0 HKLM "Software\Classes\${EXTENSION}" ""
  StrCmp $0 "${PROGID}" 0 +2
    DeleteRegValue HKLM "Software\Classes\${EXTENSION}" ""
  DeleteRegKey /ifempty HKLM "Software\Classes\${EXTENSION}"
  DeleteRegKey HKLM "Software\Classes\${PROGID}"
!macroend

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
RequestExecutionLevel admin
ShowInstDetails show
ShowUninstDetails show
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "GPL-3.0-or-later"

LicenseData "${STAGE}\licences\COPYING.txt"
Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "Programs"
  SetOutPath "$INSTDIR"
  File "${STAGE}\corvantide-updater.exe"
  File "${STAGE}\corvantide-manager.exe"
  File "${STAGE}\corvantide-flash.exe"
  File "${STAGE}\corvantide-manager-cli.exe"
  SetOutPath "$INSTDIR\licences"
  File "${STAGE}\licences\*.*"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Corvantide Updater.lnk" "$INSTDIR\corvantide-updater.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Corvantide Manager.lnk" "$INSTDIR\corvantide-manager.exe"

  ; .dat is not ours alone: the update window is offered in "Open with"
  ; and the extension's default program stays as it was.
  WriteRegStr HKLM "Software\Classes\${PACKAGE_PROGID}" "" "Corvantide firmware package"
  WriteRegStr HKLM "Software\Classes\${PACKAGE_PROGID}\DefaultIcon" "" "$INSTDIR\corvantide-updater.exe,0"
  WriteRegStr HKLM "Software\Classes\${PACKAGE_PROGID}\shell\open\command" "" '"$INSTDIR\corvantide-updater.exe" "%1"'
  WriteRegStr HKLM "Software\Classes\.dat\OpenWithProgids" "${PACKAGE_PROGID}" ""
  !insertmacro BankFileType ".corva" "${BANK_PROGID}" "Corvantide bank"
  !insertmacro BankFileType ".corvamulti" "${MULTI_BANK_PROGID}" "Corvantide multi bank"
  System::Call "${FILE_TYPES_CHANGED}"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\corvantide-manager.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

Section "Uninstall"
  Delete "$INSTDIR\corvantide-updater.exe"
  Delete "$INSTDIR\corvantide-manager.exe"
  Delete "$INSTDIR\corvantide-flash.exe"
  Delete "$INSTDIR\corvantide-manager-cli.exe"
  ; The updater's log, when it could be written beside the program.
  Delete "$INSTDIR\PC_R8.log"
  Delete "$INSTDIR\PC_R8.log.1"
  RMDir /r "$INSTDIR\licences"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\${PRODUCT}\Corvantide Updater.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\Corvantide Manager.lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"

  DeleteRegValue HKLM "Software\Classes\.dat\OpenWithProgids" "${PACKAGE_PROGID}"
  DeleteRegKey /ifempty HKLM "Software\Classes\.dat\OpenWithProgids"
  DeleteRegKey HKLM "Software\Classes\${PACKAGE_PROGID}"
  !insertmacro un.BankFileType ".corva" "${BANK_PROGID}"
  !insertmacro un.BankFileType ".corvamulti" "${MULTI_BANK_PROGID}"
  System::Call "${FILE_TYPES_CHANGED}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
