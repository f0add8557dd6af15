#pragma once
#include <QString>

// The operating-system text of the window caption: "Windows 10", "Windows 11",
// "Windows 6.1 (Build 7601)" on Windows; the system's own product name elsewhere.
QString OperatingSystemText();

// The Windows rule, from a version query's result (ok false when the query failed).
QString WindowsVersionText(bool ok, int major, int minor, int build);
