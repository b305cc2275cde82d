#include "app/startup.h"

#include "channel/qivdownserver.h"
#include "kit/application.h"
#include "kit/exception.h"
#include "newsbrowser/form1.h"
#include "state/shared_state.h"

namespace app {

int RunProgram(kit::Platform& platform, const ShowContext& context,
               const std::vector<std::string>& notes) {
    kit::TApplication application(platform);
    for (const std::string& note : notes) kit::Log("settings: " + note);
    try {
        application.Initialize();
        application.CreateForm(Form1);
        application.CreateForm(qivdownserver, context);
        application.Run();
    } catch (const kit::Exception& error) {
        application.ShowException(error);
    }
    Form1 = nullptr;  // the windows go with the application
    qivdownserver = nullptr;
    return 0;
}

}  // namespace app
