; SPDX-License-Identifier: GPL-3.0-or-later
; Takes back what windows-install.nsh registered, and only that: an extension another program
; has taken since stays its.
DeleteRegKey SHCTX "Software\Classes\VexoDorvel.GameBoyRom"
!macro DorvelDissociate extension
    DeleteRegValue SHCTX "Software\Classes\${extension}\OpenWithProgids" "VexoDorvel.GameBoyRom"
    ReadRegStr $0 SHCTX "Software\Classes\${extension}" ""
    StrCmp $0 "VexoDorvel.GameBoyRom" 0 +2
    DeleteRegValue SHCTX "Software\Classes\${extension}" ""
    DeleteRegKey /ifempty SHCTX "Software\Classes\${extension}\OpenWithProgids"
    DeleteRegKey /ifempty SHCTX "Software\Classes\${extension}"
!macroend
!insertmacro DorvelDissociate ".gb"
!insertmacro DorvelDissociate ".gbc"
!insertmacro DorvelDissociate ".sgb"
!insertmacro DorvelDissociate ".cgb"
