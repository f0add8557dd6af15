#pragma once
// Serbian alphabetical order, the same on every system: Qt's collation follows the system's
// locale support (on Windows without ICU it cannot map Serbian and uses the user's locale).
#include <QString>
#include <vector>

// The key by which texts sort in the order of the Serbian Latin alphabet (a b c č ć d dž đ e … š
// t u v z ž, with q w x y where the Latin alphabet has them), without regard to case. The
// digraphs dž, lj and nj are one letter each. Spaces and punctuation sort before digits, digits
// before letters, and letters outside the alphabet after it by their code. Keys compare with <;
// texts differing only in case get equal keys.
std::vector<quint32> SerbianSortKey(const QString& text);
