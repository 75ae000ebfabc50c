#include "app/ProgressLine.h"

#include <cmath>
#include <unistd.h>

#include <fmt/format.h>

namespace {

// 1234567 → "1,234,567".
std::string grouped(uint64_t n) {
    std::string s = std::to_string(n);
    for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3) s.insert(static_cast<size_t>(i), ",");
    return s;
}

// Seconds as "m:ss", or "h:mm:ss" from an hour up.
std::string clockText(double seconds) {
    const auto s = static_cast<uint64_t>(std::llround(std::max(0.0, seconds)));
    if (s >= 3600) return fmt::format("{}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
    return fmt::format("{}:{:02}", s / 60, s % 60);
}

constexpr double kRedrawSeconds = 0.1;

}  // namespace

ProgressLine::ProgressLine(std::string what, uint64_t total, bool enabled, std::FILE* out, Clock clock)
    : what_(std::move(what)), total_(total), enabled_(enabled && out), out_(out), clock_(std::move(clock)),
      start_(clock_()) {}

double ProgressLine::steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool ProgressLine::wanted(std::FILE* stream, bool quiet) {
    return !quiet && stream && ::isatty(::fileno(stream)) == 1;
}

std::string ProgressLine::text(const std::string& what, uint64_t done, uint64_t total, double elapsed) {
    const double pct = total ? 100.0 * static_cast<double>(done) / static_cast<double>(total) : 100.0;
    std::string line = fmt::format("{} {} of {} ({:.0f}%)", what, grouped(done), grouped(total), std::floor(pct));
    if (done == 0 || elapsed <= 0) return line + ", starting";
    const double rate = static_cast<double>(done) / elapsed;
    line += fmt::format(", {} {}/s", grouped(static_cast<uint64_t>(std::llround(rate))), what);
    if (done >= total) return line + fmt::format(", done in {}", clockText(elapsed));
    return line + fmt::format(", {} left", clockText(static_cast<double>(total - done) / rate));
}

void ProgressLine::update(uint64_t done) {
    done_ = done;
    if (!enabled_ || finished_) return;
    const double now = clock_();
    if (lastDraw_ >= 0 && now - lastDraw_ < kRedrawSeconds) return;
    lastDraw_ = now;
    draw(done);
}

void ProgressLine::draw(uint64_t done) {
    // Carriage return, the line, then clear what a longer earlier line left behind.
    std::fputs(("\r" + text(what_, done, total_, clock_() - start_) + "\x1b[K").c_str(), out_);
    std::fflush(out_);
    ++draws_;
}

void ProgressLine::finish(bool clear) {
    if (!enabled_ || finished_) return;
    finished_ = true;
    if (clear) {
        std::fputs("\r\x1b[K", out_);
    } else {
        draw(done_);
        std::fputs("\n", out_);
    }
    std::fflush(out_);
}
