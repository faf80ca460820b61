// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the transfer program: it acts on card.bin beside it as the real one acts on
// the flash card. GBT_CARD_MBIT sets the card size (16 unless told otherwise),
// GBT_STEP_SECONDS how long each step takes (1 unless told otherwise). The card is written a
// block at a time, each block told as it is done, as a real transfer goes: one cut off halfway
// leaves the card half-written. A card or an image it cannot write or read is told on standard
// error, with a status of its own, never as a step done.
//
// Plain C++ with no library to find, so that the demo folder runs it on every system.
#include "Arguments.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace {

fs::path ownFolder(const char* argv0)
{
#ifdef _WIN32
    (void)argv0;
    std::wstring name(MAX_PATH, L'\0');
    DWORD length = 0;
    while ((length = GetModuleFileNameW(nullptr, name.data(), DWORD(name.size()))) == name.size())
        name.resize(name.size() * 2);
    name.resize(length);
    return fs::path(name).parent_path();
#else
    return fs::absolute(argv0).parent_path();
#endif
}

double setting(const char* name, double otherwise)
{
    const char* value = std::getenv(name);
    return value && *value ? std::atof(value) : otherwise;
}

// Each line goes out at once: the tool shows the transfer as it goes.
void say(std::FILE* stream, const std::string& line)
{
    std::fputs((line + '\n').c_str(), stream);
    std::fflush(stream);
}

constexpr std::uintmax_t Blocks = 20;
constexpr int CannotWriteCard = 6;
constexpr int CannotReadImage = 7;

// What a stream's last failure was, in the system's words: streams keep only errno.
std::string lastReason()
{
    return errno ? std::strerror(errno) : "an unknown error";
}

int cannotWrite(const fs::path& card, const std::string& reason)
{
    say(stderr, "GBT: cannot write " + utf8(card.filename()) + ": " + reason);
    return CannotWriteCard;
}

// Writes `bytes` to the card from `at` in blocks, each told once it is on the card; the status
// to end with when the card cannot be written, having said why, else 0.
int writeBlocks(const fs::path& card, std::uintmax_t at, const std::string& bytes)
{
    errno = 0;
    std::fstream out(card, std::ios::binary | std::ios::in | std::ios::out);
    if (!out)
        return cannotWrite(card, lastReason());
    const std::uintmax_t block = (bytes.size() + Blocks - 1) / Blocks;
    const auto pause = std::chrono::duration<double>(setting("GBT_STEP_SECONDS", 1) / Blocks);
    for (std::uintmax_t i = 0; i * block < bytes.size(); ++i) {
        std::this_thread::sleep_for(pause);
        errno = 0;
        out.seekp(std::streamoff(at + i * block));
        out.write(bytes.data() + i * block,
                  std::streamsize(std::min(block, bytes.size() - i * block)));
        out.flush();
        if (!out)
            return cannotWrite(card, lastReason());
        say(stdout, "GBT: block " + std::to_string(i + 1) + " of " +
                        std::to_string((bytes.size() + block - 1) / block));
    }
    errno = 0;
    out.close();
    return out ? 0 : cannotWrite(card, lastReason());
}

int usage()
{
    say(stderr, "usage: GBT -e | GBT -l FILE");
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    std::vector<fs::path> args;
    for (const std::string& argument : utf8Arguments(argc, argv))
        args.emplace_back(std::u8string(argument.begin(), argument.end()));
    const fs::path card = ownFolder(argv[0]) / "card.bin";
    const auto mbit = static_cast<long long>(setting("GBT_CARD_MBIT", 16));
    const std::uintmax_t size = mbit * 131072;
    const std::string mbitText = std::to_string(mbit);
    std::error_code fault;

    if (!args.empty() && args[0] == "-e") {
        if (args.size() != 1)
            return usage();
        say(stdout, "GBT: erasing the " + mbitText + " Mbit card");
        if (!fs::exists(card, fault)) {
            errno = 0;
            if (!std::ofstream(card, std::ios::binary))
                return cannotWrite(card, lastReason());
        }
        fs::resize_file(card, size, fault);
        if (fault)
            return cannotWrite(card, fault.message());
        if (const int status = writeBlocks(card, 0, std::string(size, '\xFF')))
            return status;
        say(stdout, "GBT: card erased");
        return 0;
    }
    if (args.empty() || args[0] != "-l" || args.size() != 2)
        return usage();

    const fs::path& image = args[1];
    const std::string imageText = utf8(image);
    if (!fs::is_regular_file(image, fault)) {
        say(stderr, "GBT: there is no file " + imageText + " in " + utf8(fs::current_path(fault)));
        return 3;
    }
    const std::uintmax_t length = fs::file_size(image, fault);
    const std::string lengthText = std::to_string(length);
    if (length > size) {
        say(stderr, "GBT: " + imageText + " (" + lengthText + " bytes) does not fit the " +
                        mbitText + " Mbit card");
        return 4;
    }
    if (!fs::exists(card, fault)) {
        say(stderr, "GBT: erase the card first (GBT -e)");
        return 5;
    }
    say(stdout, "GBT: loading " + imageText + " (" + lengthText + " bytes)");
    errno = 0;
    std::ifstream in(image, std::ios::binary);
    std::string bytes(length, '\0');
    if (!in.read(bytes.data(), std::streamsize(length))) {
        say(stderr, "GBT: cannot read " + imageText + ": " +
                        (in.eof() ? "it got shorter while it was read" : lastReason()));
        return CannotReadImage;
    }
    if (const int status = writeBlocks(card, 0, bytes))
        return status;
    say(stdout, "GBT: " + imageText + " loaded");
    return 0;
}
