// SPDX-License-Identifier: GPL-3.0-or-later
// Lays out a program folder to try the tool in: a placeholder menu template, sample games,
// one of them zipped, the backup launch settings, the ReadMe and the simulated transfer program
// built beside this one. Usage: prepare-demo FOLDER
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <archive.h>
#include <archive_entry.h>

namespace {

const QByteArray Logo =
    QByteArray::fromHex("CEED6666CC0D000B03730083000C000D0008111F8889000EDCCC6EE6"
                        "DDDDD999BBBB67636E0EECCCDDDC999FBBB9333E");

enum class Extra { None, BrokenChecksum, SuperGameBoy };

struct Header
{
    QByteArray title;
    quint8 colour = 0x00;
    quint8 type = 0x00;
    quint8 romCode = 0;
    quint8 ramCode = 0x00;
    Extra extra = Extra::None;
};

// COUNT bytes of TEXT repeated.
QByteArray repeated(const QByteArray& text, qsizetype count)
{
    return text.repeated(count / text.size() + 1).left(count);
}

// A cartridge header at 0x100 that the console accepts; with BrokenChecksum one whose header
// checksum it refuses, with SuperGameBoy one that enables the Super Game Boy's functions. The
// global checksum is left at zero.
void putHeader(QByteArray& rom, const Header& header)
{
    const bool sgb = header.extra == Extra::SuperGameBoy;
    QByteArray fields = header.title.leftJustified(15, '\0', true);
    fields += char(header.colour);
    fields += QByteArray(2, '\0'); // new licensee
    fields += char(sgb ? 0x03 : 0x00);
    fields += char(header.type);
    fields += char(header.romCode);
    fields += char(header.ramCode);
    fields += '\0';                    // region
    fields += char(sgb ? 0x33 : 0x00); // old licensee: 0x33 for the Super Game Boy's functions
    fields += '\0';                    // version
    quint8 checksum = 0;
    for (const char c : std::as_const(fields))
        checksum = quint8(checksum - quint8(c) - 1);
    if (header.extra == Extra::BrokenChecksum)
        ++checksum;
    const QByteArray block =
        QByteArray::fromHex("00C35001") + Logo + fields + char(checksum) + QByteArray(2, '\0');
    rom.replace(0x100, block.size(), block);
}

bool write(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush())
        return true;
    QTextStream(stderr) << "prepare-demo: " << name << ": " << file.errorString() << Qt::endl;
    return false;
}

// A game whose length is the one its ROM-size code declares, with such a header and a correct
// global checksum.
QByteArray makeGame(const QByteArray& text, const Header& header)
{
    QByteArray rom = repeated(text, qsizetype(32768) << header.romCode);
    putHeader(rom, header);
    quint16 sum = 0;
    for (const char c : std::as_const(rom))
        sum = quint16(sum + quint8(c));
    rom[0x14E] = char(sum >> 8);
    rom[0x14F] = char(sum);
    return rom;
}

bool writeGame(const QString& name, const QByteArray& text, const Header& header)
{
    return write(name, makeGame(text, header));
}

// A game kept as ROM sets keep theirs: alone in a .zip, deflated.
bool writeZippedGame(const QString& name, const QString& member, const QByteArray& rom)
{
    QByteArray zip(rom.size() + 4096, '\0');
    size_t used = 0;
    archive* out = archive_write_new();
    archive_write_set_format_zip(out);
    archive_write_set_options(out, "zip:compression=deflate");
    archive_write_open_memory(out, zip.data(), size_t(zip.size()), &used);
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname_utf8(entry, member.toUtf8().constData());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, rom.size());
    const bool written =
        archive_write_header(out, entry) == ARCHIVE_OK &&
        archive_write_data(out, rom.constData(), size_t(rom.size())) == rom.size() &&
        archive_write_close(out) == ARCHIVE_OK;
    archive_entry_free(entry);
    archive_write_free(out);
    if (!written) {
        QTextStream(stderr) << "prepare-demo: " << name << ": cannot zip the game" << Qt::endl;
        return false;
    }
    zip.resize(qsizetype(used));
    return write(name, zip);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString usage = QStringLiteral(
        "usage: prepare-demo FOLDER\n"
        "Lays out FOLDER as a card folder to try Vexo Dorvel in: a placeholder menu template,\n"
        "sample games (one of them zipped), the ReadMe and a simulated transfer program.\n");
    if (args.size() == 2 &&
        (args[1] == QLatin1String("--help") || args[1] == QLatin1String("-h"))) {
        QTextStream(stdout) << usage;
        return 0;
    }
    // A folder whose name starts with "-" follows a "--", as with other tools.
    const bool separated = args.size() == 3 && args[1] == QLatin1String("--");
    if (!separated && (args.size() != 2 || args[1].startsWith(u'-'))) {
        if (args.size() == 2)
            QTextStream(stderr) << "prepare-demo: unknown option " << args[1] << Qt::endl;
        QTextStream(stderr) << usage;
        return 2;
    }
    const QString target = args.last();
    QDir folder(target);
    if (!folder.mkpath(".")) {
        QTextStream(stderr) << "prepare-demo: cannot make the folder " << target << Qt::endl;
        return 1;
    }
    const auto in = [&](const QString& name) { return folder.filePath(name); };
    bool ok = true;

    // The real menu template comes with the card; this one has its size and a header that
    // starts the console in monochrome mode, against which the games' notes are told.
    if (!QFile::exists(in("Dorvel.16m"))) {
        QByteArray menu = repeated("MENU", 32768);
        putHeader(menu, {"DORVEL MENU"});
        ok = write(in("Dorvel.16m"), menu) && ok;
    }

    // Saves in Maze Runner 2, Big Quest and Space Trip share the card's one save memory; Space
    // Trip has a clock; ROCKET runs in colour only and the two enhanced games lose their colour
    // behind the monochrome menu; Maze Runner 2 loses its Super Game Boy functions. Warp Zone
    // shows the warning of a game the console would refuse.
    const struct
    {
        const char* name;
        QByteArray text;
        Header header;
    } games[] = {
        {"Puzzle Garden.gb", "PUZZLE", {"PUZZLE GARDEN", 0x00, 0x00, 0, 0x00}},
        {"ROCKET.GBC", "ROCKET", {"ROCKET", 0xC0, 0x19, 2, 0x00}},
        {"Maze Runner 2.GB", "MAZE2", {"MAZE RUNNER 2", 0x00, 0x03, 3, 0x02, Extra::SuperGameBoy}},
        {"space_trip.gbc", "SPACE", {"SPACE TRIP", 0x80, 0x10, 4, 0x03}},
        {"Big Quest.GBC", "QUEST", {"BIG QUEST", 0x80, 0x1B, 5, 0x03}},
        {"tiny.gb", "TINY", {"TINY", 0x00, 0x19, 1, 0x00}},
        {"Warp Zone (bad checksum).gb",
         "WARP",
         {"WARP ZONE", 0x00, 0x00, 0, 0x00, Extra::BrokenChecksum}},
    };
    for (const auto& game : games)
        ok = writeGame(in(QString::fromUtf8(game.name)), game.text, game.header) && ok;
    ok = writeZippedGame(in("Zoo Keeper.zip"), "Zoo Keeper (World).gb",
                         makeGame("ZOO", {"ZOO KEEPER", 0x00, 0x01, 1, 0x00})) &&
         ok;

    ok = write(in("Gbt.BIF"), "GBT launch settings (sample)\n") && ok;
    QFile readMe(":/demo/ReadMe.TXT");
    const QByteArray guide = readMe.open(QIODevice::ReadOnly) ? readMe.readAll() : QByteArray();
    ok = write(in("ReadMe.TXT"), guide) && ok;

    // The simulated transfer program, under the name the tool looks for.
    const QDir here(QCoreApplication::applicationDirPath());
    for (const QString& name : here.entryList({"GBT", "GBT.exe"}, QDir::Files)) {
        QFile::remove(in(name));
        ok = QFile::copy(here.filePath(name), in(name)) && ok;
    }
    if (!ok)
        return 1;
    QTextStream(stdout) << "Demo program folder ready: "
                        << QDir::toNativeSeparators(folder.absolutePath()) << Qt::endl;
    return 0;
}
