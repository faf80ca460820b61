// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for the transfer program in the tests, the same on every system.
//
// Logs each start and end to STUB_LOG with its working folder and arguments, one field a tab.
// Prints "<step> begins", STUB_EARLY numbered lines after it, and STUB_LINES numbered lines on
// ending, odd ones to standard output and even ones to standard error, and logs a write that
// fails. With STUB_CONTROLS set, it prints a line with an escape sequence and a NUL in it. With
// STUB_GATE set, a run ends only once that file exists; with STUB_FLOOD set, it prints as fast as
// it can for that many seconds first. STUB_EXIT_E and STUB_EXIT_L give each step's exit status, or
// "crash" for the run to end as a crashed program does.
#include "Arguments.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <csignal>
#include <unistd.h>
#endif

namespace {

std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

int number(const char* name)
{
    const std::string value = variable(name);
    return value.empty() ? 0 : std::atoi(value.c_str());
}

void log(const std::string& event, const std::vector<std::string>& args)
{
    const std::string path = variable("STUB_LOG");
    if (path.empty())
        return;
    // With forward slashes, as Qt names folders on every system; empty once it is gone.
    std::error_code gone;
    const std::filesystem::path folder = std::filesystem::current_path(gone);
    const std::u8string generic = folder.generic_u8string();
    std::string line = event + '\t' + std::string(generic.begin(), generic.end());
    for (const std::string& arg : args)
        line += '\t' + arg;
    line += '\n';
    if (std::FILE* file = std::fopen(path.c_str(), "ab")) {
        std::fputs(line.c_str(), file);
        std::fclose(file);
    }
}

bool say(std::FILE* stream, const std::string& text)
{
    const std::string line = text + '\n';
    return std::fputs(line.c_str(), stream) != EOF && std::fflush(stream) == 0;
}

[[noreturn]] void crash()
{
#ifdef _WIN32
    // The status of a program the system stopped for a fault.
    TerminateProcess(GetCurrentProcess(), 0xC0000005);
#else
    std::raise(SIGKILL);
#endif
    std::abort();
}

} // namespace

int main(int argc, char* argv[])
{
#ifdef _WIN32
    // The same bytes as on every other system: no CR before each line end.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    const std::vector<std::string> args = utf8Arguments(argc, argv);
    const bool erase = !args.empty() && args.front() == "-e";
    const std::string step = erase ? "erase" : "load";
    const std::string code = variable(erase ? "STUB_EXIT_E" : "STUB_EXIT_L");
    const auto tell = [&](std::FILE* stream, const std::string& text) {
        if (!say(stream, text))
            log("write failed", {});
    };

    log("start", args);
    tell(stdout, step + " begins");
    if (!variable("STUB_CONTROLS").empty()) {
        const char controls[] = "clears the screen \x1b[2J and ends a string \0 here\n";
        std::fwrite(controls, 1, sizeof controls - 1, stdout);
        std::fflush(stdout);
    }
    for (int i = 1; i <= number("STUB_EARLY"); ++i)
        tell(stdout, step + " early " + std::to_string(i));
    if (const int seconds = number("STUB_FLOOD")) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        const std::string line = step + " floods the output with a line of some length\n";
        while (std::chrono::steady_clock::now() < until &&
               std::fputs(line.c_str(), stdout) != EOF) {
        }
        std::fflush(stdout);
    }
    if (const std::string gate = variable("STUB_GATE"); !gate.empty()) {
        while (!std::filesystem::exists(gate))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (int i = 1; i <= number("STUB_LINES"); ++i)
        tell(i % 2 ? stdout : stderr, step + " line " + std::to_string(i));
    log("end", args);
    if (code == "crash")
        crash();
    return code.empty() ? 0 : std::atoi(code.c_str());
}
