; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer: scripts/package-windows.sh runs makensis with
;   -DVERSION=x.y.z -DSTAGE=<folder with the programs and licences> -DOUTFILE=<setup.exe>
; It installs the four programs into Program Files\Corvantide, Start-menu
; shortcuts for the two windows, the "Open with" entry of firmware packages,
; the licences and an uninstaller, and registers itself in Apps & features.
; Silent with /S, both ways. The uninstaller removes what was installed and
; nothing of the user's (banks, backups, settings).
; A 64-bit installer, as the programs are.
Target amd64-unicode
SetCompressor /SOLID lzma

!define PRODUCT "Corvantide"
!define PUBLISHER "Corvantide"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define PACKAGE_PROGID "Corvantide.FirmwarePackage"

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
  RMDir /r "$INSTDIR\licences"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\${PRODUCT}\Corvantide Updater.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\Corvantide Manager.lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"

  DeleteRegValue HKLM "Software\Classes\.dat\OpenWithProgids" "${PACKAGE_PROGID}"
  DeleteRegKey /ifempty HKLM "Software\Classes\.dat\OpenWithProgids"
  DeleteRegKey HKLM "Software\Classes\${PACKAGE_PROGID}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
