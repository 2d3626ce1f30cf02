// PhoneMakeCall. The device has no radio: a call is "placed" by writing it
// where the phone would leave its traces, the call log (which the program's
// views read) and the launch log (which tests and automation read), with the
// dialer as the program that handled it.
#include "platform/phone.h"

#include <string>

#include "device/Device.h"
#include "device/DeviceClock.h"
#include "kernel/LaunchLog.h"
#include "pim/store/CallLogStore.h"
#include "pim/store/PropertyCatalog.h"
#include "platform/user.h"
#include "runtime/Utf.h"

namespace {

constexpr const char16_t* kDialer = u"\\windows\\cprog.exe";
constexpr const char16_t* kPromptCaption = u"Phone";

bool UserAgrees(const std::u16string& number, const std::u16string& party) {
    std::u16string question = u"Call ";
    question += party.empty() ? number : party + u" (" + number + u")";
    question += u"?";
    return MessageBoxW(GetActiveWindow(), question.c_str(), kPromptCaption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace

LONG PhoneMakeCall(PHONEMAKECALLINFO* info) {
    using namespace pal;
    if (!info || info->cbSize != sizeof(PHONEMAKECALLINFO) || !info->pszDestAddress || !info->pszDestAddress[0])
        return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    if (!Device::Current().GetProfile().phone) return static_cast<LONG>(ERROR_NOT_SUPPORTED);
    const std::u16string number(info->pszDestAddress);
    const std::u16string party(info->pszCalledParty ? info->pszCalledParty : u"");
    if (number.size() > pim::kMaxTextLength) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    if ((info->dwFlags & PMCF_PROMPTBEFORECALLING) && !UserAgrees(number, party))
        return static_cast<LONG>(ERROR_CANCELLED);

    pim::CallLogRecord call;
    call.startUtc = DeviceClock::NowUtc();
    call.endUtc = call.startUtc;
    call.direction = pim::CallDirection::Outgoing;
    call.number = number;
    call.name = party.substr(0, pim::kMaxTextLength);
    auto logged = pim::CallLogStore::Append(call);
    if (!logged) return static_cast<LONG>(logged.status().error());

    LaunchRecord launch;
    launch.program = ToUtf8(kDialer);
    launch.arguments = ToUtf8(number);
    launch.action = kLaunchDialled;
    AppendLaunch(launch);
    return 0;
}
