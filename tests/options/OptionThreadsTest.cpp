// Worker threads read option texts and numbers while the UI thread changes
// and reloads them: nobody ever reads a text that is being freed.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "TempDevice.h"
#include "options/OptionDword.h"
#include "options/OptionSet.h"
#include "options/OptionText.h"
#include "options/OptionTextPick.h"

namespace {

// Four reader threads copy a date format, a font name and a day count out of one shared option set
// while the test's own thread rewrites and reloads them. The set is first saved at its defaults,
// so a reload has a file to read. Readers only count bad values in an atomic, which is checked
// once they are joined.
class CThreadSet : public COptionSet {
public:
    CThreadSet() {
        SetFlags(OPTSET_SAVE_DEFAULTS);
        date.Init(this, TRUE, 9999, u"Agenda.Date", nullptr, u"dddd MMM d", FALSE, TRUE);
        face.Init(this, TRUE, 9999, u"App.Font", nullptr, 0, nullptr, u"Tahoma", TRUE);
        days.InitRange(this, TRUE, 9999, u"Agenda.Days", nullptr, 1, 7, 5, TRUE);
        SetFile(u"\\options.dat");
    }
    COptionText date;
    COptionTextPick face;
    COptionDword days;
};

TEST(OptionThreads, ReadersNeverSeeAFreedText) {
    pal::testing::TempDevice device;
    CThreadSet set;
    ASSERT_TRUE(set.Save());
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::vector<std::thread> readers;
    for (int n = 0; n < 4; ++n) {
        readers.emplace_back([&] {
            while (!stop) {
                const CeString date = set.date.GetText();
                const std::u16string copy = date.c_str();
                // Either whole format will do, since a read may fall before or after a write; a
                // mixed or cut text counts as bad.
                if (copy != u"dddd MMM d" && copy != u"ddd d MMM") ++bad;
                const CeString face = set.face.GetCurrent();
                if (std::u16string(face.c_str()).empty()) ++bad;
                const DWORD days = set.days.GetCurrent();
                if (days < 1 || days > 7) ++bad;
            }
        });
    }
    for (int i = 0; i < 300; ++i) {
        set.date.SetText(i % 2 ? u"ddd d MMM" : u"dddd MMM d");
        set.face.SetText(i % 2 ? u"DejaVu Sans" : u"Tahoma");
        // Stays in the range 1 to 7: i = 6 gives 7, i = 7 gives 1 again.
        set.days.SetCurrent(static_cast<DWORD>(1 + i % 7));
        if (i % 50 == 0) set.Load();  // a reload puts every text back
    }
    stop = true;
    for (std::thread& t : readers) t.join();
    EXPECT_EQ(bad, 0);
}

}  // namespace
