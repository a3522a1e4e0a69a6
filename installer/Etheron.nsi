; The Windows installer of Etheron, built by installer/make-dist.sh:
;   makensis -DVERSION=1.0.0.1 -DPUBLISHER=Nivo -DSTAGE=<staged files> -DOUTFILE=<setup.exe> Etheron.nsi
; STAGE holds files.nsh, which lists every staged file once for both the
; installer and the uninstaller, so that the uninstaller removes exactly what
; the installer put down.
;
; Silent use:  Etheron-<version>-setup.exe /S [/SIMCARD=0|1] [/PLUGIN=0|1]
;              [/PLAYERDIR=<media player folder>] [/URL=0|1] [/D=<folder>]
;              Uninstall.exe /S   (keeps Etheron.ini)

Unicode true
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh
!include WinMessages.nsh

!define PRODUCT "Etheron"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Etheron"
; The program's own key and value, which the plug-in reads (and the program
; writes again at every start).
!define PROGRAM_KEY "Software\Nivo\Etheron"
!define PROGRAM_VALUE "Directory"
; Where the media player records its folder.
!define PLAYER_KEY "Software\Winamp"
!define PLAYER_UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Winamp"
!define PLUGIN_FILE "in_etheron.dll"
!define DRIVER_FILE "hwiodrv.dll"
; Exported by the simulated card only: how ours is told from a real driver.
!define SIMCARD_EXPORT "SimReset"
!define SYNCHRONIZE 0x00100000
!define EVENT_MODIFY_STATE 0x0002
; The broadcaster's stop event on the card every installed program uses.
!define BROADCASTER_STOP "EtheronSimCard.BroadcasterStop"
; The "fm" URL protocol: a link "fm://10290" opens the radio on that station.
; The radio takes a link as its only argument and parses it strictly.
!define URL_KEY "Software\Classes\fm"
!define URL_COMMAND_KEY "${URL_KEY}\shell\open\command"
!define URL_COMMAND '"$INSTDIR\Etheron.exe" "%1"'
; The Users group, by its SID, whatever the system's language.
!define USERS_SID "*S-1-5-32-545"

Name "${PRODUCT}"
Caption "${PRODUCT} ${VERSION} Setup"
UninstallCaption "${PRODUCT} ${VERSION} Uninstall"
BrandingText "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION}"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Copyright (C) ${PUBLISHER}"

Var PlayerDir
Var DriverCheckedIn  ; the folder the simulated card's default was chosen for
Var SimCardForced    ; 1 when /SIMCARD= chose it
Var PreviousDir      ; the folder of the installation this one replaces
Var PluginFoldersMade  ; 1: Setup made Plugins; 2: the player's folder too

!define MUI_ICON "${STAGE}/etheron.ico"
!define MUI_UNICON "${STAGE}/etheron.ico"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_DIRECTORY

!define MUI_PAGE_CUSTOMFUNCTION_PRE ComponentsPre
!define MUI_COMPONENTSPAGE_TEXT_TOP "Etheron plays the FM tuner of a BT848-family TV card through a hardware I/O driver (hwiodrv.dll), which Etheron does not ship. On 64-bit Windows 10 and 11 it needs a kernel driver signed for that Windows: Windows will not load an unsigned one, and Memory Integrity blocks many old port drivers. Without one, choose the simulated card: the same radio on simulated stations."
!insertmacro MUI_PAGE_COMPONENTS

!define MUI_PAGE_CUSTOMFUNCTION_PRE PlayerDirPre
!define MUI_PAGE_HEADER_TEXT "Player plug-in"
!define MUI_PAGE_HEADER_SUBTEXT "Choose the media player's folder."
!define MUI_DIRECTORYPAGE_TEXT_TOP "Setup copies the plug-in ${PLUGIN_FILE} into the Plugins folder of the media player (Winamp) in the folder below, which is where the player says it is installed. Choose another folder if the player lives elsewhere."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "Media player folder"
!define MUI_DIRECTORYPAGE_VARIABLE $PlayerDir
!insertmacro MUI_PAGE_DIRECTORY

!insertmacro MUI_PAGE_INSTFILES

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

!include "${STAGE}/files.nsh"

; Asks a running Etheron to close, through the mutex it holds for its
; lifetime and its panel window, as a second start of the program finds the
; first. WM_CLOSE is the panel's Escape: the first may only end a scan or
; close the channel list, so it is asked again until the program is gone.
!macro CloseRunningEtheron un
Function ${un}CloseRunningEtheron
  Push $0
  Push $1
  Push $2
  StrCpy $1 0
  ${Do}
    System::Call 'kernel32::OpenMutexW(i ${SYNCHRONIZE}, i 0, w "MutexEtheron") p .r0'
    ${If} $0 P= 0
      ${Break}
    ${EndIf}
    System::Call 'kernel32::CloseHandle(p r0)'
    ${If} $1 = 0
      DetailPrint "Asking Etheron to close"
    ${EndIf}
    FindWindow $2 "#32770" "Etheron"
    ${If} $2 <> 0
      System::Call 'user32::PostMessageW(p r2, i ${WM_CLOSE}, p 0, p 0)'
    ${EndIf}
    Sleep 250
    IntOp $1 $1 + 1
    ${If} $1 >= 60
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Etheron is still running. Close it, then choose Retry." /SD IDCANCEL IDRETRY +2
      Abort "Etheron is still running."
      StrCpy $1 0
    ${EndIf}
  ${Loop}
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro CloseRunningEtheron ""
!insertmacro CloseRunningEtheron "un."

; Asks a running broadcaster to stop through its stop event, which exists
; while one runs; it closes its device and ends by itself.
!macro StopBroadcaster un
Function ${un}StopBroadcaster
  Push $0
  Push $1
  StrCpy $1 0
  ${Do}
    System::Call 'kernel32::OpenEventW(i ${EVENT_MODIFY_STATE}, i 0, w "${BROADCASTER_STOP}") p .r0'
    ${If} $0 P= 0
      ${Break}
    ${EndIf}
    ${If} $1 = 0
      DetailPrint "Asking the simulated stations' broadcaster to stop"
    ${EndIf}
    System::Call 'kernel32::SetEvent(p r0)'
    System::Call 'kernel32::CloseHandle(p r0)'
    Sleep 250
    IntOp $1 $1 + 1
    ${If} $1 >= 60
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "The simulated stations' broadcaster (broadcaster.exe) is still running. End it, then choose Retry." /SD IDCANCEL IDRETRY +2
      Abort "The broadcaster is still running."
      StrCpy $1 0
    ${EndIf}
  ${Loop}
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro StopBroadcaster ""
!insertmacro StopBroadcaster "un."

; HeldFile PATH WHO: adds "PATH (WHO)" to $R9 when a running program holds
; PATH: a loaded library or a running program cannot be opened for writing.
!macro HeldFile path who
  ${If} ${FileExists} "${path}"
    System::Call 'kernel32::CreateFileW(w "${path}", i 0x40000000, i 0, p 0, i 3, i 0, p 0) p .r0'
    ${If} $0 P= -1
      StrCpy $R9 "$R9$\r$\n${path} (${who})"
    ${Else}
      System::Call 'kernel32::CloseHandle(p r0)'
    ${EndIf}
  ${EndIf}
!macroend

; Before any file is replaced or removed: every file a running program
; holds is named with the program to close, until none is held (silent:
; Setup ends with exit code 2 and nothing changed), so that no half-removed
; installation is left behind reporting success.
!macro FreeHeldFiles un
Function ${un}FreeHeldFiles
  Push $0
  Push $1
  Push $R9
  ${Do}
    StrCpy $R9 ""
    !insertmacro HeldFile "$INSTDIR\${DRIVER_FILE}" "the simulated card, loaded by Etheron, the broadcaster or a media player playing a station"
    !insertmacro HeldFile "$INSTDIR\broadcaster.exe" "the simulated stations' broadcaster"
    ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "PluginFile"
    ${If} $1 != ""
      !insertmacro HeldFile "$1" "the media player, which keeps its plug-ins loaded while it is open, playing or not: close the player"
    ${EndIf}
    ${If} $R9 == ""
      ${Break}
    ${EndIf}
    DetailPrint "In use:$R9"
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "These files are in use:$R9$\r$\n$\r$\nClose those programs, then choose Retry." /SD IDCANCEL IDRETRY +2
    Abort "Files in use:$R9"
  ${Loop}
  Pop $R9
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro FreeHeldFiles ""
!insertmacro FreeHeldFiles "un."

; IsOurDriver PATH -> 1 when PATH is the simulated card, 0 when it is another
; library (a real driver) or cannot be read as one. Loaded without running
; its start-up code.
!macro IsOurDriver un
Function ${un}IsOurDriver
  Exch $0
  Push $1
  System::Call 'kernel32::LoadLibraryExW(w r0, p 0, i 1) p .r1'  ; DONT_RESOLVE_DLL_REFERENCES
  StrCpy $0 0
  ${If} $1 P<> 0
    System::Call 'kernel32::GetProcAddress(p r1, m "${SIMCARD_EXPORT}") p .r0'
    ${If} $0 P<> 0
      StrCpy $0 1
    ${EndIf}
    System::Call 'kernel32::FreeLibrary(p r1)'
  ${EndIf}
  Pop $1
  Exch $0
FunctionEnd
!macroend
!insertmacro IsOurDriver ""
!insertmacro IsOurDriver "un."

; 1 when a driver library that is not the simulated card is where the program
; would load it from: beside Etheron.exe or in the system folder.
Function RealDriverPresent
  Push $0
  StrCpy $0 0
  ${If} ${FileExists} "$INSTDIR\${DRIVER_FILE}"
    Push "$INSTDIR\${DRIVER_FILE}"
    Call IsOurDriver
    Pop $0
    IntOp $0 1 - $0
  ${EndIf}
  ${If} $0 = 0
  ${AndIf} ${FileExists} "$SYSDIR\${DRIVER_FILE}"
    Push "$SYSDIR\${DRIVER_FILE}"
    Call IsOurDriver
    Pop $0
    IntOp $0 1 - $0
  ${EndIf}
  Exch $0
FunctionEnd

; The player's folder as the player records it: its own key, else the
; folder of its uninstaller. Empty when neither names an existing folder.
Function FindPlayerFolder
  Push $0
  Push $1
  ReadRegStr $0 HKCU "${PLAYER_KEY}" ""
  ${If} $0 == ""
    ReadRegStr $0 HKLM "${PLAYER_KEY}" ""
  ${EndIf}
  ${If} $0 == ""
    ReadRegStr $1 HKLM "${PLAYER_UNINSTALL_KEY}" "UninstallString"
    StrCpy $0 $1 1
    ${If} $0 == '"'
      StrCpy $1 $1 "" 1
      StrCpy $0 $1 1 -1
      ${If} $0 == '"'
        StrCpy $1 $1 -1
      ${EndIf}
    ${EndIf}
    StrCpy $0 ""
    ${If} $1 != ""
      ${GetParent} $1 $0
    ${EndIf}
  ${EndIf}
  ${IfNot} ${FileExists} "$0\*.*"
    StrCpy $0 ""
  ${EndIf}
  Pop $1
  Exch $0
FunctionEnd

; The program writes a skin's "xy" and the channel list's "Hide" into the
; skin's file: an upgrade carries them over into the new skin files.
!define SKIN_STATE "$PLUGINSDIR\skin-state.ini"
Function SaveSkinState
  Push $0
  Push $1
  Push $2
  InitPluginsDir
  FindFirst $0 $1 "$INSTDIR\skins\*.*"
  ${DoWhile} $1 != ""
    ${If} ${FileExists} "$INSTDIR\skins\$1\skin.ini"
      ReadINIStr $2 "$INSTDIR\skins\$1\skin.ini" "Etheron" "xy"
      WriteINIStr "${SKIN_STATE}" "$1" "xy" $2
      ReadINIStr $2 "$INSTDIR\skins\$1\skin.ini" "Channels" "Hide"
      WriteINIStr "${SKIN_STATE}" "$1" "Hide" $2
    ${EndIf}
    FindNext $0 $1
  ${Loop}
  FindClose $0
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

Function RestoreSkinState
  Push $0
  Push $1
  Push $2
  FindFirst $0 $1 "$INSTDIR\skins\*.*"
  ${DoWhile} $1 != ""
    ${If} ${FileExists} "$INSTDIR\skins\$1\skin.ini"
      ReadINIStr $2 "${SKIN_STATE}" "$1" "xy"
      ${If} $2 != ""
        WriteINIStr "$INSTDIR\skins\$1\skin.ini" "Etheron" "xy" $2
      ${EndIf}
      ReadINIStr $2 "${SKIN_STATE}" "$1" "Hide"
      ${If} $2 != ""
        WriteINIStr "$INSTDIR\skins\$1\skin.ini" "Channels" "Hide" $2
      ${EndIf}
    ${EndIf}
    FindNext $0 $1
  ${Loop}
  FindClose $0
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

; A standard user writes the settings and the skins' positions: the Users
; group may read and write those files, not delete them, and gets nothing on
; the folder or the registry key, where it could plant a library that an
; administrator's Etheron or every user's player would load. By icacls, as
; NSIS has no ACL functions of its own.
!macro GrantUsers file
  nsExec::Exec '"$SYSDIR\icacls.exe" "${file}" /grant ${USERS_SID}:(R,W)'
  Pop $0
  ${If} $0 != 0
    DetailPrint "Could not let the Users group write ${file} (icacls: $0)"
    StrCpy $R8 "$R8$\r$\n${file}"
  ${EndIf}
!macroend
; A grant that failed leaves every standard user unable to save anything:
; said in a box, and a silent Setup ends with exit code 3 (installed, but
; not for standard users).
Function GrantUsersTheSettings
  Push $0
  Push $1
  Push $2
  Push $R8
  StrCpy $R8 ""
  !insertmacro GrantUsers "$INSTDIR\Etheron.ini"
  FindFirst $1 $2 "$INSTDIR\skins\*.*"
  ${DoWhile} $2 != ""
    ${If} ${FileExists} "$INSTDIR\skins\$2\skin.ini"
      !insertmacro GrantUsers "$INSTDIR\skins\$2\skin.ini"
    ${EndIf}
    FindNext $1 $2
  ${Loop}
  FindClose $1
  ${If} $R8 != ""
    SetErrorLevel 3
    MessageBox MB_OK|MB_ICONEXCLAMATION "Setup could not let the users of this PC change these files:$R8$\r$\n$\r$\nUntil they may, a user without administrator rights cannot save channels, settings or the panel's position. An administrator can grant it for each file with:$\r$\nicacls $\"<file>$\" /grant *S-1-5-32-545:(R,W)" /SD IDOK
  ${EndIf}
  Pop $R8
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

Section "Etheron (required)" SecProgram
  SectionIn RO
  Call CloseRunningEtheron
  Call StopBroadcaster
  Call FreeHeldFiles
  Call SaveSkinState
  !insertmacro EtheronProgramInstall
  ; The user's channels and settings are never replaced.
  SetOutPath "$INSTDIR"
  SetOverwrite off
  File "/oname=Etheron.ini" "${STAGE}/Etheron.ini"
  SetOverwrite on
  Call RestoreSkinState
  Call GrantUsersTheSettings

  ; As the program records it: the folder of Etheron.exe, with no trailing
  ; backslash, so that the plug-in finds it before the program first runs.
  GetFullPathName $0 "$INSTDIR\Etheron.exe"
  ${GetParent} $0 $0
  WriteRegStr HKLM "${PROGRAM_KEY}" "${PROGRAM_VALUE}" $0

  ; Started in its folder, where its settings file is.
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\Etheron.exe" "" "$INSTDIR\Etheron.exe" 0
  WriteUninstaller "$INSTDIR\Uninstall.exe"
SectionEnd

; A real driver library already beside the program is replaced only when the
; user says so: without it a real card does not work.
Function KeepRealDriver
  Push $0
  StrCpy $0 0
  ${If} ${FileExists} "$INSTDIR\${DRIVER_FILE}"
    Push "$INSTDIR\${DRIVER_FILE}"
    Call IsOurDriver
    Pop $0
    ${If} $0 = 0
      StrCpy $0 1
      MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "$INSTDIR holds a hardware I/O driver (${DRIVER_FILE}) that is not the simulated card. A real card needs it.$\r$\n$\r$\nReplace it with the simulated card?" /SD IDNO IDNO +2
      StrCpy $0 0
    ${Else}
      StrCpy $0 0
    ${EndIf}
  ${EndIf}
  Exch $0
FunctionEnd

!macro EtheronSimFile name src
  SetOutPath "$INSTDIR"
  !if "${name}" == "${DRIVER_FILE}"
    Call KeepRealDriver
    Pop $0
    ${If} $0 = 0
      File "${src}"
    ${Else}
      DetailPrint "Kept the hardware I/O driver in $INSTDIR"
    ${EndIf}
  !else
    File "${src}"
  !endif
!macroend

; Only the simulated card is removed: a real driver the user put in its place
; stays.
!macro EtheronSimFileRemove un name
  !if "${name}" == "${DRIVER_FILE}"
    Push "$INSTDIR\${DRIVER_FILE}"
    Call ${un}IsOurDriver
    Pop $0
    ${If} $0 = 1
      Delete "$INSTDIR\${DRIVER_FILE}"
    ${EndIf}
  !else
    Delete "$INSTDIR\${name}"
  !endif
!macroend

; The simulated card's stations are heard while its broadcaster runs.
!define STATIONS_ENTRY "$SMPROGRAMS\${PRODUCT} simulated stations.lnk"

Section "Simulated card" SecSimCard
  !insertmacro EtheronSimCardInstall
  !if /FileExists "${STAGE}/simcard/broadcaster.exe"
    SetOutPath "$INSTDIR"
    CreateShortcut "${STATIONS_ENTRY}" "$INSTDIR\broadcaster.exe"
  !endif
SectionEnd

; UrlOwner: what holds the "fm" protocol now: "ours" when its command starts
; the Etheron.exe of $INSTDIR (or of PREVIOUS on the stack, the folder of the
; installation this one replaces), "free" when there is no key, else
; "other": another program's, which is left alone.
!macro UrlOwner un
Function ${un}UrlOwner
  Exch $0  ; previous folder
  Push $1
  Push $2
  ReadRegStr $1 HKLM "${URL_COMMAND_KEY}" ""
  ClearErrors
  EnumRegKey $2 HKLM "${URL_KEY}" 0
  ${If} ${Errors}
    StrCpy $0 "free"
  ${ElseIf} $1 == '${URL_COMMAND}'
    StrCpy $0 "ours"
  ${ElseIf} $0 != ""
  ${AndIf} $1 == '"$0\Etheron.exe" "%1"'
    StrCpy $0 "ours"
  ${Else}
    StrCpy $0 "other"
  ${EndIf}
  Pop $2
  Pop $1
  Exch $0
FunctionEnd
!macroend
!insertmacro UrlOwner ""
!insertmacro UrlOwner "un."

Section "fm:// links" SecUrl
  Push $PreviousDir
  Call UrlOwner
  Pop $0
  ${If} $0 == "other"
    ReadRegStr $1 HKLM "${URL_COMMAND_KEY}" ""
    DetailPrint "fm:// links stay with the program that has them: $1"
  ${Else}
    DeleteRegKey HKLM "${URL_KEY}"
    WriteRegStr HKLM "${URL_KEY}" "" "URL:Etheron FM station"
    WriteRegStr HKLM "${URL_KEY}" "URL Protocol" ""
    WriteRegStr HKLM "${URL_KEY}\DefaultIcon" "" "$INSTDIR\Etheron.exe,0"
    WriteRegStr HKLM "${URL_COMMAND_KEY}" "" '${URL_COMMAND}'
  ${EndIf}
SectionEnd

Section "Player plug-in" SecPlugin
  ; What Setup makes here goes with the uninstall, and nothing else.
  StrCpy $PluginFoldersMade 0
  ${IfNot} ${FileExists} "$PlayerDir\Plugins\*.*"
    StrCpy $PluginFoldersMade 1
    ${IfNot} ${FileExists} "$PlayerDir\*.*"
      StrCpy $PluginFoldersMade 2
    ${EndIf}
  ${EndIf}
  CreateDirectory "$PlayerDir\Plugins"
  SetOutPath "$PlayerDir\Plugins"
  File "${STAGE}/plugin/${PLUGIN_FILE}"
SectionEnd

; RemovePlugin (PLUGIN_FILE, FOLDERS_MADE on the stack): the plug-in, then
; the Plugins folder and the player's folder when Setup made them and they
; are empty.
!macro RemovePlugin un
Function ${un}RemovePlugin
  Exch $1  ; folders made
  Exch
  Exch $0  ; the plug-in
  Delete $0
  ${GetParent} $0 $0
  ${If} $1 >= 1
    RMDir $0
  ${EndIf}
  ${GetParent} $0 $0
  ${If} $1 >= 2
    RMDir $0
  ${EndIf}
  Pop $0
  Pop $1
FunctionEnd
!macroend
!insertmacro RemovePlugin ""
!insertmacro RemovePlugin "un."

; After the components: what an earlier installation put down and this one
; leaves out goes, and the entry of installed programs is written.
Section "-Register"
  ${IfNot} ${SectionIsSelected} ${SecSimCard}
    !insertmacro EtheronSimCardRemove ""
    Delete "${STATIONS_ENTRY}"
  ${EndIf}

  ${If} ${SectionIsSelected} ${SecUrl}
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "UrlProtocol" 1
  ${Else}
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "UrlProtocol" 0
    Push $PreviousDir
    Call UrlOwner
    Pop $0
    ${If} $0 == "ours"
      DeleteRegKey HKLM "${URL_KEY}"
    ${EndIf}
  ${EndIf}

  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "PluginFile"
  ReadRegDWORD $2 HKLM "${UNINSTALL_KEY}" "PluginFoldersMade"
  StrCpy $1 ""
  ${If} ${SectionIsSelected} ${SecPlugin}
    StrCpy $1 "$PlayerDir\Plugins\${PLUGIN_FILE}"
  ${EndIf}
  ${If} $0 != ""
  ${AndIf} $0 != $1
    Push $0
    Push $2
    Call RemovePlugin
  ${EndIf}
  ${If} $0 == $1
  ${AndIf} $2 > $PluginFoldersMade
    StrCpy $PluginFoldersMade $2  ; made by the installation this one replaces
  ${EndIf}
  ${If} $1 != ""
    WriteRegStr HKLM "${UNINSTALL_KEY}" "PluginFile" $1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "PluginFoldersMade" $PluginFoldersMade
  ${Else}
    DeleteRegValue HKLM "${UNINSTALL_KEY}" "PluginFile"
    DeleteRegValue HKLM "${UNINSTALL_KEY}" "PluginFoldersMade"
  ${EndIf}

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Etheron.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $2 $3
  ${If} $1 != ""
    ${GetSize} "$PlayerDir\Plugins" "/M=${PLUGIN_FILE} /S=0K" $2 $3 $4
    IntOp $0 $0 + $2
  ${EndIf}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; The simulated card is the choice for a machine without a real driver.
Function ChooseSimCardDefault
  Push $0
  StrCpy $DriverCheckedIn $INSTDIR
  Call RealDriverPresent
  Pop $0
  ; An upgrade keeps the choice of the installation it replaces: the
  ; broadcaster ships with the simulated card only.
  ${If} $0 = 0
  ${AndIf} $INSTDIR == $PreviousDir
  ${AndIfNot} ${FileExists} "$INSTDIR\broadcaster.exe"
    StrCpy $0 1
  ${EndIf}
  ${If} $0 = 1
    !insertmacro UnselectSection ${SecSimCard}
  ${Else}
    !insertmacro SelectSection ${SecSimCard}
  ${EndIf}
  Pop $0
FunctionEnd

Function .onInit
  SetShellVarContext all
  ${GetParameters} $R0

  Call FindPlayerFolder
  Pop $PlayerDir
  ${If} $PlayerDir == ""
    StrCpy $PlayerDir "$PROGRAMFILES\Winamp"
    !insertmacro UnselectSection ${SecPlugin}
  ${EndIf}
  ; An upgrade keeps the choices of the installation it replaces, silent or
  ; not: the plug-in in the folder it went to, or none when it was declined.
  ReadRegStr $PreviousDir HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $PreviousDir != ""
    ReadRegStr $R1 HKLM "${UNINSTALL_KEY}" "PluginFile"
    ${If} $R1 != ""
      ${GetParent} $R1 $R1
      ${GetParent} $R1 $PlayerDir
      !insertmacro SelectSection ${SecPlugin}
    ${Else}
      !insertmacro UnselectSection ${SecPlugin}
    ${EndIf}
  ${EndIf}
  ; An installation from before the links were offered recorded nothing:
  ; the default stands.
  ${If} $PreviousDir != ""
    ClearErrors
    ReadRegDWORD $R1 HKLM "${UNINSTALL_KEY}" "UrlProtocol"
    ${IfNot} ${Errors}
    ${AndIf} $R1 = 0
      !insertmacro UnselectSection ${SecUrl}
    ${EndIf}
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/URL=" $R1
  ${IfNot} ${Errors}
    ${If} $R1 = 1
      !insertmacro SelectSection ${SecUrl}
    ${Else}
      !insertmacro UnselectSection ${SecUrl}
    ${EndIf}
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/PLAYERDIR=" $R1
  ${IfNot} ${Errors}
    StrCpy $PlayerDir $R1
    !insertmacro SelectSection ${SecPlugin}
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/PLUGIN=" $R1
  ${IfNot} ${Errors}
    ${If} $R1 = 1
      !insertmacro SelectSection ${SecPlugin}
    ${Else}
      !insertmacro UnselectSection ${SecPlugin}
    ${EndIf}
  ${EndIf}

  Call ChooseSimCardDefault
  StrCpy $SimCardForced 0
  ClearErrors
  ${GetOptions} $R0 "/SIMCARD=" $R1
  ${IfNot} ${Errors}
    StrCpy $SimCardForced 1
    ${If} $R1 = 1
      !insertmacro SelectSection ${SecSimCard}
    ${Else}
      !insertmacro UnselectSection ${SecSimCard}
    ${EndIf}
  ${EndIf}
FunctionEnd

; The folder may have changed on the page before: choose the default again
; for the folder now chosen.
Function ComponentsPre
  ${If} $SimCardForced = 0
  ${AndIf} $INSTDIR != $DriverCheckedIn
    Call ChooseSimCardDefault
  ${EndIf}
FunctionEnd

Function PlayerDirPre
  ${IfNot} ${SectionIsSelected} ${SecPlugin}
    Abort
  ${EndIf}
FunctionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecProgram} "The radio: Etheron.exe, its two skins, the README and a settings file with the card and tuner profiles. A settings file you already have is kept."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecSimCard} "Play without a TV card: a simulated card with stations on the air, for the panel, the recordings and the player plug-in alike. A real card needs its own hardware I/O driver instead, which Etheron does not ship; on 64-bit Windows 10 and 11 a kernel driver signed for that Windows."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecUrl} "Open fm:// links (fm://10290 is 102.90 MHz) from a browser or a document in Etheron, tuned to that station. A program that already opens fm:// links keeps them."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecPlugin} "Play stations in the media player (Winamp): copies in_etheron.dll into the player's Plugins folder."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Function un.onInit
  SetShellVarContext all
FunctionEnd

Section "Uninstall"
  Call un.CloseRunningEtheron
  Call un.StopBroadcaster
  Call un.FreeHeldFiles
  !insertmacro EtheronProgramRemove
  !insertmacro EtheronSimCardRemove "un."
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "PluginFile"
  ReadRegDWORD $1 HKLM "${UNINSTALL_KEY}" "PluginFoldersMade"
  ${If} $0 != ""
    Push $0
    Push $1
    Call un.RemovePlugin
  ${EndIf}
  Push ""
  Call un.UrlOwner
  Pop $0
  ${If} $0 == "ours"
    DeleteRegKey HKLM "${URL_KEY}"
  ${EndIf}
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "${STATIONS_ENTRY}"
  Delete "$INSTDIR\Uninstall.exe"

  ${If} ${FileExists} "$INSTDIR\Etheron.ini"
    MessageBox MB_YESNO|MB_ICONQUESTION "Keep your channels and settings (Etheron.ini) for a later installation?" /SD IDYES IDYES +2
    Delete "$INSTDIR\Etheron.ini"
  ${EndIf}
  RMDir "$INSTDIR"

  DeleteRegValue HKLM "${PROGRAM_KEY}" "${PROGRAM_VALUE}"
  DeleteRegKey /ifempty HKLM "${PROGRAM_KEY}"
  DeleteRegKey /ifempty HKLM "Software\Nivo"
  ; The program's own record for this user, while it names this folder.
  ReadRegStr $0 HKCU "${PROGRAM_KEY}" "${PROGRAM_VALUE}"
  ${If} $0 == $INSTDIR
    DeleteRegValue HKCU "${PROGRAM_KEY}" "${PROGRAM_VALUE}"
    DeleteRegKey /ifempty HKCU "${PROGRAM_KEY}"
    DeleteRegKey /ifempty HKCU "Software\Nivo"
  ${EndIf}
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
