#pragma once
// The kinds and statuses of an order with the numbers stored for them: nalozi.id_vrste holds an
// OrderKind (the ids of nalozi_vrste), nalozi.id_statusa an OrderStatus (the ids of statusi).
// No other file spells these numbers.
#include <QtGlobal>

#include <array>
#include <optional>

enum class OrderKind : int {
    Transfer = 1,   // nalog za prenos
    Slip = 2,       // nalog za uplatu (uplatnica)
    Collection = 3, // nalog za naplatu
};

enum class OrderStatus : int {
    Preparation = 1, // "U pripremi"
    InBank = 2,      // "U banci"
    Realized = 3,    // "Realizovano"
};

inline constexpr std::array kOrderKinds = {OrderKind::Transfer, OrderKind::Slip,
                                           OrderKind::Collection};
inline constexpr std::array kOrderStatuses = {OrderStatus::Preparation, OrderStatus::InBank,
                                              OrderStatus::Realized};

constexpr int StoredValue(OrderKind kind)
{
    return static_cast<int>(kind);
}

constexpr int StoredValue(OrderStatus status)
{
    return static_cast<int>(status);
}

// The kind or status a stored number stands for; nothing for any other number.
constexpr std::optional<OrderKind> OrderKindFromStored(qint64 stored)
{
    for (const OrderKind kind : kOrderKinds)
        if (StoredValue(kind) == stored)
            return kind;
    return std::nullopt;
}

constexpr std::optional<OrderStatus> OrderStatusFromStored(qint64 stored)
{
    for (const OrderStatus status : kOrderStatuses)
        if (StoredValue(status) == stored)
            return status;
    return std::nullopt;
}
