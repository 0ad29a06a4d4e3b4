#include "platform/physics/PhysicsClasses.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Grounded.h"
#include "platform/physics/Terrain.h"

namespace prowl {

void registerPhysicsClasses(ClassRegistry& classes) {
    classes.add<Collider>()
        .setter("shape", &Collider::setShapeName)
        .setter("center", &Collider::setCenter)
        .setter("radius", &Collider::setRadius)
        .setter("size", &Collider::setSize)
        .setter("height", &Collider::setHeight)
        .setter("isTrigger", &Collider::setIsTrigger);
    classes.add<Terrain>()
        .setter("size", &Terrain::setSize)
        .setter("resolution", &Terrain::setResolution)
        .setter("baseHeight", &Terrain::setBaseHeight)
        .setter("hillsAmplitude", &Terrain::setHillsAmplitude)
        .setter("hillsScale", &Terrain::setHillsScale)
        .setter("seed", &Terrain::setSeed)
        .setter("flatAreas", &Terrain::setFlatAreas)
        .setter("lowColor", &Terrain::setLowColor)
        .setter("highColor", &Terrain::setHighColor);
    classes.add<Grounded>().field("offset", &Grounded::offset).field("edgeMargin", &Grounded::edgeMargin);
}

}  // namespace prowl
