#pragma once
// What the labels of the buttons say, template by template, and how a text is found to be a
// button's label. Two tests read the table: the program's (the texts the screens and windows
// write when they are drawn, tests/app/ButtonLabelsTest.cpp) and the art's (the words the
// pictures carry, tests/tools/ButtonCaptionsTest.cpp). A label is a text written on the
// button, just under it or just right of it; a button whose label moved to another button,
// or whose tag was given another action, no longer reads its row.
//
// Header only and free of the program's types: the art's tests link none of the game.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace button_labels {

// A rectangle on the canvas (right and bottom excluded).
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    int CentreH() const { return (left + right) / 2; }
    int CentreV() const { return (top + bottom) / 2; }
    bool Empty() const { return right <= left || bottom <= top; }
};

// Whether a text written in `text` labels the button standing in `button`: it lies on the
// button (its middle inside it); it is centred on it (within 8 pixels) under it, starting in
// its lower half and at most 30 pixels below it, or over it, ending in its upper half and at
// most 16 pixels above it; or it stands right of it, at most 16 pixels away, its middle level
// with the button, which is not much taller than the text.
inline bool CentredUnder(const Box& text, const Box& button) {
    return !text.Empty() && !button.Empty() && std::abs(text.CentreH() - button.CentreH()) <= 8 &&
           text.top > button.CentreV() && text.top - button.bottom <= 30;
}
inline bool CentredOver(const Box& text, const Box& button) {
    return !text.Empty() && !button.Empty() && std::abs(text.CentreH() - button.CentreH()) <= 8 &&
           text.bottom <= button.CentreV() && button.top - text.bottom <= 16;
}
inline bool Labels(const Box& text, const Box& button) {
    if (text.Empty() || button.Empty()) return false;
    const bool middleOn = text.CentreH() >= button.left && text.CentreH() < button.right && text.CentreV() >= button.top &&
                          text.CentreV() < button.bottom;
    if (middleOn || CentredUnder(text, button) || CentredOver(text, button)) return true;
    const bool level = text.CentreV() >= button.top && text.CentreV() < button.bottom &&
                       button.Height() <= 3 * text.Height() + 8;
    return level && text.left >= button.right && text.left - button.right <= 16;
}

// Two buttons side by side (their tops level, at most 8 pixels apart) as one: a text centred
// under the pair labels both.
inline bool Pair(const Box& a, const Box& b, Box& both) {
    if (std::abs(a.top - b.top) > 2 || b.left < a.right || b.left - a.right > 8) return false;
    both = Box{a.left, std::min(a.top, b.top), b.right, std::max(a.bottom, b.bottom)};
    return true;
}

// Where a label comes from: written by the program when the view is drawn, or set in the
// picture by the art.
enum class Source { kDrawn, kPicture };

// One labelled button: its template, the state the test shows it in (the diplomacy screen's
// panel; 0 elsewhere), its tag, what the tag does, and the words of its label. `action` and
// `parameter` are the diplomacy map's click action and parameter the button sets, where the
// test checks them (-1 elsewhere), and `help` its hover help. A button that carries words
// twice (on its own picture and on the background behind it) has a row for each.
struct Row {
    int templateNumber;
    int state;
    const char* tag;
    const char* does;
    const char* label;
    Source source = Source::kDrawn;
    int action = -1;
    int parameter = -1;
    const char* help = nullptr; // the hover help, where the test checks it
};

// The action of a button that leaves the click action as it was.
inline constexpr int kActionKept = -2;

// The table. The diplomacy screen's states are its panels: 1 treaties, 2 grants, 3 trade.
inline const std::vector<Row>& Table() {
    using S = Source;
    static const std::vector<Row> rows = {
        // The diplomacy screen's treaties: a proposal (the map's click actions 2..6), a
        // consulate (14) or an embassy (15) for the next country clicked.
        {2008, 1, "scr0", "invites the country into the empire", "Empire", S::kDrawn, 2, -1, "Invite them into your empire"},
        {2008, 1, "scr1", "proposes an alliance", "Alliance", S::kDrawn, 3, -1, "Propose an alliance"},
        {2008, 1, "scr2", "proposes a non-aggression pact", "Non-aggression", S::kDrawn, 4, -1, "Propose a non-aggression pact"},
        {2008, 1, "scr3", "proposes peace", "Peace", S::kDrawn, 5, -1, "Propose peace"},
        {2008, 1, "scr4", "declares war", "War", S::kDrawn, 6, -1, "Declare war on them"},
        {2008, 1, "scr5", "opens a consulate", "Consulate", S::kDrawn, 14, -1, "Open a consulate ($500)"},
        {2008, 1, "scr6", "opens an embassy", "Embassy", S::kDrawn, 15, -1, "Open an embassy ($5,000)"},
        // Its grants: an amount (parameter 0..3: 1000, 3000, 5000, 10000) given once (7) or
        // every turn (8); each pair of buttons stands over its amount.
        {2008, 2, "doc0", "grants $1,000 once", "$1,000", S::kDrawn, 7, 0, "Grant $1,000 once"},
        {2008, 2, "doc1", "grants $1,000 every turn", "$1,000", S::kDrawn, 8, 0, "Grant $1,000 every turn"},
        {2008, 2, "doc2", "grants $3,000 once", "$3,000", S::kDrawn, 7, 1, "Grant $3,000 once"},
        {2008, 2, "doc3", "grants $3,000 every turn", "$3,000", S::kDrawn, 8, 1, "Grant $3,000 every turn"},
        {2008, 2, "doc4", "grants $5,000 once", "$5,000", S::kDrawn, 7, 2, "Grant $5,000 once"},
        {2008, 2, "doc5", "grants $5,000 every turn", "$5,000", S::kDrawn, 8, 2, "Grant $5,000 every turn"},
        {2008, 2, "doc6", "grants $10,000 once", "$10,000", S::kDrawn, 7, 3, "Grant $10,000 once"},
        {2008, 2, "doc7", "grants $10,000 every turn", "$10,000", S::kDrawn, 8, 3, "Grant $10,000 every turn"},
        // Its trade terms: a level (parameter) of better terms (action 9), the boycott (11);
        // "link" changes nothing, so the terms chosen before stay.
        {2008, 3, "traa", "gives 5% better terms", "5%", S::kDrawn, 9, 95, "Give them 5% better terms"},
        {2008, 3, "trab", "gives 10% better terms", "10%", S::kDrawn, 9, 90, "Give them 10% better terms"},
        {2008, 3, "trac", "gives 25% better terms", "25%", S::kDrawn, 9, 75, "Give them 25% better terms"},
        {2008, 3, "trad", "gives 50% better terms", "50%", S::kDrawn, 9, 50, "Give them 50% better terms"},
        {2008, 3, "trae", "gives 75% better terms", "75%", S::kDrawn, 9, 25, "Give them 75% better terms"},
        {2008, 3, "traf", "gives the goods free", "Free", S::kDrawn, 9, 0, "Give them the goods free"},
        {2008, 3, "trag", "boycotts their trade", "Boycott", S::kDrawn, 11, 300, "Boycott their trade"},
        {2008, 3, "link", "keeps the terms chosen last", "Last terms", S::kDrawn, kActionKept, -1, "Give them the terms chosen last"},
        // The end-of-turn warning: each open matter's screen, or the end of the turn.
        {2021, 0, "pic1", "goes to the diplomacy screen", "Diplomacy"},
        {2021, 0, "pic2", "goes to the Board of Trade", "Trade"},
        {2021, 0, "pic3", "goes to the city", "Industry"},
        {2021, 0, "pic4", "goes to the transport screen", "Transport"},
        {2021, 0, "pic5", "ends the turn", "End Turn Now"},
        // The civilian's report: the orders kept or cancelled.
        {3012, 0, "okay", "keeps the civilian's orders", "Carry On"},
        {3012, 0, "canc", "cancels the civilian's orders", "Cancel Orders"},
        // The strategic battle report's one button, which closes it.
        {3850, 0, "    ", "closes the report", "Close"},
        // The query window.
        {4122, 0, "advi", "shows the advice for the screen", "Advice for this screen"},
        {4122, 0, "oref", "opens the newspaper's briefing", "Newspaper briefing"},
        {4122, 0, "news", "opens the newspaper", "Read the newspaper"},
        {4122, 0, "deal", "opens the deal book", "Open the deal book"},
        {4122, 0, "batt", "opens the battle report", "Read the battle report"},
        {4122, 0, "char", "opens the status report", "Open the status report"},
        {4122, 0, "cncl", "closes the window", "Close"},
        // The game menu.
        {4140, 0, "save", "saves the game", "Save game"},
        {4140, 0, "newg", "begins a new game", "New game"},
        {4140, 0, "load", "loads a game", "Load game"},
        {4140, 0, "pref", "opens the preferences", "Preferences"},
        {4140, 0, "cred", "shows the credits", "Credits"},
        {4140, 0, "quit", "quits the program", "Quit"},
        {4140, 0, "cncl", "goes back to the game", "Back to the game"},
        // The preferences: each switch is labelled with the state it is in.
        {4150, 0, "optc", "switches the end-of-turn advisor", "Advisor on"},
        {4150, 0, "optd", "switches the briefings", "Briefings off"},
        {4150, 0, "opte", "switches the tactical battles", "Tactical battles off"},
        {4150, 0, "soun", "sets the sound effects' volume", "Sound effects"},
        {4150, 0, "musi", "sets the music's volume", "Music"},
        // The offer desk's switch to buy no more of the commodity offered (food here).
        {8500, 0, "nomo", "stops buying the commodity", "Buy no more Food"},
        // The lobby's button begins the game once every player is ready, and says so; each
        // great power's choice is labelled with who plays it.
        {1508, 0, "okay", "begins the network game when every player is ready", "Waiting for Players..."},
        {1508, 0, "pik0", "takes the first great power", "( computer )"},
        {1508, 0, "pik1", "takes the second great power", "( computer )"},
        {1508, 0, "pik2", "takes the third great power", "( computer )"},
        {1508, 0, "pik3", "takes the fourth great power", "( computer )"},
        {1508, 0, "pik4", "takes the fifth great power", "( computer )"},
        {1508, 0, "pik5", "takes the sixth great power", "( computer )"},
        {1508, 0, "pik6", "takes the seventh great power", "( computer )"},
        // Words the pictures carry: the title's choices, the network set-up's, the lobby's,
        // the load and save screen's way back, the map's end of the turn, the developer's two
        // windows.
        {1500, 0, "load", "loads a saved game", "LOAD A GAME", S::kPicture},
        {1500, 0, "rand", "begins a new world", "NEW WORLD", S::kPicture},
        {1500, 0, "mult", "goes to the network set-up", "PLAY WITH OTHERS", S::kPicture},
        {1500, 0, "high", "shows the hall of fame", "HALL OF FAME", S::kPicture},
        {1500, 0, "scen", "begins a scenario", "SCENARIO", S::kPicture},
        {1500, 0, "quit", "quits the program", "QUIT", S::kPicture},
        {1509, 0, "load", "hosts a saved game", "HOST A SAVED GAME", S::kPicture},
        {1509, 0, "rand", "hosts a new world", "HOST A NEW WORLD", S::kPicture},
        {1509, 0, "mult", "goes back to the title", "BACK", S::kPicture},
        {1509, 0, "scen", "hosts a scenario", "HOST A SCENARIO", S::kPicture},
        {1509, 0, "join", "joins a network game", "JOIN A GAME", S::kPicture},
        {1508, 0, "cncl", "leaves the network game", "LEAVE THE GAME", S::kPicture},
        {1508, 0, "send", "sends a message", "SEND", S::kPicture},
        {1502, 0, "cncl", "goes back without loading or saving", "BACK", S::kPicture},
        {2013, 0, "DONE", "ends the turn", "END TURN", S::kPicture},
        {2013, 0, "DONE", "ends the turn", "END TURN", S::kPicture},
        {15001, 0, "tech", "shows the technologies", "TECHNOLOGIES", S::kPicture},
        {15001, 0, "gpow", "shows a great power's figures", "GREAT POWERS", S::kPicture},
    };
    return rows;
}
} // namespace button_labels
