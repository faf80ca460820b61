// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The arguments a program was started with, as UTF-8 whatever the system's code page: for the
// plain C++ programs that stand in for the transfer program (the demo's and the tests').
#include <filesystem>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

inline std::string utf8(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

inline std::vector<std::string> utf8Arguments([[maybe_unused]] int argc,
                                              [[maybe_unused]] char* argv[])
{
    std::vector<std::string> result;
#ifdef _WIN32
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; i < count; ++i)
        result.push_back(utf8(std::filesystem::path(wide[i])));
    LocalFree(wide);
#else
    for (int i = 1; i < argc; ++i)
        result.emplace_back(argv[i]);
#endif
    return result;
}
