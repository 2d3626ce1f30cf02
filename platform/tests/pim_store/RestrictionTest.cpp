// The restriction grammar: what parses, what each comparison means, the
// window a calendar restriction gives, and a fuzz pass over broken and random
// texts (every one parses or is refused, none crashes or runs away).
#include <gtest/gtest.h>

#include <random>

#include "pim/store/Restriction.h"
#include "runtime/Utf.h"

namespace {

using namespace pal::pim;

const TableDef& Appointments() { return Table(TableId::Appointments); }
const TableDef& Tasks() { return Table(TableId::Tasks); }

LocalTicks At(int y, int m, int d, int h = 0) { return StartOfDay(DayOfCivil(y, m, d)) + h * 60 * kTicksPerMinute; }

// An item of fixed values to match against.
PropValue ValueOf(const PropertyDef& def) {
    // Stands in for a stored item: Matches is given this function and gets the value of a property
    // from it. All cases below are worked out against these values, a meeting on 5 January 2026
    // from 09:00 to 10:00.
    switch (def.id) {
        case PIMPR_START: return PropValue::Number(At(2026, 1, 5, 9));
        case PIMPR_END: return PropValue::Number(At(2026, 1, 5, 10));
        case PIMPR_SUBJECT: return PropValue::Text(u"Team \"sync\"");
        case PIMPR_BUSY_STATUS: return PropValue::Number(2);
        case PIMPR_ALL_DAY_EVENT: return PropValue::Number(0);
        // The item has no value for any other property. The case [Location] = '' relies on this: a
        // missing text has to equal the empty one.
        default: return PropValue::Missing();
    }
}

TEST(Restrictions, ComparisonsTheirLiteralsAndCombinations) {
    // This is 46027.375: four days after 46023, 1 January 2026, plus nine of 24 hours.
    const double start = OleDateOf(At(2026, 1, 5, 9));
    struct Case {
        std::u16string text;
        bool matches;
    };
    // std::to_string writes plain decimals, here 46027.375000, and never an exponent, which the
    // grammar refuses.
    const auto d = [](double v) { return pal::FromUtf8(std::to_string(v)); };
    // Names and texts compare without regard to case, and a doubled quote inside a literal stands
    // for one quote. In the long OR case the status is 2, so the left side is false; on the right
    // the subject differs from x, and NOT applies to the whole comparison [AllDayEvent] <> 0,
    // which is false for 0, so the result is true.
    const Case cases[] = {
        {u"[End] > 46000.0 AND [Start] < 46100.0", true},
        {u"[end] > 46000 and [START] < 46100", true},
        {u"[Start] = " + d(start), true},
        {u"[Start] > " + d(start), false},
        {u"[Start] >= " + d(start), true},
        {u"[Start] <> " + d(start), false},
        {u"[Subject] = \"team \"\"SYNC\"\"\"", true},
        {u"[Subject] = 'Team \"sync\"'", true},
        {u"[Subject] < 'U'", true},
        {u"[Location] = ''", true},
        {u"[BusyStatus] = 2 OR [BusyStatus] = 3", true},
        {u"NOT ([BusyStatus] = 2)", false},
        {u"[AllDayEvent] = FALSE", true},
        {u"[AllDayEvent] = TRUE", false},
        {u"[BusyStatus] = 1 OR ([Subject] <> 'x' AND NOT [AllDayEvent] <> 0)", true},
        {u"(([BusyStatus] = -2.5))", false},
    };
    for (const Case& c : cases) {
        auto r = Restriction::Parse(c.text, Appointments());
        ASSERT_TRUE(r.ok()) << pal::ToUtf8(c.text);
        EXPECT_EQ(r->Matches(ValueOf), c.matches) << pal::ToUtf8(c.text);
    }
}

TEST(Restrictions, TextsOutsideTheGrammarAreRefused) {
    // Most of these are one step away from a text that parses, so each shows one rule. The forty
    // balanced parentheses enclose a valid comparison and are refused for their depth alone.
    const std::u16string refused[] = {
        u"",
        u"[End] > ",
        u"[End] 46000",
        u"[Nothing] > 1",
        u"[DueDate] > 1",  // a task's property in a calendar
        u"[BodyInk] = 1",
        u"[Subject] = 12",     // a text wants a quoted literal
        u"[Start] > 'today'",  // a date wants a number
        u"[Start] > 1e5",
        u"[Start] > 46000.0 AND",
        u"([Start] > 1",
        u"[Start] > 1)",
        u"[Subject] = 'open",
        u"[Start] > 1 ANDNOT [End] < 2",
        u"[Start] > 1; DROP TABLE appointments",
        u"[Start] > <46000.0",
        std::u16string(40, u'(') + u"[Start] > 1" + std::u16string(40, u')'),
        std::u16string(Restriction::kMaxLength + 1, u' '),
    };
    for (const auto& text : refused) {
        auto r = Restriction::Parse(text, Appointments());
        // Only the first 60 characters go into the message, because the last text is longer than
        // Restriction::kMaxLength.
        EXPECT_FALSE(r.ok()) << pal::ToUtf8(text.substr(0, 60));
        if (!r.ok()) {
            EXPECT_EQ(r.error(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        }
    }
    // [DueDate] was refused above for a calendar and is accepted here: which names are known
    // depends on the table passed in.
    EXPECT_TRUE(Restriction::Parse(u"[DueDate] > 46000 AND [Complete] = FALSE", Tasks()).ok());
}

TEST(Restrictions, TheCalendarWindowOfAConjunction) {
    struct Case {
        std::u16string text;
        // The bounds are exclusive: an item's end has to be after the first and its start before
        // the second. No value means that the text doesn't limit the time on both sides.
        std::optional<std::pair<LocalTicks, LocalTicks>> window;
    };
    const LocalTicks a = *TicksOfOleDate(46000.0), b = *TicksOfOleDate(46007.0);
    // Ticks are whole numbers, so [End] >= a is the same as [End] > a - 1, and [Start] <= b the
    // same as [Start] < b + 1. Of several bounds on one side the tightest counts: 46000 over 45000
    // for the end, 46007 over 47000 for the start. Conditions on other properties don't affect the
    // window. OR and NOT give none, since an item outside the two bounds could still match.
    const Case cases[] = {
        {u"[End] > 46000.0 AND [Start] < 46007.0", std::make_pair(a, b)},
        {u"[Start] < 46007.0 AND [BusyStatus] = 2 AND [End] > 46000.0", std::make_pair(a, b)},
        {u"[End] >= 46000.0 AND [Start] <= 46007.0", std::make_pair(a - 1, b + 1)},
        {u"[End] > 45000.0 AND [End] > 46000.0 AND [Start] < 46007.0 AND [Start] < 47000.0", std::make_pair(a, b)},
        {u"[End] > 46000.0", std::nullopt},
        {u"[End] > 46000.0 OR [Start] < 46007.0", std::nullopt},
        {u"NOT ([End] > 46000.0 AND [Start] < 46007.0)", std::nullopt},
    };
    for (const Case& c : cases) {
        auto r = Restriction::Parse(c.text, Appointments());
        ASSERT_TRUE(r.ok()) << pal::ToUtf8(c.text);
        EXPECT_EQ(r->TimeWindow(), c.window) << pal::ToUtf8(c.text);
    }
}

TEST(Restrictions, SortNames) {
    EXPECT_EQ(*ParseSortProperty(u"[Start]", Appointments()), FindProperty(Appointments(), PIMPR_START));
    // Spaces around the brackets and the case of the name don't matter, but the brackets do: the
    // names below without them, or with only one, are refused.
    EXPECT_EQ(*ParseSortProperty(u" [duedate] ", Tasks()), FindProperty(Tasks(), PIMPR_DUE_DATE));
    for (const char16_t* bad : {u"Start", u"[Start", u"[]", u"[Nothing]", u""}) {
        EXPECT_FALSE(ParseSortProperty(bad, Appointments()).ok()) << pal::ToUtf8(bad);
    }
}

// Random and mutated texts: each is parsed or refused; when parsed it can be
// evaluated. The seed is printed so that a failure can be replayed.
TEST(Restrictions, FuzzedTextsAreParsedOrRefusedSafely) {
    // Each run tries different texts. To replay a failure, put the seed from its trace here in
    // place of the random one.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Mostly whole tokens, so that random joins sometimes form a valid text, mixed with lone
    // quotes and brackets that leave a literal or a name open.
    const std::u16string pieces[] = {u"[End]", u"[Start]", u"[Subject]", u"[BusyStatus]", u" AND ", u" OR ", u"NOT ",
                                     u"(",     u")",       u" > ",       u" < ",          u" = ",   u" <> ", u"46000.0",
                                     u"-1",    u"'x'",     u"\"y\"",     u"TRUE",         u"[",     u"]",    u"'",
                                     u"\"",    u".",       u"\u00e9",    u"\0",           u" "};
    const std::u16string valid = u"[End] > 46000.0 AND [Start] < 46007.0 OR NOT ([Subject] = 'a''b')";
    int parsed = 0;
    for (int round = 0; round < 20000; ++round) {
        std::u16string text;
        // Odd rounds join up to eleven pieces, where none at all gives the empty text; even rounds
        // damage a valid text in one to four places and so stay closer to the grammar.
        if (round % 2) {
            const int n = static_cast<int>(random() % 12);
            for (int i = 0; i < n; ++i) text += pieces[random() % std::size(pieces)];
        } else {
            text = valid;
            const int edits = 1 + static_cast<int>(random() % 4);
            // random() % text.size() needs a text that isn't empty. Four edits remove at most
            // twelve characters, so the check matters only if valid becomes much shorter or the
            // edits more numerous.
            for (int i = 0; i < edits && !text.empty(); ++i) {
                const std::size_t at = random() % text.size();
                switch (random() % 3) {
                    case 0: text.erase(at, 1 + random() % 3); break;
                    case 1: text.insert(at, pieces[random() % std::size(pieces)]); break;
                    // Overwrites one character with any code below 0x80, control characters and
                    // NUL included.
                    default: text[at] = static_cast<char16_t>(random() % 0x80); break;
                }
            }
        }
        auto r = Restriction::Parse(text, Appointments());
        // A random text has no expected answer, so the results are dropped; the point is that
        // evaluating whatever the parser accepts comes to an end without a crash.
        if (r.ok()) {
            ++parsed;
            (void)r->Matches(ValueOf);
            (void)r->TimeWindow();
        }
    }
    // If every text were refused, Matches and TimeWindow would never run and the test would pass
    // without having tried them.
    EXPECT_GT(parsed, 0);
}

}  // namespace
