// The eleven captain models: one small figure each, told apart by coat, hat
// and size. Captains are looks only; the shop reads their icon and price.
#include <string>

#include "battle/scene_utils/data_holders.h"
#include "content/balance.h"
#include "content/skin_catalog.h"
#include "platform/render/components.h"
#include "platform/render/mesh_builders.h"

namespace game {
namespace {

using platform::Color;
using platform::Engine;
using platform::Mat4;
using platform::Mesh;
using platform::Quat;
using platform::SceneObject;

enum class Hat { Tricorne, Bicorne, Cap, Bandana };

struct CaptainLook {
    Color coat, hat;
    Hat style;
    float height;  // of the figure, feet to crown
};

constexpr Color kSkin{0.96f, 0.78f, 0.62f, 1};

// Indexed like balance::capitanPrices: the dearer, the grander.
constexpr CaptainLook kLooks[] = {
    {{0.2f, 0.3f, 0.6f, 1}, {0.1f, 0.1f, 0.12f, 1}, Hat::Cap, 0.9f},
    {{0.6f, 0.15f, 0.15f, 1}, {0.8f, 0.1f, 0.1f, 1}, Hat::Bandana, 0.9f},
    {{0.25f, 0.45f, 0.25f, 1}, {0.15f, 0.12f, 0.1f, 1}, Hat::Tricorne, 0.95f},
    {{0.45f, 0.3f, 0.2f, 1}, {0.3f, 0.2f, 0.12f, 1}, Hat::Cap, 1.0f},
    {{0.1f, 0.1f, 0.35f, 1}, {0.1f, 0.1f, 0.12f, 1}, Hat::Bicorne, 1.0f},
    {{0.9f, 0.9f, 0.92f, 1}, {0.2f, 0.3f, 0.75f, 1}, Hat::Bandana, 0.95f},
    {{0.55f, 0.1f, 0.45f, 1}, {0.1f, 0.1f, 0.1f, 1}, Hat::Tricorne, 1.0f},
    {{0.15f, 0.15f, 0.15f, 1}, {0.85f, 0.7f, 0.2f, 1}, Hat::Bicorne, 1.05f},
    {{0.8f, 0.55f, 0.1f, 1}, {0.25f, 0.15f, 0.1f, 1}, Hat::Tricorne, 1.05f},
    {{0.7f, 0.05f, 0.05f, 1}, {0.95f, 0.95f, 0.95f, 1}, Hat::Bicorne, 1.1f},
    {{0.95f, 0.8f, 0.25f, 1}, {0.1f, 0.1f, 0.1f, 1}, Hat::Tricorne, 1.15f},
};
static_assert(sizeof(kLooks) / sizeof(kLooks[0]) == balance::capitanCount);

Mat4 at(float x, float y, float z, Quat r = Quat::identity()) { return Mat4::trs({x, y, z}, r, {1, 1, 1}); }

platform::MeshPtr captainMesh(const CaptainLook& look) {
    const float h = look.height;
    Mesh m = platform::cylinderMesh(0.22f * h, 0.62f * h, 8, look.coat);
    platform::appendMesh(m, platform::icosphereMesh(0.17f * h, 1, kSkin), at(0, 0.78f * h, 0));
    const float crown = 0.9f * h;
    switch (look.style) {
        case Hat::Tricorne:
            platform::appendMesh(m, platform::coneMesh(0.26f * h, 0.2f * h, 3, look.hat), at(0, crown, 0));
            break;
        case Hat::Bicorne:
            platform::appendMesh(m, platform::boxMesh({0.5f * h, 0.16f * h, 0.14f * h}, look.hat),
                                 at(0, crown + 0.06f * h, 0));
            break;
        case Hat::Cap:
            platform::appendMesh(m, platform::cylinderMesh(0.18f * h, 0.1f * h, 8, look.hat), at(0, crown, 0));
            break;
        case Hat::Bandana:
            platform::appendMesh(m, platform::icosphereMesh(0.18f * h, 0, look.hat), at(0, crown - 0.04f * h, 0));
            break;
    }
    return platform::share(std::move(m));
}

}  // namespace

std::string capitanTemplateName(int capitan) { return "CaptainModel" + std::to_string(capitan); }

void registerCapitanTemplates(Engine& engine) {
    for (int i = 0; i < balance::capitanCount; ++i) {
        const platform::MeshPtr mesh = captainMesh(kLooks[i]);
        engine.templates().add(capitanTemplateName(i), [i, mesh](Engine& e) -> SceneObject& {
            SceneObject& root = e.createObject(capitanTemplateName(i));
            root.add<platform::MeshRenderer>().mesh = mesh;
            auto& icon = root.add<CharacterIcon>();
            icon.Icon = "capitan" + std::to_string(i);
            icon.Price = balance::capitanPrices[i];
            return root;
        });
    }
}

}  // namespace game
