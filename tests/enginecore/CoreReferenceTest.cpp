/*
 * Checks that a CoreReference counts as one holder of the shared ZEK_Impl instance, alone and with
 * a second holder nested inside. The std::optional lets the inner holder be released first and
 * destroyed later.
 */
#include <gtest/gtest.h>

#include "enginecore/CoreReference.h"
#include "enginecore/ZEK_Impl.h"

#include <optional>

TEST(CoreReference, HoldsOneReferenceUntilReleasedOrDestroyed)
{
    // The counts below are absolute, so nothing may still hold the instance.
    ASSERT_EQ(ZEK_Impl::InstanceCount(), 0);
    {
        CoreReference outer;
        EXPECT_EQ(outer.Get(), ZEK_Impl::Instance());
        EXPECT_EQ(ZEK_Impl::InstanceCount(), 1);
        std::optional<CoreReference> inner;
        inner.emplace();
        EXPECT_EQ(ZEK_Impl::InstanceCount(), 2);
        inner->Release();
        EXPECT_FALSE(*inner);
        EXPECT_EQ(inner->Get(), nullptr);
        EXPECT_EQ(ZEK_Impl::InstanceCount(), 1);
        // Destroying an emptied holder gives nothing back twice.
        inner.reset();
        EXPECT_EQ(ZEK_Impl::InstanceCount(), 1);
        EXPECT_TRUE(outer);
    }
    // The last holder's end destroys the instance.
    EXPECT_EQ(ZEK_Impl::Instance(), nullptr);
    EXPECT_EQ(ZEK_Impl::InstanceCount(), 0);
}
