<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>About</name>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>see ReadMe.TXT</source>
        <translation>s. ReadMe.TXT</translation>
    </message>
    <message>
        <source>Card menu team</source>
        <translation>Menü-Team</translation>
    </message>
    <message>
        <source>Ok now i know</source>
        <translation>Ok, alles klar</translation>
    </message>
</context>
<context>
    <name>ArchivedGame</name>
    <message>
        <source>Is no archive that can be read (%1)</source>
        <translation>Ist kein lesbares Archiv (%1)</translation>
    </message>
    <message>
        <source>Is a damaged archive (%1)</source>
        <translation>Ist ein beschädigtes Archiv (%1)</translation>
    </message>
    <message>
        <source>too many entries</source>
        <translation>zu viele Einträge</translation>
    </message>
    <message>
        <source>Holds several games; the archive of a game holds one</source>
        <translation>Enthält mehrere Spiele; das Archiv eines Spiels enthält eines</translation>
    </message>
    <message>
        <source>Is encrypted</source>
        <translation>Ist verschlüsselt</translation>
    </message>
    <message>
        <source>Does not say how long its game is</source>
        <translation>Sagt nicht, wie lang sein Spiel ist</translation>
    </message>
    <message>
        <source>Holds a game larger than any Game Boy game</source>
        <translation>Enthält ein Spiel, größer als jedes Game-Boy-Spiel</translation>
    </message>
    <message>
        <source>Holds no game (no file named *.GB*)</source>
        <translation>Enthält kein Spiel (keine Datei namens *.GB*)</translation>
    </message>
    <message>
        <source>Holds too much in front of its game</source>
        <translation>Enthält zu viel vor seinem Spiel</translation>
    </message>
    <message>
        <source>Is not open</source>
        <translation>Ist nicht geöffnet</translation>
    </message>
    <message>
        <source>Holds a shorter game than its directory says</source>
        <translation>Enthält ein kürzeres Spiel, als sein Verzeichnis angibt</translation>
    </message>
    <message>
        <source>Holds a longer game than its directory says</source>
        <translation>Enthält ein längeres Spiel, als sein Verzeichnis angibt</translation>
    </message>
    <message>
        <source>its directory and its entry differ</source>
        <translation>sein Verzeichnis und sein Eintrag widersprechen sich</translation>
    </message>
    <message>
        <source>an entry&apos;s name holds a NUL byte</source>
        <translation>der Name eines Eintrags enthält ein NUL-Byte</translation>
    </message>
    <message>
        <source>an entry&apos;s name is marked as UTF-8 and is not</source>
        <translation>der Name eines Eintrags ist als UTF-8 gekennzeichnet und ist es nicht</translation>
    </message>
    <message>
        <source>its game is not where its directory says</source>
        <translation>sein Spiel liegt nicht dort, wo sein Verzeichnis angibt</translation>
    </message>
    <message>
        <source>cut short</source>
        <translation>abgeschnitten</translation>
    </message>
    <message>
        <source>There is not memory enough to unpack it</source>
        <translation>Zum Entpacken reicht der Speicher nicht</translation>
    </message>
    <message>
        <source>its game unpacks to fewer bytes than its directory says</source>
        <translation>sein Spiel entpackt zu weniger Bytes, als sein Verzeichnis angibt</translation>
    </message>
    <message>
        <source>its game&apos;s bytes do not match their CRC32</source>
        <translation>die Bytes seines Spiels passen nicht zu ihrer CRC32</translation>
    </message>
</context>
<context>
    <name>Arguments</name>
    <message>
        <source>The subcommand.</source>
        <translation>Der Unterbefehl.</translation>
    </message>
    <message>
        <source>the menu template is read from a file</source>
        <translation>die Menüvorlage wird aus einer Datei gelesen</translation>
    </message>
    <message>
        <source>DAT files are read from files</source>
        <translation>DAT-Dateien werden aus Dateien gelesen</translation>
    </message>
    <message>
        <source>see &apos;%1 %2 --help&apos;</source>
        <translation>siehe &apos;%1 %2 --help&apos;</translation>
    </message>
    <message>
        <source>no image given</source>
        <translation>kein Image angegeben</translation>
    </message>
    <message>
        <source>one image at a time</source>
        <translation>nur ein Image auf einmal</translation>
    </message>
    <message>
        <source>MBIT</source>
        <translation>MBIT</translation>
    </message>
    <message>
        <source>--card is 4 or 16, not &apos;%1&apos;</source>
        <translation>--card ist 4 oder 16, nicht &apos;%1&apos;</translation>
    </message>
    <message>
        <source>%1 (a file named &apos;-&apos; is ./-)</source>
        <translation>%1 (eine Datei namens &apos;-&apos; ist ./-)</translation>
    </message>
    <message>
        <source>The card&apos;s size in Mbit: 4 or 16 (default: the card chosen last in the window, else 16).</source>
        <translation>Die Größe der Karte in Mbit: 4 oder 16 (Vorgabe: die zuletzt im Fenster gewählte Karte, sonst 16).</translation>
    </message>
    <message>
        <source>%1 holds one game: there is no game %2</source>
        <translation>%1 enthält ein Spiel: es gibt kein Spiel %2</translation>
    </message>
    <message numerus="yes">
        <source>%1 holds %n games: there is no game %2</source>
        <translation>
            <numerusform>%1 enthält %n Spiel: es gibt kein Spiel %2</numerusform>
            <numerusform>%1 enthält %n Spiele: es gibt kein Spiel %2</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CardFiles</name>
    <message>
        <source>%1 is not in the current folder: using the one of the card folder %2</source>
        <translation>%1 ist nicht im aktuellen Ordner: die Datei des Kartenordners %2 wird verwendet</translation>
    </message>
</context>
<context>
    <name>CardLock</name>
    <message>
        <source>unknown: the sender ended before the transfer did</source>
        <translation>unbekannt: der Sender endete vor der Übertragung</translation>
    </message>
    <message>
        <source>A send to this card is under way (%1, started %2)</source>
        <translation>Eine Übertragung an diese Karte läuft bereits (%1, begonnen %2)</translation>
    </message>
    <message>
        <source>A send to this card is under way</source>
        <translation>Eine Übertragung an diese Karte läuft bereits</translation>
    </message>
    <message>
        <source>The send of %1 (started %2) ended before anything ran: the card is as it was.</source>
        <translation>Die Übertragung von %1 (begonnen %2) endete, bevor etwas lief: die Karte ist, wie sie war.</translation>
    </message>
    <message>
        <source>The send of %1 (started %2) lost its sender during the load, which went on alone: the card probably holds the image, or part of it if the load failed. Send again to be sure.</source>
        <translation>Die Übertragung von %1 (begonnen %2) verlor ihren Sender während des Ladens, das allein weiterlief: die Karte enthält wahrscheinlich das Image, oder einen Teil davon, falls das Laden fehlschlug. Zur Sicherheit erneut senden.</translation>
    </message>
    <message>
        <source>The send of %1 (started %2) lost its sender during the erase, which went on alone, and no load followed: the card is probably blank. Send again.</source>
        <translation>Die Übertragung von %1 (begonnen %2) verlor ihren Sender während des Löschens, das allein weiterlief, und es wurde nicht geladen: die Karte ist wahrscheinlich leer. Bitte erneut senden.</translation>
    </message>
    <message>
        <source>The send of %1 (started %2) lost its sender after the load, which ended %3.</source>
        <translation>Die Übertragung von %1 (begonnen %2) verlor ihren Sender nach dem Laden, das %3 endete.</translation>
    </message>
    <message>
        <source>The send of %1 (started %2) lost its sender after the erase, and no load followed: the card holds nothing now. Send again.</source>
        <translation>Die Übertragung von %1 (begonnen %2) verlor ihren Sender nach dem Löschen, und es wurde nicht geladen: die Karte ist jetzt leer. Bitte erneut senden.</translation>
    </message>
</context>
<context>
    <name>CartridgeCodes</name>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>%1: may not run on this card (its mapper works like MBC5); a patch to MBC5 helps</source>
        <translation>%1: läuft auf dieser Karte vielleicht nicht (ihr Mapper arbeitet wie MBC5); ein Patch auf MBC5 hilft</translation>
    </message>
    <message>
        <source>will not run on this card (%1 needs hardware the card does not have)</source>
        <translation>läuft nicht auf dieser Karte (%1 braucht Hardware, die die Karte nicht hat)</translation>
    </message>
    <message>
        <source>runs on this card</source>
        <translation>läuft auf dieser Karte</translation>
    </message>
    <message>
        <source>its clock will not run (the card has no clock)</source>
        <translation>seine Uhr läuft nicht (die Karte hat keine Uhr)</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Inspects Game Boy ROMs and pack images, packs games into an image for the flash card, and
sends an image to the card with the transfer program GBT.

Commands:
  inspect FILE...        the cartridge header of each file, with its verdict
  dats                   the DAT files games are checked against
  list IMAGE             the games inside a pack image
  extract IMAGE          write the games inside a pack image back out as ROM files
  pack -o IMAGE GAME...  write a pack image from the menu template and the games
  send IMAGE             send an image to the card: GBT -e, then GBT -l IMAGE

&apos;dorvel-cli COMMAND --help&apos; tells a command&apos;s options and exit statuses.
Results go to standard output, messages to standard error.</source>
        <translation>Prüft Game-Boy-ROMs und Pack-Images, packt Spiele in ein Image für die Flash-Karte und
sendet ein Image mit dem Übertragungsprogramm GBT an die Karte.

Befehle:
  inspect DATEI...       der Modul-Header jeder Datei, mit seinem Befund
  dats                   die DAT-Dateien, mit denen Spiele geprüft werden
  list IMAGE             die Spiele in einem Pack-Image
  extract IMAGE          die Spiele eines Pack-Images wieder als ROM-Dateien schreiben
  pack -o IMAGE SPIEL... ein Pack-Image aus der Menüvorlage und den Spielen schreiben
  send IMAGE             ein Image an die Karte senden: GBT -e, dann GBT -l IMAGE

&apos;dorvel-cli BEFEHL --help&apos; nennt die Optionen und Exit-Status eines Befehls.
Ergebnisse gehen auf die Standardausgabe, Meldungen auf die Standardfehlerausgabe.</translation>
    </message>
    <message>
        <source>command</source>
        <translation>Befehl</translation>
    </message>
    <message>
        <source>inspect, dats, list, extract, pack or send.</source>
        <translation>inspect, dats, list, extract, pack oder send.</translation>
    </message>
    <message>
        <source>COMMAND [ARGUMENTS...]</source>
        <translation>BEFEHL [ARGUMENTE...]</translation>
    </message>
    <message>
        <source>see &apos;%1 --help&apos;</source>
        <translation>siehe &apos;%1 --help&apos;</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>kein Befehl angegeben</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;</source>
        <translation>unbekannter Befehl &apos;%1&apos;</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;; did you mean &apos;%2&apos;?</source>
        <translation>unbekannter Befehl &apos;%1&apos;; meinten Sie &apos;%2&apos;?</translation>
    </message>
</context>
<context>
    <name>CreateCommand</name>
    <message>
        <source>File is to big</source>
        <translation>Datei ist zu groß</translation>
    </message>
    <message>
        <source>Select more files</source>
        <translation>Mehr Dateien auswählen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Select a Imagename</source>
        <translation>Imagenamen eingeben</translation>
    </message>
    <message>
        <source>Error Reading File</source>
        <translation>Fehler beim Lesen der Datei</translation>
    </message>
    <message numerus="yes">
        <source>%1 written: %n games, %2</source>
        <translation>
            <numerusform>%1 geschrieben: %n Spiel, %2</numerusform>
            <numerusform>%1 geschrieben: %n Spiele, %2</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 is being sent to the card.</source>
        <translation>%1 wird gerade an die Karte gesendet.</translation>
    </message>
    <message>
        <source>Choose another name, or write the image once the send has ended.</source>
        <translation>Einen anderen Namen wählen oder das Image schreiben, wenn die Übertragung beendet ist.</translation>
    </message>
    <message>
        <source>Checking the lists…: these games are not checked against the DAT files.</source>
        <translation>Die Listen werden noch geprüft…: diese Spiele sind nicht mit den DAT-Dateien abgeglichen.</translation>
    </message>
    <message>
        <source>%1 already exists. Replace it?</source>
        <translation>%1 gibt es schon. Ersetzen?</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>The image would take %1; the 4 Mbit card holds 4 Mbit. Leave some games out, or choose the 16 Mbit card.</source>
        <translation>Das Image bräuchte %1; die 4-Mbit-Karte fasst 4 Mbit. Einige Spiele weglassen oder die 16-Mbit-Karte wählen.</translation>
    </message>
    <message>
        <source>The image would take %1; the 16 Mbit card holds 16 Mbit. Leave some games out.</source>
        <translation>Das Image bräuchte %1; die 16-Mbit-Karte fasst 16 Mbit. Einige Spiele weglassen.</translation>
    </message>
    <message>
        <source>A pack holds two games or more: click each game you want in the list.</source>
        <translation>Ein Pack enthält zwei oder mehr Spiele: jedes gewünschte Spiel in der Liste anklicken.</translation>
    </message>
    <message>
        <source>Type the image&apos;s name in the box, such as GB-IMG.GB; a name ending in .GB is listed for sending.</source>
        <translation>Den Namen des Images in das Feld eingeben, etwa GB-IMG.GB; ein Name auf .GB wird zum Senden angeboten.</translation>
    </message>
    <message>
        <source>Send, on the menu bar, puts it on the card.</source>
        <translation>Senden in der Menüleiste bringt es auf die Karte.</translation>
    </message>
    <message>
        <source>Its name does not end in .GB, so the Send list will not show it: rename it to send it.</source>
        <translation>Sein Name endet nicht auf .GB, daher zeigt die Sendeliste es nicht: zum Senden umbenennen.</translation>
    </message>
    <message>
        <source>Go on to naming</source>
        <translation>Weiter zur Benennung</translation>
    </message>
    <message>
        <source>The card&apos;s menu will list these games in another order: the image size&apos;s tooltip shows it.</source>
        <translation>Das Menü der Karte listet diese Spiele in anderer Reihenfolge: der Tooltip der Image-Größe zeigt sie.</translation>
    </message>
    <message>
        <source>%1 cannot be replaced by the image.</source>
        <translation>%1 kann nicht durch das Image ersetzt werden.</translation>
    </message>
    <message>
        <source>%1. Choose another name.</source>
        <translation>%1. Wählen Sie einen anderen Namen.</translation>
    </message>
    <message>
        <source>It is %1.</source>
        <translation>Es ist %1.</translation>
    </message>
    <message numerus="yes">
        <source>%1 written: %n games (%2), %3</source>
        <translation>
            <numerusform>%1 geschrieben: %n Spiel (%2), %3</numerusform>
            <numerusform>%1 geschrieben: %n Spiele (%2), %3</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DatCatalogue</name>
    <message>
        <source>verified: %1</source>
        <translation>bestätigt: %1</translation>
    </message>
    <message>
        <source>listed as a bad dump: %1</source>
        <translation>als fehlerhafter Dump gelistet: %1</translation>
    </message>
    <message>
        <source>not in the lists</source>
        <translation>nicht in den Listen</translation>
    </message>
</context>
<context>
    <name>DatFile</name>
    <message>
        <source>the file ends before the DAT does</source>
        <translation>die Datei endet vor dem Ende der DAT</translation>
    </message>
    <message>
        <source>&lt;%1&gt; is no DAT: a Logiqx datafile or a MAME softwarelist was expected</source>
        <translation>&lt;%1&gt; ist keine DAT: erwartet wurde ein Logiqx-datafile oder eine MAME-softwarelist</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <source>cannot read the DAT file %1</source>
        <translation>die DAT-Datei %1 kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>there is not memory enough to read it</source>
        <translation>der Speicher reicht nicht, sie zu lesen</translation>
    </message>
    <message>
        <source>a comment, a tag or an attribute is longer than 10 MB</source>
        <translation>ein Kommentar, ein Tag oder ein Attribut ist länger als 10 MB</translation>
    </message>
    <message>
        <source>the file refers to entities of its own, which no DAT does</source>
        <translation>die Datei verweist auf eigene Entitäten, was keine DAT tut</translation>
    </message>
    <message>
        <source>elements are nested more than %1 deep</source>
        <translation>Elemente sind tiefer als %1 Ebenen verschachtelt</translation>
    </message>
    <message>
        <source>a description is longer than %1 characters</source>
        <translation>eine Beschreibung ist länger als %1 Zeichen</translation>
    </message>
    <message>
        <source>the reading was stopped</source>
        <translation>das Lesen wurde abgebrochen</translation>
    </message>
</context>
<context>
    <name>Dats</name>
    <message>
        <source>Also check games against this DAT file (Logiqx XML or a MAME software list); may be given more than once.</source>
        <translation>Spiele auch mit dieser DAT-Datei prüfen (Logiqx-XML oder eine MAME-Softwareliste); mehrfach möglich.</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>DATEI</translation>
    </message>
    <message>
        <source>Lists the DAT files that games are checked against, with the number of dumps each
lists: every *.dat and *.xml of the current folder, the Game Boy and Game Boy
Color software lists of an installed MAME (Debian&apos;s mame-data), and those given
with --dat.

Exit status: 0 when every source was read, 1 otherwise, 2 on a usage error.</source>
        <translation>Listet die DAT-Dateien, mit denen Spiele geprüft werden, mit der Zahl der Dumps, die
jede nennt: jede *.dat und *.xml des aktuellen Ordners, die Softwarelisten für Game Boy
und Game Boy Color eines installierten MAME (Debians mame-data) und die mit --dat
angegebenen.

Exit-Status: 0, wenn jede Quelle gelesen wurde, sonst 1, 2 bei einem Aufruffehler.</translation>
    </message>
    <message>
        <source>Print one JSON array instead.</source>
        <translation>Stattdessen ein JSON-Array ausgeben.</translation>
    </message>
    <message>
        <source>dats takes no file: give it with --dat</source>
        <translation>dats nimmt keine Datei: mit --dat angeben</translation>
    </message>
    <message>
        <source>%1: %2 entries (%3)
</source>
        <translation>%1: %2 Einträge (%3)
</translation>
    </message>
    <message>
        <source>no DAT files
</source>
        <translation>keine DAT-Dateien
</translation>
    </message>
</context>
<context>
    <name>Demo</name>
    <message>
        <source>prepare-demo is not installed beside the tool</source>
        <translation>prepare-demo ist nicht neben dem Programm installiert</translation>
    </message>
</context>
<context>
    <name>Extract</name>
    <message>
        <source>Writes each game found in a pack image back out as a ROM file of its own, named
by its position and header title, .gbc when its colour flag asks for colour and
.gb otherwise: &quot;01 PUZZLE GARDEN.gb&quot;. The games are found as list finds them,
by each one&apos;s ROM-size byte; nothing past the point where that walk stops is
written. Each file appears only when complete; a file already there is left
alone unless --force is given.

Exit status: 0 when every game found was written, 1 when the image could not be
read, held no game, or a game could not be written, 2 on a usage error.</source>
        <translation>Schreibt jedes in einem Pack-Image gefundene Spiel wieder als eigene ROM-Datei,
benannt nach Position und Header-Titel, .gbc, wenn sein Farb-Flag Farbe verlangt,
sonst .gb: &quot;01 PUZZLE GARDEN.gb&quot;. Die Spiele werden gefunden wie bei list, über
das ROM-Größen-Byte jedes Spiels; was hinter der Stelle liegt, an der dieser Weg
endet, wird nicht geschrieben. Jede Datei erscheint erst, wenn sie vollständig ist;
eine vorhandene Datei bleibt unberührt, außer mit --force.

Exit-Status: 0, wenn jedes gefundene Spiel geschrieben wurde, 1, wenn das Image nicht
gelesen werden konnte, kein Spiel enthielt oder ein Spiel nicht geschrieben werden
konnte, 2 bei einem Aufruffehler.</translation>
    </message>
    <message>
        <source>IMAGE</source>
        <translation>IMAGE</translation>
    </message>
    <message>
        <source>The folder to write into, made if missing (default: the current one).</source>
        <translation>Der Zielordner, wird angelegt, falls er fehlt (Vorgabe: der aktuelle).</translation>
    </message>
    <message>
        <source>FOLDER</source>
        <translation>ORDNER</translation>
    </message>
    <message>
        <source>Replace files already there.</source>
        <translation>Vorhandene Dateien ersetzen.</translation>
    </message>
    <message>
        <source>-d names no folder</source>
        <translation>-d nennt keinen Ordner</translation>
    </message>
    <message>
        <source>the games are written as files into a folder</source>
        <translation>die Spiele werden als Dateien in einen Ordner geschrieben</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>cannot make the folder %1</source>
        <translation>der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>not written: %1: %2%3</source>
        <translation>nicht geschrieben: %1: %2%3</translation>
    </message>
    <message>
        <source> (replace it with --force)</source>
        <translation> (mit --force ersetzen)</translation>
    </message>
    <message>
        <source>note: stopped at %1: %2; nothing past it was written</source>
        <translation>Hinweis: angehalten bei %1: %2; nichts dahinter wurde geschrieben</translation>
    </message>
    <message>
        <source>A pack image; IMAGE#N for its N-th game alone; - for standard input.</source>
        <translation>Ein Pack-Image; IMAGE#N für sein N-tes Spiel allein; - für die Standardeingabe.</translation>
    </message>
</context>
<context>
    <name>FileFault</name>
    <message>
        <source>%1 in %2: %3</source>
        <translation>%1 in %2: %3</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>4 Mbit Card</source>
        <translation>4&#x202f;Mbit-Karte</translation>
    </message>
    <message>
        <source>16 Mbit Card</source>
        <translation>16&#x202f;Mbit-Karte</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Laufwerk</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Games</source>
        <translation>Spiele</translation>
    </message>
    <message>
        <source>Size of the Game</source>
        <translation>Spielgröße</translation>
    </message>
    <message>
        <source>Size of the Image</source>
        <translation>Imagegröße</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Erstellen</translation>
    </message>
    <message>
        <source>Number of Games</source>
        <translation>Anzahl Spiele</translation>
    </message>
    <message>
        <source>Image Name</source>
        <translation>Imagename</translation>
    </message>
    <message>
        <source>Select destination Path and Filename</source>
        <translation>Zielordner und Dateinamen wählen</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Program folder</source>
        <translation>Programmordner</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Images</translation>
    </message>
    <message>
        <source>&amp;Info</source>
        <translation>&amp;Info</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>View &amp;ReadMe</source>
        <translation>&amp;ReadMe anzeigen</translation>
    </message>
    <message>
        <source>View Send &amp;Log</source>
        <translation>Sende&amp;protokoll anzeigen</translation>
    </message>
    <message>
        <source>Card &amp;Folder…</source>
        <translation>&amp;Kartenordner…</translation>
    </message>
    <message>
        <source>&amp;Send</source>
        <translation>&amp;Senden</translation>
    </message>
    <message>
        <source>&amp;Create</source>
        <translation>&amp;Erstellen</translation>
    </message>
    <message>
        <source>Card Folder</source>
        <translation>Kartenordner</translation>
    </message>
    <message>
        <source>Close anyway</source>
        <translation>Trotzdem schließen</translation>
    </message>
    <message>
        <source>Keep sending</source>
        <translation>Weiter senden</translation>
    </message>
    <message>
        <source>Try the &amp;Demo</source>
        <translation>&amp;Demo ausprobieren</translation>
    </message>
    <message>
        <source>The demo folder could not be laid out.</source>
        <translation>Der Demo-Ordner konnte nicht angelegt werden.</translation>
    </message>
    <message>
        <source>The demo card folder: its GBT writes to card.bin there, not to a card.</source>
        <translation>Der Demo-Kartenordner: sein GBT schreibt in card.bin dort, nicht auf eine Karte.</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>B&amp;eenden</translation>
    </message>
    <message>
        <source>Nothing can be dropped while an image is sent: wait until Send is back.</source>
        <translation>Während ein Image gesendet wird, kann nichts abgelegt werden: warten Sie, bis Senden zurück ist.</translation>
    </message>
    <message>
        <source>Nothing can be dropped while an image is named: press Abort, then drop the games.</source>
        <translation>Während ein Image benannt wird, kann nichts abgelegt werden: drücken Sie Abbrechen und legen Sie dann die Spiele ab.</translation>
    </message>
    <message>
        <source>Only games, archives of one game and folders can be dropped here.</source>
        <translation>Hier lassen sich nur Spiele, Archive mit einem Spiel und Ordner ablegen.</translation>
    </message>
    <message>
        <source>Card: 16 Mbit</source>
        <translation>Karte: 16 Mbit</translation>
    </message>
    <message>
        <source>Card: 4 Mbit</source>
        <translation>Karte: 4 Mbit</translation>
    </message>
    <message>
        <source>A send to the card is under way.

If the window closes now, the run under way finishes alone: a load goes on to its end, and an erase leaves the card blank, with no load after it. Stop the transfer ends the transfer program now, for one that hangs.</source>
        <translation>Eine Übertragung an die Karte läuft.

Wird das Fenster jetzt geschlossen, läuft der laufende Schritt allein zu Ende: ein Laden läuft bis zum Ende, und ein Löschen hinterlässt die Karte leer, ohne anschließendes Laden. „Übertragung beenden“ beendet das Übertragungsprogramm sofort, falls es hängt.</translation>
    </message>
    <message>
        <source>Stop the transfer</source>
        <translation>Übertragung beenden</translation>
    </message>
</context>
<context>
    <name>GameInput</name>
    <message>
        <source>Was changed while it was read</source>
        <translation>Wurde beim Lesen geändert</translation>
    </message>
    <message>
        <source>Cannot be read whole (%1)</source>
        <translation>Kann nicht ganz gelesen werden (%1)</translation>
    </message>
    <message>
        <source>Gives more than the %1 bytes its size says, so it cannot be read whole</source>
        <translation>Liefert mehr als die %1 Bytes, die seine Größe angibt, und kann daher nicht ganz gelesen werden</translation>
    </message>
    <message>
        <source>Gives fewer than the %1 bytes its size says, so it cannot be read whole</source>
        <translation>Liefert weniger als die %1 Bytes, die seine Größe angibt, und kann daher nicht ganz gelesen werden</translation>
    </message>
</context>
<context>
    <name>HeaderScan</name>
    <message>
        <source>Warning: </source>
        <translation>Warnung: </translation>
    </message>
    <message>
        <source>Game %1 of the pack image %2, at %3.</source>
        <translation>Spiel %1 des Pack-Images %2, bei %3.</translation>
    </message>
    <message>
        <source>A pack image: its one game is listed beneath it.</source>
        <translation>Ein Pack-Image: sein einziges Spiel steht darunter.</translation>
    </message>
    <message numerus="yes">
        <source>A pack image: its %n games are listed beneath it.</source>
        <translation>
            <numerusform>Ein Pack-Image: sein %n Spiel steht darunter.</numerusform>
            <numerusform>Ein Pack-Image: seine %n Spiele stehen darunter.</numerusform>
        </translation>
    </message>
    <message>
        <source>The walk stopped at %1: %2; nothing past it is listed.</source>
        <translation>Der Weg endete bei %1: %2; nichts dahinter wird aufgeführt.</translation>
    </message>
</context>
<context>
    <name>ImageContents</name>
    <message>
        <source>end of the image</source>
        <translation>Ende des Images</translation>
    </message>
    <message>
        <source>the image ends inside the menu area</source>
        <translation>das Image endet innerhalb des Menübereichs</translation>
    </message>
    <message>
        <source>%1 bytes left, too few for a header</source>
        <translation>%1 Byte übrig, zu wenig für einen Header</translation>
    </message>
    <message>
        <source>no Game Boy header at %1</source>
        <translation>kein Game-Boy-Header bei %1</translation>
    </message>
    <message>
        <source>unknown ROM size code %1 at %2</source>
        <translation>unbekannter ROM-Größencode %1 bei %2</translation>
    </message>
    <message>
        <source>the game at %1 declares %2 but only %3 bytes are left</source>
        <translation>das Spiel bei %1 gibt %2 an, aber nur %3 Byte sind übrig</translation>
    </message>
    <message>
        <source>cannot read: %1</source>
        <translation>nicht lesbar: %1</translation>
    </message>
</context>
<context>
    <name>ImageGames</name>
    <message>
        <source>Is an archive; a pack image inside one is not opened</source>
        <translation>Ist ein Archiv; ein Pack-Image darin wird nicht geöffnet</translation>
    </message>
    <message>
        <source>Holds one game: there is no game %1</source>
        <translation>Enthält ein Spiel: es gibt kein Spiel %1</translation>
    </message>
    <message numerus="yes">
        <source>Holds %n games: there is no game %1</source>
        <translation>
            <numerusform>Enthält %n Spiel: es gibt kein Spiel %1</numerusform>
            <numerusform>Enthält %n Spiele: es gibt kein Spiel %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Was changed since its games were listed</source>
        <translation>Wurde geändert, seit seine Spiele aufgeführt wurden</translation>
    </message>
    <message>
        <source>Ends before the game does</source>
        <translation>Endet vor dem Ende des Spiels</translation>
    </message>
</context>
<context>
    <name>Inspect</name>
    <message>
        <source>ok</source>
        <translation>in Ordnung</translation>
    </message>
    <message>
        <source>wrong</source>
        <translation>falsch</translation>
    </message>
    <message>
        <source>verdict</source>
        <translation>Befund</translation>
    </message>
    <message>
        <source>logo</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>missing: no Game Boy header</source>
        <translation>fehlt: kein Game-Boy-Header</translation>
    </message>
    <message>
        <source>title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>maker code</source>
        <translation>Herstellercode</translation>
    </message>
    <message>
        <source>colour mode</source>
        <translation>Farbmodus</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>no</source>
        <translation>nein</translation>
    </message>
    <message>
        <source>cartridge type</source>
        <translation>Modultyp</translation>
    </message>
    <message>
        <source>size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>%1 declared (%2), %3 bytes on disk</source>
        <translation>%1 angegeben (%2), %3 Byte als Datei</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keiner</translation>
    </message>
    <message>
        <source>saves</source>
        <translation>Spielstände</translation>
    </message>
    <message>
        <source>clock</source>
        <translation>Uhr</translation>
    </message>
    <message>
        <source>rumble</source>
        <translation>Vibration</translation>
    </message>
    <message>
        <source>header checksum</source>
        <translation>Header-Prüfsumme</translation>
    </message>
    <message>
        <source>%1 stored, %2 computed: %3</source>
        <translation>%1 gespeichert, %2 berechnet: %3</translation>
    </message>
    <message>
        <source>%1 bytes on disk, too short for a header</source>
        <translation>%1 Byte als Datei, zu kurz für einen Header</translation>
    </message>
    <message>
        <source>global checksum</source>
        <translation>Gesamtprüfsumme</translation>
    </message>
    <message>
        <source>dump</source>
        <translation>Dump</translation>
    </message>
    <message>
        <source>note</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Reads the cartridge header of each file and sums every byte for the global
checksum. The verdict is the most serious of: cannot be read, not a Game Boy
ROM, will not start (header checksum wrong), pack image (its menu area is
the menu template&apos;s), good. Notes stop nothing. Each file&apos;s CRC32 and SHA-1 are
looked up in the DAT files (see &apos;dorvel-cli dats&apos;): verified, listed as a bad
dump, or not in the lists; the dump row shows only when there are DAT files.

Exit status: 0 when every file is a Game Boy ROM that will start (a pack
image is one), 1 otherwise, 2 on a usage error.</source>
        <translation>Liest den Modul-Header jeder Datei und summiert jedes Byte für die Gesamtprüfsumme.
Der Befund ist der schwerste von: nicht lesbar, kein Game-Boy-ROM, startet nicht
(Header-Prüfsumme falsch), Pack-Image (sein Menübereich ist der der Menüvorlage),
gut. Hinweise halten nichts auf. CRC32 und SHA-1 jeder Datei werden in den
DAT-Dateien nachgeschlagen (siehe &apos;dorvel-cli dats&apos;): bestätigt, als fehlerhafter
Dump gelistet oder nicht in den Listen; die Zeile Dump erscheint nur, wenn es
DAT-Dateien gibt.

Exit-Status: 0, wenn jede Datei ein Game-Boy-ROM ist, das startet (ein Pack-Image
ist eines), sonst 1, 2 bei einem Aufruffehler.</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>DATEI</translation>
    </message>
    <message>
        <source>FILE...</source>
        <translation>DATEI...</translation>
    </message>
    <message>
        <source>Print one JSON array instead.</source>
        <translation>Stattdessen ein JSON-Array ausgeben.</translation>
    </message>
    <message>
        <source>The menu template a pack image starts with (default: %1 of the current folder, whatever its case, when there is one).</source>
        <translation>Die Menüvorlage, mit der ein Pack-Image beginnt (Vorgabe: %1 des aktuellen Ordners, gleich in welcher Schreibweise, falls vorhanden).</translation>
    </message>
    <message>
        <source>PATH</source>
        <translation>PFAD</translation>
    </message>
    <message>
        <source>no file given</source>
        <translation>keine Datei angegeben</translation>
    </message>
    <message>
        <source>standard input can be read once only</source>
        <translation>die Standardeingabe kann nur einmal gelesen werden</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>on the card</source>
        <translation>auf der Karte</translation>
    </message>
    <message>
        <source>A ROM or image file, IMAGE#N for the N-th game of &apos;list IMAGE&apos;; - for standard input.</source>
        <translation>Eine ROM- oder Image-Datei, IMAGE#N für das N-te Spiel von &apos;list IMAGE&apos;; - für die Standardeingabe.</translation>
    </message>
</context>
<context>
    <name>ListImage</name>
    <message>
        <source>IMAGE</source>
        <translation>IMAGE</translation>
    </message>
    <message>
        <source>A pack image; - for standard input.</source>
        <translation>Ein Pack-Image; - für die Standardeingabe.</translation>
    </message>
    <message>
        <source>Also say whether the image&apos;s menu area equals this menu template.</source>
        <translation>Auch angeben, ob der Menübereich des Images dieser Menüvorlage gleicht.</translation>
    </message>
    <message>
        <source>PATH</source>
        <translation>PFAD</translation>
    </message>
    <message>
        <source>Print one JSON object instead.</source>
        <translation>Stattdessen ein JSON-Objekt ausgeben.</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>  (header checksum wrong: will not start)</source>
        <translation>  (Header-Prüfsumme falsch: startet nicht)</translation>
    </message>
    <message numerus="yes">
        <source>%n game; stopped at %1: %2
</source>
        <translation>
            <numerusform>%n Spiel; angehalten bei %1: %2
</numerusform>
            <numerusform>%n Spiele; angehalten bei %1: %2
</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n games; stopped at %1: %2
</source>
        <translation>
            <numerusform>%n Spiel; angehalten bei %1: %2
</numerusform>
            <numerusform>%n Spiele; angehalten bei %1: %2
</numerusform>
        </translation>
    </message>
    <message>
        <source>menu area: equals the template %1
</source>
        <translation>Menübereich: gleicht der Vorlage %1
</translation>
    </message>
    <message>
        <source>menu area: differs from the template %1
</source>
        <translation>Menübereich: weicht von der Vorlage %1 ab
</translation>
    </message>
    <message>
        <source>  (the card cannot start it here: a game of %1 must start at a multiple of %1)</source>
        <translation>  (die Karte kann es hier nicht starten: ein Spiel von %1 muss bei einem Vielfachen von %1 beginnen)</translation>
    </message>
    <message>
        <source>Lists the games inside a pack image as the card&apos;s menu finds them: a Game Boy header
at any 32 KiB step from 0x8000 on, each game as long as its ROM-size byte says.
A game the card cannot start where it stands (not at a multiple of its own size)
is marked. The walk stops at the end of the image, or at a header of an unknown
size or one that runs past the end, and says why. The number before each game
names it as IMAGE#N to inspect, pack and extract.

Exit status: 0 when the image was read and held a game (and its menu area equals
the template, if one was given), 1 otherwise, 2 on a usage error.</source>
        <translation>Listet die Spiele in einem Pack-Image, wie das Menü der Karte sie findet: ein
Game-Boy-Header an jedem 32-KiB-Schritt ab 0x8000, jedes Spiel so lang, wie sein
ROM-Größen-Byte sagt. Ein Spiel, das die Karte dort nicht starten kann, wo es steht
(nicht bei einem Vielfachen seiner eigenen Größe), wird markiert. Der Weg endet am
Ende des Images oder an einem Header unbekannter Größe oder einem, der über das Ende
hinausreicht, und sagt, warum. Die Nummer vor jedem Spiel nennt es als IMAGE#N für
inspect, pack und extract.

Exit-Status: 0, wenn das Image gelesen wurde und ein Spiel enthielt (und sein
Menübereich der Vorlage gleicht, falls eine angegeben wurde), sonst 1, 2 bei einem
Aufruffehler.</translation>
    </message>
</context>
<context>
    <name>Navigation</name>
    <message>
        <source>A pack image of one game</source>
        <translation>Ein Pack-Image mit einem Spiel</translation>
    </message>
    <message numerus="yes">
        <source>A pack image of %n games</source>
        <translation>
            <numerusform>Ein Pack-Image mit %n Spiel</numerusform>
            <numerusform>Ein Pack-Image mit %n Spielen</numerusform>
        </translation>
    </message>
    <message>
        <source>Not a pack image: no game begins behind a menu area</source>
        <translation>Kein Pack-Image: hinter einem Menübereich beginnt kein Spiel</translation>
    </message>
</context>
<context>
    <name>Output</name>
    <message>
        <source>cannot write the results to standard output: %1</source>
        <translation>die Ergebnisse können nicht auf die Standardausgabe geschrieben werden: %1</translation>
    </message>
    <message>
        <source>write error</source>
        <translation>Schreibfehler</translation>
    </message>
    <message>
        <source>cannot read standard input: %1</source>
        <translation>die Standardeingabe kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>cannot read the menu template %1: %2</source>
        <translation>die Menüvorlage %1 kann nicht gelesen werden: %2</translation>
    </message>
</context>
<context>
    <name>OutputRelay</name>
    <message>
        <source>[%1 bytes of output dropped: standard output was not read fast enough]</source>
        <translation>[%1 Byte Ausgabe verworfen: die Standardausgabe wurde nicht schnell genug gelesen]</translation>
    </message>
</context>
<context>
    <name>Pack</name>
    <message>
        <source>GAME</source>
        <translation>SPIEL</translation>
    </message>
    <message>
        <source>GAME...</source>
        <translation>SPIEL...</translation>
    </message>
    <message>
        <source>The image to write; a file, never standard output.</source>
        <translation>Das zu schreibende Image; eine Datei, nie die Standardausgabe.</translation>
    </message>
    <message>
        <source>IMAGE</source>
        <translation>IMAGE</translation>
    </message>
    <message>
        <source>The menu template (default: %1 of the current folder, whatever its case).</source>
        <translation>Die Menüvorlage (Vorgabe: %1 des aktuellen Ordners, gleich in welcher Schreibweise).</translation>
    </message>
    <message>
        <source>PATH</source>
        <translation>PFAD</translation>
    </message>
    <message>
        <source>Pack games with a serious verdict anyway.</source>
        <translation>Spiele mit schwerem Befund trotzdem packen.</translation>
    </message>
    <message>
        <source>Write the image whatever its size, for an image kept as a file (no card may hold it).</source>
        <translation>Das Image in jeder Größe schreiben, für ein Image, das als Datei bleibt (keine Karte fasst es vielleicht).</translation>
    </message>
    <message>
        <source>Make the checks and print the layout the image would have (offset, bank, length, saves, title) and the room left on the card; write nothing. -o may be left out.</source>
        <translation>Die Prüfungen machen und den Aufbau ausgeben, den das Image hätte (Offset, Bank, Länge, Spielstände, Titel), und den freien Platz auf der Karte; nichts schreiben. -o darf fehlen.</translation>
    </message>
    <message>
        <source>Print no notes; refusals and failures still.</source>
        <translation>Keine Hinweise ausgeben; Ablehnungen und Fehler weiterhin.</translation>
    </message>
    <message>
        <source>no image to write: give it with -o IMAGE</source>
        <translation>kein Image zum Schreiben: mit -o IMAGE angeben</translation>
    </message>
    <message>
        <source>the image cannot go to standard output: it is written whole or not at all, to a file</source>
        <translation>das Image kann nicht auf die Standardausgabe gehen: es wird ganz oder gar nicht in eine Datei geschrieben</translation>
    </message>
    <message>
        <source>games are read from files, not from standard input</source>
        <translation>Spiele werden aus Dateien gelesen, nicht von der Standardeingabe</translation>
    </message>
    <message>
        <source>(no header)</source>
        <translation>(kein Header)</translation>
    </message>
    <message>
        <source>%1 games, %2; nothing written (a dry run)
%3
</source>
        <translation>%1 Spiele, %2; nichts geschrieben (ein Probelauf)
%3
</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>the image is too big for the card: %1, the card holds %2</source>
        <translation>das Image ist zu groß für die Karte: %1, die Karte fasst %2</translation>
    </message>
    <message>
        <source>too few games: a pack image needs at least two</source>
        <translation>zu wenige Spiele: ein Pack-Image braucht mindestens zwei</translation>
    </message>
    <message>
        <source>no menu template: %1 is not in %2 (give one with --template)</source>
        <translation>keine Menüvorlage: %1 ist nicht in %2 (mit --template angeben)</translation>
    </message>
    <message>
        <source>nothing written: pack these anyway with --force</source>
        <translation>nichts geschrieben: mit --force trotzdem packen</translation>
    </message>
    <message>
        <source>note: </source>
        <translation>Hinweis: </translation>
    </message>
    <message>
        <source>nothing written: %1</source>
        <translation>nichts geschrieben: %1</translation>
    </message>
    <message>
        <source>%1: %2 games, %3
</source>
        <translation>%1: %2 Spiele, %3
</translation>
    </message>
    <message>
        <source>nothing written: a DAT given with --dat cannot be used</source>
        <translation>nichts geschrieben: eine mit --dat angegebene DAT ist nicht verwendbar</translation>
    </message>
    <message>
        <source>cannot read the menu template %1: %2</source>
        <translation>die Menüvorlage %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>card (the default): every game where the card can start it. listed: one game after another in the order given, with no gap, for a card that needs no alignment; the games the card cannot start are named on standard error.</source>
        <translation>card (Vorgabe): jedes Spiel dort, wo die Karte es starten kann. listed: ein Spiel nach dem anderen in der angegebenen Reihenfolge, ohne Lücke, für eine Karte, die keine Ausrichtung braucht; die Spiele, die die Karte nicht starten kann, werden auf der Standardfehlerausgabe genannt.</translation>
    </message>
    <message>
        <source>LAYOUT</source>
        <translation>AUFBAU</translation>
    </message>
    <message>
        <source>--layout is card or listed, not %1</source>
        <translation>--layout ist card oder listed, nicht %1</translation>
    </message>
    <message>
        <source>The card&apos;s menu lists the games in this order, not in the order given: each must start at a multiple of its own size.
</source>
        <translation>Das Menü der Karte listet die Spiele in dieser Reihenfolge, nicht in der angegebenen: jedes muss bei einem Vielfachen seiner eigenen Größe beginnen.
</translation>
    </message>
    <message>
        <source>note: the card cannot start %1 at %2: a game of %3 must start at a multiple of %3</source>
        <translation>Hinweis: die Karte kann %1 bei %2 nicht starten: ein Spiel von %3 muss bei einem Vielfachen von %3 beginnen</translation>
    </message>
    <message>
        <source>note: each game starts at a multiple of its own size, so the card&apos;s menu lists them in this order: %1</source>
        <translation>Hinweis: jedes Spiel beginnt bei einem Vielfachen seiner eigenen Größe, also listet das Menü der Karte sie in dieser Reihenfolge: %1</translation>
    </message>
    <message>
        <source>Writes a pack image: the menu template&apos;s first 32 KiB, then the games, then
whatever of the template lies behind them. The card starts a game only at a
multiple of its own ROM size: the games stand back to back in the order given
where that starts each of them, and are otherwise placed, the largest first, where
the card can start them (the card&apos;s menu then lists them in that order). The checks
are the window&apos;s: an image too big for the card and fewer than two games are
refused, and so is a game that is not a Game Boy ROM, will not start, is a pack
image or is listed as a bad dump in the DAT files, unless --force is given. The
image appears only when complete. It never replaces one of the games or the card
kit&apos;s files, and replaces another file that is not a pack image only with --force.

Notes on what the games will meet on the card (saves that share one memory, a
console mode the menu&apos;s header does not start, a real-time clock) go to standard
error and stop nothing.

Exit status: 0 when the image was written (or, with --dry-run, would be), 1 when
the pack was refused or failed (the target is then left exactly as it was), 2 on
a usage error.</source>
        <translation>Schreibt ein Pack-Image: die ersten 32 KiB der Menüvorlage, dann die Spiele, dann,
was von der Vorlage dahinter liegt. Die Karte startet ein Spiel nur bei einem
Vielfachen seiner eigenen ROM-Größe: die Spiele stehen lückenlos in der angegebenen
Reihenfolge, wo das jedes von ihnen startet, und werden sonst, das größte zuerst,
dort platziert, wo die Karte sie starten kann (das Menü der Karte listet sie dann in
dieser Reihenfolge). Die Prüfungen sind die des Fensters: ein Image, zu groß für die
Karte, und weniger als zwei Spiele werden abgelehnt, ebenso ein Spiel, das kein
Game-Boy-ROM ist, nicht startet, ein Pack-Image ist oder in den DAT-Dateien als
fehlerhafter Dump gelistet ist, außer mit --force. Das Image erscheint erst, wenn es
vollständig ist. Es ersetzt nie eines der Spiele oder die Dateien des Karten-Kits, und
eine andere Datei, die kein Pack-Image ist, nur mit --force.

Hinweise darauf, was die Spiele auf der Karte erwartet (Spielstände, die sich einen
Speicher teilen, ein Konsolenmodus, den der Header des Menüs nicht startet, eine
Echtzeituhr), gehen auf die Standardfehlerausgabe und halten nichts auf.

Exit-Status: 0, wenn das Image geschrieben wurde (oder, mit --dry-run, würde), 1, wenn
das Packen abgelehnt wurde oder fehlschlug (das Ziel bleibt dann genau, wie es war),
2 bei einem Aufruffehler.</translation>
    </message>
    <message>
        <source>nothing written: %1 cannot be replaced: %2</source>
        <translation>nichts geschrieben: %1 kann nicht ersetzt werden: %2</translation>
    </message>
    <message>
        <source>nothing written: %1 is %2; replace it with --force</source>
        <translation>nichts geschrieben: %1 ist %2; mit --force ersetzen</translation>
    </message>
    <message>
        <source>A game to pack; IMAGE#N for the N-th game of &apos;list IMAGE&apos;. IMAGE may be the image written: it is replaced only once the new one is whole.</source>
        <translation>Ein zu packendes Spiel; IMAGE#N für das N-te Spiel von &apos;list IMAGE&apos;. IMAGE darf das geschriebene Image sein: es wird erst ersetzt, wenn das neue vollständig ist.</translation>
    </message>
    <message>
        <source>%1: %2 games (%3), %4
</source>
        <translation>%1: %2 Spiele (%3), %4
</translation>
    </message>
</context>
<context>
    <name>PackCheck</name>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1 und %n weiteres</numerusform>
            <numerusform>%1 und %n weitere</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n games keep saves; on a card whose save memory all games share, saving in one can overwrite another&apos;s</source>
        <translation>
            <numerusform>%n Spiel speichert Spielstände; auf einer Karte, deren Speicher sich alle Spiele teilen, kann das Speichern in einem die eines anderen überschreiben</numerusform>
            <numerusform>%n Spiele speichern Spielstände; auf einer Karte, deren Speicher sich alle Spiele teilen, kann das Speichern in einem die eines anderen überschreiben</numerusform>
        </translation>
    </message>
    <message>
        <source>will not run behind the monochrome menu (colour only)</source>
        <translation>läuft nicht hinter dem Schwarzweiß-Menü (nur Farbe)</translation>
    </message>
    <message>
        <source>runs without colour behind the monochrome menu</source>
        <translation>läuft ohne Farbe hinter dem Schwarzweiß-Menü</translation>
    </message>
    <message>
        <source>runs without the compatibility palettes behind the colour menu</source>
        <translation>läuft ohne die Kompatibilitätspaletten hinter dem Farbmenü</translation>
    </message>
    <message>
        <source>loses its Super Game Boy features: the menu&apos;s header does not enable them</source>
        <translation>verliert seine Super-Game-Boy-Funktionen: der Header des Menüs schaltet sie nicht ein</translation>
    </message>
    <message>
        <source>What the games will meet on the card:

%1</source>
        <translation>Was die Spiele auf der Karte erwartet:

%1</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>und %n weitere Datei</numerusform>
            <numerusform>und %n weitere Dateien</numerusform>
        </translation>
    </message>
    <message>
        <source>These files will not work as games on the card:

%1</source>
        <translation>Diese Dateien funktionieren auf der Karte nicht als Spiele:

%1</translation>
    </message>
    <message numerus="yes">
        <source>%n keep saves</source>
        <translation>
            <numerusform>%n speichert Spielstände</numerusform>
            <numerusform>%n speichern Spielstände</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n without colour</source>
        <translation>
            <numerusform>%n ohne Farbe</numerusform>
            <numerusform>%n ohne Farbe</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n without palettes</source>
        <translation>
            <numerusform>%n ohne Paletten</numerusform>
            <numerusform>%n ohne Paletten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n without Super Game Boy features</source>
        <translation>
            <numerusform>%n ohne Super-Game-Boy-Funktionen</numerusform>
            <numerusform>%n ohne Super-Game-Boy-Funktionen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n with a clock</source>
        <translation>
            <numerusform>%n mit Uhr</numerusform>
            <numerusform>%n mit Uhr</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n will not run</source>
        <translation>
            <numerusform>%n läuft nicht</numerusform>
            <numerusform>%n laufen nicht</numerusform>
        </translation>
    </message>
    <message>
        <source>On the card: %1</source>
        <translation>Auf der Karte: %1</translation>
    </message>
    <message>
        <source>will not run on this card: it needs hardware the card does not have</source>
        <translation>läuft nicht auf dieser Karte: es braucht Hardware, die die Karte nicht hat</translation>
    </message>
    <message>
        <source>%1: may not run on this card (its mapper works like MBC5); a patch to MBC5 helps</source>
        <translation>%1: läuft auf dieser Karte vielleicht nicht (ihr Mapper arbeitet wie MBC5); ein Patch auf MBC5 hilft</translation>
    </message>
    <message numerus="yes">
        <source>%n may not run (%1)</source>
        <translation>
            <numerusform>%n läuft vielleicht nicht (%1)</numerusform>
            <numerusform>%n laufen vielleicht nicht (%1)</numerusform>
        </translation>
    </message>
    <message>
        <source>its clock will not run (the card has no clock)</source>
        <translation>seine Uhr läuft nicht (die Karte hat keine Uhr)</translation>
    </message>
</context>
<context>
    <name>PackImage</name>
    <message>
        <source>Grew from %1 to %2 bytes since it was checked, and the image no longer fits the %3 Mbit card</source>
        <translation>Seit der Prüfung von %1 auf %2 Byte gewachsen; das Image passt nicht mehr auf die %3-Mbit-Karte</translation>
    </message>
    <message>
        <source>Makes the image too big for the %1 Mbit card</source>
        <translation>Macht das Image zu groß für die %1-Mbit-Karte</translation>
    </message>
    <message>
        <source>cannot read the menu template %1</source>
        <translation>die Menüvorlage %1 kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>%1 is the menu template</source>
        <translation>%1 ist die Menüvorlage</translation>
    </message>
    <message>
        <source>Is the menu template itself</source>
        <translation>Ist die Menüvorlage selbst</translation>
    </message>
    <message>
        <source>cannot create %1</source>
        <translation>%1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>cannot copy the menu template %1 to %2</source>
        <translation>die Menüvorlage %1 kann nicht nach %2 kopiert werden</translation>
    </message>
    <message>
        <source>cannot read %1</source>
        <translation>%1 kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>the image no longer fits the card</source>
        <translation>das Image passt nicht mehr auf die Karte</translation>
    </message>
    <message>
        <source>the last game %1 is empty</source>
        <translation>das letzte Spiel %1 ist leer</translation>
    </message>
    <message>
        <source>cannot copy %1 into %2</source>
        <translation>%1 kann nicht in %2 kopiert werden</translation>
    </message>
    <message>
        <source>cannot seek in the menu template %1</source>
        <translation>in der Menüvorlage %1 kann nicht positioniert werden</translation>
    </message>
    <message>
        <source>cannot copy the end of the menu template %1</source>
        <translation>das Ende der Menüvorlage %1 kann nicht kopiert werden</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>%1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>cannot fill the gap before %1 in %2</source>
        <translation>die Lücke vor %1 in %2 kann nicht gefüllt werden</translation>
    </message>
    <message>
        <source>Changed while the image was written</source>
        <translation>Hat sich geändert, während das Image geschrieben wurde</translation>
    </message>
    <message>
        <source>Is one of the games being packed</source>
        <translation>Ist eines der Spiele, die gepackt werden</translation>
    </message>
    <message>
        <source>Is the card kit&apos;s transfer program %1</source>
        <translation>Ist das Übertragungsprogramm %1 des Karten-Kits</translation>
    </message>
    <message>
        <source>Is the card kit&apos;s %1</source>
        <translation>Ist %1 des Karten-Kits</translation>
    </message>
    <message>
        <source>a pack image</source>
        <translation>ein Pack-Image</translation>
    </message>
    <message>
        <source>a Game Boy ROM (%1), not a pack image</source>
        <translation>ein Game-Boy-ROM (%1), kein Pack-Image</translation>
    </message>
    <message>
        <source>not a Game Boy ROM or a pack image</source>
        <translation>weder ein Game-Boy-ROM noch ein Pack-Image</translation>
    </message>
    <message>
        <source>%1 must be kept</source>
        <translation>%1 muss erhalten bleiben</translation>
    </message>
    <message>
        <source>Is empty, and the last game cannot be empty</source>
        <translation>Ist leer, und das letzte Spiel darf nicht leer sein</translation>
    </message>
    <message numerus="yes">
        <source>%n taken out</source>
        <translation>
            <numerusform>%n herausgenommen</numerusform>
            <numerusform>%n herausgenommen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n added</source>
        <translation>
            <numerusform>%n hinzugefügt</numerusform>
            <numerusform>%n hinzugefügt</numerusform>
        </translation>
    </message>
    <message>
        <source>the same games</source>
        <translation>dieselben Spiele</translation>
    </message>
</context>
<context>
    <name>ProgramFolder</name>
    <message>
        <source>No %1 in %2: images cannot be written</source>
        <translation>Kein %1 in %2: Images können nicht geschrieben werden</translation>
    </message>
    <message>
        <source>No %1 in %2: images cannot be sent</source>
        <translation>Kein %1 in %2: Images können nicht gesendet werden</translation>
    </message>
    <message>
        <source>No card kit (%1, %2) in %3</source>
        <translation>Kein Kartensatz (%1, %2) in %3</translation>
    </message>
</context>
<context>
    <name>Results</name>
    <message>
        <source>offset    bank  length    saves      title
</source>
        <translation>Offset    Bank  Länge     Speicher   Titel
</translation>
    </message>
    <message>
        <source>no game found in %1: stopped at %2: %3</source>
        <translation>kein Spiel in %1 gefunden: angehalten bei %2: %3</translation>
    </message>
    <message>
        <source>  #  offset    bank  length    saves      title
</source>
        <translation>  #  Offset    Bank  Länge     Speicher   Titel
</translation>
    </message>
</context>
<context>
    <name>RomText</name>
    <message>
        <source>Game Boy Color enhanced</source>
        <translation>für Game Boy Color erweitert</translation>
    </message>
    <message>
        <source>Game Boy Color only</source>
        <translation>nur Game Boy Color</translation>
    </message>
    <message>
        <source>Game Boy</source>
        <translation>Game Boy</translation>
    </message>
    <message>
        <source>%1 MiB</source>
        <translation>%1 MiB</translation>
    </message>
    <message>
        <source>%1 KiB</source>
        <translation>%1 KiB</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Byte</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>battery-backed, %1</source>
        <translation>batteriegepuffert, %1</translation>
    </message>
    <message>
        <source>battery-backed, size not declared</source>
        <translation>batteriegepuffert, Größe nicht angegeben</translation>
    </message>
    <message>
        <source>battery-backed, 512 × 4 bits built in</source>
        <translation>batteriegepuffert, 512 × 4 Bit eingebaut</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>battery</source>
        <translation>Batterie</translation>
    </message>
    <message>
        <source>512×4 bits</source>
        <translation>512×4 Bit</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>no</source>
        <translation>nein</translation>
    </message>
    <message>
        <source>(no title)</source>
        <translation>(kein Titel)</translation>
    </message>
    <message>
        <source>Cannot be read: %1</source>
        <translation>Nicht lesbar: %1</translation>
    </message>
    <message>
        <source>Title: %1</source>
        <translation>Titel: %1</translation>
    </message>
    <message>
        <source>Colour mode: %1</source>
        <translation>Farbmodus: %1</translation>
    </message>
    <message>
        <source>Cartridge type: %1 (%2)</source>
        <translation>Modultyp: %1 (%2)</translation>
    </message>
    <message>
        <source>Saves: %1</source>
        <translation>Spielstände: %1</translation>
    </message>
    <message>
        <source>Real-time clock: %1</source>
        <translation>Echtzeituhr: %1</translation>
    </message>
    <message>
        <source>Rumble: %1</source>
        <translation>Vibration: %1</translation>
    </message>
    <message>
        <source>unknown (%1)</source>
        <translation>unbekannt (%1)</translation>
    </message>
    <message>
        <source>Size: %1 declared, %2 on disk</source>
        <translation>Größe: %1 angegeben, %2 als Datei</translation>
    </message>
    <message>
        <source>Header checksum: ok (%1)</source>
        <translation>Header-Prüfsumme: in Ordnung (%1)</translation>
    </message>
    <message>
        <source>Header checksum: wrong (stored %1, computed %2)</source>
        <translation>Header-Prüfsumme: falsch (gespeichert %1, berechnet %2)</translation>
    </message>
    <message>
        <source>Size: %1 on disk, too short for a header</source>
        <translation>Größe: %1 als Datei, zu kurz für einen Header</translation>
    </message>
    <message>
        <source>Verdict: %1</source>
        <translation>Befund: %1</translation>
    </message>
    <message>
        <source>Dump: %1</source>
        <translation>Dump: %1</translation>
    </message>
    <message>
        <source>Notes: %1</source>
        <translation>Hinweise: %1</translation>
    </message>
    <message>
        <source>On the card: %1</source>
        <translation>Auf der Karte: %1</translation>
    </message>
</context>
<context>
    <name>RomVerdict</name>
    <message>
        <source>cannot be read</source>
        <translation>nicht lesbar</translation>
    </message>
    <message>
        <source>not a Game Boy ROM</source>
        <translation>kein Game-Boy-ROM</translation>
    </message>
    <message>
        <source>will not start</source>
        <translation>startet nicht</translation>
    </message>
    <message>
        <source>pack image</source>
        <translation>Pack-Image</translation>
    </message>
    <message>
        <source>good</source>
        <translation>gut</translation>
    </message>
    <message>
        <source>length differs from the declared ROM size</source>
        <translation>Länge weicht von der angegebenen ROM-Größe ab</translation>
    </message>
    <message>
        <source>length is not 32 KiB times a power of two</source>
        <translation>Länge ist nicht 32 KiB mal eine Zweierpotenz</translation>
    </message>
    <message>
        <source>unknown ROM size code</source>
        <translation>unbekannter ROM-Größencode</translation>
    </message>
    <message>
        <source>runs on the Game Boy Color only</source>
        <translation>läuft nur auf dem Game Boy Color</translation>
    </message>
    <message>
        <source>special cartridge hardware</source>
        <translation>besondere Modul-Hardware</translation>
    </message>
    <message>
        <source>too big for the 4 Mbit card beside the menu</source>
        <translation>zu groß für die 4-Mbit-Karte neben dem Menü</translation>
    </message>
    <message>
        <source>too big for either card beside the menu</source>
        <translation>zu groß für beide Karten neben dem Menü</translation>
    </message>
</context>
<context>
    <name>SafeFiles</name>
    <message>
        <source>Is a folder, not a file</source>
        <translation>Ist ein Ordner, keine Datei</translation>
    </message>
    <message>
        <source>Is a named pipe, not a file</source>
        <translation>Ist eine benannte Pipe, keine Datei</translation>
    </message>
    <message>
        <source>Is a socket, not a file</source>
        <translation>Ist ein Socket, keine Datei</translation>
    </message>
    <message>
        <source>Is a device, not a file</source>
        <translation>Ist ein Gerät, keine Datei</translation>
    </message>
    <message>
        <source>Is not a regular file</source>
        <translation>Ist keine reguläre Datei</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; is read-only (%2)</source>
        <translation>Der Ordner „%1“ ist schreibgeschützt (%2)</translation>
    </message>
    <message>
        <source>Got shorter while it was read</source>
        <translation>Wurde beim Lesen kürzer</translation>
    </message>
    <message>
        <source>Links to a file that does not exist</source>
        <translation>Verweist auf eine Datei, die es nicht gibt</translation>
    </message>
    <message>
        <source>Is in use by another program (%1)</source>
        <translation>Wird von einem anderen Programm benutzt (%1)</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>es ist keine gewöhnliche Datei</translation>
    </message>
</context>
<context>
    <name>SelectionFigures</name>
    <message>
        <source>The card&apos;s menu lists these games in another order than the list, since each starts at a multiple of its own size:</source>
        <translation>Das Menü der Karte listet diese Spiele in anderer Reihenfolge als die Liste, da jedes bei einem Vielfachen seiner eigenen Größe beginnt:</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>und %n weiteres</numerusform>
            <numerusform>und %n weitere</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Send</name>
    <message>
        <source>No send has been logged yet.</source>
        <translation>Es wurde noch keine Übertragung protokolliert.</translation>
    </message>
    <message>
        <source>Send anyway</source>
        <translation>Trotzdem senden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Working</source>
        <translation>Läuft…</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
    <message>
        <source>This send could not be logged: %1</source>
        <translation>Diese Übertragung konnte nicht protokolliert werden: %1</translation>
    </message>
    <message>
        <source>Sending %1 failed after %2. %3</source>
        <translation>Das Senden von %1 ist nach %2 fehlgeschlagen. %3</translation>
    </message>
    <message>
        <source>%1 sent to the %2 Mbit card in %3</source>
        <translation>%1 in %3 an die %2-Mbit-Karte gesendet</translation>
    </message>
    <message>
        <source>View send log</source>
        <translation>Sendeprotokoll anzeigen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>the window</source>
        <translation>das Fenster</translation>
    </message>
    <message>
        <source>No image is chosen: choose the image to send in the list, then press Send.</source>
        <translation>Kein Image gewählt: das zu sendende Image in der Liste wählen, dann Senden drücken.</translation>
    </message>
    <message>
        <source>Sending %1: %2</source>
        <translation>%1 wird gesendet: %2</translation>
    </message>
    <message>
        <source>Checking %1 before the card is erased</source>
        <translation>%1 wird geprüft, bevor die Karte gelöscht wird</translation>
    </message>
    <message>
        <source>%1 was not sent; the card is as it was.</source>
        <translation>%1 wurde nicht gesendet; die Karte ist, wie sie war.</translation>
    </message>
</context>
<context>
    <name>SendCheck</name>
    <message>
        <source>the game at %1</source>
        <translation>das Spiel bei %1</translation>
    </message>
    <message>
        <source>the game at %1 (%2)</source>
        <translation>das Spiel bei %1 (%2)</translation>
    </message>
    <message>
        <source>cannot be read at %1: %2</source>
        <translation>bei %1 nicht lesbar: %2</translation>
    </message>
    <message>
        <source>%1 bytes at %2 are too few for a game</source>
        <translation>%1 Byte bei %2 sind zu wenig für ein Spiel</translation>
    </message>
    <message>
        <source>no game starts at %1: there is no Game Boy logo there</source>
        <translation>bei %1 beginnt kein Spiel: dort steht kein Game-Boy-Logo</translation>
    </message>
    <message>
        <source>%1 has an unknown ROM size code %2</source>
        <translation>%1 hat einen unbekannten ROM-Größencode %2</translation>
    </message>
    <message>
        <source>%1 is cut short: it declares %2, and %3 bytes are left</source>
        <translation>%1 ist abgeschnitten: es gibt %2 an, und %3 Byte sind übrig</translation>
    </message>
    <message>
        <source>cannot be read: %1</source>
        <translation>nicht lesbar: %1</translation>
    </message>
    <message>
        <source>%1, more than the %2 card holds</source>
        <translation>%1, mehr als die %2-Karte fasst</translation>
    </message>
    <message>
        <source>its first 32 KiB differ from the menu template %1: the card would start without its menu</source>
        <translation>seine ersten 32 KiB weichen von der Menüvorlage %1 ab: die Karte würde ohne ihr Menü starten</translation>
    </message>
    <message>
        <source>%1 will not start: its header checksum is wrong</source>
        <translation>%1 startet nicht: seine Header-Prüfsumme ist falsch</translation>
    </message>
    <message>
        <source>no game follows the menu area</source>
        <translation>auf den Menübereich folgt kein Spiel</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>und %n weiterer Befund</numerusform>
            <numerusform>und %n weitere Befunde</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 may not work on the card, and sending it erases the card first:

%2</source>
        <translation>%1 funktioniert auf der Karte vielleicht nicht, und das Senden löscht zuerst die Karte:

%2</translation>
    </message>
    <message>
        <source>%1 cannot start on the card: a game of %2 must start at a multiple of %2, and it stands at bank %3</source>
        <translation>%1 kann auf der Karte nicht starten: ein Spiel von %2 muss bei einem Vielfachen von %2 beginnen, und es steht bei Bank %3</translation>
    </message>
</context>
<context>
    <name>SendImage</name>
    <message>
        <source>%1 s</source>
        <translation>%L1 s</translation>
    </message>
    <message>
        <source>IMAGE</source>
        <translation>IMAGE</translation>
    </message>
    <message>
        <source>The image to send.</source>
        <translation>Das zu sendende Image.</translation>
    </message>
    <message>
        <source>The transfer program (default: %1 of the current folder, whatever its case).</source>
        <translation>Das Übertragungsprogramm (Vorgabe: %1 des aktuellen Ordners, gleich in welcher Schreibweise).</translation>
    </message>
    <message>
        <source>PATH</source>
        <translation>PFAD</translation>
    </message>
    <message>
        <source>The menu template the image should begin with (default: %1 of the current folder, whatever its case, when there is one).</source>
        <translation>Die Menüvorlage, mit der das Image beginnen sollte (Vorgabe: %1 des aktuellen Ordners, gleich in welcher Schreibweise, falls vorhanden).</translation>
    </message>
    <message>
        <source>Send the image whatever the check finds.</source>
        <translation>Das Image senden, was die Prüfung auch findet.</translation>
    </message>
    <message>
        <source>the transfer program loads the image from a file by its name</source>
        <translation>das Übertragungsprogramm lädt das Image über seinen Namen aus einer Datei</translation>
    </message>
    <message>
        <source>no image %1</source>
        <translation>kein Image %1</translation>
    </message>
    <message>
        <source>the transfer program %1 is not in %2 (give it with --program)</source>
        <translation>das Übertragungsprogramm %1 ist nicht in %2 (mit --program angeben)</translation>
    </message>
    <message>
        <source>the card was not erased: send the image anyway with --force</source>
        <translation>die Karte wurde nicht gelöscht: das Image mit --force trotzdem senden</translation>
    </message>
    <message>
        <source>step %1 (%2 %3)</source>
        <translation>Schritt %1 (%2 %3)</translation>
    </message>
    <message>
        <source>%1 could not be started: %2</source>
        <translation>%1 konnte nicht gestartet werden: %2</translation>
    </message>
    <message>
        <source>%1: %2 failed: it crashed</source>
        <translation>%1: %2 fehlgeschlagen: abgestürzt</translation>
    </message>
    <message>
        <source>%1: %2 failed with exit status %3</source>
        <translation>%1: %2 fehlgeschlagen mit Exit-Status %3</translation>
    </message>
    <message>
        <source>%1: %2 ended with exit status 0</source>
        <translation>%1: %2 beendet mit Exit-Status 0</translation>
    </message>
    <message>
        <source>%1 (the send went on without it)</source>
        <translation>%1 (das Senden ging ohne es weiter)</translation>
    </message>
    <message>
        <source>stopped by %1 during the erase: the erase goes on to its end and no load follows, so the card will be left blank (the send log %2 will tell)</source>
        <translation>durch %1 beendet während des Löschens: das Löschen läuft zu Ende, und es wird nicht geladen, die Karte bleibt also leer (das Sendeprotokoll %2 hält es fest)</translation>
    </message>
    <message>
        <source>stopped by %1 during the load: the load goes on to its end (the send log %2 will tell how it ended)</source>
        <translation>durch %1 beendet während des Ladens: das Laden läuft zu Ende (das Sendeprotokoll %2 hält fest, wie es endete)</translation>
    </message>
    <message>
        <source>stopped by %1: the send goes on alone (the send log %2 will tell how it ended)</source>
        <translation>durch %1 beendet: die Übertragung läuft allein weiter (das Sendeprotokoll %2 hält fest, wie sie endete)</translation>
    </message>
    <message>
        <source>stopped by %1 after the erase: no load follows, so the card is left blank (the send log %2 will tell)</source>
        <translation>durch %1 beendet nach dem Löschen: es wird nicht geladen, die Karte bleibt also leer (das Sendeprotokoll %2 hält es fest)</translation>
    </message>
    <message>
        <source>cannot read the menu template %1: %2</source>
        <translation>die Menüvorlage %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Sends an image to the flash card as the window does: runs the transfer program
twice in the image&apos;s folder, first &apos;GBT -e&apos;, then &apos;GBT -l NAME&apos; with the image&apos;s
bare file name, and passes their output through. The second run follows the
first whatever the first&apos;s exit status, as in the window.

Before the card is erased the image is checked: that it fits the card, that its
first 32 KiB are the menu template&apos;s (when there is one), and that it holds games
whose headers would start, up to its end. What is found is told on standard error,
and nothing is run unless --force is given. Each step is told on standard error as
it starts and ends, with the time since the send began, and the send is recorded
in the send log (%1).

Exit status: 0 when both runs ended with 0; 1 when a run failed (a line on
standard error names each with its own status), when the image or the program
is missing, when the check found something, when the program cannot be
started, or when the image changed after the check (it is read again before
the load); 2 on a usage error only; 128 and the signal&apos;s number when told to
end during a send, whose run then finishes alone: a load goes on to its end,
and no load follows an erase. A second Ctrl+C within 3 seconds ends the
transfer program instead, for one that hangs.

One send per card at a time: while another send to the same card is under way,
from the window or from here, this one is refused before anything runs.</source>
        <translation>Sendet ein Image an die Flash-Karte wie das Fenster: startet das Übertragungsprogramm
zweimal im Ordner des Images, erst &apos;GBT -e&apos;, dann &apos;GBT -l NAME&apos; mit dem bloßen
Dateinamen des Images, und reicht ihre Ausgabe durch. Der zweite Lauf folgt dem
ersten, gleich mit welchem Exit-Status dieser endet, wie im Fenster.

Bevor die Karte gelöscht wird, wird das Image geprüft: dass es auf die Karte passt,
dass seine ersten 32 KiB die der Menüvorlage sind (falls es eine gibt) und dass es
bis zu seinem Ende Spiele enthält, deren Header starten würden. Was gefunden wird,
steht auf der Standardfehlerausgabe, und nichts wird gestartet, außer mit --force.
Jeder Schritt wird auf der Standardfehlerausgabe gemeldet, wenn er beginnt und endet,
mit der Zeit seit Beginn des Sendens, und das Senden wird im Sendeprotokoll (%1)
festgehalten.

Exit-Status: 0, wenn beide Läufe mit 0 endeten; 1, wenn ein Lauf fehlschlug (eine
Zeile auf der Standardfehlerausgabe nennt jeden mit seinem eigenen Status), wenn das
Image oder das Programm fehlt, wenn die Prüfung etwas fand, wenn das Programm nicht
gestartet werden kann oder wenn das Image nach der Prüfung verändert wurde (es wird
vor dem Laden erneut gelesen); 2 nur bei einem Aufruffehler; 128 plus die Nummer des
Signals, wenn während des Sendens ein Ende verlangt wird; der laufende Lauf endet
dann allein: ein Laden läuft zu Ende, und nach einem Löschen wird nicht geladen. Ein zweites Strg+C
innerhalb von 3 Sekunden beendet stattdessen das Übertragungsprogramm, falls es hängt.

Eine Übertragung je Karte: läuft bereits eine an dieselbe Karte, aus dem Fenster oder
von hier, wird diese abgelehnt, bevor etwas läuft.</translation>
    </message>
    <message>
        <source>%1: the run goes on alone; Ctrl+C again within %2 s ends the transfer program instead</source>
        <translation>%1: der Schritt läuft allein weiter; Strg+C noch einmal innerhalb von %2 s beendet stattdessen das Übertragungsprogramm</translation>
    </message>
    <message>
        <source>%1 was stopped by %2</source>
        <translation>%1 wurde durch %2 beendet</translation>
    </message>
    <message>
        <source>ending the transfer program</source>
        <translation>das Übertragungsprogramm wird beendet</translation>
    </message>
</context>
<context>
    <name>SendLog</name>
    <message>
        <source>could not be started: %1</source>
        <translation>konnte nicht gestartet werden: %1</translation>
    </message>
    <message>
        <source>crashed</source>
        <translation>abgestürzt</translation>
    </message>
    <message>
        <source>with exit status %1</source>
        <translation>mit Exit-Status %1</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Byte</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>cannot be read: %1</source>
        <translation>nicht lesbar: %1</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message numerus="yes">
        <source>its last %n lines</source>
        <translation>
            <numerusform>seine letzte Zeile</numerusform>
            <numerusform>seine letzten %n Zeilen</numerusform>
        </translation>
    </message>
    <message>
        <source>cannot write the send log %1</source>
        <translation>das Sendeprotokoll %1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>the folder cannot be made</source>
        <translation>der Ordner kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>es ist ein Ordner</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>es ist keine gewöhnliche Datei</translation>
    </message>
</context>
<context>
    <name>SendOrder</name>
    <message>
        <source>%1 can no longer be read (%2), so the load did not follow</source>
        <translation>%1 ist nicht mehr lesbar (%2), daher wurde nicht geladen</translation>
    </message>
    <message>
        <source>%1 was changed after the check, so the load did not follow</source>
        <translation>%1 wurde nach der Prüfung verändert, daher wurde nicht geladen</translation>
    </message>
</context>
<context>
    <name>SendProcedure</name>
    <message>
        <source>The send could not be started: %1</source>
        <translation>Die Übertragung konnte nicht gestartet werden: %1</translation>
    </message>
    <message>
        <source>%1 was stopped by %2</source>
        <translation>%1 wurde durch %2 beendet</translation>
    </message>
    <message>
        <source>%1 was changed while the question was open, so nothing was sent.</source>
        <translation>%1 wurde verändert, während die Frage offen war, daher wurde nichts gesendet.</translation>
    </message>
    <message>
        <source>its events could not be read</source>
        <translation>seine Meldungen waren nicht lesbar</translation>
    </message>
    <message>
        <source>The send&apos;s events could not be read, so it goes on unwatched; the send log tells how it ends.</source>
        <translation>Die Meldungen der Übertragung waren nicht lesbar, daher läuft sie unbeobachtet weiter; das Sendeprotokoll hält fest, wie sie endet.</translation>
    </message>
    <message>
        <source>the sender crashed</source>
        <translation>der Sender ist abgestürzt</translation>
    </message>
    <message>
        <source>the sender ended with exit status %1</source>
        <translation>der Sender endete mit Exit-Status %1</translation>
    </message>
    <message>
        <source>The send ended without a word on how it went: %1 during the load, which goes on alone.</source>
        <translation>Die Übertragung endete ohne Nachricht, wie sie verlief: %1 während des Ladens, das allein weiterläuft.</translation>
    </message>
    <message>
        <source>The send ended without a word on how it went: %1 during the erase, which goes on alone; no load follows.</source>
        <translation>Die Übertragung endete ohne Nachricht, wie sie verlief: %1 während des Löschens, das allein weiterläuft; es wird nicht geladen.</translation>
    </message>
    <message>
        <source>The send ended without a word on how it went: %1.</source>
        <translation>Die Übertragung endete ohne Nachricht, wie sie verlief: %1.</translation>
    </message>
</context>
<context>
    <name>SendReport</name>
    <message>
        <source>while %1</source>
        <translation>beim %1</translation>
    </message>
    <message>
        <source>%1, printing nothing.</source>
        <translation>%1, ohne Ausgabe.</translation>
    </message>
    <message>
        <source>%1. The last lines it printed:
%2</source>
        <translation>%1. Die letzten ausgegebenen Zeilen:
%2</translation>
    </message>
    <message>
        <source>The transfer failed %1.</source>
        <translation>Die Übertragung ist %1 fehlgeschlagen.</translation>
    </message>
    <message>
        <source> and </source>
        <translation> und </translation>
    </message>
    <message>
        <source>the card has been erased and holds nothing now; send again</source>
        <translation>die Karte wurde gelöscht und ist jetzt leer; bitte erneut senden</translation>
    </message>
    <message>
        <source>the card may hold part of the image; send again</source>
        <translation>die Karte enthält womöglich einen Teil des Images; bitte erneut senden</translation>
    </message>
    <message>
        <source>Sent in %1</source>
        <translation>Gesendet in %1</translation>
    </message>
    <message>
        <source>%1; %2 during the load, which went on to its end</source>
        <translation>%1; %2 während des Ladens, das zu Ende lief</translation>
    </message>
    <message>
        <source>%1 during the load</source>
        <translation>%1 während des Ladens</translation>
    </message>
    <message>
        <source>Failed after %1: %2</source>
        <translation>Fehlgeschlagen nach %1: %2</translation>
    </message>
    <message>
        <source>If the card holds 4 Mbit, the image is too big for it: choose the 4 Mbit card, and leave games out until the image fits.</source>
        <translation>Fasst die Karte 4 Mbit, ist das Image zu groß für sie: wählen Sie die 4-Mbit-Karte, und lassen Sie Spiele weg, bis das Image passt.</translation>
    </message>
    <message>
        <source>the erase was cut off, so the card may hold part of what it held; send again</source>
        <translation>das Löschen wurde abgebrochen, daher enthält die Karte vielleicht noch einen Teil des Bisherigen; bitte erneut senden</translation>
    </message>
</context>
<context>
    <name>SendTexts</name>
    <message>
        <source>%1 crashed</source>
        <translation>%1 endete mit einem Absturz</translation>
    </message>
    <message>
        <source>%1 ended with exit status %2</source>
        <translation>%1 endete mit Exit-Status %2</translation>
    </message>
    <message>
        <source>erasing the card</source>
        <translation>Löschen der Karte</translation>
    </message>
    <message>
        <source>loading %1</source>
        <translation>Laden von %1</translation>
    </message>
    <message>
        <source>The transfer program %1 could not be started.</source>
        <translation>Das Übertragungsprogramm %1 konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>The folder %1 is gone; the image cannot be sent from it.</source>
        <translation>Der Ordner %1 ist nicht mehr da; das Image kann nicht aus ihm gesendet werden.</translation>
    </message>
    <message>
        <source>The transfer program takes the image&apos;s name and folder as UTF-8 text, and %1 is not; rename it to send it.</source>
        <translation>Das Übertragungsprogramm nimmt Namen und Ordner des Images als UTF-8-Text, und %1 ist keiner; zum Senden umbenennen.</translation>
    </message>
    <message>
        <source>the window was closed</source>
        <translation>das Fenster wurde geschlossen</translation>
    </message>
    <message>
        <source>%1 went away</source>
        <translation>%1 ist nicht mehr da</translation>
    </message>
</context>
<context>
    <name>Sender</name>
    <message>
        <source>[%1 bytes of output dropped: they were not read fast enough]</source>
        <translation>[%1 Byte Ausgabe verworfen: sie wurden nicht schnell genug gelesen]</translation>
    </message>
    <message>
        <source>this starts a send for the window or dorvel-cli, which hand it what to send</source>
        <translation>dies startet eine Übertragung für das Fenster oder dorvel-cli, die ihm übergeben, was zu senden ist</translation>
    </message>
    <message>
        <source>the send was told to stop by %1</source>
        <translation>die Übertragung wurde durch %1 zum Beenden aufgefordert</translation>
    </message>
    <message>
        <source>%1 during the erase, so the load did not follow</source>
        <translation>%1 während des Löschens, daher wurde nicht geladen</translation>
    </message>
    <message>
        <source>The last send of %1 was cut off after the erase: the card holds nothing now. Send again.</source>
        <translation>Die letzte Übertragung von %1 brach nach dem Löschen ab: die Karte ist jetzt leer. Bitte erneut senden.</translation>
    </message>
    <message>
        <source>%1 before the erase, so nothing was run</source>
        <translation>%1 vor dem Löschen, daher wurde nichts gestartet</translation>
    </message>
    <message>
        <source>%1 after the erase, so the load did not follow</source>
        <translation>%1 nach dem Löschen, daher wurde nicht geladen</translation>
    </message>
    <message>
        <source>the transfer program was stopped by %1 %2</source>
        <translation>das Übertragungsprogramm wurde durch %1 %2 beendet</translation>
    </message>
    <message>
        <source>before it ran</source>
        <translation>bevor es lief</translation>
    </message>
    <message>
        <source>during the load</source>
        <translation>während des Ladens</translation>
    </message>
    <message>
        <source>during the erase</source>
        <translation>während des Löschens</translation>
    </message>
    <message>
        <source>while %1</source>
        <translation>während %1</translation>
    </message>
    <message>
        <source>%1 after %2, so %3 did not follow</source>
        <translation>%1 nach %2, daher folgte %3 nicht</translation>
    </message>
    <message>
        <source>%1 while %2, so %3 did not follow</source>
        <translation>%1 während %2, daher folgte %3 nicht</translation>
    </message>
</context>
<context>
    <name>SizeAccounting</name>
    <message>
        <source>Too big for the %1 Mbit card, by %2</source>
        <translation>Zu groß für die %1-Mbit-Karte, um %2</translation>
    </message>
    <message>
        <source>Room left on the %1 Mbit card: %2</source>
        <translation>Frei auf der %1-Mbit-Karte: %2</translation>
    </message>
    <message>
        <source>%1 Mbit over</source>
        <translation>%1 Mbit zu viel</translation>
    </message>
    <message>
        <source>%1 Mbit left</source>
        <translation>%1 Mbit frei</translation>
    </message>
    <message>
        <source>The games&apos; lengths fit, but the card starts each game only at a multiple of its own size, so their places take %1: leave out %2.</source>
        <translation>Die Längen der Spiele passen, aber die Karte startet jedes Spiel nur bei einem Vielfachen seiner eigenen Größe, also brauchen ihre Plätze %1: lassen Sie %2 weg.</translation>
    </message>
    <message>
        <source>The games&apos; lengths fit, but the card starts each game only at a multiple of its own size, so their places take %1: leave out some of the largest games.</source>
        <translation>Die Längen der Spiele passen, aber die Karte startet jedes Spiel nur bei einem Vielfachen seiner eigenen Größe, also brauchen ihre Plätze %1: lassen Sie einige der größten Spiele weg.</translation>
    </message>
    <message>
        <source>1 byte over</source>
        <translation>1 Byte zu viel</translation>
    </message>
    <message>
        <source>1 byte left</source>
        <translation>1 Byte frei</translation>
    </message>
    <message>
        <source>%1 bytes over</source>
        <translation>%1 Byte zu viel</translation>
    </message>
    <message>
        <source>%1 bytes left</source>
        <translation>%1 Byte frei</translation>
    </message>
</context>
<context>
    <name>StartFolder</name>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>&apos;%1 --help&apos; gibt weitere Informationen.</translation>
    </message>
    <message>
        <source>Packs Game Boy games into an image for a flash card and sends it.</source>
        <translation>Packt Game-Boy-Spiele in ein Image für eine Flash-Karte und sendet es.</translation>
    </message>
    <message>
        <source>folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>The folder to start in, with the menu template and the transfer program (the current folder if none is given); or game files to open in their folder, selected.</source>
        <translation>Der Ordner, in dem gestartet wird, mit der Menüvorlage und dem Übertragungsprogramm (der aktuelle Ordner, wenn keiner angegeben ist); oder Spieldateien, die in ihrem Ordner ausgewählt geöffnet werden.</translation>
    </message>
    <message>
        <source>[FOLDER | FILE...]</source>
        <translation>[ORDNER | DATEI...]</translation>
    </message>
    <message>
        <source>only one folder can be given, not %1</source>
        <translation>nur ein Ordner kann angegeben werden, nicht %1</translation>
    </message>
    <message>
        <source>give one folder or game files, not both</source>
        <translation>einen Ordner oder Spieldateien angeben, nicht beides</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Keine Berechtigung</translation>
    </message>
    <message>
        <source>cannot start in the folder &quot;%1&quot;: %2</source>
        <translation>Start im Ordner „%1“ nicht möglich: %2</translation>
    </message>
    <message>
        <source>cannot open &quot;%1&quot;: No such file or directory</source>
        <translation>„%1“ kann nicht geöffnet werden: Datei oder Verzeichnis nicht gefunden</translation>
    </message>
    <message>
        <source>Open the demo card folder, laid out afresh, to try a round with no card at hand.</source>
        <translation>Den Demo-Kartenordner frisch anlegen und öffnen, um ohne Karte eine Runde auszuprobieren.</translation>
    </message>
    <message>
        <source>--demo takes no folder or file</source>
        <translation>--demo nimmt keinen Ordner und keine Datei</translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>Card Folder…</source>
        <translation>Kartenordner…</translation>
    </message>
    <message>
        <source>Try the Demo</source>
        <translation>Demo ausprobieren</translation>
    </message>
    <message>
        <source>Info ▸ Try the Demo: a card folder with sample games, whose GBT writes to a file rather than a card</source>
        <translation>Info ▸ Demo ausprobieren: ein Kartenordner mit Beispielspielen, dessen GBT in eine Datei statt auf eine Karte schreibt</translation>
    </message>
</context>
<context>
    <name>StopSignals</name>
    <message>
        <source>signal %1</source>
        <translation>Signal %1</translation>
    </message>
    <message>
        <source>the console&apos;s closing</source>
        <translation>das Schließen der Konsole</translation>
    </message>
</context>
<context>
    <name>TextViewer</name>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
</context>
<context>
    <name>UserSettings</name>
    <message>
        <source>dorvel: the settings file %1 is passed over: %2</source>
        <translation>dorvel: die Einstellungsdatei %1 wird übergangen: %2</translation>
    </message>
    <message>
        <source>it is larger than %1 KiB</source>
        <translation>sie ist größer als %1 KiB</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>sie ist keine gewöhnliche Datei</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>there is no display to open the window on</source>
        <translation>es gibt keinen Bildschirm, auf dem das Fenster öffnen könnte</translation>
    </message>
</context>
</TS>
