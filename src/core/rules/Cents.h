#pragma once
// A count of hundredths of a currency unit. Sums of amounts are kept in cents so that adding
// rounded amounts stays exact; a distinct type so that cents and money values cannot mix.
#include <QtGlobal>
#include <compare>

class Cents {
public:
    constexpr Cents() = default;
    explicit constexpr Cents(qint64 count) : count_(count) {}

    constexpr qint64 Count() const { return count_; }

    friend constexpr auto operator<=>(Cents, Cents) = default;

private:
    qint64 count_ = 0;
};
