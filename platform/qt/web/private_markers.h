// The console messages through which the program's page scripts speak to it
// (a status text, a parsed document, a note for the log) begin with a marker
// made afresh for each run. A page's own script can log any text, but it
// cannot learn the marker: the scripts hold it in a closure out of its reach.
#pragma once

#include <QString>

namespace platform::qt::web {

// "\x01newstv-<kind>-<32 random hex digits>\x01", the same for the whole run.
QString PrivateMarker(const char* kind);

}  // namespace platform::qt::web
