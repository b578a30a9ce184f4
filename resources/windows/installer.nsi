; The Windows installer: makensis -INPUTCHARSET UTF8 with
;   -DDIST=<the runnable folder> -DOUTFILE=<setup.exe> -DICON=<program icon>
;   -DVERSION=<x.y.z> -DFILE_VERSION=<a.b.c.d> -DFILES=<uninstall list written by build.sh>
; Installs for the current user only, without administrator rights; /S silent, /D= the folder.
Unicode true
Target amd64-unicode
RequestExecutionLevel user
ManifestDPIAware true
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define PRODUCT "ミナモリ"
!define PUBLISHER "Velmora"
!define EXE "hoshizora.exe"
!define UNINSTALLER "uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora.Hoshizora"
; Our own file type for "open with": it never becomes the default program for .csv.
!define PROGID "Velmora.Hoshizora.csv"

Name "${PRODUCT}"
Caption "${PRODUCT} ${VERSION} のセットアップ"
UninstallCaption "${PRODUCT} のアンインストール"
BrandingText "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Hoshizora"
; A newer version goes where the older one is.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${FILE_VERSION}"
VIAddVersionKey /LANG=1041 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1041 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1041 "FileDescription" "${PRODUCT} セットアップ"
VIAddVersionKey /LANG=1041 "FileVersion" "${FILE_VERSION}"
VIAddVersionKey /LANG=1041 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "LegalCopyright" "Copyright (C) 2026 ${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE}"
!define MUI_FINISHPAGE_RUN_TEXT "${PRODUCT} を起動する"
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "${PRODUCT} をこのコンピュータから削除します。設定ファイル（$APPDATA\Velmora\hoshizora\hoshizora.ini）は削除せずに残します。"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "${PRODUCT} を削除しました。$\r$\n$\r$\n設定ファイル（$APPDATA\Velmora\hoshizora\hoshizora.ini）は残してあります。不要でしたら削除してください。"
!insertmacro MUI_UNPAGE_FINISH

!insertmacro MUI_LANGUAGE "Japanese"

Function .onInit
    SetShellVarContext current
FunctionEnd

Function un.onInit
    SetShellVarContext current
FunctionEnd

Section "Install"
    SetOutPath "$INSTDIR"
    ; An older version's program files go first, so that none of them is left beside the new
    ; ones; a settings file beside the program stays.
    IfFileExists "$INSTDIR\${UNINSTALLER}" 0 fresh
        !include "${FILES}"
        Delete "$INSTDIR\*.dll"
        Delete "$INSTDIR\*.exe"
    fresh:
    File /r "${DIST}\*"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"

    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0 \
        SW_SHOWNORMAL "" "ゆうちょ銀行の入出金明細（CSV）を見る"

    WriteRegStr HKCU "Software\Classes\${PROGID}" "" "入出金明細 CSV"
    WriteRegStr HKCU "Software\Classes\${PROGID}" "FriendlyTypeName" "入出金明細 CSV"
    WriteRegStr HKCU "Software\Classes\${PROGID}\DefaultIcon" "" '"$INSTDIR\${EXE}",0'
    WriteRegStr HKCU "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\${EXE}" "%1"'
    WriteRegNone HKCU "Software\Classes\.csv\OpenWithProgids" "${PROGID}"
    WriteRegStr HKCU "Software\Classes\Applications\${EXE}" "FriendlyAppName" "${PRODUCT}"
    WriteRegStr HKCU "Software\Classes\Applications\${EXE}\shell\open\command" "" '"$INSTDIR\${EXE}" "%1"'
    WriteRegNone HKCU "Software\Classes\Applications\${EXE}\SupportedTypes" ".csv"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${FILE_VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\${EXE}",0'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
    ; Explorer reads the new file type.
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

!define CLSID_ShellLink "{00021401-0000-0000-C000-000000000046}"
!define IID_IShellLinkW "{000214F9-0000-0000-C000-000000000046}"
!define IID_IPersistFile "{0000010B-0000-0000-C000-000000000046}"

; Deletes the link file $0 when it points at this program: the program's own shortcut buttons
; write "ミナモリ.lnk" into these folders, and a link left behind would point at nothing (one in
; Startup would fail at every sign-in). A link to a copy elsewhere stays.
Function un.DeleteOwnLink
    IfFileExists "$0" 0 done
    StrCpy $3 ""
    System::Call 'ole32::CoCreateInstance(g "${CLSID_ShellLink}", p 0, i 1, g "${IID_IShellLinkW}", *p .r1) i .r4'
    IntCmp $4 0 0 done done
    System::Call '$1->0(g "${IID_IPersistFile}", *p .r2) i .r4'
    IntCmp $4 0 0 release release
    System::Call '$2->5(w r0, i 0) i .r4'
    IntCmp $4 0 0 releaseFile releaseFile
    System::Call '$1->3(w .r3, i ${NSIS_MAX_STRLEN}, p 0, i 0)'
    releaseFile:
    System::Call '$2->2()'
    release:
    System::Call '$1->2()'
    StrCmp $3 "$INSTDIR\${EXE}" 0 done
        Delete "$0"
    done:
FunctionEnd

Section "Uninstall"
    System::Call 'ole32::CoInitialize(p 0)'
    StrCpy $0 "$DESKTOP\${PRODUCT}.lnk"
    Call un.DeleteOwnLink
    StrCpy $0 "$SMPROGRAMS\${PRODUCT}.lnk"
    Call un.DeleteOwnLink
    StrCpy $0 "$SMSTARTUP\${PRODUCT}.lnk"
    Call un.DeleteOwnLink
    StrCpy $0 "$SENDTO\${PRODUCT}.lnk"
    Call un.DeleteOwnLink
    System::Call 'ole32::CoUninitialize()'
    ; The installer's own entry, whatever it points at now.
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"

    ReadRegStr $0 HKCU "Software\Classes\${PROGID}\shell\open\command" ""
    DeleteRegValue HKCU "Software\Classes\.csv\OpenWithProgids" "${PROGID}"
    DeleteRegKey /ifempty HKCU "Software\Classes\.csv\OpenWithProgids"
    DeleteRegKey HKCU "Software\Classes\${PROGID}"
    DeleteRegKey HKCU "Software\Classes\Applications\${EXE}"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

    !include "${FILES}"
    Delete "$INSTDIR\${UNINSTALLER}"
    ; Left only when something not ours is in it (a settings file kept beside the program).
    RMDir "$INSTDIR"
SectionEnd
