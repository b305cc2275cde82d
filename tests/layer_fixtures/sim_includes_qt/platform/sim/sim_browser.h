// A fixture of the layer check: the simulator naming the Qt platform.
#pragma once

#include "platform/qt/web/qt_web_browser.h"
