// View templates as data: the source the tools compile, the table the program reads, and
// the rules both check (a bad record refuses its template, the others stand).

#include "templates/TemplateData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "port/pixel/ByteOrder.h"

namespace template_data_test {

namespace {

// One template of every setting.
constexpr const char* kFullSource = R"(# a comment, then a blank line

template 40000 BuildTemplatesGeneral
0 TWindow "WIND" 62 37 300 200 1 1 99 window 12 1 1 dialog 0 1 "okay" "cncl"
1 TPicture "DLOG" 0 0 300 200 0 1 0 control 10 0 0 0 0 picture 9421
2 TStaticText "titl" 1 2 3 4 0 1 0 cursor 1 0 color 255 16777215 control 13 1 2 3 4 text "A title, with blanks" 3 1 14 8469784 -2
2 TNumberText "numb" 5 6 7 8 1 0 -5 text "9999" 0 0 0 0 1 number 42 -10 100
2 TCluster "clus" 9 10 11 12 0 1 0 control 5 0 0 0 0 member "    "
3 TUpDownPictureButton "but1" 0 0 25 25 1 1 0 picture 9433
template 2016 BuildTemplatesMinisters
0 TView "base" 0 0 2000 2000 0 1 0
)";

// A failed parse is recorded by EXPECT and the function still returns, so a caller asserts the
// size before it indexes the result.
std::vector<ViewTemplate> Parse(const std::string& source) {
    std::vector<ViewTemplate> templates;
    std::string error;
    EXPECT_TRUE(ParseTemplateSource(source, templates, error)) << error;
    return templates;
}

// A one-view template of builder 6 that keeps the rules, to be spoiled by a case.
ViewTemplate Plain(std::int32_t number) {
    ViewTemplate plain{number, 6, {}};
    // Apart from its class, the view keeps the defaults of TemplateView. The tests below count on
    // these passing the check: a spoiled case must be refused for its one fault, and the templates
    // beside it must stand.
    plain.views.push_back(TemplateView{});
    plain.views[0].className = "TView";
    return plain;
}

// The source is checked field by field against numbers typed here, then written to the table and
// read back. The first half catches a parser that swaps two values, which the round trip would
// carry along unnoticed.
TEST(TemplateSource, EverySettingIsReadAndSurvivesTheTable) {
    const std::vector<ViewTemplate> parsed = Parse(kFullSource);
    ASSERT_EQ(parsed.size(), 2u);
    const ViewTemplate& full = parsed[0];
    // 40000 lies past 32767, so a number squeezed through a signed 16-bit field would come back
    // negative here.
    EXPECT_EQ(full.number, 40000);
    EXPECT_EQ(full.builder, 6);
    // The template line names its builder and the record keeps a number: BuildTemplatesGeneral
    // gives 6, BuildTemplatesMinisters gives 8.
    EXPECT_EQ(parsed[1].builder, 8);
    ASSERT_EQ(full.views.size(), 6u);

    const TemplateView& window = full.views[0];
    EXPECT_EQ(window.tag, 0x57494E44u); // 'WIND'
    EXPECT_EQ(window.userValue, 99);
    // The settings are bits of one number, compared whole, so a missing setting fails as surely as
    // one too many.
    EXPECT_EQ(window.settings, kSettingWindow | kSettingDialog);
    EXPECT_EQ(window.windowKind, 12);
    EXPECT_EQ(window.dialogEnabled, 0);
    EXPECT_EQ(window.defaultId, 0x6F6B6179u); // 'okay'
    const TemplateView& title = full.views[2];
    EXPECT_EQ(title.depth, 2);
    EXPECT_EQ(title.subviewCursor, 0);
    EXPECT_EQ(title.textColour, 255u);
    EXPECT_EQ(title.backColour, 16777215u);
    EXPECT_EQ((std::vector<std::int32_t>{title.inset[0], title.inset[1], title.inset[2], title.inset[3]}),
              (std::vector<std::int32_t>{1, 2, 3, 4}));
    // The quotes keep the comma and the blanks inside one text. The five numbers after it fill the
    // remaining fields in the order written, the last of them negative.
    EXPECT_EQ(title.text, (TemplateText{"A title, with blanks", 3, 1, 14, 8469784, -2}));
    const TemplateView& number = full.views[3];
    EXPECT_EQ(number.userValue, -5);
    EXPECT_EQ((std::vector<std::int32_t>{number.value, number.minimum, number.maximum}),
              (std::vector<std::int32_t>{42, -10, 100}));
    // Four blanks are a tag like another, 0x20 in each byte, and must not be trimmed away.
    EXPECT_EQ(full.views[4].member, 0x20202020u);
    EXPECT_EQ(full.views[5].depth, 3);

    TemplateTableRead read;
    std::string error;
    ASSERT_TRUE(ReadTemplateTable(WriteTemplateTable(parsed), read, error)) << error;
    // The reader returns true even when it refuses a template, so the empty list is what shows
    // that both were accepted.
    EXPECT_TRUE(read.refused.empty());
    EXPECT_EQ(read.templates, parsed);
}

// A text's line break is written "\n" in the source (a backslash itself "\\") and travels
// through the table as the line feed the text view breaks its lines at.
TEST(TemplateSource, ALineBreakInATextIsWrittenAsAnEscapeAndSurvivesTheTable) {
    const std::vector<ViewTemplate> parsed = Parse(
        "template 3 BuildTemplatesGeneral\n"
        "0 TStaticText \"titl\" 0 0 10 10 0 1 0 text \"Not Final \\nCombat Report \\\\ C:\\\\\" 3 5 14 0 1\n");
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_EQ(parsed[0].views[0].text.text, "Not Final \nCombat Report \\ C:\\");
    TemplateTableRead read;
    std::string error;
    ASSERT_TRUE(ReadTemplateTable(WriteTemplateTable(parsed), read, error)) << error;
    EXPECT_TRUE(read.refused.empty());
    EXPECT_EQ(read.templates, parsed);
}

TEST(TemplateSource, AMalformedLineIsRefusedNamingItsLine) {
    struct Case {
        const char* source;
        // The start of the expected message, up to where the wording matters.
        const char* says;
    };
    const Case cases[] = {
        {"0 TView \"base\" 0 0 1 1 1 1 0\n", "line 1: a view before the first template line"},
        {"template 5 BuildTemplatesNowhere\n", "line 1: unknown builder"},
        {"template 5 BuildTemplatesGeneral\n0 TView \"base 0 0 1 1 1 1 0\n", "line 2: a quote is not closed"},
        {"template 5 BuildTemplatesGeneral\n0 TView \"bas\" 0 0 1 1 1 1 0\n", "line 2: the tag \"bas\""},
        {"template 5 BuildTemplatesGeneral\n0 TView \"base\" 0 0 1 1 1 1\n", "line 2: a number is missing"},
        {"template 5 BuildTemplatesGeneral\n0 TView \"base\" 0 x 1 1 1 1 0\n", "line 2: \"x\" is not a number"},
        {"template 5 BuildTemplatesGeneral\n0 TView \"base\" 0 0 1 1 1 1 0 shade 3\n", "line 2: unknown setting"},
        {"template 5 BuildTemplatesGeneral\n0 TView \"base\" 2147483648 0 1 1 1 1 0\n", "line 2: a number is out of range"},
        {"template 5 BuildTemplatesGeneral\n0 TView \"base\" 0 0 1 1 1 1 0 color -1 0\n", "line 2: a number is out of range"},
        {"template 5 BuildTemplatesGeneral\n0 TView \"base\" 0 0 1 1 1 1 0 cursor 1 1 cursor 1 0\n",
         "line 2: the setting cursor is given twice"},
        {"template 5 BuildTemplatesGeneral\n0 TStaticText \"base\" 0 0 1 1 1 1 0 text \"one\\ttwo\" 0 0 0 0 0\n",
         "line 2: a backslash in a text"},
        {"template 5 BuildTemplatesGeneral\n0 TStaticText \"base\" 0 0 1 1 1 1 0 text \"ends in \\\" 0 0 0 0 0\n",
         "line 2: a backslash in a text"},
        // The rules of the records, named by the template's line.
        {"template 5 BuildTemplatesGeneral\n0 TView \"base\" 0 0 1 1 1 1 0\n0 TView \"two \" 0 0 1 1 1 1 0\n",
         "line 1: template 5: view 2: the depth is out of order"},
        {"template 5 BuildTemplatesGeneral\n0 TStaticText \"base\" 0 0 1 1 1 1 0 picture 3\n",
         "line 1: template 5: view 1: the setting picture does not fit the class TStaticText"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        std::vector<ViewTemplate> templates;
        std::string error;
        EXPECT_FALSE(ParseTemplateSource(c.source, templates, error));
        // rfind from position 0 can match at the start alone, so the message must begin with these
        // words and may go on after them.
        EXPECT_EQ(error.rfind(c.says, 0), 0u) << error;
        EXPECT_TRUE(templates.empty());
    }
}

TEST(TemplateRecords, ABadRecordIsRefusedByTheCheckAndByTheTableReader) {
    struct Case {
        const char* what;
        // A plain function pointer: the lambdas below convert to it because they capture nothing.
        void (*spoil)(ViewTemplate&);
        const char* says;
    };
    // Each case breaks one rule of a template that otherwise passes. In the tag 0x41420A44 the
    // third byte, 0x0A, is a line feed; 70000 is past 65535, the largest number 16 bits hold.
    const Case cases[] = {
        {"number 0", [](ViewTemplate& t) { t.number = 0; }, "the template number"},
        {"builder 18", [](ViewTemplate& t) { t.builder = 18; }, "the builder"},
        {"a root below depth 0", [](ViewTemplate& t) { t.views[0].depth = 1; }, "view 1: the depth"},
        {"a depth that jumps", [](ViewTemplate& t) { t.views.push_back(t.views[0]), t.views[1].depth = 2; },
         "view 2: the depth"},
        {"an unknown class", [](ViewTemplate& t) { t.views[0].className = "TSpaceship"; }, "view 1: the class"},
        {"a tag with a control character", [](ViewTemplate& t) { t.views[0].tag = 0x41420A44; }, "view 1: the tag"},
        {"a negative size", [](ViewTemplate& t) { t.views[0].width = -1; }, "view 1: the size"},
        {"a frame out of range", [](ViewTemplate& t) { t.views[0].v = 40000; }, "view 1: the frame"},
        {"shown 2", [](ViewTemplate& t) { t.views[0].shown = 2; }, "view 1: enabled and shown"},
        {"an unknown setting bit", [](ViewTemplate& t) { t.views[0].settings = 1u << 12; }, "view 1: an unknown"},
        {"a window setting on a view", [](ViewTemplate& t) { t.views[0].settings = kSettingWindow; },
         "view 1: the setting window does not fit the class TView"},
        {"a text setting on a picture",
         [](ViewTemplate& t) { t.views[0].className = "TPicture", t.views[0].settings = kSettingText; },
         "view 1: the setting text does not fit the class TPicture"},
        {"justification 2",
         [](ViewTemplate& t) {
             // The class and the setting have to agree first, or the check would complain of a
             // text setting on a TView and the justification would go untested.
             t.views[0].className = "TStaticText", t.views[0].settings = kSettingText;
             t.views[0].text.justification = 2;
         },
         "view 1: the justification"},
        {"a text with a tab",
         [](ViewTemplate& t) {
             t.views[0].className = "TStaticText", t.views[0].settings = kSettingText;
             t.views[0].text.text = "one\ttwo";
         },
         "view 1: the text holds"},
        {"a text with a carriage return",
         [](ViewTemplate& t) {
             t.views[0].className = "TStaticText", t.views[0].settings = kSettingText;
             // The line feed in this text is allowed, as the escape test shows, so the refusal
             // must come from the carriage return.
             t.views[0].text.text = "one\r\ntwo";
         },
         "view 1: the text holds"},
        {"a picture number beyond 16 bits",
         [](ViewTemplate& t) { t.views[0].className = "TPicture", t.views[0].settings = kSettingPicture, t.views[0].picture = 70000; },
         "view 1: the picture number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ViewTemplate bad = Plain(20);
        c.spoil(bad);
        const std::string problem = CheckViewTemplate(bad);
        EXPECT_NE(problem.find(c.says), std::string::npos) << problem;

        // In the table between two good templates: only it is refused.
        const std::vector<ViewTemplate> written{Plain(10), bad, Plain(30)};
        TemplateTableRead read;
        std::string error;
        // The writer puts the bad record into the table unchecked, which lets the reader's own
        // check be tested. One refused template does not fail the whole read.
        ASSERT_TRUE(ReadTemplateTable(WriteTemplateTable(written), read, error)) << error;
        ASSERT_EQ(read.templates.size(), 2u);
        EXPECT_EQ(read.templates[0].number, 10);
        // Finding 30 shows that the reader steps over the refused body and picks up the next
        // header at the right byte.
        EXPECT_EQ(read.templates[1].number, 30);
        ASSERT_EQ(read.refused.size(), 1u);
        EXPECT_NE(read.refused[0].find(c.says), std::string::npos) << read.refused[0];
    }
}

TEST(TemplateTable, CountsAndLengthsFromTheTableAreCheckedBeforeUse) {
    const std::vector<ViewTemplate> good{Plain(10), Plain(30)};
    const std::vector<std::uint8_t> table = WriteTemplateTable(good);
    // Spoils a copy of the good table by overwriting four bytes at the offset, so the cases do not
    // build on one another.
    const auto with = [&](std::size_t offset, std::uint32_t value) {
        std::vector<std::uint8_t> spoiled = table;
        byteorder::StoreBE32(spoiled.data() + offset, value);
        return spoiled;
    };
    // Header: magic, version, count; then template 10's number, builder, views, length.
    constexpr std::size_t kCount = 8, kViews = 20, kLength = 24;
    // Both templates are the same size: a 16-byte header and the body.
    const std::size_t firstBody = (table.size() - 12) / 2 - 16;

    // The entry "kept" is a marker: a read that fails on the header must leave the caller's result
    // as it was.
    TemplateTableRead untouched;
    untouched.refused.push_back("kept");
    std::string error;
    // In turn: a wrong magic, version 2, a count far beyond the table, a count that is -1 when
    // read as signed, and a table cut to 10 of the header's 12 bytes.
    for (const std::vector<std::uint8_t>& header :
         {with(0, 0x4B56544E), with(4, 2), with(kCount, 0x7FFFFFFF), with(kCount, 0xFFFFFFFF),
          std::vector<std::uint8_t>(table.begin(), table.begin() + 10)}) {
        TemplateTableRead read = untouched;
        EXPECT_FALSE(ReadTemplateTable(header, read, error));
        EXPECT_EQ(read.refused, untouched.refused);
    }

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        // The numbers of the templates that must survive the damage, in table order.
        std::vector<std::int32_t> kept;
        const char* says;
    };
    // Damage inside template 10 costs that template alone, because its length still leads to 30. A
    // wrong length loses the place where 30 starts: with 4 bytes too many, the body swallows the
    // start of the next header, so nothing is kept. The class name's length stands at offset 32,
    // four bytes into the body that starts at 28.
    const Case cases[] = {
        {"a view count beyond the limit", with(kViews, 0x7FFFFFFF), {30}, "the view count"},
        {"no views", with(kViews, 0), {30}, "the view count"},
        {"more views than the body holds", with(kViews, 2), {30}, "cut short"},
        {"a body longer than its views", with(kLength, static_cast<std::uint32_t>(firstBody + 4)), {}, "bytes are left"},
        {"a length beyond the table", with(kLength, 0x7FFFFFF0), {}, "the rest is not read"},
        {"a negative length", with(kLength, 0xFFFFFFFF), {}, "the rest is not read"},
        {"a class name longer than any", with(kLength + 8, 0x7FFFFFFF), {30}, "cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemplateTableRead read;
        ASSERT_TRUE(ReadTemplateTable(c.bytes, read, error)) << error;
        std::vector<std::int32_t> kept;
        for (const ViewTemplate& each : read.templates) kept.push_back(each.number);
        EXPECT_EQ(kept, c.kept);
        // A spoiled length may bring more than one refusal, so the list is checked for being
        // filled and its first entry for the reason.
        ASSERT_FALSE(read.refused.empty());
        EXPECT_NE(read.refused[0].find(c.says), std::string::npos) << read.refused[0];
    }
}

TEST(TemplateTable, ABuilderKeepsOneTemplateOfANumberAndTwoBuildersMayShareOne) {
    ViewTemplate ministers = Plain(2016);
    ministers.builder = 8;
    ViewTemplate diplomacy = Plain(2016);
    diplomacy.builder = 4;
    ViewTemplate again = diplomacy;
    // The changed tag tells the two templates of builder 4 apart, so the comparison below can show
    // which one was kept.
    again.views[0].tag = 0x41414141;
    const std::vector<ViewTemplate> written{diplomacy, ministers, again};
    TemplateTableRead read;
    std::string error;
    ASSERT_TRUE(ReadTemplateTable(WriteTemplateTable(written), read, error)) << error;
    ASSERT_EQ(read.templates.size(), 2u);
    // The first of a number stands and the later one is refused. The ministers' template between
    // them shares 2016 under builder 8 and is not touched.
    EXPECT_EQ(read.templates[0], diplomacy);
    EXPECT_EQ(read.templates[1], ministers);
    ASSERT_EQ(read.refused.size(), 1u);
    EXPECT_NE(read.refused[0].find("its builder has this number already"), std::string::npos);
}

} // namespace

} // namespace template_data_test
