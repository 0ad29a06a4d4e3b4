#pragma once
// Turns the placed parts of a frame into triangles in the world, so the renderer draws every part
// of every model with one draw call. A software rasteriser (the browser's WebGL on a phone without
// a usable GPU, SwiftShader, Mesa's llvmpipe) pays for each instance of an instanced draw about
// what it pays for a draw of its own; a few hundred parts cost more that way than all their
// triangles do.

#include <array>
#include <optional>
#include <vector>

#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderFrame.h"

namespace prowl {

class PartTriangles {
  public:
    // Builds the meshes of every primitive at every level of detail once.
    PartTriangles();

    // Writes every instance of `batches`, batch by batch, as its mesh placed in the world: sized
    // (a capsule's ends kept round), turned and moved by its frame, lit by its flat or smooth
    // normals, with its material's colour and texture layer. Seen from `eye`, the triangles
    // turned away from it are left out, as the GPU would cull them after the cost of sending and
    // transforming them (about half of every closed shape). `out` is replaced; its storage is kept,
    // so a frame allocates nothing once it has grown.
    void write(const std::array<std::vector<PartInstance>, kPartBatches>& batches,
               std::vector<PartVertex>& out, std::optional<Vec3> eye = std::nullopt) const;

    // Vertices of the mesh of one batch.
    std::size_t verticesOf(std::size_t batch) const { return meshes_[batch].vertices.size(); }

  private:
    std::array<MeshData, kPartBatches> meshes_;
};

}  // namespace prowl
