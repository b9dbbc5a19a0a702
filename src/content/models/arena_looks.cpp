#include "content/models/arena_looks.h"

#include "platform/render/mesh_builders.h"

namespace game {

ArenaLook arenaLook(const std::string& theme) {
    // The camera sits about 93 units from the ship it follows, so fog that
    // starts near there keeps the near sea clear and melts the far edge.
    if (theme == "summer")
        return {{0.05f, 0.6f, 0.72f, 1},
                {0.47f, 0.76f, 0.95f, 1},
                {0.7f, 0.87f, 0.96f, 1},
                95,
                300,
                0.55f,
                0.55f,
                {1, 0.95f, 0.82f, 1},
                {0.5f, 0.56f, 0.64f, 1},
                1.1f,
                {52, 35, 0}};
    if (theme == "storm")
        return {{0.1f, 0.25f, 0.31f, 1},
                {0.24f, 0.28f, 0.34f, 1},
                {0.3f, 0.34f, 0.4f, 1},
                70,
                230,
                1.0f,
                0.2f,
                {0.78f, 0.82f, 0.92f, 1},
                {0.38f, 0.42f, 0.5f, 1},
                0.85f,
                {60, -20, 0}};
    return {{0.14f, 0.42f, 0.62f, 1},
            {0.7f, 0.82f, 0.92f, 1},
            {0.82f, 0.9f, 0.96f, 1},
            90,
            280,
            0.45f,
            0.65f,
            {1, 0.97f, 0.93f, 1},
            {0.56f, 0.63f, 0.74f, 1},
            1.0f,
            {48, 25, 0}};
}

platform::MeshPtr seaModel() {
    // Five-unit cells: small enough for the swells to show as facets, few
    // enough (under 30 000 triangles) for one draw a frame.
    static const platform::MeshPtr mesh = platform::share(platform::gridMesh({600, 600}, 120, 120, {1, 1, 1, 1}));
    return mesh;
}

}  // namespace game
