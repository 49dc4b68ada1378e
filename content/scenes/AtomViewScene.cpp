#include "content/scenes/TableScene.h"

namespace ptable {

// Not built yet: the scene works without this part.
void BuildAtomView(pt::Scene&, TableSceneParts&) {}

}  // namespace ptable
