#pragma once
// The view-template builders of the program, registered with the view factory by the
// document in their fixed order (templates/TemplateLibrary.h): a request for a template
// number asks each in turn and the first that builds a view wins.

class TViewFactory;

void RegisterTemplateBuilders(TViewFactory& factory);
