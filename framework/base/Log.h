#pragma once
// The program's one diagnostic writer: appends text to "log.txt" in the working directory when
// file output is on and the level reaches the minimum. The first message of a run truncates
// the file. Every call is serialised by one process-wide lock.

// Writes text (NUL-terminated, already formatted) when the switches allow it. "\n" is written
// as "\r\n".
void Log(const char* text, int level);

// printf-style convenience: formats, then calls Log.
void LogF(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The switches, set once by the program entry from the settings.
void SetLogOutput(bool outputToFile);
void SetLogLevelMin(int levelMin);

// Puts the switches and the first-write flag back to their start values (tests).
void ResetLogState();
