/*
 * Fills in key events and commands, and passes a command to its context to be performed.
 */
#include "framework/Command.h"

#include "framework/Application.h"
#include "framework/EventHandler.h"

KV_IMPLEMENT_CLASS(TEvent, TObject)
KV_IMPLEMENT_CLASS(InputEventRecord, TEvent)
KV_IMPLEMENT_CLASS(TCommand, TEvent)

void InputEventRecord::IKeyEvent(std::int16_t character, std::uint16_t virtualKey) {
    fCommandNumber = kEventKeyDown;
    fEventNumber = kEventKeyDown;
    fSource = nullptr;
    fTarget = nullptr;
    fCharacter = character;
    fVirtualKey = virtualKey;
}

void TCommand::ICommand(std::int32_t number, TCommandHandler* context, std::int32_t, std::int32_t,
                        std::int32_t) {
    // The application stands in so that Process has a performer; if gApplication is null too,
    // Process does nothing.
    if (!context) context = gApplication;
    fCommandNumber = number;
    fEventNumber = number;
    fSource = nullptr;
    fTarget = context;
    fContext = context;
}

void TCommand::Process() {
    if (fContext) fContext->PerformCommand(this);
}

// The base action is empty, so performing a plain TCommand runs no action.
void TCommand::DoIt() {}
