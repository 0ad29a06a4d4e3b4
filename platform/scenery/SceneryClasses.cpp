/*
 * Ties each content key to a Scatter member. Keys bound as plain fields get no range check here;
 * placements() copes with a reversed scaleRange or an outerRadius below innerRadius when it runs.
 */
#include "platform/scenery/SceneryClasses.h"

#include "platform/scenery/Scatter.h"

namespace prowl {

void registerSceneryClasses(ClassRegistry& classes) {
    classes.add<Scatter>()
        .field("prefab", &Scatter::prefab)
        .setter("count", &Scatter::setCount)
        .field("seed", &Scatter::seed)
        .field("centre", &Scatter::centre)
        .field("innerRadius", &Scatter::innerRadius)
        .field("outerRadius", &Scatter::outerRadius)
        .field("spacing", &Scatter::spacing)
        .field("scaleRange", &Scatter::scaleRange)
        .setter("clearAreas", &Scatter::setClearAreas);
}

}  // namespace prowl
