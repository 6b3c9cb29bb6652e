#pragma once
/// Interface languages, stored as an index under "Language":
/// 0 English, 1 Chinese, 2 German, 3 Spanish, 4 French, 5 Hindi, 6 Japanese.

#include <array>
#include <cstddef>

#include "engine/platform/platform.h"

namespace GameLanguage {

inline constexpr int English = 0;
inline constexpr int Chinese = 1;
inline constexpr int German = 2;
inline constexpr int Spanish = 3;
inline constexpr int French = 4;
inline constexpr int Hindi = 5;
inline constexpr int Japanese = 6;
inline constexpr int Count = 7;

/// True for the indices 0–6.
bool IsLanguage(int index);

/// Of a label's seven per-language values, in index order, the one of `language`; nullptr for
/// an index outside 0–6.
template <class T>
const T* InLanguage(int language, const std::array<const T*, Count>& perLanguage) {
    return IsLanguage(language) ? perLanguage[static_cast<std::size_t>(language)] : nullptr;
}

/// The first-run choice for a device language: every Chinese variant 1, German 2, Spanish 3,
/// French 4, Japanese 6, anything else 0. Hindi (5) is never chosen automatically.
int FromSystemLanguage(kestrel::SystemLanguage language);

/// The first-run default, run when the menu is created: unless "SetDefaultLangDB" is already
/// set, reads the device language into `systemLanguage`, stores its index under "Language" and
/// sets "SetDefaultLangDB" = 1.
void ApplyFirstRunDefault(kestrel::SystemLanguage& systemLanguage);

}  // namespace GameLanguage
