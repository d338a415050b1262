#pragma once
// The view-template builders of the program, registered with the view factory by the
// document in their fixed order: a request for a template number asks each in turn and the
// first that builds a view wins. The builders of the game's screens, windows and dialogs
// come first (none exist yet); the placeholder main window comes last, so it builds only
// while no other builder knows its numbers.

class TViewFactory;

void RegisterTemplateBuilders(TViewFactory& factory);
