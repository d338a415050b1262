#pragma once
// CNorlaDocument: the program's document. It makes the view factory with the program's
// template builders (gViewFactory, through which the display and asset managers build
// views), and opens and saves games through the saved-game file.
//
// Commands: 32771 (Ctrl+P) one phase step; new (Ctrl+N) clears the restoring flag; open
// (Ctrl+O) asks for a saved game and loads it; save (Ctrl+S) asks for a file name the first
// time, then saves to it; save as always asks.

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
    // Saves the running game at the path, under the wait cursor.
    bool OnSaveDocument(const std::string& path);
    const std::string& GetPathName() const { return fPathName; }

    // The document's commands; false for any other.
    bool OnCommand(std::uintptr_t command);

private:
    bool SaveAs();

    CNorlaApp& fApp;
    std::string fPathName;
};
