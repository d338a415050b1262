/*
 * Both reporting routes count the text first and then show it in a box. Failure ends by throwing,
 * with the same text inside the exception, while ReportNilPointer goes on to FailAssertion and
 * returns to its caller.
 */
#include "port/plat/Failure.h"

#include <cstdio>

#include "port/plat/MessageBox.h"
#include "port/plat/Tallies.h"

bool gLogAssertions = false;

TFailure::TFailure(std::int16_t code, std::int32_t message, const char* text) : fCode(code), fMessage(message) {
    // A null text becomes an empty string, and a long one is cut to 511 characters plus the
    // terminator.
    std::snprintf(fText, sizeof fText, "%s", text ? text : "");
}

void Failure(std::int16_t code, std::int32_t message, const char* file, int line) {
    char text[512];
    std::snprintf(text, sizeof text, "Failure code %d, message %d\nin file %s, line %d",
                  static_cast<int>(code), static_cast<int>(message), file ? file : "", line);
    plat::CountFailureShown(text);
    plat::ShowFailureBox(text);
    throw TFailure(code, message, text);
}

void FailAssertion(const char* file, int line) {
    if (gLogAssertions) {
        std::fprintf(stderr, "Assertion failed in file %s, line %d\n", file ? file : "", line);
    }
}

void ReportNilPointer(const char* file, int line) {
    plat::CountFailureShown("Nil Pointer");
    plat::ShowFailureBox("Nil Pointer");
    FailAssertion(file, line);
}
