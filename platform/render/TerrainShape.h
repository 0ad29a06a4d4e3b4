#pragma once
// The drawn ground: a Terrain's grid as flat-shaded triangles with the same diagonal split its
// heightAt uses, so animals stand exactly on what is drawn. Each triangle takes the terrain's
// colour at its centre, lightly varied so the grass does not look painted; a skirt hangs from the
// edge so the square does not look like paper when the camera sees past it. A lake's surface is a
// flat sheet over the cells the water reaches, in the chunk of its cells. The triangles come in
// square chunks (and one chunk per side of the skirt), each with the box round it. Rebuilt only
// when the terrain or its parameters change.

#include "platform/physics/Terrain.h"
#include "platform/render/RenderFrame.h"

namespace prowl {

class TerrainShape {
  public:
    // The mesh of `terrain`, rebuilt when it is another terrain or its parameters changed.
    const TerrainMesh& meshOf(const Terrain& terrain);

    // Grids finer than this many cells a side are drawn at every second (third...) vertex.
    static constexpr int kMaxDrawnCells = 192;
    // Drawn cells along each side of a chunk.
    static constexpr int kChunkCells = 4;

  private:
    void rebuild(const Terrain& terrain);
    void closeChunk(std::uint32_t first);

    Handle terrain_{};
    TerrainDef def_;
    TerrainMesh mesh_;
};

}  // namespace prowl
