#pragma once
// The numbers that identify a firm in Serbia: the tax number (PIB, 9 digits, the last one a
// control digit) and the registry number (matični broj, 8 digits). Pure functions.
#include <QString>

// True for 9 digits whose last one is the ISO 7064 MOD 11,10 control digit of the first 8.
bool IsValidPib(const QString& pib);
// The message for a PIB the client form refuses, or an empty text for an empty or valid one.
QString PibMessage(const QString& pib);
// The message for a registry number that is not 8 digits, or an empty text for an empty or
// valid one.
QString RegistryNumberMessage(const QString& registryNumber);
