#pragma once
// What this process has used so far, for the reports of the tools and long runs (never
// for a check: they depend on the machine).

// Processor time of the whole process (every thread, user and system), in seconds.
double ProcessorSeconds();
// A memory figure of /proc/self/status ("VmRSS:" resident now, "VmHWM:" the most resident
// so far) in megabytes; 0 where it cannot be read.
double StatusMegabytes(const char* field);
