#pragma once
// The rule pages of the help screen and the arithmetic of their strip: which page a button or a
// swipe leads to, and where the strip stands for a page.
#include <array>
#include <string_view>

namespace help_pages {

struct Page {
    std::string_view title;
    std::string_view body;
};

// Pages in reading order.
inline constexpr int kPageCount = 5;
const std::array<Page, kPageCount>& pages();

// A swipe must travel further than this many screen pixels to turn a page.
inline constexpr float kSwipeThreshold = 150.0f;

// The page after "next" (held at the last page, `lastPage` = steps from the first to the last).
float nextPage(float page, float lastPage);
// The page after "back" (held at page 0).
float previousPage(float page);
// The page after a swipe of `dx` screen pixels (end x minus start x): a swipe to the left beyond the
// threshold turns to the next page, one to the right to the previous; anything shorter stays.
float pageAfterSwipe(float page, float dx, float lastPage);
// The strip's scroll position (0 to 1) that shows `page`.
float stripPosition(float page, float lastPage);

}  // namespace help_pages
