// What Qt WebEngine needs before the application object exists: the local
// page scheme, the Chromium switches that keep covered and hidden views at
// full timer speed and the movie player's engine small, and drawing without
// OpenGL. Call PrepareWebEngine() first thing in main (and in any test
// program that creates browsers).
#pragma once

namespace platform::qt::web {

void PrepareWebEngine();

}  // namespace platform::qt::web
