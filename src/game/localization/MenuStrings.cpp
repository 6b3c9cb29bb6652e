/*
 * Keeps the translated menu texts in a constant table and serves them by key. Find gives a pointer
 * to one row's seven texts, from which a caller picks a single one with LabelTexts::In or copies
 * them all into a label with Fill. The rows are filled by position, so their column order has to
 * match the member order of LabelTexts; two swapped columns would still compile and show the wrong
 * language. The table has static storage, so the pointers, views and span handed out stay valid
 * for the whole run.
 */
#include "game/localization/MenuStrings.h"

#include <string>

#include "engine/core/log.h"
#include "game/localization/GameLanguage.h"
#include "game/localization/LanguageLabel.h"
#include "game/localization/LanguageLabelCustom.h"

// The list holds the members in language index order, so position decides the language: 0 stands
// for english, 2 for german, 6 for japanese. It carries pointers rather than the views themselves,
// which lets a null result mean that there is no such language. A further language needs a new
// last member in LabelTexts, an entry in this list and a column in every row; a row without that
// column would compile and leave the text empty.
std::string_view LabelTexts::In(int language) const {
    const std::string_view* text = GameLanguage::InLanguage<std::string_view>(
        language, {&english, &chinese, &german, &spanish, &french, &hindi, &japanese});
    // The fallback depends on the pointer being null, not on the text being empty. The view that
    // is returned does not own its characters, so it lives only as long as the text behind it.
    return text ? *text : english;
}

namespace MenuStrings {

namespace {

// clang-format off
// key, then English, Chinese, German, Spanish, French, Hindi, Japanese.
constexpr MenuLabel kLabels[] = {
    // Main panel and exit dialogue.
    {"play", {"Play", "开始", "Spielen", "Jugar", "Jouer", "खेलें", "プレイ"}},
    {"options", {"Options", "选项", "Optionen", "Opciones", "Options", "विकल्प", "オプション"}},
    {"exit", {"Exit", "退出", "Beenden", "Salir", "Quitter", "बाहर निकलें", "終了"}},
    {"exit_question", {"Do you want to exit?", "确定要退出吗？", "Möchtest du das Spiel beenden?",
                       "¿Quieres salir?", "Voulez-vous quitter ?",
                       "क्या आप बाहर निकलना चाहते हैं?", "終了しますか？"}},
    {"yes", {"Yes", "是", "Ja", "Sí", "Oui", "हाँ", "はい"}},
    {"no", {"No", "否", "Nein", "No", "Non", "नहीं", "いいえ"}},
    {"back", {"Back", "返回", "Zurück", "Atrás", "Retour", "वापस", "戻る"}},
    {"more_games", {"More Games", "更多游戏", "Mehr Spiele", "Más juegos", "Plus de jeux",
                    "और गेम्स", "その他のゲーム"}},
    {"website", {"Website", "网站", "Website", "Sitio web", "Site web", "वेबसाइट",
                 "ウェブサイト"}},
    {"like_us", {"Like Us", "关注我们", "Folge uns", "Síguenos", "Suivez-nous",
                 "हमें फ़ॉलो करें", "フォローする"}},
    // Modes and levels.
    {"select_mode", {"Select Mode", "选择模式", "Modus wählen", "Seleccionar modo",
                     "Choisir le mode", "मोड चुनें", "モード選択"}},
    {"offroad_rescue", {"Off-road Rescue", "越野救援", "Gelände-Rettung", "Rescate todoterreno",
                        "Sauvetage tout-terrain", "ऑफ़-रोड बचाव", "オフロード救助"}},
    {"city_rescue", {"City Rescue", "城市救援", "Stadt-Rettung", "Rescate urbano",
                     "Sauvetage en ville", "शहर बचाव", "シティ救助"}},
    {"mode_info", {"Clear level 16 to unlock City Rescue.", "通关第16关即可解锁城市救援。",
                   "Schließe Level 16 ab, um die Stadt-Rettung freizuschalten.",
                   "Supera el nivel 16 para desbloquear el Rescate urbano.",
                   "Terminez le niveau 16 pour débloquer le Sauvetage en ville.",
                   "शहर बचाव अनलॉक करने के लिए लेवल 16 पूरा करें।",
                   "レベル16をクリアするとシティ救助が解放されます。"}},
    {"select_level", {"Select Level", "选择关卡", "Level wählen", "Seleccionar nivel",
                      "Choisir le niveau", "लेवल चुनें", "レベル選択"}},
    {"level_n", {"Level {n}", "第{n}关", "Level {n}", "Nivel {n}", "Niveau {n}", "लेवल {n}",
                 "レベル{n}"}},
    {"locked", {"Locked", "未解锁", "Gesperrt", "Bloqueado", "Verrouillé", "लॉक है",
                "ロック中"}},
    // Trucks and purchase.
    {"select_truck", {"Select Truck", "选择卡车", "Lkw wählen", "Seleccionar camión",
                      "Choisir le camion", "ट्रक चुनें", "トラック選択"}},
    {"select", {"Select", "选择", "Auswählen", "Seleccionar", "Choisir", "चुनें", "選択"}},
    {"buy", {"Buy", "购买", "Kaufen", "Comprar", "Acheter", "खरीदें", "購入"}},
    {"not_enough_coins", {"Not enough coins!", "金币不足！", "Nicht genug Münzen!",
                          "¡No tienes suficientes monedas!", "Pas assez de pièces !",
                          "पर्याप्त सिक्के नहीं हैं!", "コインが足りません！"}},
    {"cash", {"Cash", "现金", "Geld", "Dinero", "Argent", "नकद", "所持金"}},
    {"garage", {"Garage", "车库", "Werkstatt", "Taller", "Garage", "गैराज", "ガレージ"}},
    {"next", {"Next", "下一个", "Weiter", "Siguiente", "Suivant", "अगला", "次へ"}},
    {"previous", {"Previous", "上一个", "Vorherige", "Anterior", "Précédent", "पिछला", "前へ"}},
    // Control choice and level start.
    {"select_controls", {"Select Controls", "选择操控方式", "Steuerung wählen",
                         "Seleccionar controles", "Choisir les commandes", "कंट्रोल चुनें",
                         "操作方法を選択"}},
    {"start", {"Start", "开始", "Start", "Empezar", "Commencer", "शुरू करें", "スタート"}},
    {"steering", {"Steering Wheel", "方向盘", "Lenkrad", "Volante", "Volant",
                  "स्टीयरिंग व्हील", "ハンドル"}},
    {"buttons", {"Buttons", "按钮", "Tasten", "Botones", "Boutons", "बटन", "ボタン"}},
    {"tilt", {"Tilt", "重力感应", "Neigen", "Inclinación", "Inclinaison", "झुकाव", "傾き"}},
    {"joystick", {"Joystick", "摇杆", "Joystick", "Joystick", "Joystick", "जॉयस्टिक",
                  "ジョイスティック"}},
    {"keyboard", {"Keyboard", "键盘", "Tastatur", "Teclado", "Clavier", "कीबोर्ड",
                  "キーボード"}},
    {"loading", {"Loading...", "加载中...", "Wird geladen...", "Cargando...", "Chargement...",
                 "लोड हो रहा है...", "読み込み中..."}},
    // Options.
    {"settings", {"Settings", "设置", "Einstellungen", "Ajustes", "Paramètres", "सेटिंग्स",
                  "設定"}},
    {"sound", {"Sound", "声音", "Ton", "Sonido", "Son", "ध्वनि", "サウンド"}},
    {"vibration", {"Vibration", "振动", "Vibration", "Vibración", "Vibration", "कंपन",
                   "バイブレーション"}},
    {"on", {"On", "开", "An", "Activado", "Activé", "चालू", "オン"}},
    {"off", {"Off", "关", "Aus", "Desactivado", "Désactivé", "बंद", "オフ"}},
    {"controls", {"Controls", "操控", "Steuerung", "Controles", "Commandes", "कंट्रोल",
                  "操作"}},
    {"graphics", {"Graphics", "画质", "Grafik", "Gráficos", "Graphismes", "ग्राफ़िक्स",
                  "グラフィック"}},
    {"low", {"Low", "低", "Niedrig", "Bajo", "Faible", "कम", "低"}},
    {"medium", {"Medium", "中", "Mittel", "Medio", "Moyen", "मध्यम", "中"}},
    {"high", {"High", "高", "Hoch", "Alto", "Élevé", "उच्च", "高"}},
    {"language", {"Language", "语言", "Sprache", "Idioma", "Langue", "भाषा", "言語"}},
    // Daily reward.
    {"daily_reward", {"Daily Reward", "每日奖励", "Tägliche Belohnung", "Recompensa diaria",
                      "Récompense quotidienne", "दैनिक इनाम", "デイリーボーナス"}},
    {"day_n", {"Day {n}", "第{n}天", "Tag {n}", "Día {n}", "Jour {n}", "दिन {n}",
               "{n}日目"}},
    {"claim", {"Claim", "领取", "Abholen", "Reclamar", "Récupérer", "प्राप्त करें",
               "受け取る"}},
    {"close", {"Close", "关闭", "Schließen", "Cerrar", "Fermer", "बंद करें", "閉じる"}},
    // Consent and rating.
    {"privacy_policy", {"Privacy Policy", "隐私政策", "Datenschutzerklärung",
                        "Política de privacidad", "Politique de confidentialité",
                        "गोपनीयता नीति", "プライバシーポリシー"}},
    {"privacy_notice", {"By playing you agree to our Privacy Policy.",
                        "继续游戏即表示您同意我们的隐私政策。",
                        "Mit dem Spielen stimmst du unserer Datenschutzerklärung zu.",
                        "Al jugar aceptas nuestra Política de privacidad.",
                        "En jouant, vous acceptez notre Politique de confidentialité.",
                        "खेलकर आप हमारी गोपनीयता नीति से सहमत होते हैं।",
                        "プレイすることでプライバシーポリシーに同意したものとみなされます。"}},
    {"agree", {"Agree", "同意", "Zustimmen", "Aceptar", "Accepter", "सहमत", "同意する"}},
    {"rate_us", {"Rate Us", "给我们评分", "Bewerte uns", "Valóranos", "Notez-nous",
                 "हमें रेट करें", "評価する"}},
    {"rate_question", {"Enjoying the game? Please rate us!", "喜欢这款游戏吗？请给我们评分！",
                       "Gefällt dir das Spiel? Bitte bewerte uns!",
                       "¿Te gusta el juego? ¡Valóranos!", "Vous aimez le jeu ? Notez-nous !",
                       "क्या आपको गेम पसंद आया? कृपया हमें रेट करें!",
                       "ゲームを楽しんでいますか？ぜひ評価してください！"}},
    {"later", {"Later", "稍后", "Später", "Más tarde", "Plus tard", "बाद में", "あとで"}},
};

// Has the same shape as a label row, so the index that picks a label's text also picks the
// matching name: index 2 is German and gives "Deutsch". It stands outside kLabels, so neither All
// nor Find reaches it.
constexpr LabelTexts kLanguageNames = {"English", "中文", "Deutsch", "Español", "Français",
                                       "हिन्दी", "日本語"};
// clang-format on

}  // namespace

// The span looks at the table itself, in the order it is written, so no row is copied and a caller
// cannot change one. The array's length is deduced, so an added row shows up here without further
// work.
std::span<const MenuLabel> All() {
    return kLabels;
}

// Scans the rows in order and stops at the first match, so a second row with the same key would
// never be reached. Case counts: "play" finds its row, "Play" does not. Fill takes a reference, so
// a caller has to test the result for null before passing it on.
const LabelTexts* Find(std::string_view key) {
    for (const MenuLabel& label : kLabels) {
        // Both sides are string views, so the characters are compared and not the addresses; the
        // key need not be a literal or end in a zero byte.
        if (label.key == key)
            return &label.texts;
    }
    // The key becomes a std::string first because a literal and a string_view cannot be joined
    // with +. That copy is made on a miss only.
    kestrel::Debug::LogWarning("[lang] no menu label \"" + std::string(key) + "\"");
    return nullptr;
}

// Returns a reference where Find returns a pointer, because this entry is always present and needs
// no null test.
const LabelTexts& LanguageNames() {
    return kLanguageNames;
}

// Overwrites all seven fields, so it can run again on a label that already has texts. The two
// label classes spell some field names differently, so one shared body would not compile for both;
// here Spanish goes to SpaininshText and Japanese to JapeneseText. A "{n}" is copied unchanged:
// the "level_n" row leaves "Level {n}" in the English field, and the number has to be put in
// separately.
void Fill(LanguageLabel& label, const LabelTexts& texts) {
    label.EnglishText = texts.english;
    label.ChineseText = texts.chinese;
    label.GermanText = texts.german;
    label.SpaininshText = texts.spanish;
    label.FrenchText = texts.french;
    label.HindiText = texts.hindi;
    label.JapeneseText = texts.japanese;
}

// Does the same copy for the other label class, where Spanish goes to SpainishText, Hindi to
// IndianText and Japanese to JapaneseText. The overload is chosen by the label's static type, so
// the caller must hold it as its own class. A language added to LabelTexts needs a line in both
// overloads; a forgotten one compiles and leaves that field as it was.
void Fill(LanguageLabelCustom& label, const LabelTexts& texts) {
    label.EnglishText = texts.english;
    label.ChineseText = texts.chinese;
    label.GermanText = texts.german;
    label.SpainishText = texts.spanish;
    label.FrenchText = texts.french;
    label.IndianText = texts.hindi;
    label.JapaneseText = texts.japanese;
}

}  // namespace MenuStrings
