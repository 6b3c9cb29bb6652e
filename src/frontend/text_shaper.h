#pragma once
/// Text shaping and layout, without GL: UTF-8 in, positioned glyphs out.
///
/// A string is cut into runs per script (Latin, CJK, Devanagari; spaces, digits and
/// punctuation ride with their neighbours), each run is shaped by HarfBuzz with the font of its
/// script and a language, and clusters that come back as .notdef are shaped again with the next
/// font of the chain. CJK runs pick the face of their language: a run with kana is Japanese, a
/// run of Han only follows the interface language (Japanese → JP forms, anything else → SC).
///
/// FreeType rasterises the glyphs (the GL atlas calls Rasterize); HarfBuzz reads the same font
/// files, so glyph indices agree.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel::frontend {

/// The writing systems the game's texts are made of.
enum class ScriptClass { Latin, Cjk, Devanagari };

/// Interface languages, numbered by the game's language index.
enum class TextLanguage {
    English = 0,
    Chinese = 1,
    German = 2,
    Spanish = 3,
    French = 4,
    Hindi = 5,
    Japanese = 6,
};

/// The language index as stored by the game; anything out of range reads as English.
TextLanguage TextLanguageFromIndex(int index);

/// A run of one script: byte range [begin, end) of the string.
struct ScriptRun {
    std::size_t begin = 0;
    std::size_t end = 0;
    ScriptClass script = ScriptClass::Latin;
    friend bool operator==(const ScriptRun&, const ScriptRun&) = default;
};

/// Cuts `utf8` into script runs. Characters of no script of their own (spaces, digits,
/// punctuation, combining marks) join the run before them, or the first run when they lead.
/// Invalid UTF-8 reads as U+FFFD. An empty string gives no run.
std::vector<ScriptRun> SplitScriptRuns(std::string_view utf8);

/// The font faces text is drawn with.
enum class FontId : std::uint8_t {
    Latin,
    Devanagari,
    CjkJapanese,
    CjkSimplifiedChinese,
    CjkTraditionalChinese,
    CjkKorean,
};
inline constexpr std::size_t kFontCount = 6;

/// The face a CJK run uses: kana anywhere in the run → Japanese; hangul → Korean; Han only →
/// the interface language's (Japanese → JP, everything else → simplified Chinese).
FontId CjkFaceFor(std::string_view runUtf8, TextLanguage interfaceLanguage);

/// Where the fonts come from. The CJK collection is searched by family name for each face.
struct FontPaths {
    std::string latin = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
    std::string devanagari = "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf";
    std::string cjkCollection = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
};

/// A glyph bitmap: 8-bit coverage, rows top to bottom; left/top are the offsets of its top-left
/// corner from the pen position on the baseline (top is upward).
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<std::uint8_t> pixels;
};

/// A shaped glyph. x is the pen position along the line, y the baseline offset (down positive).
/// `cluster` is the byte offset of the first character it draws in the shaped string.
struct ShapedGlyph {
    FontId font = FontId::Latin;
    std::uint32_t glyph = 0;
    float x = 0.0f;
    float y = 0.0f;
    float advance = 0.0f;
    std::uint32_t cluster = 0;
};

/// The loaded faces. Not copyable; shaping reads it, rasterising uses FreeType state.
class FontSet {
public:
    /// Loads every face it can. A face that cannot be loaded is logged and left out (its runs
    /// fall back to the others). Gives nullptr, with a log line, when no face could be loaded.
    static std::unique_ptr<FontSet> Load(const FontPaths& paths = FontPaths{});
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    bool has(FontId font) const;
    /// Line metrics of the Latin face (or the first one loaded) per pixel of font size.
    float ascender() const { return ascender_; }
    float descender() const { return descender_; }  ///< positive, below the baseline
    float lineHeight() const { return lineHeight_; }

    /// Shapes one line (no breaking) at `pixelSize`; glyphs in visual order from x = 0.
    std::vector<ShapedGlyph> Shape(std::string_view utf8, float pixelSize,
                                   TextLanguage interfaceLanguage) const;

    /// Rasterises a glyph at a whole pixel size; an empty bitmap for blanks and bad glyphs.
    GlyphBitmap Rasterize(FontId font, std::uint32_t glyph, int pixelSize);

    struct Impl;

private:
    FontSet();
    std::unique_ptr<Impl> impl_;
    float ascender_ = 0.8f;
    float descender_ = 0.2f;
    float lineHeight_ = 1.2f;
};

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct LayoutOptions {
    float pixelSize = 16.0f;
    /// The box the text is laid out in; wrapping uses its width.
    float boxWidth = 0.0f;
    float boxHeight = 0.0f;
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    bool wrap = true;
    float lineSpacing = 1.0f;
    TextLanguage language = TextLanguage::English;
};

/// Glyphs placed in the box: x right and y down from the box's top-left corner, y on the
/// baseline of the glyph's line.
struct TextLayout {
    std::vector<ShapedGlyph> glyphs;
    /// Byte offset of the first character of each line in the laid-out string.
    std::vector<std::size_t> lineStarts;
    float width = 0.0f;   ///< widest line
    float height = 0.0f;  ///< all lines
};

/// Lays out `utf8`: paragraphs at '\n', greedy wrapping at spaces and between CJK characters
/// (not before closing CJK punctuation) when `wrap` is set, then alignment in the box.
TextLayout LayoutText(const FontSet& fonts, std::string_view utf8, const LayoutOptions& options);

}  // namespace kestrel::frontend
