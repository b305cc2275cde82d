// A fixture of the layer check: the settings reach into the program's own
// folder, which includes them.
#pragma once

#include "app/qt/entry.h"
