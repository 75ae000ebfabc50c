#pragma once
// Checks shared by the command line and its subcommands.
#include <charconv>
#include <string>

#include <CLI/CLI.hpp>

namespace cli_checks {

// A count or amount of at least 1: "--hands: must be 1 or more, not 0". Text that is no number is
// left to the conversion, which names it.
inline const CLI::Validator kPositive(
    [](std::string& text) -> std::string {
        double v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec != std::errc() || end != text.data() + text.size()) return {};
        return v > 0 ? std::string() : "must be 1 or more, not " + text;
    },
    "POSITIVE");

}  // namespace cli_checks
