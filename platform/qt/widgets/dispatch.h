// Every event from the screen reaches the models through the application's
// dispatcher, so an exception in a handler ends up in the error box.
#pragma once

#include <functional>

#include "kit/application.h"

namespace platform::qt::widgets {

using kit::Application;

// Without an application the forms are gone (tear-down): the event is dropped.
inline void RunEvent(const std::function<void()>& event) {
    if (Application) Application->Dispatch(event);
}

}  // namespace platform::qt::widgets
