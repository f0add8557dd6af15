// The stored numbers of kinds and statuses: the three of each, and any other number read from a
// row, a file or a QR code standing for none.
#include "core/domain/OrderKindStatus.h"

#include <gtest/gtest.h>

namespace {

TEST(OrderKindStatus, StoredNumbersAndOthers)
{
    EXPECT_EQ(OrderKindFromStored(1), OrderKind::Transfer);
    EXPECT_EQ(OrderKindFromStored(2), OrderKind::Slip);
    EXPECT_EQ(OrderKindFromStored(3), OrderKind::Collection);
    EXPECT_EQ(OrderStatusFromStored(1), OrderStatus::Preparation);
    EXPECT_EQ(OrderStatusFromStored(2), OrderStatus::InBank);
    EXPECT_EQ(OrderStatusFromStored(3), OrderStatus::Realized);
    for (const qint64 other : {qint64(0), qint64(-1), qint64(4), qint64(1) << 32 | 1}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(OrderKindFromStored(other), std::nullopt);
        EXPECT_EQ(OrderStatusFromStored(other), std::nullopt);
    }
    for (const OrderKind kind : kOrderKinds)
        EXPECT_EQ(OrderKindFromStored(StoredValue(kind)), kind);
    for (const OrderStatus status : kOrderStatuses)
        EXPECT_EQ(OrderStatusFromStored(StoredValue(status)), status);
}

} // namespace
