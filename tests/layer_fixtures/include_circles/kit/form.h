// A fixture of the layer check: two headers of one folder include each other.
#pragma once

#include "kit/application.h"
