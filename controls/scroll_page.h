// What a scroll page (an article rebuilt to scroll itself to its end) and the
// show say to each other, in one place: the page's template is written with
// these names, the browsers' helper scripts find the layer by them, and the
// cycle, the watchdog and the health checks read the page's status texts.
//
// The page is one layer of fixed size holding the article, stepped by its own
// script, under a bar of three cells (stop, slow forward, back to the top).
// Its script reports through window.status:
//   "ok...<bottom>/<height>"  the layer scrolled, its view's bottom and its
//                             content's height in pixels;
//   "chang  ok..."            the pace changed (a cell of the bar);
//   "readok..."               the stop cell stopped it;
//   "readok...end"            the layer's view reached its content's end.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace controls::scroll_page {

// The layer the article scrolls in, and the box it has on screen.
inline constexpr std::string_view kLayerId = "Layer12";
inline constexpr int kLayerWidth = 860;
inline constexpr int kLayerHeight = 220;
// The bar over it, found by its stop cell.
inline constexpr std::string_view kStopCellId = "Layer173";
inline constexpr int kBarWidth = 766;
inline constexpr int kBarHeight = 22;
// The end: the view's bottom within this many pixels of the content's end.
inline constexpr int kEndSlackPixels = 5;

inline constexpr std::string_view kProgress = "ok...";
inline constexpr std::string_view kPaceChanged = "chang  ok...";
inline constexpr std::string_view kStopped = "readok...";
inline constexpr std::string_view kReadEnd = "readok...end";

// "ok..." with the position, or "chang  ok...": the page is scrolling.
bool IsScrollProgress(std::string_view status);
// The view's bottom that an "ok...<bottom>/<height>" text reports; nothing
// when the text is no such report or the bottom is not a whole number.
std::optional<long long> ScrollPosition(std::string_view status);

// The text with every {name} of the protocol replaced by its value: {layer},
// {layer_width}, {layer_height}, {stop_cell}, {bar_width}, {bar_height},
// {end_slack}, {progress}, {pace_changed}, {stopped}, {read_end}. Other
// braces (a script's own) stay as they are.
std::string Fill(std::string_view text);

}  // namespace controls::scroll_page
