// ptable: runs the app in a window, or headless for tests and automation.
#include "content/scenes/Scenes.h"
#include "platform/automation/Program.h"

int main(int argc, char** argv) {
    pt::AppDescription app;
    app.firstScene = ptable::kMenuSceneName;
    app.registerScenes = ptable::RegisterScenes;
    return pt::RunProgram(argc, argv, app);
}
