/*
 * Builds a throwaway game folder, settings folder and program object for start-up tests, and plays
 * the part of the user. Constructing the fixture redirects XDG_CONFIG_HOME and takes over the help
 * service; a test then writes packs and settings, and Start runs the program on them. The dialog
 * overrides note what they were shown in fields of TestApp and answer from other fields, so those
 * answers must be set before the program asks. Destruction shuts the program down first and gives
 * the environment back after.
 */
#include "AppTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <utility>

#include "app/GameView.h"
#include "framework/StaticText.h"
#include "framework/Window.h"
#include "services/Services.h"
#include "gfx/Pack.h"
#include "pack/PackWriter.h"
#include "port/plat/File.h"
#include "support/paths/TestPaths.h"
#include "templates/TemplateLibrary.h"

namespace {

// Lowest byte first, whatever the host's byte order: 1064 (0x428) becomes 28 04 00 00.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// A failed ASSERT returns from this helper only: the test is marked as failed, but the caller
// carries on.
void WritePack(const std::string& path, const gfx::PackWriter& writer) {
    const std::vector<std::uint8_t> bytes = writer.finish();
    ASSERT_TRUE(plat::WriteFileAtomically(path, bytes.data(), bytes.size())) << path;
}

// A data pack holding the view templates of the built game's data pack, so that the main
// window can be built, and the other tables of it named.
void WriteDataPack(const std::string& path, const std::vector<std::string>& tables) {
    gfx::Pack built;
    ASSERT_TRUE(built.open(std::string(KV_GAME_DIR) + "/data.kpk")) << built.error();
    gfx::PackWriter writer;
    for (const std::string& name : tables) {
        const std::span<const std::uint8_t> table = built.find(gfx::PackType::Table, name);
        ASSERT_NE(table.data(), nullptr) << name;
        ASSERT_TRUE(writer.add(gfx::PackType::Table, name, table)) << writer.error();
    }
    const std::span<const std::uint8_t> templates = built.find(gfx::PackType::Table, kTemplateTableName);
    ASSERT_NE(templates.data(), nullptr);
    ASSERT_TRUE(writer.add(gfx::PackType::Table, kTemplateTableName, templates)) << writer.error();
    WritePack(path, writer);
}

class RecordingSoundPlayer : public IProgramSoundPlayer {
public:
    explicit RecordingSoundPlayer(TestApp& app) : fApp(app) {}
    // The callback is read from the TestApp, so the player has to be freed while the TestApp's own
    // members still exist.
    ~RecordingSoundPlayer() override {
        if (fApp.onSoundPlayerFreed) fApp.onSoundPlayerFreed();
    }
    void Open(std::int16_t idleFrequency) override { fApp.soundPlayerOpened = idleFrequency; }

private:
    TestApp& fApp;
};

} // namespace

// A step right adds 7 and a step down adds 13, modulo 256, so a shifted or flipped picture gives
// other values: (10, 20) is 70 + 260 = 330, stored as 74.
std::uint8_t SplashPixel(int x, int y) { return static_cast<std::uint8_t>((x * 7 + y * 13) % 256); }

// The pixels start at byte 1064, after the 40-byte header and 256 palette entries of 4 bytes. A 60
// by 40 picture adds 2400 bytes, 3464 in all.
std::vector<std::uint8_t> BitmapBlob(int width, int height, const std::function<std::uint8_t(int, int)>& pixel) {
    // Bitmap rows are padded to a multiple of 4 bytes: width 60 stays 60, width 61 takes 64.
    const int stride = (width + 3) / 4 * 4;
    std::vector<std::uint8_t> blob;
    PutU32(blob, 40);
    PutU32(blob, static_cast<std::uint32_t>(width));
    PutU32(blob, static_cast<std::uint32_t>(height));
    PutU16(blob, 1);
    PutU16(blob, 8);
    PutU32(blob, 0);
    PutU32(blob, static_cast<std::uint32_t>(stride * height));
    PutU32(blob, 0);
    PutU32(blob, 0);
    PutU32(blob, 256);
    PutU32(blob, 0);
    // Red equals the index, so no two entries share a colour, and the three channels follow
    // different rules, so swapped channels show: entry 200 is red 200, green 55, blue 100.
    for (int i = 0; i < 256; ++i) {
        blob.push_back(static_cast<std::uint8_t>(i / 2));       // blue
        blob.push_back(static_cast<std::uint8_t>(255 - i));     // green
        blob.push_back(static_cast<std::uint8_t>(i));           // red
        blob.push_back(0);
    }
    // A positive height in the header means the last row is stored first. The pixel rule still
    // counts rows from the top and is not asked about the padding.
    for (int row = height - 1; row >= 0; --row) { // bottom-up
        for (int x = 0; x < stride; ++x) blob.push_back(x < width ? pixel(x, row) : 0);
    }
    return blob;
}

// --- the dialogs and the sound player -------------------------------------------------------

int TestApp::RunLanguageDialog(LanguageDialogState& state) {
    // The copy is taken before the callback can change the state, so the record holds what the
    // program passed in.
    languageDialogs.push_back(state);
    if (onLanguageDialog) onLanguageDialog(state);
    return realLanguageDialog ? CNorlaApp::RunLanguageDialog(state) : kDialogOk;
}

int TestApp::RunSwitchIdentityDialog(std::int16_t& power) {
    // On any answer but OK the caller's value stays untouched, as in the other developer dialogs
    // here.
    if (answer == kDialogOk) power = identityChoice;
    return answer;
}

int TestApp::RunRunOffTurnsDialog(std::int32_t& turns) {
    if (answer == kDialogOk) turns = turnsChoice;
    return answer;
}

int TestApp::RunBequeathDialog(BequeathRequest& request) {
    bequeathShownFor.push_back(request.power);
    if (answer == kDialogOk) request = bequeathChoice;
    return answer;
}

int TestApp::RunWarpDialog(ListDialogState& state) {
    listDialogs.push_back(state);
    if (answer == kDialogOk) state.selected = listChoice;
    return answer;
}

int TestApp::RunPickNationDialog(ListDialogState& state) {
    // Unlike the warp dialog, this leaves state.selected as it came. The count is not reset here,
    // so a test that picks a second time must set pickNationShowings back to 0.
    listDialogs.push_back(state);
    // OK brings the dialog back: the second showing is cancelled.
    return ++pickNationShowings == 1 ? answer : kDialogCancel;
}

std::unique_ptr<IProgramSoundPlayer> TestApp::CreateSoundPlayer() {
    if (realSoundPlayer) return CNorlaApp::CreateSoundPlayer();
    return std::make_unique<RecordingSoundPlayer>(*this);
}

// --- the fixture ----------------------------------------------------------------------------

TestProgram::TestProgram() {
    // The old value is copied because setenv may invalidate the pointer. The flag tells a variable
    // that was set but empty from one that was not set.
    if (const char* previous = std::getenv("XDG_CONFIG_HOME")) {
        fHadConfig = true;
        fPreviousConfig = previous;
    }
    ::setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    AddEmptyPack(kProgramResourceFile);
    fPreviousHelp = std::exchange(Services().helpMgr, &fScreens);
}

TestProgram::~TestProgram() {
    Stop();
    // A help manager installed since by a game is left in place; only the recorder, which is about
    // to be destroyed, is taken out.
    if (Services().helpMgr == &fScreens) Services().helpMgr = fPreviousHelp;
    if (fHadConfig) {
        ::setenv("XDG_CONFIG_HOME", fPreviousConfig.c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
}

void TestProgram::AddLanguage(const TestLanguage& language, bool withPacks) {
    gfx::PackWriter writer;
    writer.addString(kLanguageNameString, language.name);
    writer.addString(kPictureLibraryString, language.pictures);
    writer.addString(kDataLibraryString, language.data);
    writer.addString(kStringLibraryString, language.strings.empty() ? language.file : language.strings);
    writer.addString(kSoundLibraryString, language.sounds);
    WritePack(game.File(language.file), writer);
    // Without packs the library still names them, which lets a test start with packs absent or
    // written by another call.
    if (!withPacks) return;
    if (!language.strings.empty()) WritePack(game.File(language.strings), writer);
    gfx::PackWriter pictures;
    ASSERT_TRUE(pictures.add(gfx::PackType::Bitmap, 950, BitmapBlob(kTestSplashWidth, kTestSplashHeight, SplashPixel)))
        << pictures.error();
    WritePack(game.File(language.pictures), pictures);
    WriteDataPack(game.File(language.data), language.dataTables);
    AddEmptyPack(language.sounds);
}

void TestProgram::AddEmptyPack(const std::string& name) { WritePack(game.File(name), gfx::PackWriter()); }

void TestProgram::AddProgramResources() {
    std::filesystem::copy_file(std::string(KV_GAME_DIR) + "/" + kProgramResourceFile, game.File(kProgramResourceFile),
                               std::filesystem::copy_options::overwrite_existing);
}

void TestProgram::Store(const std::string& language, std::int32_t autoRes) {
    plat::Settings settings(plat::Settings::DefaultPath());
    ASSERT_TRUE(settings.setString("Setup", "Language", language));
    ASSERT_TRUE(settings.setInt("Setup", "AutoRes", autoRes));
}

std::string TestProgram::StoredLanguage() const {
    // A new Settings object is made for each query, and the odd default tells a missing key from a
    // stored empty string.
    return plat::Settings(plat::Settings::DefaultPath()).getString("Setup", "Language", "<none>");
}

std::int32_t TestProgram::StoredAutoRes() const {
    return plat::Settings(plat::Settings::DefaultPath()).getInt("Setup", "AutoRes", -12345);
}

bool TestProgram::Start(const std::vector<std::string>& args) {
    // Set before InitInstance, so that Stop also runs ExitInstance after a start-up that failed.
    fStarted = true;
    return app.InitInstance(args);
}

int TestProgram::Stop() {
    // A call before Start or after the first Stop returns 0, not the earlier exit code.
    if (!fStarted || fStopped) return 0;
    fStopped = true;
    return app.ExitInstance(0);
}

TView* TestProgram::Root() const {
    CIncludeView* view = GetGameView();
    return view ? view->GetRootView() : nullptr;
}

// The player captures this object, so the reader must not outlive the program and the destructor
// has to unhook it.
NoticeReader::NoticeReader(TestProgram& program, std::function<bool()> also) : fProgram(program) {
    program.headless.backend().setPlayer([this, also] {
        if (also && also()) return;
        for (TWindow* window : gWindowList) {
            TView* okay = window->IsPosed() ? window->FindSubView(MakeId("okay")) : nullptr;
            if (!okay || !okay->IsShown()) continue;
            std::string text;
            if (auto* info = dynamic_cast<TStaticText*>(window->FindSubView(MakeId("info")))) info->GetText(text);
            // Added even when the notice has no "info" text, so entries keep step with the answers
            // given.
            texts.push_back(text);
            TView* cancel = window->FindSubView(MakeId("cncl"));
            TView* answer = decline && cancel && cancel->IsShown() ? cancel : okay;
            // The button's middle goes from its own coordinates to the window's, then the window's
            // location is added. A button of 80 by 24 at (20, 30) in a window at (100, 50) is
            // clicked at (160, 92).
            Point middle{static_cast<std::int16_t>(answer->GetSize().h / 2), static_cast<std::int16_t>(answer->GetSize().v / 2)};
            answer->LocalToGlobal(middle);
            const Point at = window->GetLocation();
            for (const plat::InputKind kind : {plat::InputKind::MouseDown, plat::InputKind::MouseUp})
                fProgram.headless.backend().pushInput(plat::InputEvent::Mouse(kind, at.h + middle.h, at.v + middle.v));
            // One answer per wait: the program must handle the queued click before the window list
            // is looked at again.
            return;
        }
    });
}

// Leaves the backend with no player, even if one was set before this reader.
NoticeReader::~NoticeReader() { fProgram.headless.backend().setPlayer({}); }
