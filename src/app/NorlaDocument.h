#pragma once
// CNorlaDocument: the program's document. It makes the view factory with the program's
// template builders (gViewFactory, through which the display and asset managers build
// views), and opens and saves games through the saved-game file.
//
// Commands: 32771 (Ctrl+P) one phase step; new (Ctrl+N) clears the restoring flag; open
// (Ctrl+O) asks for a saved game (the file dialog) and loads it through the saved-game file,
// as the load screen does: a file refused leaves the running game as it was; save (Ctrl+S)
// asks for a file name the first time, then saves to it; save as always asks. Before a game
// has begun (the title and new-world screens) the save commands do nothing. The document
// keeps its file name only for the game it opened or saved: once another game runs (a new
// one, or one loaded on the load screen), save asks again rather than write over the file
// of another game. A save that fails (written to a temporary file, renamed over the file
// only when whole) leaves the file as it was and tells the player.

#include <cstdint>
#include <string>

class CNorlaApp;

class CNorlaDocument {
public:
    explicit CNorlaDocument(CNorlaApp& app);
    // Deletes the view factory.
    ~CNorlaDocument();
    CNorlaDocument(const CNorlaDocument&) = delete;
    CNorlaDocument& operator=(const CNorlaDocument&) = delete;

    // A new document: the game is not being restored.
    bool OnNewDocument();
    // Loads the saved game at the path (the game is being restored meanwhile), under the
    // wait cursor; true when it replaced the running game.
    bool OnOpenDocument(const std::string& path);
    // Saves the running game at the path, under the wait cursor; tells the player when it
    // could not be saved.
    bool OnSaveDocument(const std::string& path);
    // The file of the running game: the one it was opened from or last saved as; empty
    // when the running game has none.
    std::string GetPathName() const;

    // The document's commands; false for any other.
    bool OnCommand(std::uintptr_t command);

private:
    bool SaveAs();

    // The game is now the one in the file.
    void Remember(const std::string& path);

    CNorlaApp& fApp;
    std::string fPathName;
    // The game the file holds (its simulation manager's serial).
    std::uint32_t fGameSerial = 0;
};
