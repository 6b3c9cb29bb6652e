/*
 * Holds the excavator missions' on-screen texts in seven languages and hands them out by a short
 * text key. The table is built at compile time and nothing changes it while the game runs, so a
 * lookup needs no set-up or order of calls. Get walks the table and returns a whole set of seven
 * texts, leaving the choice of language to its caller, while All exposes the same table for code
 * that goes through each entry. An unknown key is no error for the caller: it gets a placeholder
 * set and the log gets a warning.
 */
#include "scenes/builders/excavator_strings.h"

#include <string>

#include "engine/core/log.h"

namespace kestrel::scenes::ExcavatorStrings {

namespace {

// clang-format off
// key, then English, Chinese, German, Spanish, French, Hindi, Japanese.
constexpr MenuLabel kLabels[] = {
    // The arm's buttons.
    {"boom_up", {"Boom up", "大臂抬起", "Ausleger hoch", "Brazo arriba", "Flèche haut",
                 "बूम ऊपर", "ブーム上げ"}},
    {"boom_down", {"Boom down", "大臂放下", "Ausleger runter", "Brazo abajo", "Flèche bas",
                   "बूम नीचे", "ブーム下げ"}},
    {"stick_in", {"Stick in", "小臂收回", "Stiel ein", "Balancín dentro", "Bras rentré",
                  "स्टिक अंदर", "アーム引き"}},
    {"stick_out", {"Stick out", "小臂伸出", "Stiel aus", "Balancín fuera", "Bras sorti",
                   "स्टिक बाहर", "アーム出し"}},
    {"bucket_curl", {"Curl", "收斗", "Einkippen", "Recoger", "Cavage", "बकेट मोड़ें", "バケット掘削"}},
    {"bucket_tip", {"Tip", "翻斗", "Auskippen", "Volcar", "Vider", "बकेट पलटें", "バケット開放"}},
    // Station and switch buttons.
    {"dig_here", {"Dig here", "在此挖掘", "Hier graben", "Cavar aquí", "Creuser ici",
                  "यहाँ खोदें", "ここで掘る"}},
    {"dump_here", {"Dump here", "在此卸料", "Hier abladen", "Descargar aquí", "Déverser ici",
                   "यहाँ डालें", "ここに降ろす"}},
    {"drive_on", {"Drive on", "开走", "Weiterfahren", "Conducir", "Rouler", "आगे चलें",
                  "走行へ"}},
    {"tip_load", {"Tip the load", "卸下货物", "Ladung kippen", "Volcar la carga",
                  "Basculer la charge", "माल पलटें", "荷台を傾ける"}},
    // Sand tutorial.
    {"fill_again", {"Fill the bucket again: hold it level in the sand",
                    "再装满铲斗：在沙堆中保持铲斗水平",
                    "Schaufel wieder füllen: waagerecht in den Sand halten",
                    "Llena el cazo otra vez: mantenlo nivelado en la arena",
                    "Remplissez le godet : tenez-le à plat dans le sable",
                    "बकेट फिर भरें: उसे रेत में सीधा रखें",
                    "もう一度すくおう：バケットを水平にして砂へ"}},
    {"scoop_hint", {"Lower the bucket into the pile and hold it level",
                    "把铲斗放进沙堆并保持水平",
                    "Senke die Schaufel in den Haufen und halte sie waagerecht",
                    "Baja el cazo al montón y mantenlo nivelado",
                    "Descendez le godet dans le tas et tenez-le à plat",
                    "बकेट को ढेर में नीचे करें और सीधा रखें",
                    "バケットを砂山に下ろし、水平に保とう"}},
    {"dump_hint", {"Reach out over the pothole to empty the bucket",
                   "把小臂伸到坑上方卸沙",
                   "Strecke den Stiel über das Schlagloch, um die Schaufel zu leeren",
                   "Extiende el brazo sobre el bache para vaciar el cazo",
                   "Tendez le bras au-dessus du nid-de-poule pour vider le godet",
                   "बकेट खाली करने के लिए गड्ढे के ऊपर स्टिक बढ़ाएँ",
                   "穴の上までアームを伸ばして砂を降ろそう"}},
    // Objectives.
    {"objective_level7", {"Fill the three potholes with sand from the pile",
                          "用沙堆里的沙填平三个坑",
                          "Fülle die drei Schlaglöcher mit Sand vom Haufen",
                          "Rellena los tres baches con arena del montón",
                          "Comblez les trois nids-de-poule avec le sable du tas",
                          "ढेर की रेत से तीनों गड्ढे भरें",
                          "砂山の砂で3つの穴を埋めよう"}},
    {"fail_level7", {"Time is up: the farm road is still broken",
                     "时间到：农场道路仍未修好",
                     "Die Zeit ist um: der Feldweg ist noch kaputt",
                     "Se acabó el tiempo: el camino sigue roto",
                     "Temps écoulé : le chemin est toujours abîmé",
                     "समय समाप्त: खेत की सड़क अभी भी टूटी है",
                     "時間切れ：農道はまだ壊れたまま"}},
    {"objective_level6", {"Tip the sand in the yellow zone on the site, then park in the bay",
                          "在工地黄色区域卸沙，然后停进车位",
                          "Kippe den Sand in der gelben Zone ab und parke dann in der Bucht",
                          "Vuelca la arena en la zona amarilla y aparca en la plaza",
                          "Videz le sable dans la zone jaune, puis garez-vous dans la baie",
                          "पीले क्षेत्र में रेत उतारें, फिर ट्रक को खाँचे में पार्क करें",
                          "黄色のエリアに砂を降ろし、駐車枠に停めよう"}},
    {"fail_level6", {"Time is up: the site is still waiting for its sand",
                     "时间到：工地还在等沙子",
                     "Die Zeit ist um: die Baustelle wartet noch auf den Sand",
                     "Se acabó el tiempo: la obra sigue esperando la arena",
                     "Temps écoulé : le chantier attend toujours son sable",
                     "समय समाप्त: साइट अभी भी रेत का इंतज़ार कर रही है",
                     "時間切れ：現場はまだ砂を待っている"}},
    {"park_in_bay", {"Now park the truck in the green bay", "现在把卡车停进绿色车位",
                     "Parke den Lkw jetzt in der grünen Bucht",
                     "Ahora aparca el camión en la plaza verde",
                     "Garez maintenant le camion dans la baie verte",
                     "अब ट्रक को हरे खाँचे में पार्क करें", "トラックを緑の枠に停めよう"}},
    {"park_here", {"Park here", "停在这里", "Hier parken", "Aparcar aquí", "Garer ici",
                   "यहाँ पार्क करें", "ここに停める"}},
    {"objective_level27", {"Drive the sand across town and tip it in the park's sandpit",
                           "穿过城市运沙，倒进公园的沙坑",
                           "Fahre den Sand durch die Stadt und kippe ihn in den Sandkasten im Park",
                           "Cruza la ciudad y vuelca la arena en el arenero del parque",
                           "Traversez la ville et videz le sable dans le bac du parc",
                           "शहर पार करके रेत पार्क के सैंडपिट में उतारें",
                           "街を抜けて公園の砂場に砂を降ろそう"}},
    {"fail_level27", {"Time is up: the playground has no sand",
                      "时间到：游乐场还没有沙子",
                      "Die Zeit ist um: der Spielplatz hat keinen Sand",
                      "Se acabó el tiempo: el parque infantil sigue sin arena",
                      "Temps écoulé : l'aire de jeux n'a pas de sable",
                      "समय समाप्त: खेल के मैदान में रेत नहीं है",
                      "時間切れ：遊び場に砂がない"}},
    // The pause dialogue's help line for the arm.
    {"arm_keys", {"Arm: W/S boom, A/D stick, Q/E bucket",
                  "机械臂：W/S 大臂，A/D 小臂，Q/E 铲斗",
                  "Arm: W/S Ausleger, A/D Stiel, Q/E Schaufel",
                  "Brazo: W/S pluma, A/D balancín, Q/E cazo",
                  "Bras : W/S flèche, A/D bras, Q/E godet",
                  "आर्म: W/S बूम, A/D स्टिक, Q/E बकेट",
                  "アーム：W/S ブーム、A/D アーム、Q/E バケット"}},
};
// clang-format on

constexpr LabelTexts kMissing{"?", "?", "?", "?", "?", "?", "?"};

}  // namespace

// The result refers to a constant that lives as long as the program, whether the key was found or
// not, so a caller may keep the reference and need not check it for a miss. The key itself is read
// only during the call.
const LabelTexts& Get(std::string_view key) {
    // The search runs from the top in table order and stops at the first match: "stick_out" is
    // found at the fourth entry, "arm_keys" only at the last. If two entries had the same key, the
    // later one would never be returned, so a new key has to differ from those already in the
    // table.
    for (const MenuLabel& l : kLabels) {
        // The characters are compared, not the addresses, and the whole key must match, case
        // included: "boom_up" finds its entry, while "boom" and "Boom_up" both run through to the
        // warning.
        if (l.key == key)
            return l.texts;
    }
    // The view is copied into a std::string because it may lack a terminating zero and has to be
    // joined to the text around it. The warning comes with each failed call, so code that asks for
    // a wrong key every frame also logs every frame.
    Debug::LogWarning("[scenes] no excavator label '" + std::string(key) + "'");
    // A named constant and not a temporary, since the function returns a reference, which would
    // otherwise dangle. Its seven texts are all "?", so a missing label shows up on screen in
    // whichever language is chosen.
    return kMissing;
}

// A view of the table itself, in table order and without a copy. The "?" placeholder set is not
// part of it, so code that goes through the span meets real labels only.
std::span<const MenuLabel> All() {
    // The span takes its length from the array's type, so an entry added to the table is included
    // here with no count to update.
    return kLabels;
}

}  // namespace kestrel::scenes::ExcavatorStrings
