#include "content/scenes/TableScene.h"

namespace ptable {

// Not built yet: the scene works without this part.
void BuildAds(pt::Scene&, TableSceneParts&) {}

}  // namespace ptable
