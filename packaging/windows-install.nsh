; SPDX-License-Identifier: GPL-3.0-or-later
; Game Boy ROMs open in the window from Explorer: offered under "Open with", and opened by a
; double click where no other program has taken the extension.
WriteRegStr SHCTX "Software\Classes\VexoDorvel.GameBoyRom" "" "Game Boy ROM"
WriteRegStr SHCTX "Software\Classes\VexoDorvel.GameBoyRom\DefaultIcon" "" "$INSTDIR\bin\dorvel.exe,0"
WriteRegStr SHCTX "Software\Classes\VexoDorvel.GameBoyRom\shell\open\command" "" '"$INSTDIR\bin\dorvel.exe" "%1"'
!macro DorvelAssociate extension
    WriteRegStr SHCTX "Software\Classes\${extension}\OpenWithProgids" "VexoDorvel.GameBoyRom" ""
    ReadRegStr $0 SHCTX "Software\Classes\${extension}" ""
    StrCmp $0 "" 0 +2
    WriteRegStr SHCTX "Software\Classes\${extension}" "" "VexoDorvel.GameBoyRom"
!macroend
!insertmacro DorvelAssociate ".gb"
!insertmacro DorvelAssociate ".gbc"
!insertmacro DorvelAssociate ".sgb"
!insertmacro DorvelAssociate ".cgb"
