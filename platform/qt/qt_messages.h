// What Qt and the web engine print (a page's console messages among them: a
// pop-up's console.error) goes to stderr, and from there to the journal. It
// passes the log's escaping first, so no page can write a line feed or an
// escape sequence there.
#pragma once

namespace platform::qt {

void InstallEscapingMessageHandler();

}  // namespace platform::qt
