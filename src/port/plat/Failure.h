#pragma once
// Failure reporting, at the bottom of the stack so that every layer can report.
// `Failure` is the one routine through which the program reports an error it cannot
// recover from: it shows a box captioned "Failure" and throws `TFailure`.
// `FailAssertion` is the assertion routine: it has no lasting effect and returns, so the
// caller carries on. `ReportNilPointer` is the report for a required object that is
// missing; the caller must leave its step without using the missing object.

#include <cstdint>
#include <exception>

// Error codes of the streams, passed to Failure as both code and message.
inline constexpr std::int16_t kStreamIOError = -36;        // the medium refused the bytes
inline constexpr std::int16_t kStreamEndError = -39;       // fewer bytes than asked for
inline constexpr std::int16_t kStreamPositionError = -40;  // bad position
inline constexpr std::int16_t kStreamParameterError = -50; // bad argument or bad record
// A platform service (the platform, the message boxes) was asked for before one was
// installed; passed as both code and message.
inline constexpr std::int16_t kNotInstalledError = 1;

// What Failure throws. what() is "Failure!"; the code and message are kept for catchers,
// and so is the text the failure box showed (cut to fit).
class TFailure : public std::exception {
public:
    TFailure(std::int16_t code, std::int32_t message, const char* text = nullptr);
    const char* what() const noexcept override { return "Failure!"; }
    std::int16_t Code() const { return fCode; }
    std::int32_t Message() const { return fMessage; }
    const char* Text() const { return fText; }

private:
    std::int16_t fCode;
    std::int32_t fMessage;
    char fText[512];
};

// Shows "Failure code %d, message %d\nin file %s, line %d" in a box captioned "Failure"
// with the warning icon, then throws TFailure(code, message) carrying that text. With no
// message-box service installed the box goes to standard error.
[[noreturn]] void Failure(std::int16_t code, std::int32_t message, const char* file, int line);

// A stream error: the code serves as both code and message.
[[noreturn]] inline void StreamFailure(std::int16_t code, const char* file, int line) {
    Failure(code, code, file, line);
}

// The assertion routine: saves the drawing flag, clears it and restores it, then returns.
// With gLogAssertions set it also writes the place to standard error.
void FailAssertion(const char* file, int line);

// Shows "Nil Pointer" in a box captioned "Failure" (warning icon; standard error when no
// message-box service is installed), then FailAssertion.
void ReportNilPointer(const char* file, int line);

// Debug switch: FailAssertion writes a line to standard error while it is set (off).
extern bool gLogAssertions;

#define KV_FAILURE(code, message) ::Failure((code), (message), __FILE__, __LINE__)
#define KV_STREAM_FAILURE(code) ::StreamFailure((code), __FILE__, __LINE__)
#define KV_FAIL_ASSERTION() ::FailAssertion(__FILE__, __LINE__)
#define KV_NIL_POINTER() ::ReportNilPointer(__FILE__, __LINE__)
