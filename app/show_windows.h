// The two windows of the run under way, for those around the show that look
// at them (the health report, the screenshots): start-up fills it while the
// windows exist and empties it when they go. No window reaches the other
// through it; each gets what it needs at start-up.
#pragma once

class TForm1;
class Tqivdownserver;

namespace app {

struct ShowWindows {
    TForm1* main = nullptr;
    Tqivdownserver* channel = nullptr;
};

}  // namespace app
