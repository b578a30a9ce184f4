; The Windows installer: makensis -INPUTCHARSET UTF8 with
;   -DDIST=<the runnable folder> -DOUTFILE=<setup.exe> -DICON=<program icon>
;   -DWELCOME_BMP=<welcome and finish band> -DHEADER_BMP=<page header> (both from the icon)
;   -DVERSION=<x.y.z> -DFILES=<uninstall list written by build.sh>
; The product's version is the one version shown everywhere: caption, file name, the setup's
; and the program's product version, the uninstall entry.
; Installs for the current user only, without administrator rights; /S silent, /D= the folder.
Unicode true
Target amd64-unicode
RequestExecutionLevel user
ManifestDPIAware true
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "WinMessages.nsh"

!define PRODUCT "ミナモリ"
!define PUBLISHER "Velmora"
!define EXE "hoshizora.exe"
!define UNINSTALLER "uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora.Hoshizora"
; Our own file type for "open with": it never becomes the default program for .csv.
!define PROGID "Velmora.Hoshizora.csv"

; Notes in the uninstall entry that the key KEY of HKCU is made now.
!macro NOTE_NEW_KEY KEY NOTE
    ClearErrors
    EnumRegKey $1 HKCU "${KEY}" 0
    IfErrors 0 +2
        WriteRegDWORD HKCU "${UNINSTALL_KEY}" "${NOTE}" 1
!macroend
; Deletes the key KEY of HKCU when the installer made it and it holds neither keys nor values.
!macro DELETE_MADE_KEY KEY NOTE
    ReadRegDWORD $1 HKCU "${UNINSTALL_KEY}" "${NOTE}"
    StrCmp $1 1 0 +2
        System::Call 'shlwapi::SHDeleteEmptyKeyW(p 0x80000001, w "${KEY}") i'
!macroend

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

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1041 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1041 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1041 "FileDescription" "${PRODUCT} セットアップ"
VIAddVersionKey /LANG=1041 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "LegalCopyright" "Copyright (C) 2026 ${PUBLISHER}"

; The language file's button says ｱﾝｲﾝｽﾄｰﾙ in half-width letters beside a full-width キャンセル.
UninstallButtonText "アンインストール(&U)"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
; The program's own pictures instead of the tool's.
!define MUI_HEADERIMAGE
!define MUI_HEADERIMAGE_RIGHT
!define MUI_HEADERIMAGE_BITMAP "${HEADER_BMP}"
!define MUI_HEADERIMAGE_UNBITMAP "${HEADER_BMP}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WELCOME_BMP}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${WELCOME_BMP}"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_WELCOME
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_COMPONENTS
; The next button reads インストール(I) on this page.
!define MUI_PAGE_CUSTOMFUNCTION_SHOW WidenNextButton
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE}"
!define MUI_FINISHPAGE_RUN_TEXT "${PRODUCT} を起動する"
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "${PRODUCT} をこのコンピュータから削除します。設定ファイル（$APPDATA\Velmora\hoshizora\hoshizora.ini）は削除せずに残します。"
!define MUI_PAGE_CUSTOMFUNCTION_SHOW un.WidenNextButton
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "${PRODUCT} を削除しました。$\r$\n$\r$\n設定ファイル（$APPDATA\Velmora\hoshizora\hoshizora.ini）は残してあります。不要でしたら削除してください。"
!insertmacro MUI_UNPAGE_FINISH

!insertmacro MUI_LANGUAGE "Japanese"

Function .onInit
    SetShellVarContext current
FunctionEnd

; Widens the next button to its text (with the button's height as margin) towards the back
; button, which moves over by as much: the language file's texts fill or overflow the button's
; standard width. Measured in the button's own font, so at every scaling.
!macro WIDEN_NEXT_BUTTON UN
Function ${UN}WidenNextButton
    Push $0
    Push $1
    Push $2
    Push $3
    Push $4
    Push $5
    Push $6
    Push $7
    Push $8
    GetDlgItem $0 $HWNDPARENT 1
    System::Call 'user32::GetWindowTextW(p r0, w .r1, i ${NSIS_MAX_STRLEN}) i'
    StrLen $2 $1
    System::Call 'user32::GetDC(p r0) p .r3'
    SendMessage $0 ${WM_GETFONT} 0 0 $4
    System::Call 'gdi32::SelectObject(p r3, p r4) p .r4'
    System::Call '*(i 0, i 0) p .r5'
    System::Call 'gdi32::GetTextExtentPoint32W(p r3, w r1, i r2, p r5) i'
    System::Call '*$5(i .r6)'
    System::Free $5
    System::Call 'gdi32::SelectObject(p r3, p r4)'
    System::Call 'user32::ReleaseDC(p r0, p r3)'
    ; The button's place in the window: left, top, right, bottom.
    System::Call '*(i 0, i 0, i 0, i 0) p .r5'
    System::Call 'user32::GetWindowRect(p r0, p r5)'
    System::Call 'user32::MapWindowPoints(p 0, p $HWNDPARENT, p r5, i 2)'
    System::Call '*$5(i .r1, i .r2, i .r3, i .r4)'
    System::Free $5
    IntOp $7 $4 - $2 ; height
    IntOp $6 $6 + $7 ; the text and a margin
    IntOp $8 $3 - $1 ; width now
    IntOp $8 $6 - $8 ; how much wider
    IntCmp $8 0 done done
    IntOp $1 $1 - $8
    System::Call 'user32::SetWindowPos(p r0, p 0, i r1, i r2, i r6, i r7, i 0x14)'
    GetDlgItem $0 $HWNDPARENT 3
    System::Call '*(i 0, i 0, i 0, i 0) p .r5'
    System::Call 'user32::GetWindowRect(p r0, p r5)'
    System::Call 'user32::MapWindowPoints(p 0, p $HWNDPARENT, p r5, i 2)'
    System::Call '*$5(i .r1, i .r2)'
    System::Free $5
    IntOp $1 $1 - $8
    System::Call 'user32::SetWindowPos(p r0, p 0, i r1, i r2, i 0, i 0, i 0x15)'
    done:
    Pop $8
    Pop $7
    Pop $6
    Pop $5
    Pop $4
    Pop $3
    Pop $2
    Pop $1
    Pop $0
FunctionEnd
!macroend
!insertmacro WIDEN_NEXT_BUTTON ""
!insertmacro WIDEN_NEXT_BUTTON "un."

Function un.onInit
    SetShellVarContext current
FunctionEnd

Section "${PRODUCT}" SecProgram
    SectionIn RO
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

    ; Which keys the installer makes: the uninstaller takes them away again once empty, and never
    ; a key that was there before. A note of an earlier install stays.
    !insertmacro NOTE_NEW_KEY "Software\Classes\.csv" "MadeCsvKey"
    !insertmacro NOTE_NEW_KEY "Software\Classes\.csv\OpenWithProgids" "MadeOpenWithKey"
    !insertmacro NOTE_NEW_KEY "Software\Classes\Applications" "MadeApplicationsKey"
    WriteRegStr HKCU "Software\Classes\${PROGID}" "" "入出金明細 CSV"
    WriteRegStr HKCU "Software\Classes\${PROGID}" "FriendlyTypeName" "入出金明細 CSV"
    WriteRegStr HKCU "Software\Classes\${PROGID}\DefaultIcon" "" '"$INSTDIR\${EXE}",0'
    WriteRegStr HKCU "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\${EXE}" "%1"'
    WriteRegNone HKCU "Software\Classes\.csv\OpenWithProgids" "${PROGID}"
    WriteRegStr HKCU "Software\Classes\Applications\${EXE}" "FriendlyAppName" "${PRODUCT}"
    WriteRegStr HKCU "Software\Classes\Applications\${EXE}\shell\open\command" "" '"$INSTDIR\${EXE}" "%1"'
    WriteRegNone HKCU "Software\Classes\Applications\${EXE}\SupportedTypes" ".csv"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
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

Section /o "デスクトップにショートカットを作る" SecDesktop
    CreateShortcut "$DESKTOP\${PRODUCT}.lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0 \
        SW_SHOWNORMAL "" "ゆうちょ銀行の入出金明細（CSV）を見る"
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
    DeleteRegKey HKCU "Software\Classes\${PROGID}"
    DeleteRegKey HKCU "Software\Classes\Applications\${EXE}"
    !insertmacro DELETE_MADE_KEY "Software\Classes\.csv\OpenWithProgids" "MadeOpenWithKey"
    !insertmacro DELETE_MADE_KEY "Software\Classes\.csv" "MadeCsvKey"
    !insertmacro DELETE_MADE_KEY "Software\Classes\Applications" "MadeApplicationsKey"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

    !include "${FILES}"
    Delete "$INSTDIR\${UNINSTALLER}"
    ; Left only when something not ours is in it (a settings file kept beside the program).
    RMDir "$INSTDIR"
SectionEnd
