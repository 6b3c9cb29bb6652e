/*
 * Holds a constant table of keyed labels, each with its text in seven languages. One function
 * finds a single label by key through the shared lookup, the other hands out the whole table as a
 * view.
 */
#include "scenes/builders/container_strings.h"

#include <string>

#include "engine/core/log.h"
#include "scenes/builders/label_table.h"

namespace kestrel::scenes::ContainerStrings {

namespace {

// clang-format off
// key, then English, Chinese, German, Spanish, French, Hindi, Japanese.
constexpr MenuLabel kLabels[] = {
    {"lift_container", {"Lift container", "吊起集装箱", "Container anheben", "Levantar contenedor",
                        "Soulever le conteneur", "कंटेनर उठाएँ", "コンテナを吊る"}},
    {"set_down_container", {"Set it down", "放下", "Absetzen", "Bajarlo", "Le poser", "नीचे रखें",
                            "降ろす"}},
    {"lower_onto_container", {"Lower the boom until the hooks reach the container",
                              "放低动臂，直到吊钩碰到集装箱",
                              "Senke den Ausleger, bis die Haken den Container erreichen",
                              "Baja la pluma hasta que los ganchos lleguen al contenedor",
                              "Abaissez la flèche jusqu'à ce que les crochets touchent le conteneur",
                              "बूम नीचे करें जब तक हुक कंटेनर तक न पहुँचें",
                              "フックがコンテナに届くまでブームを下げよう"}},
};
// clang-format on

}  // namespace

const LabelTexts& Get(std::string_view key) {
    // The callback only writes the warning; what the caller gets for an unknown key is settled in
    // LookupLabel.
    return LookupLabel(kLabels, key, [](std::string_view k) {
        Debug::LogWarning("[scenes] no container label '" + std::string(k) + "'");
    });
}

std::span<const MenuLabel> All() {
    // A span over static data: nothing is copied, and it stays valid for the whole run.
    return kLabels;
}

}  // namespace kestrel::scenes::ContainerStrings
