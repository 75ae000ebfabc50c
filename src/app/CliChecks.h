#pragma once
// Checks shared by the command line and its subcommands.
#include <charconv>
#include <cstdint>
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

// A file or folder named on the command line: an empty name would quietly mean "none".
inline const CLI::Validator kNotEmpty(
    [](std::string& text) -> std::string { return text.empty() ? "an empty path is not allowed" : ""; }, "PATH");

// A seed is plain decimal digits that fit in 64 bits: no sign, no wrap, no saturation.
inline const CLI::Validator kSeed(
    [](std::string& text) -> std::string {
        uint64_t v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
            return "the seed must be a whole number from 0 to 18446744073709551615, not \"" + text + "\"";
        if (ec != std::errc() || end != text.data() + text.size())
            return "the seed " + text + " is larger than 18446744073709551615";
        return {};
    },
    "UINT64");

}  // namespace cli_checks
