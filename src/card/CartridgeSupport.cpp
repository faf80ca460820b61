// SPDX-License-Identifier: GPL-3.0-or-later
#include "card/CartridgeSupport.h"

namespace {

// A closed range of cartridge type values, with what the card does with them and a family name
// that is empty for every row but the MayNotRun ones.
struct Supported
{
    quint8 first;
    quint8 last;
    CardSupport support;
    const char* family;
};

// The ranges do not overlap, so the first match is the only one. Values between them, such as 0x04
// or 0x07, match no row.
constexpr Supported Table[] = {
    {0x00, 0x00, CardSupport::Runs, ""},           {0x01, 0x03, CardSupport::MayNotRun, "MBC1"},
    {0x05, 0x06, CardSupport::MayNotRun, "MBC2"},  {0x08, 0x09, CardSupport::Runs, ""},
    {0x0B, 0x0D, CardSupport::MayNotRun, "MMM01"}, {0x0F, 0x13, CardSupport::Runs, ""},
    {0x19, 0x1E, CardSupport::Runs, ""},           {0x20, 0x20, CardSupport::WillNotRun, ""},
    {0x22, 0x22, CardSupport::WillNotRun, ""},     {0xFC, 0xFF, CardSupport::WillNotRun, ""},
};

// A linear search; nullptr when no row holds the type.
const Supported* find(quint8 type)
{
    for (const Supported& row : Table) {
        if (type >= row.first && type <= row.last)
            return &row;
    }
    return nullptr;
}

} // namespace

std::optional<CardSupport> cardSupport(quint8 cartridgeType)
{
    const Supported* row = find(cartridgeType);
    // A type no row holds gives nullopt, not a support value.
    return row ? std::optional(row->support) : std::nullopt;
}

const char* mapperFamily(quint8 cartridgeType)
{
    const Supported* row = find(cartridgeType);
    // An unknown type gives an empty name, just as a row that runs or will not run does.
    return row ? row->family : "";
}
