; SPDX-License-Identifier: GPL-3.0-or-later
; Takes back what windows-install.nsh registered, and only that: an extension another program
; has taken since stays its. Both roots, since the uninstaller may not run in the context
; the installer wrote in.
!macro DorvelDissociate root extension
    DeleteRegValue ${root} "Software\Classes\${extension}\OpenWithProgids" "VexoDorvel.GameBoyRom"
    ReadRegStr $0 ${root} "Software\Classes\${extension}" ""
    StrCmp $0 "VexoDorvel.GameBoyRom" 0 +2
    DeleteRegValue ${root} "Software\Classes\${extension}" ""
    DeleteRegKey /ifempty ${root} "Software\Classes\${extension}\OpenWithProgids"
    DeleteRegKey /ifempty ${root} "Software\Classes\${extension}"
!macroend
!macro DorvelDissociateAll root
    DeleteRegKey ${root} "Software\Classes\VexoDorvel.GameBoyRom"
    !insertmacro DorvelDissociate ${root} ".gb"
    !insertmacro DorvelDissociate ${root} ".gbc"
    !insertmacro DorvelDissociate ${root} ".sgb"
    !insertmacro DorvelDissociate ${root} ".cgb"
!macroend
!insertmacro DorvelDissociateAll HKLM
!insertmacro DorvelDissociateAll HKCU
