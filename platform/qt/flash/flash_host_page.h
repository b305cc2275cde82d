// The page that hosts Ruffle inside the Flash player's web view.
#pragma once

#include <QString>

namespace platform::qt::flash {

// The page's markup; Ruffle's files are found relative to the page's base.
QString FlashHostPage();

// Prefix of the console lines through which the page reports to the player.
inline constexpr char kFlashReportPrefix[] = "\x01newstv-flash:";

}  // namespace platform::qt::flash
