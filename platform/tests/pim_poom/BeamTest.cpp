// Beaming: the device has no infrared transport, so every step of a beam
// reports a failure and nothing about the item changes.
#include <gtest/gtest.h>

#include "PoomTestSupport.h"

namespace {

using namespace pal::testing;

class Beam : public PoomTest {};

TEST_F(Beam, AddingAnItemToTheInfraredFolderFailsAndSendingFailsToo) {
    auto contact = NewContact();
    ASSERT_TRUE(contact);
    ASSERT_EQ(contact->put_FirstName(Bstr(u"Ana")), S_OK);
    ASSERT_EQ(contact->Save(), S_OK);
    CEOID oid = 0;
    ASSERT_EQ(contact->get_Oid(&oid), S_OK);

    Ptr<IFolder> infrared;
    ASSERT_EQ(app_->GetDefaultFolder(olFolderInfrared, infrared.Out()), S_OK);
    Ptr<IDispatch> item = contact.As<IDispatch>(IID_IDispatch);
    ASSERT_TRUE(item);
    const HRESULT added = infrared->AddItemToInfraredFolder(olContactItem, item.get());
    EXPECT_TRUE(FAILED(added));
    EXPECT_EQ(added, E_NOTIMPL);
    EXPECT_EQ(infrared->SendToInfrared(), E_NOTIMPL);
    EXPECT_EQ(infrared->AddItemToInfraredFolder(olContactItem, nullptr), E_POINTER);

    // The item is still there, unchanged.
    auto again = Get<IContact>(oid, IID_IContact);
    ASSERT_TRUE(again);
    Bstr first;
    ASSERT_EQ(again->get_FirstName(first.Out()), S_OK);
    EXPECT_EQ(first.Text(), u"Ana");
}

}  // namespace
