/*
 * Start and later calls share one path, Change, which picks the colour once and then walks the
 * renderers, so all parts painted in a call match.
 */
#include "game/mechanics/ColorChanger.h"

#include <algorithm>

#include "engine/render/material.h"
#include "engine/render/renderer.h"

void ColorChanger::Start() {
    Change();
}

void ColorChanger::Change() {
    // Only red, green and blue are drawn; the alpha set in wantedColor is kept.
    if (randomcolor) {
        wantedColor.r = kestrel::Random::value();
        wantedColor.g = kestrel::Random::value();
        wantedColor.b = kestrel::Random::value();
    }
    for (kestrel::MeshRenderer* renderer :
         gameObject()->GetComponentsInChildren<kestrel::MeshRenderer>()) {
        // A disabled renderer keeps its look until a Change made after it is enabled.
        if (!renderer->enabled())
            continue;
        const bool paintedBefore =
            std::any_of(painted_.begin(), painted_.end(),
                        [renderer](const auto& p) { return p.get() == renderer; });
        bool matches = paintedBefore;
        for (const std::string& name : paintMat) {
            // The null test keeps an unknown name from matching a renderer that has no material.
            const kestrel::Material* templ = kestrel::MaterialLibrary::Find(name);
            if (templ && renderer->sharedMaterial() == templ)
                matches = true;
        }
        if (!matches)
            continue;
        renderer->material()->color = wantedColor;
        if (!paintedBefore)
            painted_.emplace_back(renderer);
    }
}

void ColorChanger::Reflect(kestrel::Reflector& r) {
    Behaviour::Reflect(r);
    KESTREL_FIELD(randomcolor);
    KESTREL_FIELD(wantedColor);
    KESTREL_FIELD(paintMat);
    KESTREL_METHOD(Change);
}
