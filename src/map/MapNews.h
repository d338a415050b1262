#pragma once
// Sharing a changed tile or province in a network game. Every machine holds the whole map,
// but a change is made at one machine only (the host, or a client for its own power's
// provinces): what the tile and province news carry of the changed records goes from there
// to every other player. Outside a network game nothing is sent.

// The news of the tile (none for a tile off the map).
void ShareTile(int tile);
// The news of the province (none for a province that does not exist).
void ShareProvince(int province);
// A depot or port built on the tile: the tile and its six neighbours (their service area),
// and the province of each of them that holds a national or province capital (its turn
// stamp).
void ShareTownSite(int tile);
