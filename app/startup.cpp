/*
 * Builds the two windows on one application object, hands them the shared context and runs until
 * the program ends.
 */
#include "app/startup.h"

#include "channel/qivdownserver.h"
#include "kit/application.h"
#include "kit/exception.h"
#include "newsbrowser/form1.h"

namespace app {

int RunProgram(kit::Platform& platform, ShowContext& context, ShowWindows& windows,
               const std::vector<std::string>& notes) {
    kit::TApplication application(platform, &context.stats);
    for (const std::string& note : notes) kit::Log("settings: " + note);
    try {
        application.Initialize();
        application.CreateForm(windows.main, context);
        application.CreateForm(windows.channel, context);
        // Dereferences both pointers, so it must follow both CreateForm calls.
        windows.main->UseChannelWindow(*windows.channel);
        application.Run();
    } catch (const kit::Exception& error) {
        application.ShowException(error);
    }
    // Reached after a caught kit::Exception too, before application is destroyed on return.
    windows = {};  // the windows go with the application
    return 0;
}

}  // namespace app
