#pragma once
// View templates as data: the records of every numbered screen, window and dialog, their
// text source, the compiled table the program reads, and the catalogue of view classes and
// the settings each class takes.
//
// A template is a list of view records in tree order: the root first (depth 0), each view
// followed by the views inside it. A record holds the view's class name, tag, frame,
// enabled and shown flags, user value and its settings, each optional:
//
//   cursor  own subviews                 both cursor flags (0 or 1)
//   color   text back                    the colour record (Windows colour values)
//   control event left top right bottom  event number and text inset (controls)
//   picture number                       the picture shown (pictures)
//   member  tag                          the selected member (clusters)
//   text    "text" font face size colour justification   (static texts)
//   number  value minimum maximum        (number texts)
//   window  kind floating closebox       (windows)
//   dialog  enabled modal default cancel (windows; default and cancel are tags)
//
// The source (assets/templates/*.txt) is text. Blank lines and lines starting with '#' are
// ignored. A line "template <number> <builder>" starts a template, <builder> being one of
// the seventeen builder names (BuildTemplatesGeneral, ...); each further line is one view:
//
//   <depth> <class> "<tag>" <h> <v> <width> <height> <enabled> <shown> <user value> [settings]
//
// each setting its keyword followed by its values as listed above. Tags and texts are
// written in double quotes (a tag is exactly four characters; "    " is none); inside the
// quotes "\n" stands for a line break and "\\" for a backslash, and a backslash before
// anything else is refused. Numbers are decimal and may be negative. A TIncludeView builds
// inside itself the template its user value names, so one layout can serve several windows.
//
// The table ("templates.tab" in the data pack) holds every template, big-endian 32-bit
// words: the magic 'KVTM', the version, the template count; then per template its number,
// builder (1 to 17), view count and the byte length of its views; per view the depth, the
// class name (length, then the bytes), the tag, h, v, width, height, enabled, shown, user
// value, the mask of the settings present and the settings' values in the order above (a
// text as its length and bytes, then font, face, size, colour and justification).
//
// Both the tools (when they compile the source) and the program (when it reads the table)
// check every template with CheckViewTemplate, so a record that breaks a rule is refused in
// both places: a template whose record is bad is refused as a whole, and the others stand.
//
// This file uses the standard library (and the byte-order helpers) only, so the pack tools
// can compile it directly.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The families of view classes; a class belongs to one or more (a picture is a control and
// a view). A setting applies to the classes of one family.
enum TemplateFamily : std::uint32_t {
    kFamilyView = 1u << 0,
    kFamilyControl = 1u << 1,
    kFamilyPicture = 1u << 2,
    kFamilyCluster = 1u << 3,
    kFamilyText = 1u << 4,
    kFamilyNumber = 1u << 5,
    kFamilyWindow = 1u << 6,
};

// The settings of a view record, as bits of its settings mask; their order is the order in
// which they are applied.
enum TemplateSetting : std::uint32_t {
    kSettingCursor = 1u << 0,
    kSettingColor = 1u << 1,
    kSettingControl = 1u << 2,
    kSettingPicture = 1u << 3,
    kSettingMember = 1u << 4,
    kSettingText = 1u << 5,
    kSettingNumber = 1u << 6,
    kSettingWindow = 1u << 7,
    kSettingDialog = 1u << 8,
};
inline constexpr std::uint32_t kAllSettings = (1u << 9) - 1;

// The family a setting needs of its view's class.
std::uint32_t FamilyOfSetting(TemplateSetting setting);

// One class of the catalogue: its name and families.
struct TemplateClass {
    std::string_view name;
    std::uint32_t families;
};
// The catalogue: every class a template may name.
std::span<const TemplateClass> TemplateClasses();
// The class of that name, or null.
const TemplateClass* FindTemplateClass(std::string_view name);

// The seventeen builders, in their order (builder 1 is the first).
inline constexpr int kTemplateBuilderCount = 17;
std::span<const std::string_view> TemplateBuilderNames();
// The builder of that name (1 to 17), or 0.
int FindTemplateBuilder(std::string_view name);

// Limits a record is checked against.
inline constexpr int kMaxTemplateViews = 1000;
inline constexpr int kMaxTemplateDepth = 64;
inline constexpr std::size_t kMaxTemplateClassName = 64;
inline constexpr std::size_t kMaxTemplateText = 1024;
inline constexpr std::int32_t kMaxTemplateCoordinate = 32767;

struct TemplateText {
    std::string text;
    std::int32_t font = 0;
    std::int32_t face = 0;
    std::int32_t size = 0;
    std::uint32_t colour = 0;
    std::int32_t justification = 0;
    bool operator==(const TemplateText&) const = default;
};

struct TemplateView {
    std::int32_t depth = 0;
    std::string className;
    std::uint32_t tag = 0x20202020;
    std::int32_t h = 0;
    std::int32_t v = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t enabled = 1;
    std::int32_t shown = 1;
    std::int32_t userValue = 0;
    std::uint32_t settings = 0; // TemplateSetting bits

    std::int32_t ownCursor = 1;
    std::int32_t subviewCursor = 1;
    std::uint32_t textColour = 0;
    std::uint32_t backColour = 0;
    std::int32_t eventNumber = 0;
    std::int32_t inset[4] = {0, 0, 0, 0}; // left, top, right, bottom
    std::int32_t picture = 0;
    std::uint32_t member = 0x20202020;
    TemplateText text;
    std::int32_t value = 0;
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    std::int32_t windowKind = 0;
    std::int32_t floating = 0;
    std::int32_t closeBox = 0;
    std::int32_t dialogEnabled = 1;
    std::int32_t modal = 1;
    std::uint32_t defaultId = 0x20202020;
    std::uint32_t cancelId = 0x20202020;

    bool Has(TemplateSetting setting) const { return (settings & setting) != 0; }
    bool operator==(const TemplateView&) const = default;
};

struct ViewTemplate {
    std::int32_t number = 0;  // 1 to 65535
    std::int32_t builder = 0; // 1 to 17
    std::vector<TemplateView> views;
    bool operator==(const ViewTemplate&) const = default;
};

// Empty when the template keeps every rule, else what is wrong and in which view: the
// number and builder in range; 1 to kMaxTemplateViews views; the first at depth 0, every
// other at depth 1 to one more than the view before; a class of the catalogue; a tag of
// four printable characters; a frame within +-kMaxTemplateCoordinate, its size not
// negative; flags 0 or 1; only known settings, each fitting the class; texts printable
// (line breaks allowed, no other control character) and at most kMaxTemplateText long; 16-bit fields (picture, window kind, font, face, size,
// justification) in range, the justification one of 0, 1, -1, -2.
std::string CheckViewTemplate(const ViewTemplate& source);

// A tag written as text: exactly four characters, most significant first.
bool TagFromText(std::string_view text, std::uint32_t& tag);

// Compiles one source file into its templates. False, with `error` naming the line and
// what is wrong, when a line cannot be read or a template breaks a rule (CheckViewTemplate).
bool ParseTemplateSource(std::string_view source, std::vector<ViewTemplate>& templates, std::string& error);

// The table of the templates (see the top of this file).
std::vector<std::uint8_t> WriteTemplateTable(std::span<const ViewTemplate> templates);

// What a table read gives: the templates that keep every rule, and a line for each one
// refused.
struct TemplateTableRead {
    std::vector<ViewTemplate> templates;
    std::vector<std::string> refused;
};

// Reads the table. False, with `error` set and `out` untouched, when the header is bad.
// Otherwise every template is read and checked on its own: one that is cut short, breaks a
// rule or repeats the number of another template of its builder is refused and the next is
// read after it; a length that leaves the table ends the read there.
bool ReadTemplateTable(std::span<const std::uint8_t> table, TemplateTableRead& out, std::string& error);
