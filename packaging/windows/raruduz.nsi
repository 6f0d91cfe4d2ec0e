; The Windows installer of Raruduz, built by makensis (scripts/windows-installer.sh) from the files
; of one architecture's build staged in one folder:
;
;   makensis -DSTAGE=<folder> -DARCH=win64|win32 -DVERSION=1.0.0 -DDISPLAY_VERSION=1.0.0-test
;            -DPUBLISHER=<name> -DICON=<raruduz.ico> -DOUTFILE=<setup.exe> raruduz.nsi
;
; STAGE holds raruduz.exe, README.txt, LICENSE.txt and, when the build made it, RaruduzUZ.exe.
; It installs for the whole computer into Program Files (the 64-bit one for win64, the 32-bit one
; for win32), makes a Start-menu entry (the window program, or the read-me without it) and an
; entry in the system's list of programs, with an uninstaller. /S installs and uninstalls silently.
; The uninstaller removes exactly the files it lists below: the log (%LOCALAPPDATA%\Raruduz\, or
; beside the program) and the settings files (RaruduzUZ.ini wherever they are) are their owners'.

; The installer is a program of its build's bitness: the 64-bit one sees the 64-bit Program Files
; and registry as they are, and 64-bit Windows alone starts it.
!if "${ARCH}" == "win64"
  Target amd64-unicode
  !define BITS 64
  !define PROGRAMS_FOLDER "$PROGRAMFILES64"
!else if "${ARCH}" == "win32"
  Target x86-unicode
  !define BITS 32
  !define PROGRAMS_FOLDER "$PROGRAMFILES"
!else
  !error "ARCH must be win64 or win32"
!endif
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

; The window program is shipped when the build made it.
!if /FileExists "${STAGE}\RaruduzUZ.exe"
  !define WITH_WINDOW
!endif

!define PRODUCT "Raruduz"
; Both bitnesses may be installed side by side: each has its own folder, entry and menu item.
!define ENTRY_NAME "Raruduz (${BITS}-разрядная)"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Raruduz"
!define UNINSTALLER "uninstall.exe"
!ifdef WITH_WINDOW
  !define MENU_ITEM "$SMPROGRAMS\${ENTRY_NAME}.lnk"
  !define STALE_MENU_ITEM "$SMPROGRAMS\${ENTRY_NAME} - описание.lnk"
  !define MAIN_PROGRAM "RaruduzUZ.exe"
!else
  !define MENU_ITEM "$SMPROGRAMS\${ENTRY_NAME} - описание.lnk"
  !define STALE_MENU_ITEM "$SMPROGRAMS\${ENTRY_NAME}.lnk"
  !define MAIN_PROGRAM "raruduz.exe"
!endif

Name "${ENTRY_NAME}"
OutFile "${OUTFILE}"
InstallDir "${PROGRAMS_FOLDER}\${PRODUCT}"
BrandingText "${PRODUCT} ${DISPLAY_VERSION}"
ShowInstDetails show
ShowUninstDetails show
; A file that cannot be replaced (a program still running) stops the installation instead of
; being skipped, which would leave the old program beside the new ones.
AllowSkipFiles off

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1049 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1049 "ProductVersion" "${DISPLAY_VERSION}"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка ${ENTRY_NAME}"
VIAddVersionKey /LANG=1049 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "© 2026 ${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Показать описание (README.txt)"
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

; The registry's view of the programs' bitness (the installer's own): the 64-bit build's entry
; lies beside those of the other 64-bit programs, the 32-bit one's beside the 32-bit ones'.
!macro UseProgramsRegistryView
  SetRegView ${BITS}
!macroend

Function .onInit
  !insertmacro UseProgramsRegistryView
  ; An earlier installation is updated where it lies, unless /D= names another folder.
  ${If} $INSTDIR == "${PROGRAMS_FOLDER}\${PRODUCT}"
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 != ""
      StrCpy $INSTDIR $0
    ${EndIf}
  ${EndIf}
  SetShellVarContext all
FunctionEnd

Section "Raruduz" SectionProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "${STAGE}\raruduz.exe"
  !ifdef WITH_WINDOW
    File "${STAGE}\RaruduzUZ.exe"
  !else
    ; Left by an earlier installation that had the window program: it would not match the rest.
    Delete "$INSTDIR\RaruduzUZ.exe"
  !endif
  File "${STAGE}\README.txt"
  File "${STAGE}\LICENSE.txt"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  Delete "${STALE_MENU_ITEM}"
  !ifdef WITH_WINDOW
    CreateShortcut "${MENU_ITEM}" "$INSTDIR\RaruduzUZ.exe" "" "$INSTDIR\RaruduzUZ.exe" 0 SW_SHOWNORMAL "" "Восстановление записей отливов в базе станции"
  !else
    CreateShortcut "${MENU_ITEM}" "$INSTDIR\README.txt" "" "$INSTDIR\raruduz.exe" 0 SW_SHOWNORMAL "" "Описание консольной программы raruduz"
  !endif

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${ENTRY_NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${DISPLAY_VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$\"$INSTDIR\${MAIN_PROGRAM}$\",0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" "$\"$INSTDIR\${UNINSTALLER}$\""
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" "$\"$INSTDIR\${UNINSTALLER}$\" /S"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
  !insertmacro UseProgramsRegistryView
  SetShellVarContext all
FunctionEnd

!define IN_USE_MESSAGE "Программу не удалось удалить из папки $INSTDIR: она, видимо, запущена. Закройте все окна Raruduz и повторите удаление."

; Stops the uninstallation, with everything in place, when FILE is in use: a running program's file
; cannot be opened for writing. Opening it for appending changes nothing in it.
!macro StopWhenInUse FILE
  ${If} ${FileExists} "${FILE}"
    ClearErrors
    FileOpen $0 "${FILE}" a
    ${If} ${Errors}
      MessageBox MB_OK|MB_ICONSTOP "${IN_USE_MESSAGE}" /SD IDOK
      SetErrorLevel 2
      Abort
    ${EndIf}
    FileClose $0
  ${EndIf}
!macroend

; Only what the installer put in place: a log or a settings file beside the programs keeps their
; folder, which then stays. Every program is checked first and then removed: one that is running
; cannot be removed, and the uninstallation then stops with everything (the other program and the
; entry too) in place, so that it can be run again once the program has ended.
Section "Uninstall"
  !insertmacro StopWhenInUse "$INSTDIR\raruduz.exe"
  !ifdef WITH_WINDOW
    !insertmacro StopWhenInUse "$INSTDIR\RaruduzUZ.exe"
  !endif
  ClearErrors
  Delete "$INSTDIR\raruduz.exe"
  !ifdef WITH_WINDOW
    Delete "$INSTDIR\RaruduzUZ.exe"
  !endif
  ${If} ${Errors}
    MessageBox MB_OK|MB_ICONSTOP "${IN_USE_MESSAGE}" /SD IDOK
    SetErrorLevel 2
    Abort
  ${EndIf}
  Delete "${MENU_ITEM}"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
