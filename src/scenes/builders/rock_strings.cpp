/*
 * Holds the on-screen texts of the rock missions in seven languages as one constant table, with a
 * lookup by key and a view of the whole. Four rows serve the rock breaker itself; after them each
 * mission has three, under the prefixes objective_, fail_ and description_ followed by the level
 * number. That number is the level's, not the build index, which is one higher in each group. A
 * text's language is given only by its place in the row, so a new or edited row must keep the
 * order stated above the table, or players would read the wrong language.
 */
#include "scenes/builders/rock_strings.h"

#include <string>

#include "engine/core/log.h"
#include "scenes/builders/label_table.h"

namespace kestrel::scenes::RockStrings {

namespace {

// clang-format off
// key, then English, Chinese, German, Spanish, French, Hindi, Japanese.
constexpr MenuLabel kLabels[] = {
    // The rock breaker.
    {"fit_breaker", {"Fit the rock breaker", "换装破碎锤", "Meißel anbauen", "Montar el martillo",
                     "Monter le brise-roche", "रॉक ब्रेकर लगाएँ", "ブレーカーを装着"}},
    {"hold_drill", {"Hold to drill", "按住破碎", "Halten: meißeln", "Mantén para perforar",
                    "Maintenir : forer", "ड्रिल के लिए दबाए रखें", "長押しで破砕"}},
    {"drilling", {"Drilling", "破碎中", "Meißelt", "Perforando", "Forage", "ड्रिलिंग",
                  "破砕中"}},
    {"breaker_keys", {"Arm: W/S boom, A/D stick, Q/E breaker, hold F to drill",
                      "机械臂：W/S 大臂，A/D 小臂，Q/E 破碎锤，按住 F 破碎",
                      "Arm: W/S Ausleger, A/D Stiel, Q/E Meißel, F halten zum Meißeln",
                      "Brazo: W/S pluma, A/D balancín, Q/E martillo, mantén F para perforar",
                      "Bras : W/S flèche, A/D bras, Q/E brise-roche, maintenir F pour forer",
                      "आर्म: W/S बूम, A/D स्टिक, Q/E ब्रेकर, ड्रिल के लिए F दबाए रखें",
                      "アーム：W/S ブーム、A/D アーム、Q/E ブレーカー、F 長押しで破砕"}},
    // Level 13 (build index 14): the forest road boulder.
    {"objective_level13", {"Break the boulder on the forest road", "击碎林道上的巨石",
                           "Zerschlage den Felsbrocken auf dem Waldweg",
                           "Rompe la roca del camino forestal",
                           "Brisez le rocher sur la route forestière",
                           "जंगल की सड़क पर पड़ी चट्टान तोड़ें", "林道の巨岩を砕け"}},
    {"fail_level13", {"Time is up: the boulder still blocks the road",
                      "时间到：巨石仍挡着道路", "Die Zeit ist um: der Fels blockiert noch",
                      "Se acabó el tiempo: la roca sigue bloqueando",
                      "Temps écoulé : le rocher bloque toujours",
                      "समय समाप्त: चट्टान अब भी रास्ता रोके है", "時間切れ：岩がまだ道をふさいでいる"}},
    {"description_level13",
     {"A huge boulder blocks the forest road: fit the rock breaker and drill it to pieces.",
      "一块巨石挡住了林道：换装破碎锤，把它击碎。",
      "Ein riesiger Fels versperrt den Waldweg: Meißel anbauen und ihn zertrümmern.",
      "Una roca enorme bloquea el camino forestal: monta el martillo y hazla pedazos.",
      "Un énorme rocher bloque la route forestière : montez le brise-roche et réduisez-le en morceaux.",
      "एक विशाल चट्टान ने जंगल की सड़क रोक दी है: रॉक ब्रेकर लगाकर उसे तोड़ दें।",
      "巨岩が林道をふさいでいる：ブレーカーを付けて粉々に砕け。"}},
    // Level 17 (build index 18): the canal bank by the ring road.
    {"objective_level17", {"Rebuild the canal bank with three loads of rock",
                           "用三斗石料修复运河堤岸",
                           "Baue das Kanalufer mit drei Ladungen Stein wieder auf",
                           "Reconstruye la orilla del canal con tres cargas de roca",
                           "Reconstruisez la berge du canal avec trois charges de roche",
                           "तीन बार पत्थर डालकर नहर का किनारा फिर बनाएँ",
                           "3杯の石で運河の岸を直せ"}},
    {"fail_level17", {"Time is up: the canal bank is still open", "时间到：运河堤岸仍有缺口",
                      "Die Zeit ist um: das Ufer ist noch offen",
                      "Se acabó el tiempo: la orilla sigue abierta",
                      "Temps écoulé : la berge est toujours ouverte",
                      "समय समाप्त: नहर का किनारा अब भी टूटा है", "時間切れ：岸はまだ崩れたまま"}},
    {"description_level17",
     {"The canal bank has caved in beside the ring road: rebuild it with three loads of rock.",
      "环路旁的运河堤岸塌了：用三斗石料把它修好。",
      "Das Kanalufer an der Ringstraße ist eingebrochen: baue es mit drei Ladungen Stein wieder auf.",
      "La orilla del canal junto a la circunvalación se ha hundido: reconstrúyela con tres cargas de roca.",
      "La berge du canal s'est effondrée près du périphérique : reconstruisez-la avec trois charges de roche.",
      "रिंग रोड के पास नहर का किनारा धँस गया है: तीन बार पत्थर डालकर उसे फिर बनाएँ।",
      "環状道路沿いの運河の岸が崩れた：3杯の石で直せ。"}},
    // Level 21 (build index 22): the riverside promenade.
    {"objective_level21", {"Lay three loads of rock along the promenade", "沿滨河步道铺三斗石料",
                           "Lege drei Ladungen Stein an die Promenade",
                           "Coloca tres cargas de roca junto al paseo",
                           "Posez trois charges de roche le long de la promenade",
                           "सैरगाह के किनारे तीन बार पत्थर डालें",
                           "遊歩道沿いに3杯の石を置け"}},
    {"fail_level21", {"Time is up: the current still eats the promenade",
                      "时间到：水流仍在冲刷步道",
                      "Die Zeit ist um: die Strömung frisst die Promenade",
                      "Se acabó el tiempo: la corriente sigue comiendo el paseo",
                      "Temps écoulé : le courant ronge encore la promenade",
                      "समय समाप्त: धारा अब भी सैरगाह काट रही है",
                      "時間切れ：流れが遊歩道を削り続けている"}},
    {"description_level21",
     {"Protect the riverside promenade from the current with three loads of rock.",
      "用三斗石料保护滨河步道免受水流冲刷。",
      "Schütze die Uferpromenade mit drei Ladungen Stein vor der Strömung.",
      "Protege el paseo del río de la corriente con tres cargas de roca.",
      "Protégez la promenade du fleuve contre le courant avec trois charges de roche.",
      "तीन बार पत्थर डालकर नदी किनारे की सैरगाह को धारा से बचाएँ।",
      "3杯の石で川沿いの遊歩道を流れから守れ。"}},
    // Level 25 (build index 26): the new road.
    {"objective_level25", {"Break both concrete blocks on the new road", "击碎新路上的两块混凝土",
                           "Zerschlage beide Betonblöcke auf der neuen Straße",
                           "Rompe los dos bloques de hormigón de la carretera nueva",
                           "Brisez les deux blocs de béton sur la nouvelle route",
                           "नई सड़क पर दोनों कंक्रीट ब्लॉक तोड़ें",
                           "新道路のコンクリート塊を2つとも砕け"}},
    {"fail_level25", {"Time is up: the blocks still stand in the way",
                      "时间到：混凝土块仍挡在路上",
                      "Die Zeit ist um: die Blöcke stehen noch im Weg",
                      "Se acabó el tiempo: los bloques siguen en medio",
                      "Temps écoulé : les blocs barrent toujours la route",
                      "समय समाप्त: ब्लॉक अब भी रास्ते में हैं",
                      "時間切れ：塊がまだ道をふさいでいる"}},
    {"description_level25",
     {"Two concrete blocks stand in the way of the new road: break both with the rock breaker.",
      "两块混凝土挡住了新路：用破碎锤把它们都击碎。",
      "Zwei Betonblöcke stehen der neuen Straße im Weg: zerschlage beide mit dem Meißel.",
      "Dos bloques de hormigón cortan la carretera nueva: rómpelos con el martillo.",
      "Deux blocs de béton barrent la nouvelle route : brisez-les au brise-roche.",
      "दो कंक्रीट ब्लॉक नई सड़क के रास्ते में हैं: रॉक ब्रेकर से दोनों तोड़ें।",
      "新道路をコンクリート塊が2つふさいでいる：ブレーカーで両方砕け。"}},
    // Level 28 (build index 29): the tunnel mouth.
    {"objective_level28", {"Break the three boulders at the tunnel mouth", "击碎隧道口的三块巨石",
                           "Zerschlage die drei Felsen am Tunnelmund",
                           "Rompe las tres rocas de la boca del túnel",
                           "Brisez les trois rochers à l'entrée du tunnel",
                           "सुरंग के मुहाने की तीनों चट्टानें तोड़ें",
                           "トンネル口の巨岩を3つ砕け"}},
    {"fail_level28", {"Time is up: the tunnel is still blocked", "时间到：隧道仍被堵住",
                      "Die Zeit ist um: der Tunnel ist noch versperrt",
                      "Se acabó el tiempo: el túnel sigue bloqueado",
                      "Temps écoulé : le tunnel est toujours bloqué",
                      "समय समाप्त: सुरंग अब भी बंद है", "時間切れ：トンネルはまだふさがっている"}},
    {"description_level28",
     {"Three boulders block the new tunnel's mouth: break them one after another.",
      "三块巨石堵住了新隧道口：一块接一块击碎它们。",
      "Drei Felsen versperren den Mund des neuen Tunnels: zerschlage sie einen nach dem anderen.",
      "Tres rocas bloquean la boca del túnel nuevo: rómpelas una tras otra.",
      "Trois rochers bloquent l'entrée du nouveau tunnel : brisez-les l'un après l'autre.",
      "तीन चट्टानों ने नई सुरंग का मुहाना रोक दिया है: एक-एक करके उन्हें तोड़ें।",
      "新トンネルの入口を巨岩が3つふさいでいる：1つずつ砕け。"}},
    // Level 30 (build index 31): the bridge piers.
    {"objective_level30", {"Carry three loads of rock to the bridge piers", "运三斗石料到桥墩",
                           "Bringe drei Ladungen Stein zu den Brückenpfeilern",
                           "Lleva tres cargas de roca a los pilares del puente",
                           "Portez trois charges de roche aux piles du pont",
                           "पुल के खंभों तक तीन बार पत्थर ले जाएँ",
                           "橋脚へ3杯の石を運べ"}},
    {"fail_level30", {"Time is up: the piers are still undermined", "时间到：桥墩仍被掏空",
                      "Die Zeit ist um: die Pfeiler sind noch unterspült",
                      "Se acabó el tiempo: los pilares siguen socavados",
                      "Temps écoulé : les piles sont toujours affouillées",
                      "समय समाप्त: खंभे अब भी खोखले हैं", "時間切れ：橋脚はまだ削られたまま"}},
    {"description_level30",
     {"The river undermines the city bridge: carry three loads of rock to its piers across the busy road.",
      "河水正在掏空城市大桥：穿过繁忙的马路，把三斗石料运到桥墩。",
      "Der Fluss unterspült die Stadtbrücke: bringe drei Ladungen Stein über die belebte Straße zu ihren Pfeilern.",
      "El río socava el puente de la ciudad: lleva tres cargas de roca a sus pilares cruzando la avenida.",
      "Le fleuve affouille le pont de la ville : portez trois charges de roche à ses piles, de l'autre côté de l'avenue.",
      "नदी शहर के पुल को खोखला कर रही है: व्यस्त सड़क पार करके उसके खंभों तक तीन बार पत्थर ले जाएँ।",
      "川が市の橋を削っている：交通の多い道を渡り、橋脚へ3杯の石を運べ。"}},
};
// clang-format on

}  // namespace

// Hands the search to LookupLabel, along with the table and a callback that logs a key for which
// there is no label. For example, "fail_level17" names the row whose English text says the canal
// bank is still open. Keys are plain strings that the compiler cannot check, so renaming one here
// means changing its callers too; a misspelt key shows up only as a warning at run time. The
// callback copies the key into a std::string because a string_view cannot be relied on to join
// with a literal through the plus sign.
const LabelTexts& Get(std::string_view key) {
    return LookupLabel(kLabels, key, [](std::string_view k) {
        Debug::LogWarning("[scenes] no rock label '" + std::string(k) + "'");
    });
}

// Gives a view of the table without copying it, for callers that need to go through the rows
// rather than ask for one. The array converts to a span that carries its own length, so added rows
// are included with no count to update. The rows come in table order, the breaker's four first and
// then the missions by rising level. The table is a constant with static storage, so the view
// stays valid for as long as the program runs, and its elements are const, so callers cannot
// change a text through it.
std::span<const MenuLabel> All() {
    return kLabels;
}

}  // namespace kestrel::scenes::RockStrings
