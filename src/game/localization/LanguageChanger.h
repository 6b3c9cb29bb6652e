#pragma once
/// The language selector: previous / next buttons over the seven languages, one name object
/// per language. Every step stores the language at once (no confirm button) and raises
/// `isCheck`, which makes every LanguageLabel re-apply its text each frame.

#include <vector>

#include "engine/engine.h"
#include "engine/ui/button.h"

class LanguageChanger : public kestrel::Behaviour {
    KESTREL_COMPONENT(LanguageChanger)
public:
    LanguageChanger() = default;
    LanguageChanger(const LanguageChanger&) = default;

    kestrel::Ref<kestrel::Button> nextBtn;
    kestrel::Ref<kestrel::Button> prevBtn;
    /// One object per language index (0–6), each showing that language's name; the scene
    /// holds them inactive.
    std::vector<kestrel::Ref<kestrel::GameObject>> langs;

    /// The language index shown by the selector.
    static int i;
    /// True once the player has changed the language; cleared when a selector starts.
    static bool isCheck;

    void Start() override;

    void NextLang();
    void PeviousLang();

    void Reflect(kestrel::Reflector& r) override;

private:
    /// Shows or hides langs[index]; an index outside the list touches nothing.
    void SetLangShown(int index, bool shown);
};
