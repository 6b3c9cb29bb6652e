/*
 * Tracks enabled lights in a registry that the engine's enable and disable hooks maintain, and
 * restores the scene-wide render settings. allLights() reads the registry in creation order and
 * checks each light's state again.
 */
#include "engine/render/light.h"

#include "engine/render/internal/registry.h"

namespace kestrel {

namespace {
detail::Registry<Light>& Lights() {
    static detail::Registry<Light> registry;
    return registry;
}
}  // namespace

std::vector<Light*> Light::allLights() {
    std::vector<Light*> out;
    for (Light* l : Lights().Live()) {
        if (l->isActiveAndEnabled())
            out.push_back(l);
    }
    return out;
}

void Light::OnEngineEnable() {
    Lights().Add(this);
}
void Light::OnEngineDisable() {
    Lights().Remove(this);
}

void Light::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(type);
    KESTREL_FIELD(color);
    KESTREL_FIELD(intensity);
    KESTREL_FIELD(range);
    KESTREL_FIELD(spotAngle);
    KESTREL_FIELD(shadows);
}

void RenderSettings::Reset() {
    // These values repeat the initialisers in the header, so a changed default has to be changed
    // in both places, or a reset scene will differ from a fresh start.
    ambientLight = Color(0.4f, 0.4f, 0.45f, 1.0f);
    ambientSkyColor = Color(0.0f, 0.0f, 0.0f, 0.0f);
    ambientGroundColor = Color(0.0f, 0.0f, 0.0f, 0.0f);
    cloudCover = 0.4f;
    fog = false;
    fogColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
    fogMode = FogMode::Linear;
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
    fogDensity = 0.01f;
    skyColor = Color(0.55f, 0.72f, 0.90f, 1.0f);
}

}  // namespace kestrel
