#include "app/startup.h"

#include "state/shared_state.h"
#include "channel/qivdownserver.h"
#include "kit/application.h"
#include "kit/exception.h"
#include "newsbrowser/form1.h"

namespace app {

int RunProgram(kit::Platform& platform) {
    kit::TApplication application(platform);
    try {
        application.Initialize();
        application.CreateForm(Form1);
        application.CreateForm(qivdownserver);
        application.Run();
    } catch (const kit::Exception& error) {
        application.ShowException(error);
    }
    Form1 = nullptr;  // the windows go with the application
    qivdownserver = nullptr;
    return 0;
}

}  // namespace app
