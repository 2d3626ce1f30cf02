// Items the view tests put in the store through the PIM application object,
// as the program's own editors would: each saved, its object id returned.
#pragma once

#include <gtest/gtest.h>

#include "pim/ComRef.h"
#include "platform/poom.h"

namespace viewstest {

inline CEOID NewAppointment(IPOutlookApp2* app, const WCHAR* subject, DATE start, DATE end, bool allDay = false,
                            const WCHAR* categories = nullptr) {
    CComRef<IDispatch> item;
    EXPECT_EQ(app->CreateItem(olAppointmentItem, item.Out()), S_OK);
    auto a = item.As<IAppointment>(IID_IAppointment);
    CBstr s(subject);
    a->put_Subject(s.Get());
    if (categories != nullptr) {
        CBstr c(categories);
        a->put_Categories(c.Get());
    }
    a->put_Start(start);
    a->put_End(end);
    if (allDay) a->put_AllDayEvent(VARIANT_TRUE);
    EXPECT_EQ(a->Save(), S_OK);
    CEOID oid = 0;
    a->get_Oid(&oid);
    return oid;
}

inline CEOID NewTask(IPOutlookApp2* app, const WCHAR* subject, DATE due) {
    CComRef<IDispatch> item;
    EXPECT_EQ(app->CreateItem(olTaskItem, item.Out()), S_OK);
    auto t = item.As<ITask>(IID_ITask);
    CBstr s(subject);
    t->put_Subject(s.Get());
    t->put_DueDate(due);
    EXPECT_EQ(t->Save(), S_OK);
    CEOID oid = 0;
    t->get_Oid(&oid);
    return oid;
}

}  // namespace viewstest
