// What the views asked of the rest of the program: the previews they opened,
// in order. A test that must look at the moment of the preview overrides
// ShowPreview and records the preview first.
#pragma once

#include <vector>

#include "platform/types.h"
#include "views/ViewHost.h"

namespace viewstest {

class RecordingHost : public CViewHost {
public:
    struct Preview {
        CEOID oid;
        int kind;
        DATE date;
        DATE second;
    };
    void ShowPreview(HWND, CEOID oid, int kind, DATE date, DATE second) override {
        previews.push_back({oid, kind, date, second});
    }
    std::vector<Preview> previews;
};

}  // namespace viewstest
