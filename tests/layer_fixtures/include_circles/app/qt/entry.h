// A fixture of the layer check: the program's own folder and the folder of
// its settings include each other.
#pragma once

#include "app/settings.h"
