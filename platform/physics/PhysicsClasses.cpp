/*
 * Binds the names that content uses to the members of the physics components, so the strings here
 * are the content format and must change together with the files that use them. Collider and
 * Terrain take their values through setter functions, while Grounded and Obstacle have public data
 * members filled in directly. A Landform is a nested value rather than a component, so it has its
 * own readField overload.
 */
#include "platform/physics/PhysicsClasses.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Grounded.h"
#include "platform/physics/Obstacle.h"
#include "platform/physics/Terrain.h"

namespace prowl {

// A landform in content: {"from": [x, z], "to": [x, z], "radius": 6, "slope": 10, "height": 12};
// "to" defaults to "from" (a round hill or hollow), the others to Landform's defaults.
void readField(FieldSource& s, Landform& landform) {
    // Members are handled in the order memberNames() gives them, so "to" may come before "from";
    // the flag puts off the default until both have been seen.
    bool hasTo = false;
    for (const std::string& name : s.memberNames()) {
        FieldSource& value = s.member(name);
        if (name == "from")
            landform.from = value.readVec2();
        else if (name == "to")
            landform.to = value.readVec2(), hasTo = true;
        else if (name == "radius")
            landform.radius = value.readFloat();
        else if (name == "slope")
            landform.slope = value.readFloat();
        else if (name == "height")
            landform.height = value.readFloat();
        else
            value.fail("a landform has no field '" + name + "' (from, to, radius, slope, height)");
    }
    // With {"from": [3, 4], "radius": 6}, `to` becomes (3, 4) as well. Doing this inside the loop
    // would let a later "from" leave `to` stale.
    if (!hasTo) landform.to = landform.from;
}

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
        .setter("highColor", &Terrain::setHighColor)
        .setter("landforms", &Terrain::setLandforms)
        .setter("waterLevel", &Terrain::setWaterLevel)
        .setter("waterColor", &Terrain::setWaterColor)
        .setter("shoreColor", &Terrain::setShoreColor)
        .setter("shoreRise", &Terrain::setShoreRise);
    // GroundSystem reads these three members afresh in each step, so a changed value takes effect
    // without telling the system.
    classes.add<Grounded>()
        .field("offset", &Grounded::offset)
        .field("edgeMargin", &Grounded::edgeMargin)
        .field("radius", &Grounded::radius);
    // Nothing is checked here: ObstacleMap::rebuild drops a pillar with a negative or non-finite
    // radius. It also copies the values, so a later change shows only after the next rebuild.
    classes.add<Obstacle>()
        .field("radius", &Obstacle::radius)
        .field("height", &Obstacle::height)
        .field("crownRadius", &Obstacle::crownRadius)
        .field("crownBottom", &Obstacle::crownBottom);
}

}  // namespace prowl
