/*
 * Derives the system language from locale names and environment variables.
 * SystemLanguageFromEnvironment gets the message locale from LocaleFromEnvironment, tries the
 * LANGUAGE entries when that locale allows it, and otherwise falls back to the locale itself. Each
 * candidate goes through SystemLanguageFromLocale, which splits it, lower-cases the parts and
 * looks the first one up in a table; Chinese takes a further step through ChineseVariant. The
 * environment is reached through the caller's lookup function, and no state is kept between calls.
 */
#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>

#include "engine/platform/platform.h"

namespace kestrel {

namespace {

struct LanguageCode {
    std::string_view code;  // ISO 639-1, with the older codes some systems still report
    SystemLanguage language;
};

// Codes must be lower case, since they are compared with the output of Lower(). Several codes may
// share a language: "he" and "iw" both give Hebrew, and "sh", "sr", "hr" and "bs" all give
// SerboCroatian.
constexpr LanguageCode kLanguageCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},       {"cs", SystemLanguage::Czech},
    {"da", SystemLanguage::Danish},        {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},       {"fi", SystemLanguage::Finnish},
    {"fr", SystemLanguage::French},        {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew},        {"hi", SystemLanguage::Hindi},
    {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian},    {"in", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},    {"no", SystemLanguage::Norwegian},
    {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
    {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},     {"vi", SystemLanguage::Vietnamese},
};

// Indexed by the enumerator's value, so the order must match SystemLanguage in platform.h exactly.
constexpr std::string_view kLanguageNames[] = {
    "Afrikaans",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "Chinese",
    "ChineseSimplified",
    "ChineseTraditional",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "German",
    "Greek",
    "Hebrew",
    "Hindi",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Norwegian",
    "Polish",
    "Portuguese",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
    "Unknown",
};
// This checks the count, not the order, so two swapped names would still compile. It relies on
// Unknown staying the last enumerator.
static_assert(std::size(kLanguageNames) == static_cast<std::size_t>(SystemLanguage::Unknown) + 1,
              "one name per language");

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold for bytes above 0x7F.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// True for empty text, so a caller that needs at least one letter must check for that itself.
bool AllAlpha(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isalpha(c) != 0; });
}

// Expects lower-case arguments, either of which may be empty. The script is tested first and beats
// the region: "zh-Hans-HK" is simplified although HK alone would mean traditional.
SystemLanguage ChineseVariant(std::string_view script, std::string_view region) {
    if (script == "hans") {
        return SystemLanguage::ChineseSimplified;
    }
    if (script == "hant") {
        return SystemLanguage::ChineseTraditional;
    }
    if (region == "cn" || region == "sg" || region == "my") {
        return SystemLanguage::ChineseSimplified;
    }
    if (region == "tw" || region == "hk" || region == "mo") {
        return SystemLanguage::ChineseTraditional;
    }
    return SystemLanguage::Chinese;
}

}  // namespace

std::string_view LanguageName(SystemLanguage language) {
    // The cast to an unsigned type turns a negative value into a huge index, so one comparison
    // covers both ends of the range.
    const auto index = static_cast<std::size_t>(language);
    return index < std::size(kLanguageNames) ? kLanguageNames[index] : "Unknown";
}

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier] or language[-Script][-REGION]...
    const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    std::string parts[3];
    std::size_t count = 0;
    std::size_t start = 0;
    // With <= an empty name still yields one empty part, which is rejected below. For "zh-Hant-TW"
    // the parts start at 0, 3 and 8 and become "zh", "hant" and "tw"; anything after the third
    // part is dropped.
    while (start <= name.size() && count < 3) {
        // The last part has no separator after it, so std::min turns npos into the end of the
        // name.
        const std::size_t end = std::min(name.find_first_of("_-", start), name.size());
        parts[count++] = Lower(name.substr(start, end - start));
        start = end + 1;
    }
    const std::string& language = parts[0];
    if (language.empty() || !AllAlpha(language)) {
        return SystemLanguage::Unknown;
    }
    // "C" and "POSIX" pass the letter check above and become Unknown here, because the table has
    // no such code.
    const auto match = std::find_if(std::begin(kLanguageCodes), std::end(kLanguageCodes),
                                    [&](const LanguageCode& c) { return c.code == language; });
    if (match == std::end(kLanguageCodes)) {
        return SystemLanguage::Unknown;
    }
    if (match->language != SystemLanguage::Chinese) {
        return match->language;
    }
    std::string_view script;
    std::string_view region;
    for (std::size_t i = 1; i < count; ++i) {
        // Four letters mark a script, as in BCP 47. Of the other parts the first non-empty one is
        // kept as the region, so "zh_TW.UTF-8", cut to "zh_TW", gives region "tw" and the
        // traditional form.
        if (parts[i].size() == 4 && AllAlpha(parts[i])) {
            script = parts[i];
        } else if (region.empty()) {
            region = parts[i];
        }
    }
    return ChineseVariant(script, region);
}

std::string LocaleFromEnvironment(const std::function<const char*(const char*)>& lookup) {
    // The order is the precedence. A variable that is set but empty counts as unset, and the
    // search moves on to the next.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = lookup(variable);
        if (value != nullptr && value[0] != '\0') {
            return value;
        }
    }
    return "";
}

bool IsInterfaceLanguage(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::English:
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
        case SystemLanguage::ChineseTraditional:
        case SystemLanguage::German:
        case SystemLanguage::Spanish:
        case SystemLanguage::French:
        case SystemLanguage::Hindi:
        case SystemLanguage::Japanese:
            return true;
        // A language added to SystemLanguage is not an interface language until it is listed
        // above.
        default:
            return false;
    }
}

SystemLanguage SystemLanguageFromEnvironment(
    const std::function<const char*(const char*)>& lookup) {
    const std::string locale = LocaleFromEnvironment(lookup);
    // As gettext: LANGUAGE counts only when the locale is not the C locale (unset, "C",
    // "POSIX", or those with a codeset or modifier).
    const std::string_view base = std::string_view(locale).substr(0, locale.find_first_of(".@"));
    const bool cLocale = base.empty() || base == "C" || base == "POSIX";
    if (!cLocale) {
        if (const char* list = lookup("LANGUAGE"); list != nullptr) {
            std::string_view rest(list);
            while (!rest.empty()) {
                const std::size_t colon = rest.find(':');
                const std::string_view entry = rest.substr(0, colon);
                // The list advances before the entry is examined, so the continue below cannot
                // loop forever on an empty entry such as the middle one in "it::de".
                rest =
                    colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
                if (entry.empty()) {
                    continue;
                }
                const SystemLanguage language = SystemLanguageFromLocale(entry);
                // With LANG "en_US.UTF-8" and LANGUAGE "it:de:fr", Italian is passed over and
                // German is returned; French is never looked at.
                if (IsInterfaceLanguage(language)) {
                    return language;
                }
            }
        }
    }
    // The result need not be an interface language: LANG "it_IT" without LANGUAGE gives Italian.
    return SystemLanguageFromLocale(locale);
}

}  // namespace kestrel
